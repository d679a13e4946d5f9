# Instrumented builds for the stress tests. Both settings apply to every target of the build,
# JUCE's own code included, so that the sanitizers see the whole program.
#
#   TAVO_SANITIZERS    comma-separated list handed to -fsanitize (for example "address,undefined"
#                      or "thread"). Reports stay recoverable so that the suppression files can
#                      name findings inside JUCE; the runs set halt_on_error=1, so any other
#                      report stops the program (scripts/stress.sh).
#   TAVO_BUILD_FUZZERS the libFuzzer targets in tests/fuzz (clang only); the rest of the build
#                      gets the fuzzer's coverage instrumentation.

set(TAVO_SANITIZERS "" CACHE STRING "Sanitizers for every target, as given to -fsanitize (empty: none)")
option(TAVO_BUILD_FUZZERS "Build the libFuzzer targets (needs clang)" OFF)

if(TAVO_SANITIZERS)
    add_compile_options(-fsanitize=${TAVO_SANITIZERS} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TAVO_SANITIZERS})
    add_compile_definitions(TAVO_SANITIZED_BUILD=1)
endif()

if(TAVO_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "The fuzz targets need clang (configure with -DCMAKE_CXX_COMPILER=clang++).")
    endif()

    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
