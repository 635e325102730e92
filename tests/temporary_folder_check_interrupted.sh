#!/bin/sh
# The test qztests_temporary_folder_interrupted of the Linux build: the
# check qztests_temporary_folder (CHECK) interrupted while the test program
# runs under it and has started a process, by INT to its whole process
# group (as Ctrl-C at a terminal) and by TERM to the script alone. Each
# time, the script has ended within 30 seconds, by that signal (status 130
# or 143), no process that it started is left, and nothing is left in the
# TMPDIR it was given, in /tmp (the output the tests capture) or in the
# mount table.
#
# So that the signal lands while the test program runs a process of its own,
# whoever runs the check (as a user who is not root, most cases skip, and
# the run is over in a moment), the tests find the build's files in a folder
# of links (QZ_BIN_DIR) where the host program is a script that waits two
# seconds before it runs the build's. That folder is made in a new folder of
# FOLDER (the build folder, where the suite's programs run from), not in the
# temporary folder, so that the script runs where TMPDIR is mounted noexec;
# the TMPDIR given to the check is a new folder of the temporary folder.
#
#   temporary_folder_check_interrupted.sh FOLDER CHECK QZTESTS [QZINTRUDER [QZREMOVETREE]]
set -u
folder=$1 check=$2
shift 2
remover=${3:-$(dirname "$1")/qzremovetree}
bin=${QZ_BIN_DIR:-$(dirname "$1")}

failed=0
fail() {
    printf '%s\n' "temporary_folder_check_interrupted: $signal: $*" >&2
    failed=1
}

. "$(dirname "$0")/temporary_folder_safety.sh"
take_temporary_folder temporary_folder_check_interrupted
work='' temporary='' checking=''
trap '[ -z "$checking" ] || kill -KILL -"$checking" 2>/dev/null
    for made in "$work" "$temporary"; do [ -z "$made" ] || "$remover" "$made"; done' EXIT
work=$(mktemp -d "$folder/temporary_folder_check_interrupted.XXXXXX") || exit 1
# The check runs from another folder.
case $work in /*) ;; *) work=$PWD/$work ;; esac
temporary=$(mktemp -d) || exit 1
trap 'exit 130' INT
trap 'exit 143' TERM

# The processes that the check started, or the check itself: those whose
# environment holds the mark it was started with.
marked() {
    grep -lsxzF "QZ_INTERRUPTED_CHECK=$mark" /proc/[0-9]*/environ | while IFS= read -r file; do
        pid=${file#/proc/}
        echo "${pid%/environ}"
    done
}

# Whether the test program runs under the check, and has started a
# process of its own (a shell that runs the host program).
testing() {
    pids=$(marked)
    for pid in $pids; do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = qztests ] || continue
        for child in $pids; do
            [ "$(parent "$child")" = "$pid" ] && return 0
        done
    done
    return 1
}

# The parent of the process $1.
parent() {
    { read -r line <"/proc/$1/stat"; } 2>/dev/null || return
    set -- ${line##*) }
    echo "$2"
}

# The state of the child $1: Z once it has ended (the shell may have taken
# its status already, for wait to give).
state() {
    if { read -r line <"/proc/$1/stat"; } 2>/dev/null; then
        set -- ${line##*) }
        echo "$1"
    else
        echo Z
    fi
}

# The build's files, and the host program that waits.
mkdir "$work/bin" || exit 1
for file in "$bin"/*; do
    [ "${file##*/}" = qzhostprog ] || ln -s "$file" "$work/bin/" || exit 1
done
printf '#!/bin/sh\nsleep 2\nexec "$QZ_WAITED_PROGRAM" "$@"\n' >"$work/bin/qzhostprog" &&
    chmod 0755 "$work/bin/qzhostprog" || exit 1

for signal in INT TERM; do
    mark=$$-$signal
    tmp=$temporary/$signal
    mkdir "$tmp" && : >"$work/started" || exit 1
    # In a session and process group of its own, with the signals' usual
    # actions (a command started in the background of a script ignores INT).
    setsid env --default-signal=INT,TERM QZ_INTERRUPTED_CHECK="$mark" TMPDIR="$tmp" \
        QZ_BIN_DIR="$work/bin" QZ_WAITED_PROGRAM="$bin/qzhostprog" sh "$check" "$@" \
        >"$work/log" 2>&1 </dev/null &
    checking=$!

    # The test program running under it.
    tries=0
    until testing; do
        tries=$((tries + 1))
        if [ "$tries" -gt 300 ] || [ "$(state "$checking")" = Z ]; then
            fail "the test program did not start a process under the check: $(cat "$work/log")"
            break
        fi
        sleep 0.1
    done

    if [ "$signal" = INT ]; then kill -INT -"$checking"; else kill -TERM "$checking"; fi
    tries=0
    while [ "$(state "$checking")" != Z ] && [ "$tries" -lt 300 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if [ "$(state "$checking")" != Z ]; then
        fail "the check had not ended 30 seconds after the signal"
        kill -KILL -"$checking" 2>/dev/null
    fi
    wait "$checking"
    status=$?
    checking=''
    expected=130
    [ "$signal" = INT ] || expected=143
    [ "$status" -eq "$expected" ] || fail "the check ended with $status, not $expected: $(cat "$work/log")"

    left=$(marked)
    if [ -n "$left" ]; then
        fail "processes left: $(for pid in $left; do tr '\0' ' ' <"/proc/$pid/cmdline"; echo; done)"
        kill -KILL $left 2>/dev/null
    fi
    left=$(find "$tmp" -mindepth 1 -maxdepth 1)
    [ -z "$left" ] || fail "left in TMPDIR: $left"
    # Output caught under a name in /tmp, as it stands a second later (where
    # /tmp takes no file without a name, other runs' names stand there for a
    # moment).
    left=$(find /tmp -maxdepth 1 -name 'qzprog-*' -user "$(id -u)" -newer "$work/started")
    [ -z "$left" ] || { sleep 1; left=$(for file in $left; do [ ! -e "$file" ] || printf '%s\n' "$file"; done); }
    [ -z "$left" ] || fail "left in /tmp: $left"
    # The mount table writes a blank, a tab, a line break and a backslash in
    # a path as octal escapes.
    left=$(awk -v work="$work/" -v temporary="$temporary/" '{
        point = $5
        gsub(/\\040/, " ", point); gsub(/\\011/, "\t", point); gsub(/\\012/, "\n", point); gsub(/\\134/, "\\", point)
        if (index(point, work) == 1 || index(point, temporary) == 1) print point
    }' /proc/self/mountinfo)
    [ -z "$left" ] || fail "left in the mount table: $left"
    "$remover" "$tmp" || fail "$tmp could not be removed"
done

[ "$failed" -eq 0 ] && echo "temporary_folder_check_interrupted: interrupted by INT and by TERM, the check left nothing"
exit "$failed"
