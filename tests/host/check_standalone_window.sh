#!/bin/sh
# Starts the Standalone on a display of its own and checks that its window holds the plug-in's
# 880 x 416 editor: JUCE's own window adds its title bar and, without audio input, a notice
# above the editor, and nothing else. Usage: check_standalone_window.sh <Standalone program>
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
