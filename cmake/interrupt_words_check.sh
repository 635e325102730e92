#!/bin/sh
# The test qzhostprog_interrupt_words of the Windows build: the host program,
# run under wine, whose last words wait on a standard error that takes
# nothing (a pipe that nobody reads, full), ends at once on Ctrl-C (SIGINT,
# which wine hands the program as Ctrl-C) with the failure code of an
# interrupted run: the console handler never waits for the words. Standard
# output is /dev/full, so that `types` fails and has words to say.
#
#   interrupt_words_check.sh WINE PROGRAM WORK_FOLDER
set -u
wine=$1 program=$2 work=$3
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

err=$work/err
rm -rf "$work" && mkdir -p "$work" && mkfifo "$err" || exit 1
exec 3<>"$err"  # open at both ends, read by nobody
# Full to the last byte: single bytes, without waiting, until it takes none.
dd if=/dev/zero of="$err" bs=1 count=1048576 oflag=nonblock 2>/dev/null
"$wine" "$program" --quiet types </dev/null >/dev/full 2>"$err" &
pid=$!

# The words wait once a thread of the program stays in a write (wine's own
# requests to its server are writes too, done at once).
tries=0 seen=0
while [ "$seen" -lt 5 ]; do
    if grep -qs '^1 ' /proc/"$pid"/task/*/syscall; then seen=$((seen + 1)); else seen=0; fi
    tries=$((tries + 1))
    if [ "$tries" -gt 1200 ] || ! kill -0 "$pid" 2>/dev/null; then
        echo "interrupt_words_check: the program did not wait on its words" >&2
        kill -KILL "$pid" 2>/dev/null
        exit 1
    fi
    sleep 0.1
done

kill -INT "$pid"
# At most 5 s: a run still going then waits for the words.
tries=0
while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 50 ]; do
    tries=$((tries + 1))
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "interrupt_words_check: still running 5 s after Ctrl-C" >&2
    kill -KILL "$pid" 2>/dev/null
    wait "$pid"
    exit 1
fi
wait "$pid"
status=$?
exec 3>&-
[ "$status" -eq 58 ] && echo "interrupt_words_check: ended at once with exit code $status" && exit 0
echo "interrupt_words_check: the interrupted run ended with exit code $status, not 58 (0xC000013A)" >&2
exit 1
