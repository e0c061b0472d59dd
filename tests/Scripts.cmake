# The set-up scripts against stand-ins: the installer on fresh and half-installed machines,
# and what ./play builds and starts.
find_program(BASH_EXECUTABLE bash REQUIRED)
foreach(script install-deps play)
  add_test(NAME script_${script} COMMAND ${BASH_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/${script}.test.sh)
endforeach()

