# How CTest runs a GoogleTest program.
#
# Starting a test process costs far more than most tests: JUCE starts, the window tests connect
# to an X server and load the fonts, and under AddressSanitizer a window test process takes 10 to
# 20 s to start. So by default a program runs in a few processes, each a GoogleTest shard
# (GTEST_TOTAL_SHARDS / GTEST_SHARD_INDEX), one CTest entry per shard:
#
#     <prefix>shard-<k>-of-<n>
#
# A shard prints only the tests that fail (GoogleTest's brief output) and its closing summary,
# which names every failed test. Tests named in OWN_PROCESS get a process and an entry of their
# own (<prefix><Suite>.<Test>), as they need a process that nothing ran in before.
#
# With -DTAVO_TEST_PER_PROCESS=ON every test gets a process and an entry of its own instead
# (gtest_discover_tests), so that `ctest -R` can pick one test by name. Without it, run one test
# by name through the program itself:
#
#     build/tests/tavo_processor_tests --gtest_filter='Suite.Test'
#     tests/support/own-display.sh build/tests/editor/tavo_editor_tests --gtest_filter='Suite.Test'
#
#   tavo_add_gtest_shards(<target> PREFIX <prefix> SHARDS <n>
#                         [LAUNCHER <command...>]         run the program through this command
#                         [OWN_PROCESS <Suite.Test...>]
#                         [ENVIRONMENT <VAR=value...>]
#                         [TIMEOUT <seconds>])            for each entry

include_guard(GLOBAL)
include(GoogleTest)

option(TAVO_TEST_PER_PROCESS "Run every GoogleTest test in a process of its own, one CTest entry each" OFF)

function(tavo_add_gtest_shards target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;SHARDS;TIMEOUT" "LAUNCHER;OWN_PROCESS;ENVIRONMENT")

    if(NOT arg_PREFIX OR NOT arg_SHARDS)
        message(FATAL_ERROR "tavo_add_gtest_shards(${target}): PREFIX and SHARDS are required")
    endif()

    if(TAVO_TEST_PER_PROCESS)
        if(arg_LAUNCHER)
            set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${arg_LAUNCHER}")
        endif()
        set(properties)
        if(arg_TIMEOUT)
            set(properties PROPERTIES TIMEOUT ${arg_TIMEOUT})
        endif()
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${arg_PREFIX}"
                             TEST_LIST ${target}_TESTS NO_PRETTY_VALUES ${properties})

        # gtest_discover_tests passes its PROPERTIES through several list expansions, which would
        # split an environment of more than one variable into separate properties, so the
        # environment is set by a file of our own that CTest reads after the one that discovers
        # the tests.
        if(arg_ENVIRONMENT)
            set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
            file(GENERATE OUTPUT "${script}" CONTENT
                "if(${target}_TESTS)\n"
                "    set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT \"${arg_ENVIRONMENT}\")\n"
                "endif()\n")
            set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
        endif()
        return()
    endif()

    # The shards leave out the tests that run alone.
    set(filter_args)
    if(arg_OWN_PROCESS)
        list(JOIN arg_OWN_PROCESS ":" own_list)
        set(filter_args "--gtest_filter=-${own_list}")
    endif()

    set(entries)
    math(EXPR last "${arg_SHARDS} - 1")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(name "${arg_PREFIX}shard-${number}-of-${arg_SHARDS}")
        add_test(NAME ${name}
                 COMMAND ${arg_LAUNCHER} $<TARGET_FILE:${target}> --gtest_brief=1 ${filter_args})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT
            "GTEST_TOTAL_SHARDS=${arg_SHARDS};GTEST_SHARD_INDEX=${index};${arg_ENVIRONMENT}")
        list(APPEND entries ${name})
    endforeach()

    foreach(test IN LISTS arg_OWN_PROCESS)
        set(name "${arg_PREFIX}${test}")
        add_test(NAME ${name} COMMAND ${arg_LAUNCHER} $<TARGET_FILE:${target}> "--gtest_filter=${test}")
        if(arg_ENVIRONMENT)
            set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
        endif()
        list(APPEND entries ${name})
    endforeach()

    if(arg_TIMEOUT)
        set_tests_properties(${entries} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    endif()
endfunction()
