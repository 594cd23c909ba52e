#!/bin/bash
# The real program's single-instance guard on a private X display with a tray
# host: a second start on the same display (from another working folder, or
# naming the display with a screen number) shows no window, still creates its
# own "system.dat" and ends with exit code 0 while the first keeps running; a
# channel left behind by a killed instance does not stop the next start;
# starts at the same moment leave exactly one instance; a second desktop of
# the same user (another display, the same runtime folder) runs an instance of
# its own.
#
#   test_single_instance.sh TOOLS_DIR PROGRAM
set -euo pipefail

source "$(dirname "$0")/lib.sh"

e2e_begin "TOOLS_DIR PROGRAM" "$@"
session=$XDG_RUNTIME_DIR

shown_main_windows()
{
    e2e_visible_windows "$main" | wc -l
}

has_main_windows()
{
    (($(shown_main_windows) == $1))
}

tray_icon_count()
{
    e2e_tray_icons "$class" | wc -l
}

has_tray_icons()
{
    (($(tray_icon_count) == $1))
}

expect_first_instance()
{
    e2e_wait_window "$main" 10 >/dev/null || e2e_fail "$1: the main window did not appear"
    e2e_find_tray_icon "$class" 10 >/dev/null || e2e_fail "$1: no tray icon"
    e2e_running "$1" || e2e_fail "$1 ended, expected it to keep running"
}

# expect_second_instance RUN WATCHER: RUN ends with 0 within a few seconds,
# has shown no window (WATCHER started before it), and has created its own
# empty system.dat.
expect_second_instance()
{
    local code
    code=$(e2e_wait_exit "$1" 5) || e2e_fail "$1: the second instance did not end"
    [[ "$code" == 0 ]] || e2e_fail "$1: the second instance ended with $code, expected 0"
    [[ "$(e2e_mapped_count "$2")" == 0 ]] || e2e_fail "$1: the second instance showed a window"
    [[ -f "$E2E_DIR/$1/system.dat" && ! -s "$E2E_DIR/$1/system.dat" ]] ||
        e2e_fail "$1: no empty system.dat in the second instance's working folder"
}

# A second start while the first runs.
e2e_start_in first "$program"
expect_first_instance first
e2e_watch_maps maps
e2e_start_in second "$program"
expect_second_instance second maps
e2e_running first || e2e_fail "the first instance ended after the second start"
has_main_windows 1 || e2e_fail "$(shown_main_windows) main windows after the second start, expected 1"
e2e_wait_until 3 has_tray_icons 1 ||
    e2e_fail "$(tray_icon_count) tray icons after the second start, expected 1"
e2e_stop maps

# A killed instance leaves its channel behind; the next start takes it over.
kill -KILL "$(e2e_pid first)"
e2e_wait_exit first 5 >/dev/null || e2e_fail "kill -9 did not end the first instance"
[[ -n "$(find "$session" -type s)" ]] ||
    e2e_fail "the killed instance left no socket in $session to take over"
e2e_wait_no_window "$main" 3 || e2e_fail "the killed instance's window stayed"
e2e_start_in after_kill "$program"
expect_first_instance after_kill
sleep 1
e2e_running after_kill || e2e_fail "the start after kill -9 did not stay running"
# It holds the channel now: another start is a second instance.
e2e_watch_maps maps2
e2e_start_in second_after_kill "$program"
expect_second_instance second_after_kill maps2

# Another desktop of the same user: a second display with its own tray host,
# and the same runtime folder. Its start does not see the running instance.
first=$DISPLAY
e2e_start_display
e2e_start_tray
second=$DISPLAY
DISPLAY=$first
DISPLAY=$second e2e_start_in other_display "$program"
DISPLAY=$second expect_first_instance other_display
# Each display shows its own instance's window and icon, and nothing of the other.
for display in "$first" "$second"; do
    DISPLAY=$display has_main_windows 1 ||
        e2e_fail "$(DISPLAY=$display shown_main_windows) main windows on $display, expected 1"
    DISPLAY=$display e2e_wait_until 3 has_tray_icons 1 ||
        e2e_fail "$(DISPLAY=$display tray_icon_count) tray icons on $display, expected 1"
done
[[ "$(e2e_mapped_count maps2)" == 0 ]] || e2e_fail "the other display's start showed a window on $first"
e2e_stop maps2
[[ "$(find "$session" -type s | wc -l)" == 2 ]] ||
    e2e_fail "expected one socket per display in $session: $(ls -A "$session")"

# The second display named with its screen number is still that display.
DISPLAY=$second e2e_watch_maps maps3
DISPLAY=$second.0 e2e_start_in screen_zero "$program"
DISPLAY=$second expect_second_instance screen_zero maps3
e2e_stop maps3

e2e_running after_kill || e2e_fail "the first display's instance ended"
e2e_running other_display || e2e_fail "the other display's instance ended"
for run in after_kill other_display; do
    kill -TERM "$(e2e_pid "$run")"
    code=$(e2e_wait_exit "$run" 5) || e2e_fail "$run did not end on SIGTERM"
    [[ "$code" == 0 ]] || e2e_fail "$run ended with $code on SIGTERM, expected 0"
done
for display in "$first" "$second"; do
    DISPLAY=$display e2e_wait_no_tray_icon "$class" 3 ||
        e2e_fail "a tray icon stayed on $display after both instances ended"
done

# Three starts at the same moment leave exactly one running instance. Each
# waits for a common signal file, then becomes the program.
for run in race1 race2 race3; do
    e2e_start_in "$run" bash -c 'while [[ ! -e "$1" ]]; do sleep 0.005; done; exec "$2"' \
        race "$E2E_DIR/go" "$program"
done
touch "$E2E_DIR/go"
racers_ended()
{
    local run count=0
    for run in race1 race2 race3; do
        e2e_ended "$run" && count=$((count + 1))
    done
    ((count >= 2))
}
e2e_wait_until 10 racers_ended || true
survivors=()
for run in race1 race2 race3; do
    if e2e_running "$run"; then
        survivors+=("$run")
    else
        [[ "$(e2e_wait_exit "$run" 0)" == 0 ]] || e2e_fail "$run ended with $(e2e_wait_exit "$run" 0)"
    fi
done
((${#survivors[@]} == 1)) || e2e_fail "${#survivors[@]} of three simultaneous starts kept running"
has_main_windows 1 || e2e_fail "$(shown_main_windows) main windows after three simultaneous starts"
e2e_stop "${survivors[0]}"
[[ "$(e2e_wait_exit "${survivors[0]}" 0)" == 0 ]] || e2e_fail "the surviving start did not end with 0"

echo "PASS"
