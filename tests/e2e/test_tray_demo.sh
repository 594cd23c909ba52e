#!/bin/bash
# Drives the tray stand-in traydemo through its window and tray menu on a
# private X display with a tray host, using the helpers of lib.sh.
#
#   test_tray_demo.sh TOOLS_DIR TRAYDEMO
#
# TOOLS_DIR holds wmclose, selowner and xgrabbed; TRAYDEMO is the program.
# Menu items, counted without separators: 1 "show main form", 2 "setting",
# 3 "upgrade", 4 "exit application".
set -euo pipefail

source "$(dirname "$0")/lib.sh"

e2e_begin "TOOLS_DIR TRAYDEMO" "$@"
cd "$E2E_DIR"

choices()
{
    grep -c '^triggered: ' "$E2E_DIR/$1.log" || true
}

more_choices_than()
{
    (($(choices "$1") > $2))
}

last_choice()
{
    grep '^triggered: ' "$E2E_DIR/$1.log" | tail -n 1
}

# choose RUN INDEX CAPTION: picks a tray menu item and checks that exactly that
# item ran.
choose()
{
    local run=$1 index=$2 caption=$3 icon menu before
    icon=$(e2e_find_tray_icon "$class" 5) || e2e_fail "no tray icon"
    menu=$(e2e_open_tray_menu "$icon" "$class") || e2e_fail "the tray menu did not open"
    before=$(choices "$run")
    e2e_menu_choose "$menu" "$index" || e2e_fail "the menu stayed open after choosing $index"
    e2e_wait_until 3 more_choices_than "$run" "$before" ||
        e2e_fail "choosing item $index ran nothing"
    [[ "$(last_choice "$run")" == "triggered: $caption" ]] ||
        e2e_fail "item $index ran '$(last_choice "$run")', expected '$caption'"
}

expect_exit_zero()
{
    local code
    code=$(e2e_wait_exit "$1" 5) || e2e_fail "$1 did not end"
    [[ "$code" == 0 ]] || e2e_fail "$1 ended with $code"
    e2e_wait_no_tray_icon "$class" 3 || e2e_fail "the tray icon stayed after the end"
}

# First run: the window and the icon come up, the menu works item by item.
e2e_start run1 "$program"
e2e_wait_window "$main" 10 >/dev/null || e2e_fail "the main window did not appear"
icon=$(e2e_find_tray_icon "$class" 10) || e2e_fail "no tray icon"

menu=$(e2e_open_tray_menu "$icon" "$class") || e2e_fail "the tray menu did not open"
e2e_screenshot "$E2E_DIR/menu.png"
[[ "$(identify -format '%wx%h' "$E2E_DIR/menu.png")" == 1280x800 ]] ||
    e2e_fail "the screenshot is not of the whole screen"
e2e_menu_dismiss "$menu" || e2e_fail "Escape left the menu open"
[[ "$(choices run1)" == 0 ]] || e2e_fail "dismissing the menu ran an item"

choose run1 2 setting
choose run1 3 upgrade
e2e_window_shown "$main" || e2e_fail "setting or upgrade changed the window"

choose run1 1 "show main form"
e2e_wait_no_window "$main" 3 || e2e_fail "show main form did not hide the window"
choose run1 1 "show main form"
e2e_wait_window "$main" 3 >/dev/null || e2e_fail "show main form did not show the window"

# Left clicks on the icon open nothing and run nothing.
e2e_click_center "$icon" 1
e2e_double_click "$icon" 11 11 1
sleep 0.5
[[ -z "$(e2e_popups "$class")" ]] || e2e_fail "a left click opened a menu"
[[ "$(choices run1)" == 4 ]] || e2e_fail "a left click ran a menu item"
e2e_running run1 || e2e_fail "the program ended on a left click"

# "exit application" while the window is hidden ends the program with 0.
choose run1 1 "show main form"
e2e_wait_no_window "$main" 3 || e2e_fail "show main form did not hide the window"
choose run1 4 "exit application"
expect_exit_zero run1

# Second run: closing the window as a window manager does ends the program.
e2e_start run2 "$program"
window=$(e2e_wait_window "$main" 10) || e2e_fail "the main window did not appear"
e2e_find_tray_icon "$class" 10 >/dev/null || e2e_fail "no tray icon"
e2e_close_window "$window"
expect_exit_zero run2

# Third run: e2e_stop ends a program that is still running.
e2e_start run3 "$program"
e2e_wait_window "$main" 10 >/dev/null || e2e_fail "the main window did not appear"
e2e_stop run3
[[ "$(e2e_wait_exit run3 1)" == 143 ]] || e2e_fail "e2e_stop did not end the program by SIGTERM"

echo "PASS"
