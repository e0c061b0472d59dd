# The end-to-end test plays through the scripted player, which lives with the app.
if(TARGET game_e2e_tests)
  target_link_libraries(game_e2e_tests PRIVATE autoplay)
endif()

# The scripted player from the command line: a whole day in a fresh save folder.
set(AUTOPLAY_CLI_DIR ${CMAKE_CURRENT_BINARY_DIR}/tmp/autoplay-cli)
add_test(NAME autoplay_cli_fresh_save COMMAND ${CMAKE_COMMAND} -E rm -rf ${AUTOPLAY_CLI_DIR})
set_tests_properties(autoplay_cli_fresh_save PROPERTIES FIXTURES_SETUP autoplay_cli)
add_test(NAME autoplay_cli
         COMMAND bartender --headless --autoplay 1 --seed 3 --data-dir ${AUTOPLAY_CLI_DIR})
set_tests_properties(autoplay_cli PROPERTIES FIXTURES_REQUIRED autoplay_cli
                     PASS_REGULAR_EXPRESSION "\\{\"days\":1,\"served\":5,")
