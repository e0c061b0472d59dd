# Browser build: Debian's Emscripten, with the few adjustments this machine needs.
# Where Emscripten lives, Emscripten says.
find_program(BARTENDER_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND ${BARTENDER_EM_CONFIG} EMSCRIPTEN_ROOT OUTPUT_VARIABLE BARTENDER_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include(${BARTENDER_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
# The prefix em-config is installed under (/usr for Debian's): the header-only libraries and
# node modules the browser build borrows are found there.
get_filename_component(BARTENDER_HOST_PREFIX ${BARTENDER_EM_CONFIG} DIRECTORY)
get_filename_component(BARTENDER_HOST_PREFIX ${BARTENDER_HOST_PREFIX} DIRECTORY)

# The machine's Node.js may not be Debian's, so Emscripten's JS tools (acorn and
# friends) would miss their modules: those in Emscripten's own folder, or Debian's. Every
# em++/emcc call gets that folder: configure-time calls through the environment,
# build-time calls through the launchers.
find_path(BARTENDER_NODE_MODULES acorn/package.json
          PATHS ${BARTENDER_EMSCRIPTEN_ROOT}/node_modules ${BARTENDER_HOST_PREFIX}/share/nodejs
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT BARTENDER_NODE_MODULES)
  message(FATAL_ERROR "Emscripten's node modules (acorn) are missing: apt-get install emscripten")
endif()
set(BARTENDER_EM_ENV env NODE_PATH=${BARTENDER_NODE_MODULES})
set(ENV{NODE_PATH} ${BARTENDER_NODE_MODULES})
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER ${BARTENDER_EM_ENV})
  set(CMAKE_${lang}_LINKER_LAUNCHER ${BARTENDER_EM_ENV})
endforeach()

# Emscripten's sysroot does not see the host's headers, and adding their whole folder
# would pull in the host's C library. A folder of links to just the header-only libraries
# stands in.
set(BARTENDER_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${BARTENDER_WEB_INCLUDE})
foreach(header nlohmann/json.hpp stb/stb_truetype.h)
  get_filename_component(lib ${header} DIRECTORY)
  find_path(BARTENDER_${lib}_INCLUDE ${header} PATHS ${BARTENDER_HOST_PREFIX}/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT BARTENDER_${lib}_INCLUDE)
    message(FATAL_ERROR "${header} is missing: install the Debian package that ships it")
  endif()
  file(CREATE_LINK ${BARTENDER_${lib}_INCLUDE}/${lib} ${BARTENDER_WEB_INCLUDE}/${lib} SYMBOLIC)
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

# JSON loading reports errors by exception; coroutines come from <experimental/coroutine>.
# Exceptions are WebAssembly's own: Emscripten's JavaScript emulation sends every call that
# may throw through JavaScript, which slowed the whole start by about a quarter.
set(CMAKE_C_FLAGS_INIT "-isystem ${BARTENDER_WEB_INCLUDE}")
set(CMAKE_CXX_FLAGS_INIT "-isystem ${BARTENDER_WEB_INCLUDE} -fwasm-exceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
