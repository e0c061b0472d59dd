# Browser build: Debian's Emscripten, with the few adjustments this machine needs.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The machine's Node.js may not be Debian's, so Emscripten's JS tools (acorn and
# friends) would miss their modules. Every em++/emcc call gets Debian's module folder:
# configure-time calls through the environment, build-time calls through the launchers.
set(BARTENDER_EM_ENV env NODE_PATH=/usr/share/nodejs)
set(ENV{NODE_PATH} /usr/share/nodejs)
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER ${BARTENDER_EM_ENV})
  set(CMAKE_${lang}_LINKER_LAUNCHER ${BARTENDER_EM_ENV})
endforeach()

# Emscripten's sysroot does not see /usr/include, and adding all of it would pull in
# the host's C library. A folder of links to just the header-only libraries stands in.
set(BARTENDER_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
foreach(lib nlohmann stb glm)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: install the Debian package that ships it")
  endif()
  file(MAKE_DIRECTORY ${BARTENDER_WEB_INCLUDE})
  file(CREATE_LINK /usr/include/${lib} ${BARTENDER_WEB_INCLUDE}/${lib} SYMBOLIC)
endforeach()

# find_package(nlohmann_json) cannot look outside the sysroot either; the headers are
# already on the include path, so an empty target satisfies it.
set(BARTENDER_WEB_PACKAGES ${CMAKE_BINARY_DIR}/web-packages)
file(WRITE ${BARTENDER_WEB_PACKAGES}/nlohmann_json/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "endif()\n")
file(WRITE ${BARTENDER_WEB_PACKAGES}/nlohmann_json/nlohmann_jsonConfigVersion.cmake
  "set(PACKAGE_VERSION 3)\n"
  "set(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
set(nlohmann_json_DIR ${BARTENDER_WEB_PACKAGES}/nlohmann_json CACHE PATH "" FORCE)

# The game library is linked whole so that every component registers itself; CMake knows
# no WHOLE_ARCHIVE for this platform, wasm-ld takes the usual flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# JSON loading reports errors by exception; coroutines come from <experimental/coroutine>.
set(CMAKE_C_FLAGS_INIT "-isystem ${BARTENDER_WEB_INCLUDE}")
set(CMAKE_CXX_FLAGS_INIT "-isystem ${BARTENDER_WEB_INCLUDE} -fexceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
