# The save decoder under libFuzzer, built with clang beside the gcc build. Only the
# sanitizer build runs it, so that one test run fuzzes once.
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=address")
  return()
endif()

find_program(BARTENDER_FUZZ_CXX clang++-14)
set(fuzz_sources
    ${PROJECT_SOURCE_DIR}/platform/serialization/NrbfDecoder.cpp
    ${PROJECT_SOURCE_DIR}/platform/serialization/NrbfWriter.cpp
    ${PROJECT_SOURCE_DIR}/platform/files/DataFolders.cpp
    ${PROJECT_SOURCE_DIR}/platform/files/Files.cpp
    ${PROJECT_SOURCE_DIR}/game/core/SaveData.cpp
    ${PROJECT_SOURCE_DIR}/game/core/SaveSystem.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/SaveDecoderFuzz.cpp)
file(GLOB fuzz_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/serialization/*.h
     ${PROJECT_SOURCE_DIR}/platform/files/*.h ${PROJECT_SOURCE_DIR}/game/core/Save*.h
     ${PROJECT_SOURCE_DIR}/game/core/GameplayData.h ${PROJECT_SOURCE_DIR}/game/core/Drink.h
     ${PROJECT_SOURCE_DIR}/game/core/Glass.h)
set(fuzzer ${CMAKE_CURRENT_BINARY_DIR}/fuzz/save_decoder_fuzz)
if(BARTENDER_FUZZ_CXX)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
  add_custom_command(
    OUTPUT ${fuzzer}
    COMMAND ${BARTENDER_FUZZ_CXX} -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all ${BARTENDER_WARNINGS} -Wno-unknown-warning-option -I${PROJECT_SOURCE_DIR}
            ${fuzz_sources} -o ${fuzzer}
    DEPENDS ${fuzz_sources} ${fuzz_headers}
    COMMENT "Building the save decoder fuzzer with clang++-14"
    VERBATIM)
  add_custom_target(save_decoder_fuzz ALL DEPENDS ${fuzzer})
else()
  message(WARNING "clang++-14 not found: the save decoder fuzz test will fail")
endif()

add_executable(save_fuzz_seeds ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/SaveFuzzSeeds.cpp)
bartender_target(save_fuzz_seeds)
target_link_libraries(save_fuzz_seeds PRIVATE game)
add_test(NAME save_decoder_fuzz
         COMMAND ${CMAKE_COMMAND} -DFUZZER=${fuzzer} -DSEEDS=$<TARGET_FILE:save_fuzz_seeds>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/save_fuzz -P
                 ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/RunSaveFuzz.cmake)
set_tests_properties(save_decoder_fuzz PROPERTIES TIMEOUT 300)
