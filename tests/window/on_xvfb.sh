#!/usr/bin/env bash
# Runs a command on a private virtual X display, with Qt's X11 platform.
#   on_xvfb.sh [-r REQUIRED_FILE]... WIDTHxHEIGHT COMMAND [ARG...]
# Exits 77 (a skipped test) when a required file, such as a theme plugin,
# is not installed; otherwise with the command's status.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

while getopts r: option; do
    case $option in
    r) [ -e "$OPTARG" ] || { echo "not installed: $OPTARG" >&2; exit 77; } ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
size=$1
shift

trap stop_xvfb EXIT
start_xvfb "$size"
status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
