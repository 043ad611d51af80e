#!/usr/bin/env bash
# The window's program started with a hostile floating-point environment
# preloaded: its window must be shown and painted, the program still running.
# Qt's minimal platform, asked to, saves each painting of a window to a file
# (output0000.png, ...) in the current folder: the first one is the sign.
#   window_starts.sh WINDOW_PROGRAM PRELOAD
set -uo pipefail
program=$(realpath "$1")
preload=$(realpath "$2")

source "$(dirname "${BASH_SOURCE[0]}")/../support/scratch.sh"
cd "$work" || exit 1

# AddressSanitizer insists on being the first library; here it need not be.
LD_PRELOAD=$preload ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
    QT_QPA_PLATFORM=minimal QT_DEBUG_BACKINGSTORE=1 "$program" >/dev/null 2>"$work/err" &
started_pid=$!

# Up to two minutes for a loaded machine, polling every tenth of a second.
for ((tick = 0; tick < 1200; tick++)); do
    [ -e "$work/output0000.png" ] && break
    kill -0 "$started_pid" 2>/dev/null || break
    sleep 0.1
done

if [ -e "$work/output0000.png" ] && kill -0 "$started_pid" 2>/dev/null; then
    kill "$started_pid"
    wait "$started_pid" 2>/dev/null
    started_pid=
    echo "the window was painted under $(basename "$preload")"
    exit 0
fi
if kill -0 "$started_pid" 2>/dev/null; then
    echo "FAIL: the window was not painted within two minutes" >&2
else
    wait "$started_pid"
    echo "FAIL: the program ended with status $? before its window was painted (136: SIGFPE)" >&2
    started_pid=
fi
echo "its standard error (the minimal platform's own lines left out):" >&2
grep -v '^QMinimalBackingStore' "$work/err" | head -n 20 >&2
exit 1
