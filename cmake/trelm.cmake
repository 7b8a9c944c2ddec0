# trelm_add_test(name SOURCES ... LIBS ...): one GoogleTest executable whose cases CTest runs one by one.
# Tests learn where the assembled program folder is through TRELM_PROGRAM_DIR.
function(trelm_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TRELM_BUILD_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TRELM_PROGRAM_DIR="${PROGRAM_DIR}"
                                             TRELM_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/tests")
  # Every case runs in the "C" locale, whatever the locale of the shell that runs the tests: the
  # program takes its decimal separator from the environment, and the cases state their numbers with
  # the point. The cases of a decimal-comma user set that locale themselves (CommaLocale).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                  ENVIRONMENT_MODIFICATION "LC_ALL=set:C")
endfunction()
