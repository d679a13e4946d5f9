#!/usr/bin/env bash
# Installs what is missing, builds, installs the VST3 and LV2 plug-ins for the current user
# and starts the Standalone application.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TAVO_BUILD_DIR:-$root/build}"
artefacts="$build_dir/TAVO_artefacts/Release"

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"

install_bundle() {
    local source="$1" target_dir="$2"
    mkdir -p "$target_dir"
    rm -rf "$target_dir/$(basename "$source")"
    cp -r "$source" "$target_dir/"
    echo "Installed $(basename "$source") into $target_dir"
}

install_bundle "$artefacts/VST3/TAVO.vst3" "$HOME/.vst3"
install_bundle "$artefacts/LV2/TAVO.lv2" "$HOME/.lv2"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: start the Standalone later with $artefacts/Standalone/TAVO"
    exit 0
fi

exec "$artefacts/Standalone/TAVO"
