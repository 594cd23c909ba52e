#!/bin/bash
# The real program, built against the loopback update server, while the
# server accepts the update check's connection and never answers: the main
# window comes up without waiting for it, no question comes, and the program
# still ends at once with exit code 0 by "exit application", by closing its
# window and by SIGTERM.
#
#   test_update_hang.sh TOOLS_DIR PROGRAM UPDATESERVER
#
# PROGRAM is the loopback build of vantorix; UPDATESERVER the stand-in server
# (fixed port 47443).
set -euo pipefail

source "$(dirname "$0")/lib.sh"

e2e_begin "TOOLS_DIR PROGRAM UPDATESERVER" "$@"

connections()
{
    e2e_update_connections server
}

has_connections()
{
    (($(connections) >= $1))
}

e2e_start_update_server server "$server" hang

exit_from_menu()
{
    local icon menu
    icon=$(e2e_find_tray_icon "$class" 5) || e2e_fail "no tray icon"
    menu=$(e2e_open_tray_menu "$icon" "$class") || e2e_fail "the tray menu did not open"
    e2e_menu_choose "$menu" 4 || e2e_fail "the menu stayed open after exit application"
}

close_window()
{
    e2e_close_window "$(e2e_visible_windows "$main" | head -n 1)"
}

terminate()
{
    kill -TERM "$(e2e_pid "$1")"
}

run=0
for ending in exit_from_menu close_window terminate; do
    run=$((run + 1))
    e2e_watch_maps "maps-$ending"
    e2e_start_in "$ending" "$program"
    e2e_wait_window "$main" 5 >/dev/null || e2e_fail "$ending: the main window did not appear within 5 s"
    e2e_wait_until 5 has_connections "$run" || e2e_fail "$ending: the update check did not connect"
    sleep 1
    # The check hangs: the request is made, no answer comes, nothing is asked.
    [[ "$(e2e_mapped_count "maps-$ending")" == 1 ]] ||
        e2e_fail "$ending: $(e2e_mapped_count "maps-$ending") windows shown, expected the main window alone"
    e2e_running "$ending" || e2e_fail "$ending: the program ended by itself"
    "$ending" "$ending"
    code=$(e2e_wait_exit "$ending" 2) || e2e_fail "$ending: the program still runs 2 s later"
    [[ "$code" == 0 ]] || e2e_fail "$ending: exit code $code, expected 0"
    e2e_wait_no_tray_icon "$class" 3 || e2e_fail "$ending: the tray icon stayed"
    e2e_stop "maps-$ending"
done
[[ "$(connections)" == 3 ]] || e2e_fail "$(connections) requests for three starts"

echo "PASS"
