# The browser build, included by the top-level CMakeLists.txt when it is configured with
# emcmake (scripts/web/build.sh): a separate build folder, never one of the native
# presets. It links the libraries that scripts/web/build_deps.sh built into its cache
# (LUDO_WEB_DEPS).
set(LUDO_WEB_DEPS "" CACHE PATH "Install prefix of the libraries built by build_deps.sh")
if(NOT EXISTS "${LUDO_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "LUDO_WEB_DEPS (${LUDO_WEB_DEPS}) holds no libSDL2.a: run scripts/web/build_deps.sh")
endif()

set(LUDO_ROOT ${CMAKE_SOURCE_DIR})

# C++ exceptions are caught at the engine's callback boundary: keep them on.
add_compile_options(-fexceptions -Wall -Wextra -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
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
ludo_web_archive(web_sdl2_media SDL2_image SDL2_mixer)
# SDL's audio back end calls these two runtime functions from its inline JavaScript; a
# response file carries the '$' past the shell and ninja.
file(WRITE ${CMAKE_BINARY_DIR}/sdl_runtime.rsp
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")
target_link_options(web_sdl2 INTERFACE "@${CMAKE_BINARY_DIR}/sdl_runtime.rsp")

# Link settings shared by every page's program: no Asyncify, a growable heap, WebGL 1,
# a .js loader (the pages are our own), the module made by a factory the page calls.
set(LUDO_WEB_LINK -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sMODULARIZE=1 -sEXPORT_NAME=createModule
    -sEXIT_RUNTIME=0 -sFILESYSTEM=1)

option(LUDO_WEB_BENCH "Build the bare SDL program the start-up is compared with" ON)
if(LUDO_WEB_BENCH)
  add_subdirectory(bench/web)
endif()

# The game's own libraries, from the same CMake files as the native build: the targets
# they link are given here under the names the native top level gives them.
ludo_web_archive(ludo_sqlite3 sqlite3)
ludo_web_archive(ludo_gif gif)
add_library(PkgConfig::SDL2 ALIAS web_sdl2)
set(SDL2_LAZY_INCLUDE_DIRS ${LUDO_WEB_DEPS}/include/SDL2)
# nlohmann's JSON is header-only: Debian's headers serve, without the rest of /usr/include.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json_include)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/json_include/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${CMAKE_BINARY_DIR}/json_include)
set(LUDO_CONTENT_ROOT /)
add_subdirectory(src)
