#!/bin/bash
# The real program with a FIFO named "vantorix.xx.po" beside its executable,
# started with --lang=xx: the translation file is dropped without waiting for
# a writer, the main window comes up untranslated, and closing it ends the
# program with exit code 0. The program runs as a copy in a folder of its own,
# which holds the FIFO.
#
#   test_translation_fifo.sh TOOLS_DIR PROGRAM
set -euo pipefail

source "$(dirname "$0")/lib.sh"

e2e_begin "TOOLS_DIR PROGRAM" "$@"

mkdir "$E2E_DIR/bin"
cp "$program" "$E2E_DIR/bin/$class"
mkfifo "$E2E_DIR/bin/vantorix.xx.po"
e2e_start_in fifo "$E2E_DIR/bin/$class" --lang=xx
window=$(e2e_wait_window "$main" 10) || e2e_fail "the main window did not appear"
e2e_find_tray_icon "$class" 10 >/dev/null || e2e_fail "no tray icon"
e2e_end_by_closing fifo "$window" "$class"

echo "PASS"
