#!/usr/bin/env bash
# Configures and builds everything (plug-in formats, tests, benchmarks) into build/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TAVO_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

# Building the LV2 bundle runs the plug-in once to write its description, and the plug-in
# creates its preset folder under HOME: keep that away from the real one.
build_home="$(mktemp -d)"
trap 'rm -rf "$build_home"' EXIT

HOME="$build_home" cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
HOME="$build_home" cmake --build "$build_dir" --parallel "$jobs"
