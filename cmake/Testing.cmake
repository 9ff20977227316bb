# add_project_gtest(<name> SOURCES ... [LIBS ...] [WHOLE] [LABELS ...])
#   A GoogleTest program. Each case becomes a ctest test, unless WHOLE is given: then the whole
#   program is one ctest test (used by tests that share one mounted NTFS volume).
function(add_project_gtest name)
    cmake_parse_arguments(T "WHOLE" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    if(T_WHOLE)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                                LABELS "${T_LABELS}")
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${T_LABELS}")
    endif()
endfunction()

# add_project_qttest(<name> SOURCES ... [LIBS ...] [LABELS ...])
#   A Qt Test program (widgets run on the offscreen platform); one ctest test.
function(add_project_qttest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                            LABELS "${T_LABELS}")
endfunction()
