#!/bin/sh
# Runs a command with HOME pointing at a new temporary folder, removed afterwards, so nothing a
# check does can touch the real home of whoever runs it.
set -u

home=$(mktemp -d "${TMPDIR:-/tmp}/tavo-home-XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
trap 'exit 130' INT TERM

HOME=$home "$@"
