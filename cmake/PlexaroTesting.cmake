# plexaro_add_test(<name> SOURCES <files...> LIBS <targets...> [PLAIN] [APART] [TIMEOUT <seconds>])
# Builds one GoogleTest executable and registers it with CTest: each of its tests as a CTest test
# of its own (ctest -R picks single tests), or, with PLEXARO_TEST_PROGRAMS_WHOLE, the program as one
# CTest test that runs all its tests in one process. Starting a Qt program costs more than most
# tests take, so the whole programs run many times quicker; CI runs them so. Either way every test
# runs.
# By default the executable gets the Qt test main (a QApplication on the offscreen platform,
# a private data root and temporary folder); PLAIN uses gtest_main for Qt-free code. Each test
# may take TIMEOUT seconds (120 unless given); a whole program takes 900, or TIMEOUT when more.
# APART: the program's tests are long, so each stays a CTest test of its own even when programs
# run whole, and they run beside each other.
option(PLEXARO_TEST_PROGRAMS_WHOLE "Register each test program as one CTest test, not one per test" OFF)
function(plexaro_add_test name)
  cmake_parse_arguments(T "PLAIN;APART" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_PLAIN)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} plexaro_test_main GTest::gtest GTest::gmock)
  endif()
  add_dependencies(${name} plexaro_resources)
  if(PLEXARO_TEST_PROGRAMS_WHOLE AND NOT T_APART)
    set(whole_timeout 900)
    if(T_TIMEOUT GREATER whole_timeout)
      set(whole_timeout ${T_TIMEOUT})
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${whole_timeout})
  else()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()
