#!/bin/bash
# The real program, built against the loopback update server, on a private X
# display: when the server publishes a newer release, the question "发现新版本
# 1.2.0" comes up over the main window; Yes hands the download address, spaces
# included, as one argument to the desktop's opener (a stand-in xdg-open on
# PATH); No, Escape and closing the question open nothing. A release that is
# not newer asks nothing, and a page that is no release information neither:
# the log pane tells the two apart. The outcome is one line of the log pane,
# also when the release notes hold line or paragraph separators. Each start
# makes exactly one request.
#
#   test_update_question.sh TOOLS_DIR PROGRAM UPDATESERVER
#
# PROGRAM is the loopback build of vantorix; UPDATESERVER the stand-in server
# (it listens on the fixed port 47443, so runs of this test must not overlap
# with other users of that port).
set -euo pipefail

source "$(dirname "$0")/lib.sh"

e2e_begin "TOOLS_DIR PROGRAM UPDATESERVER" "$@"
title='发现新版本 1.2.0'
question='^发现新版本 1\.2\.0$'
address='https://dl.test/get it now'

# The stand-in opener writes each argument on a line of its own, then a mark.
opened="$E2E_DIR/opened.log"
mkdir "$E2E_DIR/bin"
cat >"$E2E_DIR/bin/xdg-open" <<EOF
#!/bin/bash
for argument in "\$@"; do
    printf '%s\n' "\$argument" >>'$opened'
done
echo '-- end of call --' >>'$opened'
EOF
chmod +x "$E2E_DIR/bin/xdg-open"
export PATH="$E2E_DIR/bin:$PATH"

# start_server NAME RELEASE_TEXT: serves RELEASE_TEXT to every request.
start_server()
{
    printf '%b' "$2" >"$E2E_DIR/$1.txt"
    e2e_start_update_server "$1" "$server" serve "$E2E_DIR/$1.txt"
}

connections()
{
    e2e_update_connections "$1"
}

has_connections()
{
    (($(connections "$1") >= $2))
}

# start_in RUN: starts the program in the fresh working folder $E2E_DIR/RUN
# and waits for its main window.
start_in()
{
    e2e_start_in "$1" "$program"
    e2e_wait_window "$main" 10 >/dev/null || e2e_fail "$1: the main window did not appear"
}

end_run()
{
    e2e_end_by_closing "$1" "$(e2e_visible_windows "$main" | head -n 1)" "$class"
}

opener_called()
{
    [[ -s "$opened" ]]
}

# ask RUN ANSWER...: starts a run, waits for the question and answers it with
# the keys ANSWER (or "close" for the window manager's close box).
ask()
{
    local run=$1 before dialog
    shift
    before=$(connections "$serving")
    start_in "$run"
    dialog=$(e2e_wait_window "$question" 10) || e2e_fail "$run: no question appeared"
    [[ "$(e2e_window_name "$dialog")" == "$title" ]] ||
        e2e_fail "$run: the question is titled '$(e2e_window_name "$dialog")', expected '$title'"
    e2e_window_shown "$main" || e2e_fail "$run: the main window is not shown with the question"
    [[ "$(connections "$serving")" == $((before + 1)) ]] ||
        e2e_fail "$run: $(($(connections "$serving") - before)) requests, expected 1"
    if [[ "$1" == close ]]; then
        e2e_close_window "$dialog"
    else
        e2e_keys "$dialog" "$@"
    fi
    e2e_wait_no_window "$question" 3 || e2e_fail "$run: the question stayed open after '$*'"
}

expect_nothing_opened()
{
    sleep 1
    e2e_window_not_shown "$question" || e2e_fail "$1: a second question came"
    ! opener_called || e2e_fail "$1: the opener was called with: $(cat "$opened")"
    end_run "$1"
    sleep 0.3
    ! opener_called || e2e_fail "$1: the opener was called with: $(cat "$opened")"
}

# A release that is not newer asks nothing.
start_server server-same 'VERSION=0.1.0\nURL=x\n'
e2e_watch_maps maps
start_in same
e2e_wait_until 10 has_connections server-same 1 || e2e_fail "same: no request reached the server"
sleep 2
e2e_window_shown "$main" || e2e_fail "same: the main window is not shown"
[[ "$(e2e_mapped_count maps)" == 1 ]] ||
    e2e_fail "same: $(e2e_mapped_count maps) windows shown, expected only the main window"
[[ "$(connections server-same)" == 1 ]] || e2e_fail "same: $(connections server-same) requests, expected 1"
e2e_expect_log same '更新检查：当前已是最新版本 0.1.0'
end_run same
! opener_called || e2e_fail "same: the opener was called"
e2e_stop server-same

# A page that is no release information asks nothing and says so.
start_server server-page '<html><body>It works!</body></html>\n'
start_in page
e2e_wait_until 10 has_connections server-page 1 || e2e_fail "page: no request reached the server"
sleep 2
e2e_window_not_shown "$question" || e2e_fail "page: a question came"
e2e_expect_log page '更新检查：未能获取版本信息'
end_run page
! opener_called || e2e_fail "page: the opener was called"
e2e_stop server-page

# The notes hold a line separator (U+2028) and a paragraph separator (U+2029).
serving=server-newer
start_server server-newer 'VERSION=1.2.0\nURL=https://dl.test/get it now\nNOTES=修\xe2\x80\xa8复\xe2\x80\xa9好\n'

# Yes, the default button (Return) or its access key, hands the address
# unchanged to the opener.
expected=$(printf '%s\n-- end of call --' "$address")
for answer in Return alt+y; do
    ask "yes-$answer" "$answer"
    e2e_wait_until 5 opener_called || e2e_fail "yes-$answer: the opener was not called"
    sleep 0.5
    [[ "$(cat "$opened")" == "$expected" ]] ||
        e2e_fail "yes-$answer: the opener got '$(cat "$opened")', expected one argument '$address'"
    e2e_window_not_shown "$question" || e2e_fail "yes-$answer: a second question came"
    end_run "yes-$answer"
    rm -f "$opened"
done

# No, Escape and the close box open nothing.
ask no alt+n
e2e_expect_log no '更新检查：发现新版本 1.2.0，下载地址：https://dl.test/get it now（修 复 好）'
expect_nothing_opened no
ask escape Escape
expect_nothing_opened escape
ask close close
expect_nothing_opened close

# The system's termination request while the question is open: the question
# goes away unanswered and the program ends with 0.
start_in term
e2e_wait_window "$question" 10 >/dev/null || e2e_fail "term: no question appeared"
kill -TERM "$(e2e_pid term)"
code=$(e2e_wait_exit term 3) ||
    e2e_fail "term: SIGTERM while the question is open did not end the program within 3 s" \
        "(it ends only once the question is answered)"
[[ "$code" == 0 ]] || e2e_fail "term: exit code $code after SIGTERM, expected 0"
e2e_wait_no_window "$question" 3 || e2e_fail "term: the question stayed after the end"
! opener_called || e2e_fail "term: the opener was called with: $(cat "$opened")"
e2e_stop server-newer

# An address with a control byte is asked about but never handed on: a NUL would cut it short of
# what the log pane shows, and the opener would get another address.
serving=server-nul
start_server server-nul 'VERSION=1.2.0\nURL=https://dl.test/a\x00file:///etc/passwd\n'
ask nul Return
expect_nothing_opened nul

echo "PASS"
