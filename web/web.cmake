# The browser build, included by the top-level CMakeLists.txt when it is configured with
# emcmake (scripts/web/build.sh): a separate build folder, never one of the native
# presets. It links the libraries that scripts/web/build_deps.sh built into its cache
# (LUDO_WEB_DEPS).
set(LUDO_WEB_DEPS "" CACHE PATH "Install prefix of the libraries built by build_deps.sh")
if(NOT EXISTS "${LUDO_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "LUDO_WEB_DEPS (${LUDO_WEB_DEPS}) holds no libSDL2.a: run scripts/web/build_deps.sh")
endif()

set(LUDO_ROOT ${CMAKE_SOURCE_DIR})
set(LUDO_SITE ${CMAKE_BINARY_DIR}/site)
# -O2: what the size and start-up figures in docs/web.md were measured with.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# C++ exceptions are caught at the engine's callback boundary: keep them on, as
# WebAssembly's own (the loader's emulation wraps every call that may throw in a call out
# to JavaScript and back, which made the start a third slower).
add_compile_options(-fwasm-exceptions -Wall -Wextra -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
# <coroutine> for this toolchain's C++ library.
include_directories(BEFORE ${LUDO_ROOT}/src/platform/backends/web/compat)

# The libraries from the cache, under the target names the native build uses.
function(ludo_web_archive target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  foreach(lib ${ARGN})
    target_link_libraries(${target} INTERFACE ${LUDO_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  target_include_directories(${target} INTERFACE ${LUDO_WEB_DEPS}/include
                                                 ${LUDO_WEB_DEPS}/include/SDL2)
endfunction()
ludo_web_archive(web_sdl2 SDL2_ttf freetype SDL2)
# SDL's audio back end calls these two runtime functions from its inline JavaScript; a
# response file carries the '$' past the shell and ninja.
file(WRITE ${CMAKE_BINARY_DIR}/sdl_runtime.rsp
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")
target_link_options(web_sdl2 INTERFACE "@${CMAKE_BINARY_DIR}/sdl_runtime.rsp")

# Link settings shared by every page's program: no Asyncify, a growable heap, WebGL 1,
# a .js loader (the pages are our own), the module made by a factory the page calls.
set(LUDO_WEB_LINK -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sMODULARIZE=1 -sEXPORT_NAME=createModule
    -sEXIT_RUNTIME=0 -sFILESYSTEM=1
    # SDL's GLES2 renderer uses WebGL 1 itself and no extension: none is switched on
    # when the context is made (that costs tens of ms at the start).
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0)

# The fonts, cut down to the characters the game can show (scripts/web/subset_fonts.sh),
# at the paths the text renderer opens; the bare benchmark program uses the same.
set(fonts ${CMAKE_BINARY_DIR}/fonts)
add_custom_command(OUTPUT ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf
                   COMMAND ${LUDO_ROOT}/scripts/web/subset_fonts.sh ${fonts}
                   DEPENDS ${LUDO_ROOT}/scripts/web/subset_fonts.sh VERBATIM)
add_custom_target(web_fonts DEPENDS ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf)

option(LUDO_WEB_BENCH "Build the bare SDL program the start-up is compared with" ON)
if(LUDO_WEB_BENCH)
  add_subdirectory(bench/web)
endif()

# The game's own libraries, from the same CMake files as the native build: the targets
# they link are given here under the names the native top level gives them.
ludo_web_archive(ludo_sqlite3 sqlite3)
ludo_web_archive(ludo_giflib gif)
# SDL2_image is linked in: a browser loads no shared libraries.
ludo_web_archive(PkgConfig::SDL2 SDL2_image)
# stb_vorbis (plain C source, from Debian's libstb-dev on the build machine) is compiled
# into the SDL back end, as natively.
find_path(LUDO_STB_INCLUDE_DIR stb_vorbis.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH REQUIRED)
target_link_libraries(PkgConfig::SDL2 INTERFACE web_sdl2)
set(SDL2_LAZY_INCLUDE_DIRS ${LUDO_WEB_DEPS}/include/SDL2)
# nlohmann's JSON is header-only: Debian's headers serve, without the rest of /usr/include.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json_include)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/json_include/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${CMAKE_BINARY_DIR}/json_include)
set(LUDO_CONTENT_ROOT /)
add_subdirectory(src)
set_target_properties(ludo PROPERTIES EXCLUDE_FROM_ALL ON)  # the native program
# Linked in but never called here; its files declare `environ` in a way the browser's
# C library does not accept in one unit with <unistd.h>.
set_target_properties(ludo_backends_linux_desktop PROPERTIES UNITY_BUILD OFF)

# The game for the page: ludo.js (the loader), ludo.wasm and ludo.data (content and
# fonts), started by web/page.js with the game's own command-line options.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${LUDO_ROOT}/Assets/*)
add_executable(ludo_web src/app/main.cpp)
target_link_libraries(ludo_web PRIVATE ludo_app)
add_dependencies(ludo_web web_fonts)
set(dejavu /usr/share/fonts/truetype/dejavu)
target_link_options(ludo_web PRIVATE ${LUDO_WEB_LINK} -lidbfs.js
                    "-sEXPORTED_RUNTIME_METHODS=[FS,lengthBytesUTF8,stringToUTF8]"
                    "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_ludo_page_type,_ludo_page_key,_ludo_page_saved_data]"
                    "--preload-file=${LUDO_ROOT}/Assets@/ludo/Assets"
                    "--preload-file=${fonts}/DejaVuSans.ttf@${dejavu}/DejaVuSans.ttf"
                    "--preload-file=${fonts}/DejaVuSans-Bold.ttf@${dejavu}/DejaVuSans-Bold.ttf")
set_property(TARGET ludo_web APPEND PROPERTY LINK_DEPENDS ${web_assets}
             ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf)
set_target_properties(ludo_web PROPERTIES OUTPUT_NAME ludo SUFFIX ".js"
                                          RUNTIME_OUTPUT_DIRECTORY ${LUDO_SITE})

# The page, its manifest and icons.
file(GLOB page_files CONFIGURE_DEPENDS ${LUDO_ROOT}/web/page/*)
set(page_outputs)
foreach(f ${page_files})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${LUDO_SITE}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${f} ${LUDO_SITE}/${name}
                     DEPENDS ${f} VERBATIM)
  list(APPEND page_outputs ${LUDO_SITE}/${name})
endforeach()
add_custom_command(OUTPUT ${LUDO_SITE}/icon-192.png ${LUDO_SITE}/icon-512.png
                   COMMAND python3 ${LUDO_ROOT}/scripts/web/make_icon.py ${LUDO_SITE}
                   DEPENDS ${LUDO_ROOT}/scripts/web/make_icon.py VERBATIM)
add_custom_target(web_page ALL DEPENDS ${page_outputs} ${LUDO_SITE}/icon-192.png ${LUDO_SITE}/icon-512.png)

option(LUDO_WEB_TESTS "Build the game's unit tests for node (tests/web/run_unit_tests.sh)" OFF)
if(LUDO_WEB_TESTS)
  include(web/node_tests.cmake)
endif()
