# The static server that hosts the browser build (scripts/serve.mjs), under Node's test runner.
# ./test always installs Node.js; a plain game build may lack it.
find_program(NODE_EXECUTABLE NAMES node nodejs)
if(NODE_EXECUTABLE)
  add_test(NAME static_server COMMAND ${NODE_EXECUTABLE} --test ${CMAKE_CURRENT_SOURCE_DIR}/scripts/serve.test.mjs)
endif()
