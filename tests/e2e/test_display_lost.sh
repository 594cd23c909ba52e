#!/bin/bash
# The real program, built against the loopback update server, when its X
# server goes away (the usual end of an X session, with no termination signal
# first): the program ends within a few seconds with exit code 0, its
# single-instance socket is gone and another program can write to its
# "system.dat" at once. Once while the update check hangs, once while the
# question about a newer release is open.
#
#   test_display_lost.sh TOOLS_DIR PROGRAM UPDATESERVER
#
# PROGRAM is the loopback build of vantorix; UPDATESERVER the stand-in server
# (fixed port 47443).
set -euo pipefail

source "$(dirname "$0")/lib.sh"

e2e_begin "TOOLS_DIR PROGRAM UPDATESERVER" "$@"
question='^发现新版本 1\.2\.0$'

has_connection()
{
    (($(e2e_update_connections "$1") >= 1))
}

channel_sockets()
{
    find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'tuniqueinstance_vantorix*'
}

# start_in RUN SERVER: starts the program in the fresh working folder
# $E2E_DIR/RUN and waits for its main window, its single-instance socket and
# its request to SERVER.
start_in()
{
    e2e_start_in "$1" "$program"
    e2e_wait_window "$main" 10 >/dev/null || e2e_fail "$1: the main window did not appear"
    [[ -n "$(channel_sockets)" ]] || e2e_fail "$1: no single-instance socket in $XDG_RUNTIME_DIR"
    e2e_wait_until 10 has_connection "$2" || e2e_fail "$1: the update check did not connect"
}

# end_display_of RUN: ends the X server, as the end of the session does, and
# checks what RUN leaves behind.
end_display_of()
{
    local code write
    e2e_end_process "$E2E_XVFB_PID"
    code=$(e2e_wait_exit "$1" 5) || e2e_fail "$1: the program still runs 5 s after its display went away"
    [[ "$code" == 0 ]] || e2e_fail "$1: exit code $code after the display went away, expected 0"
    [[ -z "$(channel_sockets)" ]] || e2e_fail "$1: the single-instance socket stayed: $(channel_sockets)"
    write=$(sqlite3 "$E2E_DIR/$1/system.dat" 'create table t(x); insert into t values (1)' 2>&1) ||
        e2e_fail "$1: system.dat cannot be written after the end: $write"
}

e2e_start_update_server server-hang "$server" hang
start_in hang server-hang
sleep 0.5
e2e_running hang || e2e_fail "hang: the program ended by itself"
end_display_of hang
e2e_stop server-hang

e2e_start_display
e2e_start_tray
printf 'VERSION=1.2.0\nURL=https://dl.test/x\n' >"$E2E_DIR/release.txt"
e2e_start_update_server server-newer "$server" serve "$E2E_DIR/release.txt"
start_in question server-newer
e2e_wait_window "$question" 10 >/dev/null || e2e_fail "question: no question appeared"
end_display_of question

echo "PASS"
