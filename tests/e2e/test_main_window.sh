#!/bin/bash
# The real program on a private X display with a tray host: its main window
# comes up, "system.dat" is created empty, and the program ends with exit code
# 0 both when its window is closed as a window manager's close box does and
# when the system asks it to terminate (SIGTERM, SIGINT, SIGHUP, also with the
# tray menu open); each time its tray icon leaves and "system.dat" stays
# empty. A tray host that comes back shows the icon again.
#
#   test_main_window.sh TOOLS_DIR PROGRAM
#
# TOOLS_DIR holds wmclose, selowner and xgrabbed; PROGRAM is the vantorix
# binary. Each run gets a fresh working folder.
set -euo pipefail

source "$(dirname "$0")/lib.sh"

e2e_begin "TOOLS_DIR PROGRAM" "$@"

# start_in RUN: starts the program in the fresh working folder $E2E_DIR/RUN
# and waits for its window and its tray icon; sets $window and $icon.
start_in()
{
    e2e_start_in "$1" "$program"
    window=$(e2e_wait_window "$main" 10) || e2e_fail "$1: the main window did not appear"
    icon=$(e2e_find_tray_icon "$class" 10) || e2e_fail "$1: no tray icon"
}

expect_empty_settings_file()
{
    local file="$E2E_DIR/$1/system.dat"
    [[ -f "$file" ]] || e2e_fail "$1: no system.dat in the working folder ($2)"
    [[ ! -s "$file" ]] || e2e_fail "$1: system.dat has $(stat -c %s "$file") bytes ($2)"
}

expect_clean_end()
{
    local code
    code=$(e2e_wait_exit "$1" 5) || e2e_fail "$1: the program did not end ($2)"
    [[ "$code" == 0 ]] || e2e_fail "$1: exit code $code after $2, expected 0"
    e2e_wait_no_tray_icon "$class" 3 || e2e_fail "$1: the tray icon stayed after $2"
    ! xwininfo -id "$icon" >/dev/null 2>&1 || e2e_fail "$1: the tray icon's window exists after $2"
    e2e_window_not_shown "$main" || e2e_fail "$1: the main window stayed after $2"
    expect_empty_settings_file "$1" "after $2"
}

# Closing the main window ends the whole program.
start_in close
[[ "$(e2e_window_name "$window")" == frmmain ]] || e2e_fail "the main window's title is not frmmain"
e2e_screenshot "$E2E_DIR/main-window.png"
[[ "$(identify -format '%wx%h' "$E2E_DIR/main-window.png")" == 1280x800 ]] ||
    e2e_fail "the screenshot is not of the whole screen"
expect_empty_settings_file close "while the program runs"
e2e_close_window "$window"
expect_clean_end close "closing the main window"

# A termination request of the system stands in for a quit message.
for signal in TERM INT HUP; do
    start_in "sig$signal"
    kill -s "$signal" "$(e2e_pid "sig$signal")"
    expect_clean_end "sig$signal" "SIG$signal"
done

# Also while the tray menu is open and holds the keyboard and the pointer.
start_in menu
e2e_open_tray_menu "$icon" "$class" >/dev/null || e2e_fail "menu: the tray menu did not open"
kill -TERM "$(e2e_pid menu)"
expect_clean_end menu "SIGTERM with the tray menu open"

# A tray host that comes back (the desktop's panel restarted) gets the icon again.
start_in trayhost
kill "$E2E_TRAYER_PID"
e2e_wait_no_tray_icon "$class" 5 || e2e_fail "trayhost: the icon stayed without a tray host"
e2e_start_tray
icon=$(e2e_find_tray_icon "$class" 10) || e2e_fail "trayhost: no icon in the new tray host"
e2e_running trayhost || e2e_fail "trayhost: the program ended with its tray host"
kill -TERM "$(e2e_pid trayhost)"
expect_clean_end trayhost "SIGTERM after the tray host came back"

echo "PASS"
