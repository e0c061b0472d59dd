# Seeds the corpus and runs the save decoder fuzzer for a bounded time; any crash, leak or
# undefined behaviour fails the test.
# cmake -DFUZZER=<fuzzer> -DSEEDS=<seed writer> -DWORK=<folder> [-DSECONDS=60] -P RunSaveFuzz.cmake
if(NOT EXISTS "${FUZZER}")
  message(FATAL_ERROR "the fuzzer was not built (${FUZZER}): install clang-14 and libclang-rt-14-dev")
endif()
if(NOT SECONDS)
  set(SECONDS 60)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(COMMAND ${SEEDS} ${WORK}/corpus RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "writing the seed corpus failed")
endif()
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
                        -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
string(LENGTH "${log}" length)
if(length GREATER 6000)
  math(EXPR start "${length} - 6000")
  string(SUBSTRING "${log}" ${start} -1 log)
endif()
if(status)
  message(FATAL_ERROR "the fuzzer found a fault (exit ${status}); inputs in ${WORK}:\n${log}")
endif()
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" runs "${log}")
message(STATUS "save decoder fuzzer: ${runs}")
