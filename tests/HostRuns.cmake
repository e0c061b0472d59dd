# The game binary from the command line against save-folder faults, quit signals and seeds.
foreach(case fifo failed-save signals seeds)
  add_test(NAME host_runs_${case}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cli/HostRuns.sh ${case} $<TARGET_FILE:bartender>
                   ${CMAKE_CURRENT_BINARY_DIR}/tmp/host-runs-${case})
  set_tests_properties(host_runs_${case} PROPERTIES TIMEOUT 300)
endforeach()
