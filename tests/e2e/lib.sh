# Helpers for end-to-end tests that drive a Qt tray program on a private X
# display. Source this file from a bash test script, then call e2e_init first:
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_init /path/to/folder/with/wmclose/selowner/xgrabbed
#   e2e_start_display
#   e2e_start_tray
#
# Everything that the helpers start (X server, tray host, programs) is ended by
# an EXIT trap. All waits are bounded polls with short sleeps; timeouts are in
# seconds and may be fractions. The helpers work under `set -euo pipefail`.

E2E_POLL_SECONDS=0.05
E2E_STARTED_NAMES=()
# Every X server and tray host started, for the cleanup.
E2E_XVFB_PIDS=()
E2E_TRAYER_PIDS=()

e2e_log()
{
    echo "[e2e] $*" >&2
}

# e2e_fail MESSAGE...: reports the failure, keeps a screenshot and the work
# folder for a look afterwards, and ends the test with 1.
e2e_fail()
{
    echo "FAIL: $*" >&2
    E2E_KEEP=1
    if [[ -n "${DISPLAY:-}" && -n "${E2E_XVFB_PID:-}" ]]; then
        e2e_screenshot "$E2E_DIR/failure.png" || true
        echo "screenshot: $E2E_DIR/failure.png" >&2
    fi
    exit 1
}

# e2e_begin USAGE "$@": the common start of a test script. Checks the script's
# arguments against USAGE ("TOOLS_DIR PROGRAM" or "TOOLS_DIR PROGRAM UPDATESERVER"),
# sets program, class (the binary's X class), main (the main window's title
# pattern) and, with a third argument, server; then starts the display and the
# tray host.
# shellcheck disable=SC2034 # the variables are the calling script's
e2e_begin()
{
    local usage=$1
    shift
    local -a names
    read -r -a names <<<"$usage"
    [[ $# == "${#names[@]}" ]] || {
        echo "usage: $0 $usage" >&2
        exit 2
    }
    program=$(realpath "$2")
    class=$(basename "$program")
    main='^frmmain$'
    if [[ $# == 3 ]]; then
        server=$(realpath "$3")
    fi
    e2e_init "$1"
    e2e_start_display
    e2e_start_tray
}

# e2e_init TOOLS_DIR: prepares a work folder ($E2E_DIR, from the environment
# or a new temporary one), a private XDG_RUNTIME_DIR inside it (so per-user
# sockets of the program under test meet no other run), the Qt platform xcb,
# and the cleanup trap.
e2e_init()
{
    E2E_TOOLS=$(realpath "$1")
    local tool
    for tool in wmclose selowner xgrabbed; do
        [[ -x "$E2E_TOOLS/$tool" ]] || e2e_fail "missing helper $E2E_TOOLS/$tool"
    done
    for tool in Xvfb trayer xdotool xwininfo xdpyinfo import; do
        command -v "$tool" >/dev/null || e2e_fail "missing command $tool"
    done
    if [[ -z "${E2E_DIR:-}" ]]; then
        E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
        E2E_OWN_DIR=1
    fi
    mkdir -p "$E2E_DIR/runtime"
    chmod 700 "$E2E_DIR/runtime"
    export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
    export QT_QPA_PLATFORM=xcb
    trap e2e_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# e2e_wait_until TIMEOUT COMMAND...: runs COMMAND every 50 ms until it
# succeeds (returns 0) or TIMEOUT seconds have passed (returns 1).
e2e_wait_until()
{
    local timeout=$1
    shift
    local deadline=$((${EPOCHREALTIME//[!0-9]/} + $(e2e_microseconds "$timeout")))
    while true; do
        if "$@"; then
            return 0
        fi
        if ((${EPOCHREALTIME//[!0-9]/} >= deadline)); then
            return 1
        fi
        sleep "$E2E_POLL_SECONDS"
    done
}

# e2e_microseconds SECONDS: SECONDS (such as 2 or 0.5) in microseconds.
e2e_microseconds()
{
    local whole=${1%%.*} fraction=
    [[ "$1" == *.* ]] && fraction=${1#*.}
    fraction="${fraction}000000"
    echo $((10#${whole:-0} * 1000000 + 10#${fraction:0:6}))
}

e2e_display_free()
{
    [[ ! -e "/tmp/.X11-unix/X$1" && ! -e "/tmp/.X$1-lock" ]]
}

# Our server holds the display once its lock file names it and it answers;
# a server that lost the race for the number ends by itself.
e2e_display_ours()
{
    local number=$1 pid=$2 owner=
    [[ -s "/tmp/.X$number-lock" ]] && owner=$(<"/tmp/.X$number-lock")
    [[ "${owner//[!0-9]/}" == "$pid" ]] && xdpyinfo -display ":$number" >/dev/null 2>&1
}

e2e_display_settled()
{
    e2e_display_ours "$1" "$2" || ! kill -0 "$2" 2>/dev/null
}

# e2e_start_display [SCREEN]: starts Xvfb on the first free display number
# from 90 up (no TCP listener) with SCREEN (default 1280x800x24) and exports
# DISPLAY. Called again, it starts one more display (another desktop of the
# same user) and exports that one. The server does not reset when its last
# client leaves: a client connecting during such a reset can be turned away.
# Runs of these helpers take the numbers one after the other, under a lock: an
# X server that loses the race for a number takes the winner's socket file with
# it as it gives up.
e2e_start_display()
{
    local screen=${1:-1280x800x24} number lock
    exec {lock}>>/tmp/.e2e-display.lock
    flock "$lock"
    for ((number = 90; number < 190; number++)); do
        e2e_display_free "$number" || continue
        Xvfb ":$number" -screen 0 "$screen" -nolisten tcp -noreset >"$E2E_DIR/xvfb$number.log" 2>&1 {lock}>&- &
        E2E_XVFB_PID=$!
        E2E_XVFB_PIDS+=("$E2E_XVFB_PID")
        e2e_wait_until 10 e2e_display_settled "$number" "$E2E_XVFB_PID" || true
        if e2e_display_ours "$number" "$E2E_XVFB_PID"; then
            exec {lock}>&-
            export DISPLAY=":$number"
            e2e_log "X server on $DISPLAY"
            return 0
        fi
        e2e_end_process "$E2E_XVFB_PID"
        unset 'E2E_XVFB_PIDS[-1]'
        E2E_XVFB_PID=
    done
    exec {lock}>&-
    e2e_fail "no X display could be started"
}

e2e_tray_host_ready()
{
    "$E2E_TOOLS/selowner" _NET_SYSTEM_TRAY_S0 >/dev/null
}

# e2e_start_tray: starts trayer as the notification area (top right, 200 x 24)
# of the display $DISPLAY and waits until it owns the system tray selection.
e2e_start_tray()
{
    trayer --edge top --align right --widthtype pixel --width 200 --height 24 \
        >"$E2E_DIR/trayer${DISPLAY#:}.log" 2>&1 &
    E2E_TRAYER_PID=$!
    E2E_TRAYER_PIDS+=("$E2E_TRAYER_PID")
    e2e_wait_until 10 e2e_tray_host_ready || e2e_fail "the tray host did not start"
}

# e2e_start NAME COMMAND...: runs COMMAND in the background in the current
# folder with its output in $E2E_DIR/NAME.log; its exit code lands in
# $E2E_DIR/NAME.rc when it ends. NAME is how the other helpers refer to it,
# so each program of a test gets a name of its own.
# Call it directly, not in a command substitution, so that the cleanup knows
# the program.
e2e_start()
{
    local name=$1 used
    shift
    for used in "${E2E_STARTED_NAMES[@]}"; do
        [[ "$used" != "$name" ]] || e2e_fail "e2e_start: the name $name is already taken"
    done
    rm -f "$E2E_DIR/$name.pid" "$E2E_DIR/$name.rc"
    (
        "$@" </dev/null >"$E2E_DIR/$name.log" 2>&1 &
        child=$!
        echo "$child" >"$E2E_DIR/$name.pid"
        status=0
        wait "$child" || status=$?
        echo "$status" >"$E2E_DIR/$name.rc.new"
        mv "$E2E_DIR/$name.rc.new" "$E2E_DIR/$name.rc"
    ) &
    e2e_wait_until 5 test -s "$E2E_DIR/$name.pid" || e2e_fail "$name did not start"
    E2E_STARTED_NAMES+=("$name")
}

# e2e_start_in NAME COMMAND...: e2e_start in the fresh working folder
# $E2E_DIR/NAME, so that each run of a program gets files of its own.
e2e_start_in()
{
    local here=$PWD
    mkdir "$E2E_DIR/$1"
    cd "$E2E_DIR/$1" || e2e_fail "cannot enter $E2E_DIR/$1"
    e2e_start "$@"
    cd "$here" || e2e_fail "cannot go back to $here"
}

# e2e_end_by_closing NAME WINDOW CLASS: closes WINDOW with the window
# manager's close box; the program NAME (of the X class CLASS), running until
# then, must end with exit code 0 within 5 s and take its tray icon along.
e2e_end_by_closing()
{
    local code
    e2e_running "$1" || e2e_fail "$1: the program ended by itself with $(cat "$E2E_DIR/$1.rc")"
    e2e_close_window "$2"
    code=$(e2e_wait_exit "$1" 5) || e2e_fail "$1: closing its window did not end the program"
    [[ "$code" == 0 ]] || e2e_fail "$1: exit code $code, expected 0"
    e2e_wait_no_tray_icon "$3" 3 || e2e_fail "$1: the tray icon stayed"
}

# e2e_pid NAME: prints the process id of a program started with e2e_start.
e2e_pid()
{
    cat "$E2E_DIR/$1.pid"
}

# e2e_running NAME: succeeds while the program has not ended.
e2e_running()
{
    [[ ! -e "$E2E_DIR/$1.rc" ]]
}

e2e_ended()
{
    [[ -e "$E2E_DIR/$1.rc" ]]
}

# e2e_wait_exit NAME TIMEOUT: waits for the program to end and prints its
# exit code (128 + signal number when a signal ended it); returns 1 when it
# still runs after TIMEOUT seconds.
e2e_wait_exit()
{
    e2e_wait_until "$2" e2e_ended "$1" || return 1
    cat "$E2E_DIR/$1.rc"
}

# e2e_stop NAME: ends the program with SIGTERM, and with SIGKILL when it is
# still there after 3 s.
e2e_stop()
{
    local pid
    pid=$(e2e_pid "$1")
    e2e_running "$1" || return 0
    kill "$pid" 2>/dev/null || true
    if ! e2e_wait_until 3 e2e_ended "$1"; then
        kill -KILL "$pid" 2>/dev/null || true
        e2e_wait_until 3 e2e_ended "$1" || true
    fi
}

# e2e_visible_windows NAME_REGEX: prints the ids of the mapped windows whose
# title matches NAME_REGEX (an extended regular expression, e.g. '^frmmain$').
e2e_visible_windows()
{
    xdotool search --onlyvisible --name "$1" 2>/dev/null || true
}

e2e_window_shown()
{
    [[ -n "$(e2e_visible_windows "$1")" ]]
}

e2e_window_not_shown()
{
    [[ -z "$(e2e_visible_windows "$1")" ]]
}

# e2e_wait_window NAME_REGEX TIMEOUT: waits until a window with that title is
# shown and prints its id; returns 1 on timeout.
e2e_wait_window()
{
    e2e_wait_until "$2" e2e_window_shown "$1" || return 1
    e2e_visible_windows "$1" | head -n 1
}

# e2e_wait_no_window NAME_REGEX TIMEOUT: waits until no window with that title
# is shown (hidden or destroyed); returns 1 on timeout.
e2e_wait_no_window()
{
    e2e_wait_until "$2" e2e_window_not_shown "$1"
}

# e2e_window_facts WINDOW: prints "WIDTH HEIGHT OVERRIDE_REDIRECT(yes|no)".
e2e_window_facts()
{
    xwininfo -id "$1" 2>/dev/null | awk '
        /^  Width:/ { w = $2 }
        /^  Height:/ { h = $2 }
        /Override Redirect State:/ { o = $4 }
        END { if (w != "") print w, h, o }'
}

# e2e_tray_icons CLASS: prints the ids of the shown windows of a program's
# class (its binary name) that are tray-icon sized (at most 64 x 64).
e2e_tray_icons()
{
    local window width height redirect
    for window in $(xdotool search --onlyvisible --classname "^$1\$" 2>/dev/null || true); do
        read -r width height redirect < <(e2e_window_facts "$window") || continue
        if ((width <= 64 && height <= 64)); then
            echo "$window"
        fi
    done
}

# e2e_popups CLASS: prints the ids of the shown popup windows of a program's
# class (override-redirect and wider than a tray icon): its open menus.
e2e_popups()
{
    local window width height redirect
    for window in $(xdotool search --onlyvisible --classname "^$1\$" 2>/dev/null || true); do
        read -r width height redirect < <(e2e_window_facts "$window") || continue
        if [[ "$redirect" == yes ]] && ((width > 64)); then
            echo "$window"
        fi
    done
}

e2e_has_tray_icon()
{
    [[ -n "$(e2e_tray_icons "$1")" ]]
}

e2e_has_no_tray_icon()
{
    [[ -z "$(e2e_tray_icons "$1")" ]]
}

# e2e_find_tray_icon CLASS TIMEOUT: waits until the program of that class has
# an icon in the tray and prints the icon window's id; returns 1 on timeout.
e2e_find_tray_icon()
{
    e2e_wait_until "$2" e2e_has_tray_icon "$1" || return 1
    e2e_tray_icons "$1" | head -n 1
}

# e2e_wait_no_tray_icon CLASS TIMEOUT: waits until the program of that class
# has no icon in the tray any more; returns 1 on timeout.
e2e_wait_no_tray_icon()
{
    e2e_wait_until "$2" e2e_has_no_tray_icon "$1"
}

e2e_menu_ready()
{
    [[ -n "$(e2e_popups "$1")" ]] && "$E2E_TOOLS/xgrabbed" keyboard
}

# Clicks keep this far apart (microseconds), more than the 400 ms in which
# Qt takes a second press at the same place for a double click: a right click
# soon after the one that opened a menu would not open it again.
E2E_CLICK_GAP_US=500000

e2e_click_gap_passed()
{
    local last=0
    [[ -s "$E2E_DIR/last-click" ]] && last=$(<"$E2E_DIR/last-click")
    ((${EPOCHREALTIME//[!0-9]/} - last >= E2E_CLICK_GAP_US))
}

# Kept in a file, because helpers often run in a command substitution.
e2e_note_click()
{
    echo "${EPOCHREALTIME//[!0-9]/}" >"$E2E_DIR/last-click"
}

# e2e_click WINDOW X Y [BUTTON]: a click (default: left button) at X,Y inside
# WINDOW.
e2e_click()
{
    e2e_wait_until 1 e2e_click_gap_passed
    xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
    e2e_note_click
}

# e2e_double_click WINDOW X Y [BUTTON]: a double click at X,Y inside WINDOW.
e2e_double_click()
{
    e2e_wait_until 1 e2e_click_gap_passed
    xdotool mousemove --window "$1" "$2" "$3" click --repeat 2 --delay 80 "${4:-1}"
    e2e_note_click
}

# e2e_click_center WINDOW [BUTTON]: a click in the middle of WINDOW.
e2e_click_center()
{
    local width height redirect
    read -r width height redirect < <(e2e_window_facts "$1")
    e2e_click "$1" $((width / 2)) $((height / 2)) "${2:-1}"
}

# e2e_open_tray_menu ICON CLASS [TIMEOUT]: right-clicks the tray icon, waits
# (default 5 s) until the menu is shown and holds the keyboard, and prints the
# menu window's id; returns 1 when no menu opens.
e2e_open_tray_menu()
{
    e2e_click_center "$1" 3
    e2e_wait_until "${3:-5}" e2e_menu_ready "$2" || return 1
    e2e_popups "$2" | head -n 1
}

# A closed menu is unmapped and has let go of the keyboard and the pointer;
# a click before that would still go to the menu.
e2e_menu_gone()
{
    ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' &&
        ! "$E2E_TOOLS/xgrabbed" any
}

# e2e_menu_choose MENU INDEX: chooses the INDEX-th item (from 1, separators
# not counted) of the open menu MENU with the keyboard (Down INDEX times, then
# Return) and waits until the menu has closed; returns 1 when it stays open.
e2e_menu_choose()
{
    local keys=() i
    for ((i = 0; i < $2; i++)); do
        keys+=(Down)
    done
    xdotool key --delay 20 "${keys[@]}" Return
    e2e_wait_until 3 e2e_menu_gone "$1"
}

# e2e_menu_dismiss MENU: closes the open menu MENU with Escape, choosing
# nothing; returns 1 when it stays open.
e2e_menu_dismiss()
{
    xdotool key Escape
    e2e_wait_until 3 e2e_menu_gone "$1"
}

# e2e_close_window WINDOW: asks WINDOW to close as a window manager's close
# box does (WM_DELETE_WINDOW).
e2e_close_window()
{
    "$E2E_TOOLS/wmclose" "$1"
}

# e2e_focused WINDOW: succeeds while WINDOW has the keyboard focus.
e2e_focused()
{
    [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]
}

# e2e_focus WINDOW: gives WINDOW the keyboard focus (Qt takes it by itself
# when it shows a window, but without a window manager nobody guarantees it)
# and waits until the X server reports it; returns 1 when it does not get it.
e2e_focus()
{
    e2e_focused "$1" && return 0
    xdotool windowfocus "$1" 2>/dev/null || true
    e2e_wait_until 3 e2e_focused "$1"
}

# e2e_keys WINDOW KEY...: types the keys (xdotool names such as Return,
# Escape, Tab, alt+n) into WINDOW once it has the keyboard focus.
e2e_keys()
{
    local window=$1
    shift
    e2e_focus "$window" || e2e_fail "window $window did not get the keyboard focus"
    xdotool key --delay 50 "$@"
}

# e2e_clipboard_stamp: prints when the clipboard's owner took it (nothing when
# nobody owns it); every copy changes it.
e2e_clipboard_stamp()
{
    xclip -o -selection clipboard -t TIMESTAMP 2>/dev/null || true
}

e2e_clipboard_changed()
{
    [[ "$(e2e_clipboard_stamp)" != "$1" ]]
}

# e2e_log_text WINDOW: prints the text of the log pane of the main window
# WINDOW, one line per row, copied as a user would: a click into the pane
# (60 px above the window's bottom edge at 96 DPI), ctrl+a, ctrl+c, then the
# clipboard's text, which the program serves while it runs. Returns 1 when
# nothing was copied (an empty pane copies nothing).
e2e_log_text()
{
    local width height redirect before
    command -v xclip >/dev/null || e2e_fail "missing command xclip"
    before=$(e2e_clipboard_stamp)
    read -r width height redirect < <(e2e_window_facts "$1")
    e2e_click "$1" $((width / 2)) $((height - 60))
    e2e_keys "$1" ctrl+a ctrl+c
    e2e_wait_until 5 e2e_clipboard_changed "$before" || return 1
    xclip -o -selection clipboard -t UTF8_STRING
}

# e2e_expect_log RUN LINE: the log pane of the running program's main window
# holds LINE alone.
e2e_expect_log()
{
    local text
    text=$(e2e_log_text "$(e2e_visible_windows "$main" | head -n 1)") ||
        e2e_fail "$1: nothing could be copied from the log pane"
    [[ "$text" == "$2" ]] || e2e_fail "$1: the log pane reads '$text', expected the one line '$2'"
}

# e2e_window_name WINDOW: prints the title of WINDOW (UTF-8).
e2e_window_name()
{
    xdotool getwindowname "$1" 2>/dev/null
}

E2E_WATCH_PINGS=0

# A property change on the root window travels through the X server in order
# with the map events, so once the watcher has printed it, it has printed
# every map that happened before.
e2e_watch_ping_seen()
{
    grep -q "_E2E_WATCH_$2" "$E2E_DIR/$1.log" 2>/dev/null
}

e2e_watch_ping()
{
    xprop -root -f "_E2E_WATCH_$2" 8s -set "_E2E_WATCH_$2" 1 2>/dev/null || true
    e2e_watch_ping_seen "$1" "$2"
}

e2e_watch_sync()
{
    E2E_WATCH_PINGS=$((E2E_WATCH_PINGS + 1))
    e2e_wait_until 5 e2e_watch_ping "$1" "$E2E_WATCH_PINGS" ||
        e2e_fail "the window watcher $1 does not answer"
}

# e2e_watch_maps NAME: starts a watcher (xev on the root window) that records
# every window shown on the screen from now on, and returns once it records.
e2e_watch_maps()
{
    command -v xev >/dev/null || e2e_fail "missing command xev"
    e2e_start "$1" stdbuf -oL xev -root -event substructure -event property
    e2e_watch_sync "$1"
}

# e2e_mapped_windows NAME: prints the ids of the top-level windows that were
# shown since the watcher NAME started, one per map, in order. Popup menus
# and tray icons (override-redirect windows) are left out.
e2e_mapped_windows()
{
    e2e_watch_sync "$1"
    awk '
        /^MapNotify event/ { map = 1; next }
        map && /override NO/ {
            if (match($0, /window 0x[0-9a-fA-F]+/))
                print substr($0, RSTART + 7, RLENGTH - 7)
        }
        { map = 0 }' "$E2E_DIR/$1.log" | while read -r window; do
        printf '%d\n' "$window"
    done
}

# e2e_mapped_count NAME: prints how many top-level windows were shown since
# the watcher NAME started; prints nothing when the watcher does not answer.
e2e_mapped_count()
{
    local windows
    windows=$(e2e_mapped_windows "$1") || return 1
    if [[ -z "$windows" ]]; then
        echo 0
    else
        wc -l <<<"$windows"
    fi
}

# The port of the stand-in update server, fixed in the loopback build.
E2E_UPDATE_PORT=47443

# e2e_port_listening PORT: succeeds while some program listens on the TCP
# port PORT of this machine (read from /proc, without connecting to it).
e2e_port_listening()
{
    local hex
    hex=$(printf '%04X' "$1")
    awk -v port=":$hex" '$4 == "0A" && substr($2, length($2) - 4) == port { found = 1 }
                         END { exit !found }' /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

e2e_port_free()
{
    ! e2e_port_listening "$1"
}

e2e_update_server_ready()
{
    grep -qx ready "$E2E_DIR/$1.log" 2>/dev/null
}

# e2e_start_update_server NAME SERVER ARG...: starts the stand-in update
# server SERVER with ARG... (serve FILE, or hang) as NAME, once no other
# program holds its port (waiting up to 60 s: tests outside this run may use
# it), and waits until it listens.
e2e_start_update_server()
{
    local name=$1
    shift
    e2e_wait_until 60 e2e_port_free "$E2E_UPDATE_PORT" ||
        e2e_fail "port $E2E_UPDATE_PORT stays taken by another program"
    e2e_start "$name" "$@"
    e2e_wait_until 10 e2e_update_server_ready "$name" ||
        e2e_fail "the update server did not start: $(cat "$E2E_DIR/$name.log")"
}

# e2e_update_connections NAME: prints how many connections the update server
# NAME has accepted.
e2e_update_connections()
{
    grep -c '^connection ' "$E2E_DIR/$1.log" || true
}

# e2e_screenshot FILE: saves the whole screen as an image (PNG by the name).
e2e_screenshot()
{
    import -window root "$1"
}

e2e_end_process()
{
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 60; i++)); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep "$E2E_POLL_SECONDS"
    done
    kill -KILL "$pid" 2>/dev/null || true
}

# e2e_cleanup: ends every program, tray host and X server that the helpers
# started, then removes the work folder unless the test failed or
# E2E_KEEP=1 (it also stays when it came from the environment). Runs by itself
# at exit.
e2e_cleanup()
{
    local status=$? name pid
    # Only programs that still run: the id of one that has ended may already
    # belong to another process.
    for name in "${E2E_STARTED_NAMES[@]}"; do
        e2e_running "$name" && e2e_end_process "$(e2e_pid "$name")"
    done
    for pid in "${E2E_TRAYER_PIDS[@]}" "${E2E_XVFB_PIDS[@]}"; do
        e2e_end_process "$pid"
    done
    if [[ "$status" != 0 || "${E2E_KEEP:-0}" == 1 ]]; then
        echo "work folder kept: $E2E_DIR" >&2
    elif [[ "${E2E_OWN_DIR:-0}" == 1 ]]; then
        rm -rf "$E2E_DIR"
    fi
    return "$status"
}
