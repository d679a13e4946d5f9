#!/bin/sh
# Starts the Standalone on a display of its own and checks that its window holds the plug-in's
# 880 x 416 editor: JUCE's own window adds its title bar and, without audio input, a notice
# above the editor, and nothing else. The window has that one size: its size hints give it as
# the minimum and the maximum, and a resize from outside (as a window manager or xdotool makes
# it) is undone. Usage: check_standalone_window.sh <Standalone program>
set -u

program=$1
"$program" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

# The window appears small and is then sized to its content: wait for the final size.
fits()
{
    [ "$width" -ge 880 ] && [ "$width" -le 900 ] && [ "$height" -ge 416 ] && [ "$height" -le 500 ]
}

window_geometry()
{
    xwininfo -id "$1" 2>/dev/null | sed -n 's/^  -geometry \([0-9]*x[0-9]*\)+.*/\1/p'
}

geometry=""
width=0
height=0
for _ in $(seq 1 100); do
    geometry=$(xwininfo -root -tree 2>/dev/null | sed -n 's/.*"TAVO": ("TAVO" "TAVO")  *\([0-9]*x[0-9]*\)+.*/\1/p' | head -n 1)
    if [ -n "$geometry" ]; then
        width=${geometry%x*}
        height=${geometry#*x}
        fits && break
    fi
    kill -0 $pid 2>/dev/null || { echo "the Standalone exited before it showed its window"; exit 1; }
    sleep 0.1
done

echo "Standalone window: ${geometry:-none}"

# The editor's width plus at most a thin border, its height plus the title bar and the notice.
fits || { echo "the window does not hold the 880 x 416 editor"; exit 1; }

# Still running after showing its window: it did not fall over while drawing.
sleep 1
kill -0 $pid 2>/dev/null || { echo "the Standalone exited"; exit 1; }

# The size limits a window manager reads: minimum and maximum both the window's size.
window=$(xdotool search --name '^TAVO$' | head -n 1)
[ -n "$window" ] || { echo "xdotool does not find the window"; exit 1; }
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
echo "$hints"
limit()
{
    echo "$hints" | sed -n "s/.*program specified $1 size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p"
}
[ "$(limit minimum)" = "$geometry" ] && [ "$(limit maximum)" = "$geometry" ] ||
    { echo "the size hints do not hold the window at $geometry"; exit 1; }

# A resize from outside, with no window manager to refuse it: the window takes its size back.
xdotool windowsize "$window" 1100 700
resized=""
for _ in $(seq 1 50); do
    sleep 0.1
    resized=$(window_geometry "$window")
    [ "$resized" = "$geometry" ] && break
done
echo "after a resize to 1100x700: ${resized:-none}"
[ "$resized" = "$geometry" ] || { echo "the window kept the size it was given"; exit 1; }
kill -0 $pid 2>/dev/null || { echo "the Standalone exited"; exit 1; }
