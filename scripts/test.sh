#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the unit and host tests, then
# the stress stage (sanitizer builds, fuzzing, the concurrency test under ThreadSanitizer).
# TAVO_STRESS=0 leaves the stress stage out.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TAVO_BUILD_DIR:-$root/build}"

bash "$root/scripts/setup.sh"
echo "== set-up done after ${SECONDS} s"
bash "$root/scripts/build.sh"
echo "== build done after ${SECONDS} s"

# Every test process gives itself a fresh temporary HOME; the suite as a whole runs under a
# virtual display so that tests which open windows work on a headless machine too.
test_home="$(mktemp -d)"
trap 'rm -rf "$test_home"' EXIT

(cd "$build_dir" && HOME="$test_home" xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

if [ "${TAVO_STRESS:-1}" != "0" ]; then
    echo "== unit and host tests done, stress stage starts after ${SECONDS} s"
    bash "$root/scripts/stress.sh"
fi
