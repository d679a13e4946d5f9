#!/usr/bin/env bash
# Installs whatever the build and the tests need and is not on the machine yet (Debian 12).
# Cheap to repeat: when everything is there it only checks.
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    juce-modules-source juce-tools
    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
    libpng-dev libjpeg-dev zlib1g-dev libflac-dev libvorbis-dev libogg-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    lv2-dev lilv-utils sordi
    clang libclang-rt-14-dev llvm-14
    xvfb xauth
    x11-utils   # xwininfo, xprop: the Standalone test reads its window's size and size hints
    xdotool     # the Standalone test resizes its window from outside
    libxtst6    # XTest: the host tests press keys and click in real windows
    locales   # character maps: a controls test builds a decimal-comma locale from them
    fonts-dejavu-core fonts-droid-fallback   # installed fonts that have glyphs the embedded ones lack (font fallback tests)
    hydrogen-drumkits   # recorded drum samples: the block-size tests lay a real kit with bleed from them
)

# Installing needs root: a normal user goes through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "setup.sh: installing packages needs root; run it as root or install sudo" >&2
        exit 1
    fi
}

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The fonts the plug-in embeds come from npm, pinned by package-lock.json: Node.js and npm are
# needed to fetch them.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    echo "Installing: nodejs npm"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends nodejs npm
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
installed_lock="$root/node_modules/.package-lock.json"

# npm ci starts from an empty node_modules, so it runs only when the lockfile changed since.
if [ ! -f "$installed_lock" ] || [ "$root/package-lock.json" -nt "$installed_lock" ]; then
    echo "Fetching the fonts (npm ci)"
    (cd "$root" && npm ci --ignore-scripts --no-audit --no-fund)
fi
