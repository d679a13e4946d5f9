#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time, as many at once as there are cores.
#
#   tests/fuzz/run_fuzzers.sh <build-dir> [seconds-per-target]
#
# The build must have been configured with -DTAVO_BUILD_FUZZERS=ON (clang), normally with
# -DTAVO_SANITIZERS=address,undefined. Each target works on a copy of its committed corpus in a
# temporary folder, with HOME and TMPDIR there too, so nothing is written into the repository or
# the user's home. Exits non-zero when any target crashes, leaks, times out or runs out of memory,
# and prints where the input that did it was kept. Needs about seconds-per-target plus a few
# seconds of start-up for each of the four targets.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 <build-dir> [seconds-per-target]" >&2
    exit 2
fi

build_dir="$(cd "$1" && pwd)"
seconds="${2:-60}"
here="$(cd "$(dirname "$0")" && pwd)"

if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "seconds-per-target must be a positive whole number, not '$seconds'" >&2
    exit 2
fi

# target name and the longest input it is given: a few times the size of the largest real document.
targets=(
    "session_state 24576"
    "preset_file 16384"
    "learn_profile 8192"
    "parse_value 64"
)

work="$(mktemp -d "${TMPDIR:-/tmp}/tavo-fuzz.XXXXXX")"
failed=()

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Runs one target; its exit status goes to $run/status, its output to $run/log.txt.
fuzz_one() {
    local name="$1" max_len="$2" program="$3" run="$4"
    local dict=()
    if [ -f "$here/$name.dict" ]; then
        dict=("-dict=$here/$name.dict")
    fi

    local status=0
    # libFuzzer bounds the fuzzing and each input; the outer limit also covers start-up and exit.
    (cd "$run" && HOME="$run/home" TMPDIR="$run/tmp" timeout --kill-after=10 "$((seconds + 120))" "$program" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -print_final_stats=1 -artifact_prefix="$run/artifacts/" "${dict[@]}" "$run/corpus" \
        > "$run/log.txt" 2>&1) || status=$?
    echo "$status" > "$run/status"
}

# The targets are independent: as many run at once as there are cores, each for the full time.
parallel="$(nproc)"
started=()

for entry in "${targets[@]}"; do
    read -r name max_len <<< "$entry"
    program="$build_dir/tests/fuzz/tavo_fuzz_$name"

    if [ ! -x "$program" ]; then
        echo "missing $program (build it with -DTAVO_BUILD_FUZZERS=ON)" >&2
        failed+=("$name (not built)")
        continue
    fi

    run="$work/$name"
    mkdir -p "$run/home" "$run/tmp" "$run/artifacts" "$run/corpus"
    cp -R "$here/corpus/$name/." "$run/corpus/"

    # Inputs that once found a fault run with the seeds, so that a fault that comes back shows at once.
    if [ -d "$here/regressions/$name" ]; then
        cp -R "$here/regressions/$name/." "$run/corpus/"
    fi

    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || true
    done

    echo "=== $name: ${seconds} s"
    fuzz_one "$name" "$max_len" "$program" "$run" &
    started+=("$name")
done

wait

for name in "${started[@]}"; do
    run="$work/$name"
    program="$build_dir/tests/fuzz/tavo_fuzz_$name"
    status="$(cat "$run/status" 2>/dev/null || echo 1)"
    echo "=== $name"
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$run/log.txt" || true

    if [ "$status" -ne 0 ] || [ -n "$(ls -A "$run/artifacts")" ]; then
        echo "--- $name FAILED (exit $status); the end of its log:"
        tail -n 60 "$run/log.txt"
        echo "--- kept inputs:"
        ls -1d "$run/artifacts/"* 2>/dev/null || echo "(none)"
        echo "--- full log: $run/log.txt"
        echo "--- reproduce: HOME=\$(mktemp -d) $program <input>"
        failed+=("$name")
    fi
done

if [ "${#failed[@]}" -gt 0 ]; then
    echo "fuzzing failed: ${failed[*]}; inputs and logs are kept under $work"
    exit 1
fi

rm -rf "$work"
echo "fuzzing passed: ${#targets[@]} targets, ${seconds} s each"
