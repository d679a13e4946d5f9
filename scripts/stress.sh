#!/usr/bin/env bash
# The processor under stress, after the ordinary build (scripts/build.sh) has run:
#  1. the processor tests and the window's widget tests again, built with clang's AddressSanitizer
#     and UndefinedBehaviorSanitizer (any report stops the test), in the same build as
#  2. the fuzz targets, each run for a bounded time on its seed corpus, and
#  3. the concurrency test, built with ThreadSanitizer.
# Both instrumented builds reuse the presets and images the ordinary build generated, and build
# only what they run.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TAVO_BUILD_DIR:-$root/build}"
asan_dir="${TAVO_ASAN_BUILD_DIR:-$root/build-asan}"
tsan_dir="${TAVO_TSAN_BUILD_DIR:-$root/build-tsan}"
fuzz_seconds="${TAVO_FUZZ_SECONDS:-60}"
jobs="$(nproc)"

generated="$build_dir/resources/generated"

if [ ! -f "$generated/Default.zor" ]; then
    echo "stress.sh: run scripts/build.sh first (no generated resources in $generated)" >&2
    exit 1
fi

work_home="$(mktemp -d)"
trap 'rm -rf "$work_home"' EXIT
export HOME="$work_home"

# Optimised a little, with line tables for the reports; JUCE's own optimisation flags only
# apply to Debug and Release.
configure() {
    local dir="$1"
    shift
    cmake -S "$root" -B "$dir" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
        -DTAVO_BUILD_BENCHMARKS=OFF -DTAVO_BUILD_HOST_TESTS=OFF \
        "-DTAVO_GENERATED_RESOURCES_DIR=$generated" \
        "$@"
}

symbolizer="$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)"
export ASAN_SYMBOLIZER_PATH="$symbolizer"
export UBSAN_SYMBOLIZER_PATH="$symbolizer"
export TSAN_SYMBOLIZER_PATH="$symbolizer"

# The programs carry their own sanitizer options and suppression files (tests/support/
# SanitizerDefaults.cpp).

#===============================================================================
echo "== AddressSanitizer and UndefinedBehaviorSanitizer build, with the fuzz targets"
configure "$asan_dir" -DTAVO_SANITIZERS=address,undefined -DTAVO_BUILD_FUZZERS=ON
cmake --build "$asan_dir" --parallel "$jobs" --target tavo_processor_tests tavo_controls_tests tavo_editor_tests tavo_fuzz_targets

echo "== (stress stage: ${SECONDS} s so far)"
echo "== Processor and widget tests under AddressSanitizer and UndefinedBehaviorSanitizer"
(cd "$asan_dir" && xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --output-on-failure --parallel "$jobs" --timeout 900 -R '^(processor|controls|editor)\.')

echo "== (stress stage: ${SECONDS} s so far)"
echo "== Fuzzing, ${fuzz_seconds} s per target"
bash "$root/tests/fuzz/run_fuzzers.sh" "$asan_dir" "$fuzz_seconds"

#===============================================================================
echo "== (stress stage: ${SECONDS} s so far)"
echo "== ThreadSanitizer build of the concurrency test"
configure "$tsan_dir" -DTAVO_SANITIZERS=thread
cmake --build "$tsan_dir" --parallel "$jobs" --target tavo_concurrency_tests

echo "== (stress stage: ${SECONDS} s so far)"
echo "== Concurrency test under ThreadSanitizer"
(cd "$tsan_dir" && ctest --output-on-failure --timeout 900 -R '^concurrency\.')
