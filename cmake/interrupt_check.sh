#!/bin/sh
# The test qzhostprog_interrupt of the Windows build: the host program, run
# under wine and interrupted during its dump (SIGINT, which wine hands the
# program as Ctrl-C), ends with a failure code. The run is held with the
# equation file open: its standard output is a pipe that nobody reads, and
# the report of every equation fills it.
#
#   interrupt_check.sh WINE PROGRAM WORK_FOLDER
set -u
wine=$1 program=$2 work=$3
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

rm -rf "$work"
mkdir -p "$work"
mkfifo "$work/out"
exec 3<>"$work/out"  # open at both ends, read by nobody
"$wine" "$program" --quiet dist1d --spacing 1e-4 --show 10000 --equations "$work/eq.jsonl" \
    </dev/null >"$work/out" 2>"$work/err" &
pid=$!

# The file being written stands beside its path once the dump has begun.
tries=0
while ! ls "$work" | grep -q '^eq\.jsonl\.partial-'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 1200 ] || ! kill -0 "$pid" 2>/dev/null; then
        echo "interrupt_check: the dump did not begin" >&2
        cat "$work/err" >&2
        kill -KILL "$pid" 2>/dev/null
        exit 1
    fi
    sleep 0.1
done

kill -INT "$pid"
wait "$pid"
status=$?
exec 3>&-
if [ "$status" -eq 0 ]; then
    echo "interrupt_check: the interrupted run ended with exit code 0" >&2
    exit 1
fi
echo "interrupt_check: the interrupted run ended with exit code $status"
