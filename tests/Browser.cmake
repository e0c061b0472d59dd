# The browser build (build/web, made by the web preset) in headless Chromium through
# playwright-core. ./test builds the page and installs Chromium and the npm packages first.
find_program(NODE_EXECUTABLE NAMES node nodejs)
if(NODE_EXECUTABLE AND NOT EMSCRIPTEN)
  add_test(NAME browser COMMAND ${NODE_EXECUTABLE} --test ${CMAKE_CURRENT_SOURCE_DIR}/browser/game.test.mjs)
  set_tests_properties(browser PROPERTIES
    ENVIRONMENT "BARTENDER_WEB_DIR=${PROJECT_SOURCE_DIR}/build/web"
    TIMEOUT 300)
endif()
