#!/bin/sh
# The test qztests_noexec_temporary_folder of the Linux build: the cases of
# the suite that copy the program or a library it runs into their folder in
# the temporary folder, run as root with TMPDIR on a file system mounted
# noexec, as hardened systems mount /tmp, where the copy cannot run. Each
# case passes, or is skipped with a reason that names TMPDIR and says so;
# the run passes. The check of the scripts' summary
# (tests/scripts_summary_check.sh), which runs stubs it writes, passes with
# that TMPDIR too, and so does the interrupted check
# (tests/temporary_folder_check_interrupted.sh), which runs a script of its
# own, run as user 65534, a user who is not root. The file system is a tmpfs mounted in a mount namespace
# of each run's own (unshare -m, private), so it goes with the run and no
# one else sees it.
#
# It is skipped (status 77) where it cannot be made so: not as root, with
# no unshare or setpriv (without which the cases that act as another user
# copy nothing), where the mount is refused, or where user 65534 cannot
# reach the temporary folder or its path holds a ':' (those cases are then
# unusable for that reason first); and, once the rest has passed, where that
# user cannot run the build's programs for the interrupted check.
#
#   noexec_temporary_folder_check.sh QZTESTS [QZREMOVETREE]
set -u
qztests=$1
remover=${2:-$(dirname "$qztests")/qzremovetree}
source=$(cd "$(dirname "$0")/.." && pwd) || exit 1

# The cases that copy the program or a library into their folder. A case
# that comes to do so is added here; one renamed or gone is found by the
# count.
cases='CheckedIsWritten.ForAnotherUser:HostProgramReplacedFileAccess.*:SharedFolder.AnotherUserKeepsToItsRules'
cases="$cases:HostProgramLibraries.ANamedPipeOrACutCopyIsRefusedWhereverTheLibraryIsFound"
cases="$cases:StandardOutputFailingAtClose.AFileInAFolderNotWritableIsKept"
cases="$cases:HostProgramInPlaceFile.InAFolderNotWritableItIsKeptWhenStandardOutputFails"
cases="$cases:EquationFile.WhatAProcessRunsOrMapsIsRefused"
cases="$cases:HostProgramEquationFile.AWritableFileInAFolderNotWritableIsWritten"
cases="$cases:HostProgramEquationFile.AFileThatCannotBeRenamedOverIsWrittenInPlace"
cases="$cases:OwnFolders.TheProgramsCopy*"
count=13

skip() {
    printf '%s\n' "noexec_temporary_folder_check: skipped: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "it takes root, to mount a file system"
command -v unshare >/dev/null 2>&1 || skip "no unshare, to mount a file system for the run alone"
[ -x /usr/bin/setpriv ] || skip "no /usr/bin/setpriv: the cases that act as another user copy nothing without it"

. "$(dirname "$0")/temporary_folder_safety.sh"
. "$(dirname "$0")/check_folders.sh"
take_temporary_folder noexec_temporary_folder_check

# The run's log, and its TMPDIR, where the file system is mounted, in a new
# folder of the check's own that user 65534 goes through; removed as the
# tests remove theirs (tests/tree_remover/tree_remover.cpp).
base='' own='' running=''
finish() {
    if [ -n "$running" ]; then
        kill -TERM "$running" 2>/dev/null
        wait "$running" 2>/dev/null
    fi
    running=
    for made in "$base" "$own"; do [ -z "$made" ] || "$remover" "$made"; done
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
base=$(mktemp -d) || exit 1
open_to_runner "$base"
tmp=$base/tmp
mkdir -m 0700 "$tmp" && open_to_runner "$tmp" || exit 1
/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups /bin/sh -c '[ -x "$0" ]' "$tmp" ||
    skip "user 65534 cannot reach $tmp, and the cases that act as another user would be unusable for that first"
case $tmp in *:*) skip "$tmp holds a ':', and the cases that act as another user would be unusable for that first" ;; esac
mount="mount -t tmpfs -o noexec,nosuid,nodev,mode=1777 qznoexec"
refused=$(unshare -m --propagation private $mount "$tmp" 2>&1) || skip "cannot mount a file system for the run alone: $refused"

# in_noexec LOG PROGRAM ARGS...: PROGRAM run with TMPDIR $tmp on the file
# system mounted noexec (in a mount namespace of its own) and TEST_TMPDIR
# unset, its output in LOG, in the background (so that a signal is taken at
# once); the status it ended with in $status.
in_noexec() {
    log=$1
    shift
    unshare -m --propagation private sh -c '
        '"$mount"' "$0" || exit 1
        unset TEST_TMPDIR
        export TMPDIR="$0"
        exec "$@"' "$tmp" "$@" >"$log" 2>&1 </dev/null &
    running=$!
    wait "$running"
    status=$?
    running=
}

in_noexec "$base/log" "$qztests" --gtest_filter="$cases"

# Each case passed, or was skipped saying that the copy cannot run in TMPDIR.
failed=0
says="the temporary folder $tmp (TMPDIR) is on a file system mounted noexec"
faults=$(awk -v expected="$count" -v where="noexec_temporary_folder_check" -v says="$says" \
    -f "$(dirname "$0")/test_run_judgement.awk" "$base/log") || failed=1
[ "$status" -eq 0 ] || { faults="$faults
the test program ended with $status"; failed=1; }
if [ "$failed" -ne 0 ]; then
    printf '%s\n' "noexec_temporary_folder_check: TMPDIR=$tmp (noexec): $faults
--- what the run printed
$(cat "$base/log")" >&2
    exit 1
fi

# The scripts' summary check, with the same TMPDIR: it makes and runs its
# stubs in the build folder (that of the test program), not there.
in_noexec "$base/summary.log" sh "$source/tests/scripts_summary_check.sh" "$source" "$(dirname "$qztests")"
if [ "$status" -ne 0 ]; then
    printf '%s\n' "noexec_temporary_folder_check: TMPDIR=$tmp (noexec): the scripts' summary check ended with $status
--- what it printed
$(cat "$base/summary.log")" >&2
    exit 1
fi

# The interrupted check (tests/temporary_folder_check_interrupted.sh) as
# user 65534, a user who is not root, with the same TMPDIR: it makes the
# folder of links and the script it runs in the folder given it, a new
# folder of the build folder (that of the test program's folder) that is
# that user's, not in TMPDIR; its log is root's, beside the others. Where
# that user cannot run the test program or read the scripts (a build under
# a home of mode 0700), the check is skipped, saying what passed and why
# the rest was not run.
runner="/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups"
interrupted="$source/tests/temporary_folder_check_interrupted.sh"
if $runner sh -c '[ -r "$0" ] && [ -r "$1" ] && "$2" --gtest_list_tests >/dev/null 2>&1' \
        "$interrupted" "$source/tests/temporary_folder_check.sh" "$qztests" </dev/null; then
    own=$(mktemp -d "$(dirname "$(dirname "$qztests")")/noexec_temporary_folder_check.XXXXXX") || exit 1
    chown 65534:65534 "$own" || exit 1
    in_noexec "$base/interrupted.log" env HOME="$own" $runner sh "$interrupted" "$own" \
        "$source/tests/temporary_folder_check.sh" "$qztests"
    if [ "$status" -ne 0 ]; then
        printf '%s\n' "noexec_temporary_folder_check: TMPDIR=$tmp (noexec): the interrupted check as user 65534 ended with $status
--- what it printed
$(cat "$base/interrupted.log")" >&2
        exit 1
    fi
else
    skip "every case passed or was skipped, saying that TMPDIR is mounted noexec, and the scripts' summary check" \
        "passed; but user 65534 cannot run $qztests or read the scripts in $source/tests, so the interrupted check" \
        "was not run as that user"
fi
echo "noexec_temporary_folder_check: every case passed or was skipped, saying that TMPDIR is mounted noexec;" \
    "the scripts' summary check passed; the interrupted check passed as user 65534"
