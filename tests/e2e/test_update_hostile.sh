#!/bin/bash
# The real program, built against the loopback update server, when that
# server answers with hostile replies:
# - an endless chunked body: the program reads no more than the cap, closes
#   the connection, stays small, and still ends normally;
# - a redirect whose target holds CR or a blank: no connection is made to the
#   host it names (a clean redirect to the same host is followed);
# - a redirect from https to plain http: the http listener sees no connection;
# - a release text that runs to the end of the connection, ended without TLS's
#   closing message (close_notify), as if cut on the way: the check fails and
#   asks nothing; the same text ended with the closing message asks the
#   question;
# - a Content-Length beyond any 64-bit count: the check fails.
#
#   test_update_hostile.sh TOOLS_DIR PROGRAM UPDATESERVER
#
# PROGRAM is the loopback build of vantorix; UPDATESERVER the stand-in server
# (fixed port 47443).
set -euo pipefail

source "$(dirname "$0")/lib.sh"

e2e_begin "TOOLS_DIR PROGRAM UPDATESERVER" "$@"

# The largest body that the program accepts, and the memory that it must stay
# under while the server offers more.
body_cap=65536
memory_limit_kb=$((150 * 1024))

connections()
{
    e2e_update_connections "$1"
}

has_connections()
{
    (($(connections "$1") >= $2))
}

# ended NAME N: succeeds once the server NAME is done with its N-th connection.
ended()
{
    grep -q "^ended $2 after " "$E2E_DIR/$1.log"
}

# bytes_sent NAME N: the bytes of the answer that the server NAME sent on its
# N-th connection.
bytes_sent()
{
    awk -v n="$2" '$1 == "ended" && $2 == n { print $4 }' "$E2E_DIR/$1.log"
}

# peak_memory_kb NAME: the peak resident memory of the running program NAME.
peak_memory_kb()
{
    awk '$1 == "VmHWM:" { print $2 }' "/proc/$(e2e_pid "$1")/status"
}

memory_small()
{
    (($(peak_memory_kb "$1") < memory_limit_kb))
}

ended_with_small_memory()
{
    memory_small "$1" || e2e_fail "$1: peak memory $(peak_memory_kb "$1") kB, limit $memory_limit_kb kB"
    ended "$2" 1
}

# start_listener NAME ARG...: a stand-in server on a free port; prints nothing,
# sets the variable port.
start_listener()
{
    local name=$1
    shift
    e2e_start "$name" "$server" --port 0 "$@"
    e2e_wait_until 10 e2e_update_server_ready "$name" ||
        e2e_fail "$name did not start: $(cat "$E2E_DIR/$name.log")"
    port=$(awk '$1 == "port" { print $2 }' "$E2E_DIR/$name.log")
}

# start_in RUN: starts the program as RUN and waits for its main window.
start_in()
{
    e2e_start_in "$1" "$program"
    e2e_wait_window "$main" 10 >/dev/null || e2e_fail "$1: the main window did not appear"
}

end_run()
{
    e2e_end_by_closing "$1" "$(e2e_visible_windows "$main" | head -n 1)" "$class"
}

# The endless body: the server keeps offering 64 KiB chunks until the program
# lets go of the connection.
e2e_start_update_server server-endless "$server" endless
start_in endless
e2e_wait_until 10 has_connections server-endless 1 || e2e_fail "endless: the update check did not connect"
e2e_wait_until 10 ended_with_small_memory endless server-endless ||
    e2e_fail "endless: the program still reads the endless body 10 s on" \
        "($(peak_memory_kb endless) kB peak memory)"
sent=$(bytes_sent server-endless 1)
((sent > body_cap)) || e2e_fail "endless: the connection ended after $sent bytes, before the cap was passed"
sleep 1
memory_small endless || e2e_fail "endless: peak memory $(peak_memory_kb endless) kB, limit $memory_limit_kb kB"
[[ "$(connections server-endless)" == 1 ]] ||
    e2e_fail "endless: $(connections server-endless) requests, expected 1"
e2e_log "endless: connection closed after $sent bytes, peak memory $(peak_memory_kb endless) kB"
end_run endless
e2e_stop server-endless

# Two hosts that a redirect may name: an https one and a plain http one. They
# never answer, they count connections.
start_listener next hang
next_port=$port
start_listener plain --plain hang
plain_port=$port

# redirect RUN LOCATION: the update server answers with a redirect to
# LOCATION (bytes as printf's %b writes them); the program starts, and once
# the answer is taken, it has had its chance to follow it.
redirect()
{
    local run=$1
    printf 'HTTP/1.1 302 Found\r\nLocation: %b\r\nContent-Length: 0\r\n\r\n' "$2" >"$E2E_DIR/$run.http"
    e2e_start_update_server "server-$run" "$server" raw "$E2E_DIR/$run.http"
    start_in "$run"
    e2e_wait_until 10 ended "server-$run" 1 || e2e_fail "$run: the redirect was not taken"
}

# A clean redirect reaches the next host: a missing connection below means
# the target was refused.
redirect clean "https://localhost:$next_port/next"
e2e_wait_until 5 has_connections next 1 || e2e_fail "clean: the clean redirect did not reach the next host"
end_run clean
e2e_stop server-clean

for run in cr blank downgrade; do
    case $run in
    cr) redirect cr "https://localhost:$next_port/a\\rX-Injected: yes" ;;
    blank) redirect blank "https://localhost:$next_port/a b" ;;
    downgrade) redirect downgrade "http://localhost:$plain_port/next" ;;
    esac
    sleep 1
    [[ "$(connections next)" == 1 ]] || e2e_fail "$run: a connection was made to the next host"
    [[ "$(connections plain)" == 0 ]] || e2e_fail "$run: a connection was made to the plain http host"
    end_run "$run"
    e2e_stop "server-$run"
done

# answer RUN [--no-close-notify] BYTES: the update server answers with BYTES
# (as printf's %b writes them), then ends the connection with TLS's closing
# message or, with --no-close-notify, with a bare TCP end; the program starts,
# and once the server is done with the connection, the check has its answer.
answer()
{
    local run=$1 flags=()
    shift
    if [[ "$1" == --no-close-notify ]]; then
        flags=("$1")
        shift
    fi
    printf '%b' "$1" >"$E2E_DIR/$run.http"
    e2e_start_update_server "server-$run" "$server" "${flags[@]}" raw "$E2E_DIR/$run.http"
    start_in "$run"
    e2e_wait_until 10 ended "server-$run" 1 || e2e_fail "$run: the answer was not taken"
    sleep 1
}

release='VERSION=9.9.9\nURL=https://example.org/dl'
question='^发现新版本 9\.9\.9$'
to_the_end="HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n$release"

for run in cut overflow; do
    case $run in
    cut) answer cut --no-close-notify "$to_the_end" ;;
    overflow) answer overflow "HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775808\r\n\r\n$release" ;;
    esac
    e2e_window_not_shown "$question" || e2e_fail "$run: the release text was taken: a question came"
    e2e_expect_log "$run" '更新检查：未能获取版本信息'
    end_run "$run"
    e2e_stop "server-$run"
done

# The same release text, ended with the closing message, is taken.
answer closed "$to_the_end"
dialog=$(e2e_wait_window "$question" 10) || e2e_fail "closed: no question came"
e2e_keys "$dialog" Escape
e2e_wait_no_window "$question" 3 || e2e_fail "closed: the question stayed open after Escape"
end_run closed
e2e_stop server-closed

# The http listener does count connections: its 0 above is meaningful.
exec {probe}<>"/dev/tcp/127.0.0.1/$plain_port"
exec {probe}>&-
e2e_wait_until 5 has_connections plain 1 || e2e_fail "the plain http host does not count connections"

echo "PASS"
