# Sourced by a test script: $work, a new folder removed when the script
# exits, and $started_pid, the process the script started, which is ended
# then by that PID if it is still set. A script that ends the process itself
# waits for it and empties $started_pid, so that a later process given the
# same PID is never touched.
work=$(mktemp -d)
started_pid=
end_started_and_remove_work() {
    [ -n "$started_pid" ] && kill "$started_pid" 2>/dev/null
    rm -rf "$work"
}
trap end_started_and_remove_work EXIT
