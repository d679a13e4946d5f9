#!/bin/sh
# Runs lv2_validate over every Turtle file of the built LV2 bundle, with the LV2 vocabularies installed on the machine.
# Any error fails; warnings are printed but do not fail.
# Usage: validate_lv2_bundle.sh BUNDLE_DIR
set -u

bundle=${1:?usage: validate_lv2_bundle.sh BUNDLE_DIR}

for tool in lv2_validate sord_validate; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing (Debian packages lv2-dev and sordi)" >&2
        exit 1
    fi
done

set -- "$bundle"/*.ttl

if [ ! -f "$1" ]; then
    echo "no .ttl files in $bundle" >&2
    exit 1
fi

report=$(lv2_validate "$@" 2>&1)
status=$?
printf '%s\n' "$report"

errors=$(printf '%s\n' "$report" | grep -c '^error:')
warnings=$(printf '%s\n' "$report" | grep -c '^warning:')
echo "lv2_validate: $errors error(s), $warnings warning(s), exit status $status"

[ "$status" -eq 0 ] && [ "$errors" -eq 0 ]
