# The end-to-end, presentation and mixed-drink tests play through the scripted player, which
# lives with the app; the day cycle and money tests have it make the mixed drinks of their orders.
foreach(suite game_e2e_tests game_presentation_tests game_service_tests game_money_tests
        game_mixing_tests)
  if(TARGET ${suite})
    target_link_libraries(${suite} PRIVATE autoplay)
  endif()
endforeach()

# The scripted player from the command line: a whole day in a fresh save folder.
set(AUTOPLAY_CLI_DIR ${CMAKE_CURRENT_BINARY_DIR}/tmp/autoplay-cli)
add_test(NAME autoplay_cli_fresh_save COMMAND ${CMAKE_COMMAND} -E rm -rf ${AUTOPLAY_CLI_DIR})
set_tests_properties(autoplay_cli_fresh_save PROPERTIES FIXTURES_SETUP autoplay_cli)
add_test(NAME autoplay_cli
         COMMAND bartender --headless --autoplay 1 --seed 3 --data-dir ${AUTOPLAY_CLI_DIR})
set_tests_properties(autoplay_cli PROPERTIES FIXTURES_REQUIRED autoplay_cli
                     PASS_REGULAR_EXPRESSION "\\{\"days\":1,\"served\":5,")

# The same day with a picture of each of the eight steps of every service, where there is a
# display for the GL context (./test runs the suites under Xvfb); skipped without one.
if(TARGET platform_gl AND NOT EMSCRIPTEN)
  set(AUTOPLAY_SHOTS_DIR ${CMAKE_CURRENT_BINARY_DIR}/tmp/autoplay-shots)
  add_test(NAME autoplay_shots
           COMMAND sh -c [[
             test -n "$DISPLAY" || exit 77
             rm -rf "$1" && "$2" --headless-gl --autoplay 1 --seed 3 --data-dir "$1/run" --shots "$1/shots" >/dev/null || exit 1
             test "$(ls "$1"/shots/service0[1-5]-[1-8]-*.png | wc -l)" -eq 40
           ]] sh ${AUTOPLAY_SHOTS_DIR} $<TARGET_FILE:bartender>)
  # The GL driver (Mesa through GLFW's EGL) leaves a few allocations at exit under the
  # sanitizers, in any --headless-gl run; the player's own leaks are caught by game_e2e.
  set_tests_properties(autoplay_shots PROPERTIES SKIP_RETURN_CODE 77
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# Frame times at exit: 90 frames drawn off screen, then the median, 95th percentile and worst.
if(TARGET platform_gl AND NOT EMSCRIPTEN)
  set(STATS_DIR ${CMAKE_CURRENT_BINARY_DIR}/tmp/headless-gl-stats)
  add_test(NAME headless_gl_stats
           COMMAND sh -c [[
             test -n "$DISPLAY" || exit 77
             rm -rf "$1" && mkdir -p "$1" && "$2" --headless-gl --frames 90 --stats --data-dir "$1/save" --shots "$1"
           ]] sh ${STATS_DIR} $<TARGET_FILE:bartender>)
  set_tests_properties(headless_gl_stats PROPERTIES SKIP_RETURN_CODE 77
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0"
                       PASS_REGULAR_EXPRESSION "\\{\"frames\":90,\"medianMs\":[0-9.]+,\"p95Ms\":[0-9.]+,\"worstMs\":[0-9.]+\\}")
endif()

# Three days at two seeds, in a fresh save folder, print exactly what they printed when the
# files under cli/golden were recorded; a change of behaviour shows as a diff here.
foreach(seed 3 11)
  set(golden ${CMAKE_CURRENT_SOURCE_DIR}/cli/golden/autoplay-3-days-seed-${seed}.txt)
  add_test(NAME autoplay_golden_seed_${seed}
           COMMAND sh -c [[
             rm -rf "$1" && mkdir -p "$1" || exit 1
             "$2" --headless --autoplay 3 --seed "$3" --data-dir "$1/save" >"$1/out.txt" 2>"$1/err.txt"
             code=$?
             cat "$1/err.txt" >&2
             diff -u "$4" "$1/out.txt" || exit 1
             test "$code" -eq 0 && test ! -s "$1/err.txt"
           ]] sh ${CMAKE_CURRENT_BINARY_DIR}/tmp/autoplay-golden-${seed} $<TARGET_FILE:bartender>
              ${seed} ${golden})
endforeach()
