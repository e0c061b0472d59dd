# The set-up scripts against stand-ins: the installer on fresh and half-installed machines,
# and what ./play builds and starts.
find_program(BASH_EXECUTABLE bash REQUIRED)
foreach(script install-deps play)
  add_test(NAME script_${script} COMMAND ${BASH_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/${script}.test.sh)
endforeach()

# Every benchmark of the optimised build (build/benchmarks, made by ./test) once, briefly;
# skipped without a display, which the renderer's needs.
add_test(NAME benchmarks_smoke
         COMMAND ${BASH_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/benchmarks-smoke.sh
                 ${PROJECT_SOURCE_DIR}/build/benchmarks ${CMAKE_CURRENT_BINARY_DIR}/tmp/benchmarks-smoke)
set_tests_properties(benchmarks_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
