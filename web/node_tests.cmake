# The game's own unit tests built with the web toolchain and run under node (ctest in the
# web build folder; tests/web/run_unit_tests.sh), from the same tests/CMakeLists.txt as
# natively. Included by web.cmake when LUDO_WEB_TESTS is on; built by the target web_unit_tests. node's build has no child
# processes and no window: tests/CMakeLists.txt leaves out the folders that need one,
# and tests/support/needs.h skips the single tests that do, each saying why.
enable_testing()

# GoogleTest from Debian's sources (googletest package); it names its targets GTest::gtest,
# GTest::gtest_main and GTest::gmock as find_package would, and finds Threads::Threads
# (no threads in this build: it links nothing).
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
find_package(Threads REQUIRED)

# The tests read the real content (Assets/) and write their temporary files through
# node's own file system; exit codes reach ctest.
set(LUDO_CONTENT_ROOT ${CMAKE_SOURCE_DIR})
set(LUDO_TEST_LINK_OPTIONS -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1 -sTOTAL_STACK=4194304 -O1)
add_compile_options(-Wno-unknown-warning-option)
# emcmake names node with a flag of older versions (--experimental-wasm-threads) that
# Debian's node 18/20 refuses. Without fetch, this emscripten's loader reads the .wasm
# from the disk (with node's fetch it asks for a URL and fails).
find_program(LUDO_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LUDO_NODE} --no-experimental-fetch)
# Built on demand only (the target web_unit_tests), not with the site.
add_subdirectory(tests ${CMAKE_BINARY_DIR}/tests EXCLUDE_FROM_ALL)
# Natively the headers of JSON, SQLite, giflib and SDL2 come with the system's include
# folder; here from their targets (SDL2's before emscripten's own SDL 1 headers).
target_link_libraries(ludo_test_support PUBLIC nlohmann_json::nlohmann_json ludo_sqlite3 ludo_giflib)
target_include_directories(ludo_test_support BEFORE PUBLIC ${LUDO_WEB_DEPS}/include/SDL2)
get_property(test_targets DIRECTORY tests PROPERTY BUILDSYSTEM_TARGETS)
add_custom_target(web_unit_tests)
add_dependencies(web_unit_tests ${test_targets})
