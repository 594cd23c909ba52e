#!/bin/bash
# The real program, built against the loopback update server, started where
# "system.dat" is a text file: the error dialog "vantorix" comes up instead of
# the main window; OK, Escape and the close box end the program with exit code
# 217, Abort with 0; the file stays byte for byte as it was and no update check
# reaches the server (which publishes a newer release, so a check would also
# ask a question). A second instance with such a file shows no dialog and ends
# with 217. A database that another program holds in an exclusive transaction
# does not stop the start: the main window shows, the update check runs, and
# the other program's change commits intact while the program runs. Nor does a
# settings table that is a view without end: the main window shows, the update
# check runs, and the file stays as it was.
#
#   test_settings_file.sh TOOLS_DIR PROGRAM UPDATESERVER
#
# PROGRAM is the loopback build of vantorix; UPDATESERVER the stand-in server
# (fixed port 47443).
set -euo pipefail

source "$(dirname "$0")/lib.sh"

e2e_begin "TOOLS_DIR PROGRAM UPDATESERVER" "$@"
dialog_title=vantorix
question='^发现新版本 1\.2\.0$'

connections()
{
    e2e_update_connections server
}

has_connections()
{
    (($(connections) >= $1))
}

printf 'VERSION=1.2.0\nURL=https://dl.test/x\n' >"$E2E_DIR/release.txt"
e2e_start_update_server server "$server" serve "$E2E_DIR/release.txt"

# start_with_text_file RUN: starts the program in a fresh working folder whose
# system.dat is a text file, keeping a copy of the file to compare with.
start_with_text_file()
{
    mkdir "$E2E_DIR/$1"
    printf 'not a database\n' >"$E2E_DIR/$1/system.dat"
    cp -p "$E2E_DIR/$1/system.dat" "$E2E_DIR/$1.original"
    cd "$E2E_DIR/$1"
    e2e_start "$1" "$program"
    cd "$E2E_DIR"
}

expect_file_unchanged()
{
    cmp -s "$E2E_DIR/$1/system.dat" "$E2E_DIR/$1.original" ||
        e2e_fail "$1: system.dat changed: $(od -c "$E2E_DIR/$1/system.dat" | head -n 3)"
    [[ "$(find "$E2E_DIR/$1" -mindepth 1 | wc -l)" == 1 ]] ||
        e2e_fail "$1: the program left files beside system.dat: $(ls -A "$E2E_DIR/$1")"
}

# start_expecting_check RUN COUNT: starts the program in the folder RUN, whose
# system.dat must not stop the start: the main window shows without an error
# dialog, and the update check (the COUNT-th to reach the server) ends in the
# question about the newer release, which comes right after its log line.
start_expecting_check()
{
    cd "$E2E_DIR/$1"
    e2e_start "$1" "$program"
    cd "$E2E_DIR"
    e2e_wait_window "$main" 10 >/dev/null || e2e_fail "$1: the main window did not appear"
    e2e_window_not_shown "^$dialog_title\$" || e2e_fail "$1: an error dialog is shown"
    e2e_wait_until 10 has_connections "$2" || e2e_fail "$1: the update check did not reach the server"
    e2e_wait_window "$question" 10 >/dev/null || e2e_fail "$1: no question about the newer release"
}

# dismiss_and_close RUN: answers the question with Escape and closes the main
# window; the program RUN must end with exit code 0.
dismiss_and_close()
{
    local code
    e2e_keys "$(e2e_visible_windows "$question" | head -n 1)" Escape
    e2e_wait_no_window "$question" 3 || e2e_fail "$1: Escape left the question open"
    e2e_close_window "$(e2e_visible_windows "$main" | head -n 1)"
    code=$(e2e_wait_exit "$1" 5) || e2e_fail "$1: closing its window did not end the program"
    [[ "$code" == 0 ]] || e2e_fail "$1: exit code $code, expected 0"
}

# answer RUN EXPECTED_CODE KEYS...: runs the program against a text-file
# system.dat and answers the error dialog with KEYS ("close" for the window
# manager's close box).
answer()
{
    local run=$1 expected=$2 dialog code
    shift 2
    e2e_watch_maps "maps-$run"
    start_with_text_file "$run"
    dialog=$(e2e_wait_window "^$dialog_title\$" 10) || e2e_fail "$run: no error dialog appeared"
    [[ "$(e2e_window_name "$dialog")" == "$dialog_title" ]] ||
        e2e_fail "$run: the dialog is titled '$(e2e_window_name "$dialog")', expected '$dialog_title'"
    e2e_window_not_shown "$main" || e2e_fail "$run: the main window is shown with the error dialog"
    # The half-built data module took its tray icon with it.
    e2e_wait_no_tray_icon "$class" 3 || e2e_fail "$run: a tray icon is there with the error dialog"
    if [[ "$1" == close ]]; then
        e2e_close_window "$dialog"
    else
        e2e_keys "$dialog" "$@"
    fi
    code=$(e2e_wait_exit "$run" 5) || e2e_fail "$run: the program did not end after '$*'"
    [[ "$code" == "$expected" ]] || e2e_fail "$run: exit code $code after '$*', expected $expected"
    [[ "$(e2e_mapped_windows "maps-$run")" == "$dialog" ]] ||
        e2e_fail "$run: windows other than the error dialog were shown"
    expect_file_unchanged "$run"
    e2e_stop "maps-$run"
}

answer ok 217 Return
answer escape 217 Escape
answer close 217 close
answer abort 0 Tab Return
answer abort_key 0 Tab space
# No request left, late, from any of the runs.
sleep 1
[[ "$(connections)" == 0 ]] || e2e_fail "$(connections) update checks reached the server, expected none"

# A second instance with a text-file system.dat: no dialog, exit code 217.
e2e_start_in first "$program"
e2e_wait_window "$main" 10 >/dev/null || e2e_fail "first: the main window did not appear"
e2e_wait_until 10 has_connections 1 || e2e_fail "first: the update check did not reach the server"
# The first instance asks about the newer release; that question stays open.
e2e_wait_window "$question" 10 >/dev/null || e2e_fail "first: no question about the newer release"
e2e_watch_maps maps-second
start_with_text_file second
code=$(e2e_wait_exit second 5) || e2e_fail "second: the second instance did not end"
[[ "$code" == 217 ]] || e2e_fail "second: exit code $code, expected 217"
[[ "$(e2e_mapped_count maps-second)" == 0 ]] || e2e_fail "second: the second instance showed a window"
expect_file_unchanged second
sleep 1
[[ "$(connections)" == 1 ]] || e2e_fail "second: the second instance made an update check"
e2e_running first || e2e_fail "first: the first instance ended"

# The system's termination request while the error dialog is open ends the
# program as closing the dialog does. The first instance goes first: answer
# its question and close its window.
dismiss_and_close first
start_with_text_file term
e2e_wait_window "^$dialog_title\$" 10 >/dev/null || e2e_fail "term: no error dialog appeared"
kill -TERM "$(e2e_pid term)"
code=$(e2e_wait_exit term 3) ||
    e2e_fail "term: SIGTERM while the error dialog is open did not end the program within 3 s" \
        "(it ends only once the dialog is answered)"
[[ "$code" == 217 ]] || e2e_fail "term: exit code $code after SIGTERM, expected 217"
expect_file_unchanged term
[[ "$(connections)" == 1 ]] || e2e_fail "term: the run made an update check"

# Another program holds the settings database in an exclusive transaction with
# a change not yet committed. It takes its commands through a pipe and ends on
# ".quit" (the programs started after the pipe was opened share it, so closing
# it here would not end its input).
mkdir "$E2E_DIR/busy"
sqlite3 "$E2E_DIR/busy/system.dat" \
    "create table sys_config(name text, value text); insert into sys_config values('theme', 'dark');"
mkfifo "$E2E_DIR/holder.in"
exec {holder_input}<>"$E2E_DIR/holder.in"
# shellcheck disable=SC2016 # expanded by the inner shell
e2e_start holder bash -c 'exec sqlite3 "$1" <"$2"' holder "$E2E_DIR/busy/system.dat" "$E2E_DIR/holder.in"
printf "BEGIN EXCLUSIVE;\ninsert into sys_config values('font', 'mono');\n.print holding\n" >&"$holder_input"
e2e_wait_until 10 grep -qx holding "$E2E_DIR/holder.log" ||
    e2e_fail "busy: the other program did not take the database: $(cat "$E2E_DIR/holder.log")"

start_expecting_check busy 2
e2e_running busy || e2e_fail "busy: the program ended"

printf 'COMMIT;\n.quit\n' >&"$holder_input"
code=$(e2e_wait_exit holder 5) || e2e_fail "busy: the other program did not end"
[[ "$code" == 0 && "$(cat "$E2E_DIR/holder.log")" == holding ]] ||
    e2e_fail "busy: the other program's commit failed ($code): $(cat "$E2E_DIR/holder.log")"

# expect_settings_intact WHEN: the table holds the first row and the committed one.
expect_settings_intact()
{
    local rows check
    rows=$(sqlite3 "$E2E_DIR/busy/system.dat" "select name, value from sys_config") ||
        e2e_fail "busy: system.dat cannot be read $1"
    [[ "$rows" == $'theme|dark\nfont|mono' ]] || e2e_fail "busy: system.dat holds '$rows' $1"
    check=$(sqlite3 "$E2E_DIR/busy/system.dat" "pragma integrity_check")
    [[ "$check" == ok ]] || e2e_fail "busy: system.dat is damaged $1: $check"
}
expect_settings_intact "while the program runs"
e2e_running busy || e2e_fail "busy: the program ended with the other program's commit"

dismiss_and_close busy
expect_settings_intact "after the program has ended"
[[ "$(find "$E2E_DIR/busy" -mindepth 1 | wc -l)" == 1 ]] ||
    e2e_fail "busy: files were left beside system.dat: $(ls -A "$E2E_DIR/busy")"
[[ "$(connections)" == 2 ]] || e2e_fail "busy: $(connections) update checks reached the server, expected 2"

# A settings table that is a view whose rows never end: reading it would keep
# the start busy for ever.
mkdir "$E2E_DIR/endless"
sqlite3 "$E2E_DIR/endless/system.dat" "create view sys_config as
    with recursive r(x) as (select 1 union all select x + 1 from r) select x from r"
cp -p "$E2E_DIR/endless/system.dat" "$E2E_DIR/endless.original"
start_expecting_check endless 3
dismiss_and_close endless
expect_file_unchanged endless

echo "PASS"
