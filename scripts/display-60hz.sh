#!/usr/bin/env bash
# Runs a command on an X server of its own whose screen refreshes 60 times a second, as a monitor
# does. Xvfb reports no refresh rate, so JUCE paces a window's display-synchronised frames at its
# fallback of 100 a second there; Xorg's dummy driver with a 60 Hz mode gives the rate of a real
# screen. Used to measure the window's cost as a user's machine sees it:
#
#     bash scripts/display-60hz.sh build/bench/tavo_bench --benchmark_filter='^Editor/message'
#
# Installs Xorg and its dummy driver if they are missing (Debian 12).
set -euo pipefail

packages=(xserver-xorg-core xserver-xorg-video-dummy x11-utils)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_if_needed=()
    [ "$(id -u)" -eq 0 ] || sudo_if_needed=(sudo)
    "${sudo_if_needed[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo_if_needed[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

work="$(mktemp -d)"
cleanup()
{
    [ -n "${xorg_pid:-}" ] && kill "$xorg_pid" 2>/dev/null && wait "$xorg_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# One 1280 x 1024 mode at 59.9 Hz (a pixel clock of 109 MHz over 1712 x 1063 pixels).
cat >"$work/xorg.conf" <<'CONF'
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "1280x1024_60" 109.00 1280 1368 1496 1712 1024 1027 1034 1063 -hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x1024_60"
    EndSubSection
EndSection
CONF

# Xorg accepts a configuration file of a user's own only by a path relative to where it runs.
(cd "$work" && exec /usr/lib/xorg/Xorg -displayfd 3 -config xorg.conf -nolisten tcp -noreset \
     -logfile "$work/xorg.log" 3>"$work/display" >/dev/null 2>&1) &
xorg_pid=$!

for _ in $(seq 1 200); do
    [ -s "$work/display" ] && break
    kill -0 "$xorg_pid" 2>/dev/null || { echo "display-60hz.sh: Xorg did not start (see its log)" >&2; cat "$work/xorg.log" >&2; exit 1; }
    sleep 0.05
done

display_number="$(tr -d '[:space:]' <"$work/display")"
[ -n "$display_number" ] || { echo "display-60hz.sh: Xorg gave no display number" >&2; exit 1; }

# A desktop's window manager publishes the work area on the root window; JUCE reads the screens'
# refresh rates only where it finds one.
DISPLAY=":$display_number" xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA 0,0,1280,1024

DISPLAY=":$display_number" "$@"
