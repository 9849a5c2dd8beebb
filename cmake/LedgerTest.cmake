# The command of a test: the program run in a home of its own under the build folder
# (tests/support/run-in-own-home), so that nothing of the machine's user reaches it.
function(ledger_test_command out name program)
  set(${out} ${PROJECT_SOURCE_DIR}/tests/support/run-in-own-home
    ${CMAKE_BINARY_DIR}/test-homes/${name} ${program} PARENT_SCOPE)
endfunction()

# ledger_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable, registered with CTest and run headless.
function(ledger_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  ledger_test_command(command ${name} $<TARGET_FILE:${name}>)
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LEDGER_STAGE_DIR=${LEDGER_STAGE_DIR}"
    TIMEOUT 300)
endfunction()
