#!/bin/bash
# The real program started without a display to show itself on: with DISPLAY
# unset (Qt's X platform asked for, or chosen by Qt itself) and with DISPLAY
# naming a display that no X server runs, or a screen that the display does
# not have, it ends at once with exit code 217
# and one line on its output that names the display; it does not abort (no
# core dump) and creates no settings file and no single-instance socket.
#
#   test_no_display.sh TOOLS_DIR PROGRAM
set -euo pipefail

source "$(dirname "$0")/lib.sh"

[[ $# == 2 ]] || {
    echo "usage: $0 TOOLS_DIR PROGRAM" >&2
    exit 2
}
program=$(realpath "$2")
name=$(basename "$program")
e2e_init "$1"
unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE

# A display number far above the ones the helpers start, with no X server.
for ((number = 400; number < 500; number++)); do
    e2e_display_free "$number" && break
done
e2e_display_free "$number" || e2e_fail "no free display number"

# refused RUN EXPECTED_LINE ENVIRONMENT...: runs the program with the
# environment changes (env arguments) in a fresh working folder and checks
# that it refused to start with exactly EXPECTED_LINE.
refused()
{
    local run=$1 expected=$2 code
    shift 2
    e2e_start_in "$run" env "$@" "$program"
    code=$(e2e_wait_exit "$run" 10) || e2e_fail "$run: the program still runs"
    [[ "$code" == 217 ]] || e2e_fail "$run: exit code $code, expected 217; output: $(cat "$E2E_DIR/$run.log")"
    [[ "$(cat "$E2E_DIR/$run.log")" == "$expected" ]] ||
        e2e_fail "$run: the output is '$(cat "$E2E_DIR/$run.log")', expected the one line '$expected'"
    [[ -z "$(ls -A "$E2E_DIR/$run")" ]] || e2e_fail "$run: files were left: $(ls -A "$E2E_DIR/$run")"
    [[ -z "$(find "$XDG_RUNTIME_DIR" -type s)" ]] || e2e_fail "$run: a socket was left in $XDG_RUNTIME_DIR"
}

unset_line="$name: cannot connect to the display: DISPLAY is not set"
refused unset "$unset_line" QT_QPA_PLATFORM=xcb
refused unset-qt-chooses "$unset_line" -u QT_QPA_PLATFORM
refused empty "$unset_line" QT_QPA_PLATFORM=xcb DISPLAY=
refused free "$name: cannot connect to the display \":$number\"" QT_QPA_PLATFORM=xcb DISPLAY=":$number"

# A running X server with one screen, named with a second screen.
e2e_start_display
no_screen="$DISPLAY.1"
unset DISPLAY
refused no-screen "$name: cannot connect to the display \"$no_screen\"" QT_QPA_PLATFORM=xcb DISPLAY="$no_screen"

echo "PASS"
