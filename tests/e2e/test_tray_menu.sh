#!/bin/bash
# The real program's tray icon and menu on a private X display with a tray
# host: the right button opens the menu (four items: one, a separator line,
# two, a separator line, one); "show main form" hides and shows the main
# window; "setting" and "upgrade" change nothing; other clicks and resting
# the pointer on the icon show nothing;
# "exit application" ends the program with exit code 0 while the window is
# hidden, and the tray icon leaves.
#
#   test_tray_menu.sh TOOLS_DIR PROGRAM
#
# The menu's captions are not read off the screen; each item is told apart by
# what choosing it does.
set -euo pipefail

source "$(dirname "$0")/lib.sh"

e2e_begin "TOOLS_DIR PROGRAM" "$@"
# Items counted without separators.
show_main_form=1
setting=2
upgrade=3
exit_application=4
mkdir "$E2E_DIR/work"
cd "$E2E_DIR/work"

e2e_start run "$program"
window=$(e2e_wait_window "$main" 10) || e2e_fail "the main window did not appear"
icon=$(e2e_find_tray_icon "$class" 10) || e2e_fail "no tray icon"
e2e_watch_maps maps

open_menu()
{
    e2e_open_tray_menu "$icon" "$class" || e2e_fail "the right button did not open the tray menu"
}

choose()
{
    local menu
    menu=$(open_menu)
    e2e_menu_choose "$menu" "$1" || e2e_fail "the menu stayed open after choosing item $1"
}

window_mapped()
{
    xwininfo -id "$window" | grep -q 'Map State: IsViewable'
}

window_unmapped()
{
    xwininfo -id "$window" | grep -q 'Map State: IsUnMapped'
}

expect_window_shown()
{
    e2e_wait_until 3 window_mapped || e2e_fail "$1: the main window is not shown"
}

expect_window_hidden()
{
    e2e_wait_until 3 window_unmapped || e2e_fail "$1: the main window is not hidden"
    e2e_window_not_shown "$main" || e2e_fail "$1: a window frmmain is still shown"
}

expect_alive()
{
    e2e_running run || e2e_fail "$1: the program ended"
}

# Rows of the menu that the highlight covers: "FIRST LAST" of the rows that
# differ from the picture of the menu without a highlight.
highlighted_rows()
{
    local height
    height=$(identify -format %h "$1")
    convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 5% \
        -scale "1x$height!" -depth 8 txt:- |
        awk -F'[,:]' 'NR > 1 && !/gray\(0\)/ { if (first == "") first = $2; last = $2 }
                      END { if (first != "") print first, last }'
}

menu_picture()
{
    import -window "$1" "$2" 2>/dev/null
}

highlight_moved()
{
    menu_picture "$1" "$E2E_DIR/menu-now.png" &&
        [[ "$(highlighted_rows "$E2E_DIR/menu-plain.png" "$E2E_DIR/menu-now.png")" != "$2" ]]
}

# The menu's layout, from the rows its keyboard highlight covers item by item:
# four items of one height, separator lines (thinner than an item) between the
# first and the second and between the third and the fourth, none between the
# second and the third, the same margin above the first and below the last,
# and a fifth step back to the first item.
check_menu_layout()
{
    local menu=$1 height rows previous='' step first last
    local -a top bottom
    # The menu opens under the pointer; move it away so that only the keyboard
    # highlights.
    xdotool mousemove 5 795
    sleep 0.2
    menu_picture "$menu" "$E2E_DIR/menu-plain.png" || e2e_fail "no picture of the menu"
    height=$(identify -format %h "$E2E_DIR/menu-plain.png")
    for step in 1 2 3 4 5; do
        xdotool key Down
        e2e_wait_until 2 highlight_moved "$menu" "$previous" ||
            e2e_fail "the highlight did not move at Down number $step"
        rows=$(highlighted_rows "$E2E_DIR/menu-plain.png" "$E2E_DIR/menu-now.png")
        read -r first last <<<"$rows"
        top[step]=$first
        bottom[step]=$last
        previous=$rows
        e2e_log "menu item $step: rows $rows of $height"
    done
    local item=$((bottom[1] - top[1] + 1)) i
    for i in 2 3 4; do
        ((bottom[i] - top[i] + 1 == item)) || e2e_fail "menu item $i is not as high as item 1"
        ((top[i] > bottom[i - 1])) || e2e_fail "menu item $i is not below item $((i - 1))"
    done
    ((top[5] == top[1] && bottom[5] == bottom[1])) ||
        e2e_fail "the fifth Down did not come back to the first item: more than four items"
    local gap12=$((top[2] - bottom[1] - 1)) gap23=$((top[3] - bottom[2] - 1))
    local gap34=$((top[4] - bottom[3] - 1))
    ((gap12 > 0 && gap12 < item / 2)) || e2e_fail "no separator line between items 1 and 2"
    ((gap23 == 0)) || e2e_fail "something between items 2 and 3 ($gap23 rows)"
    ((gap34 == gap12)) || e2e_fail "no separator line like the first between items 3 and 4"
    ((top[1] == height - 1 - bottom[4])) ||
        e2e_fail "margins differ above item 1 and below item 4: something else in the menu"
}

# The menu, and Escape choosing nothing.
menu=$(open_menu)
e2e_screenshot "$E2E_DIR/menu.png"
check_menu_layout "$menu"
e2e_menu_dismiss "$menu" || e2e_fail "Escape left the menu open"
expect_window_shown "Escape in the menu"
expect_alive "Escape in the menu"

# "show main form" hides the shown window and shows the hidden one; "setting"
# and "upgrade" change neither state.
choose "$show_main_form"
expect_window_hidden "show main form on the shown window"
for item in "$setting" "$upgrade"; do
    choose "$item"
    sleep 0.3
    expect_window_hidden "item $item on the hidden window"
    expect_alive "item $item on the hidden window"
done
choose "$show_main_form"
expect_window_shown "show main form on the hidden window"
for item in "$setting" "$upgrade"; do
    choose "$item"
    sleep 0.3
    expect_window_shown "item $item on the shown window"
    expect_alive "item $item on the shown window"
done
# Showing the window again is its only map since the watcher started: no item
# opened a window of its own.
[[ "$(e2e_mapped_count maps)" == 1 ]] ||
    e2e_fail "the menu items showed $(e2e_mapped_count maps) windows, expected 1 (the main window)"

# Left, middle and double clicks on the icon open no menu and change nothing.
e2e_click_center "$icon" 1
e2e_click_center "$icon" 2
e2e_double_click "$icon" 11 11 1
e2e_double_click "$icon" 11 11 2
sleep 0.5
[[ -z "$(e2e_popups "$class")" ]] || e2e_fail "a left or middle click opened a menu"
expect_window_shown "clicks on the icon"
expect_alive "clicks on the icon"
[[ "$(e2e_mapped_count maps)" == 1 ]] || e2e_fail "a click on the icon showed a window"

# Resting the pointer on the icon shows nothing either (no tool tip): the
# program's shown windows stay the main window and the icon.
xdotool mousemove --window "$icon" 4 4 sleep 0.1 mousemove --window "$icon" 12 12
sleep 1.5
shown=$(xdotool search --onlyvisible --classname "^$class\$" | sort)
[[ "$shown" == "$(printf '%s\n' "$window" "$icon" | sort)" ]] ||
    e2e_fail "resting on the icon showed windows: ${shown//$'\n'/ }"

# "exit application" while the window is hidden ends the program.
choose "$show_main_form"
expect_window_hidden "show main form before exit application"
choose "$exit_application"
code=$(e2e_wait_exit run 5) || e2e_fail "exit application did not end the program"
[[ "$code" == 0 ]] || e2e_fail "exit application gave exit code $code, expected 0"
e2e_wait_no_tray_icon "$class" 3 || e2e_fail "the tray icon stayed after exit application"
! xwininfo -id "$icon" >/dev/null 2>&1 || e2e_fail "the tray icon's window still exists"

echo "PASS"
