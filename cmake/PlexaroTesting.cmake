# plexaro_add_test(<name> SOURCES <files...> LIBS <targets...> [PLAIN] [TIMEOUT <seconds>])
# Builds one GoogleTest executable and registers each of its tests with CTest.
# By default the executable gets the Qt test main (a QApplication on the offscreen platform,
# a private data root and temporary folder); PLAIN uses gtest_main for Qt-free code. Each test
# may take TIMEOUT seconds (120 unless given).
function(plexaro_add_test name)
  cmake_parse_arguments(T "PLAIN" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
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
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${T_TIMEOUT})
endfunction()
