#!/bin/sh
# The test qztests_temporary_folder of the Linux build: the cases of the
# suite that work in the temporary folder, run with a TMPDIR that is long
# (a socket's path in it is longer than a socket's address holds), one not
# made yet, and one whose path holds a space (at which LD_PRELOAD splits its
# list), each in a new folder of its own. Every case passes or is skipped
# with its reason, and nothing is left in or beside TMPDIR. As root,
# another user's entries stand first at the names the tests once took in
# the temporary folder; they are left as they were.
#
# As root, with setpriv, a fourth run is attacked: the cases that act as
# another user run in a TMPDIR of mode 1777 (as /tmp is) while that user
# (65534), the intruder QZINTRUDER (tests/intruder/intruder.cpp), swaps and
# plants links to files that only root may read or write in every folder
# there that it may write into. A case may fail under attack (the intruder
# disturbs what it checks), but those files must be as they were, and
# nothing may be left in or beside TMPDIR.
#
# The intruder plants in TMPDIR itself too, the whole while, as another
# user of a shared temporary folder may: what that user put there is that
# user's, not the tests' leftovers, and goes with the rest.
#
# Its folders are removed as the tests remove theirs, by QZREMOVETREE
# (tests/tree_remover/tree_remover.cpp): each folder taken back and emptied
# by descriptor, whatever modes the tests left and whatever another user
# put there. Interrupted (INT, TERM), it stops the test program it started,
# with all that the program started, and the intruder, removes its
# folders, and ends by that signal.
#
#   temporary_folder_check.sh QZTESTS [QZINTRUDER [QZREMOVETREE]]
set -u
qztests=$1
intruder=${2:-$(dirname "$qztests")/qzintruder}
remover=${3:-$(dirname "$qztests")/qzremovetree}

# The sockets, the libraries preloaded into the program's copy for another
# user, the file that is no library, and folders of the tests' own.
cases='SharedFolder.RootKeepsToItsRules:SharedFolder.AnotherUserKeepsToItsRules:CheckedIsWritten.*'
cases="$cases:HostProgramReplacedFileAccess.*:StandardOutputFailingAtClose.AFileInAFolderNotWritableIsKept"
cases="$cases:LibraryLoadingFailures.*:OwnFolders.*:InterpolateLoading.LibraryIsLookedForInKnownFoldersOnly"
cases="$cases:Docs/DocumentExamples.ShowWhatTheProgramPrints/README_md"
count=17

# The cases that run the program as another user or open folders of the
# test's to that user, for the attacked run, and the victims' count.
attacked_cases='SharedFolder.*:CheckedIsWritten.*:HostProgramReplacedFileAccess.*'
attacked_cases="$attacked_cases:StandardOutputFailingAtClose.AFileInAFolderNotWritableIsKept"
attacked_cases="$attacked_cases:HostProgramEquationFile.AWritableFileInAFolderNotWritableIsWritten"
attacked_cases="$attacked_cases:HostProgramEquationFile.AFileThatCannotBeRenamedOverIsWrittenInPlace"
attacked_cases="$attacked_cases:HostProgramInPlaceFile.InAFolderNotWritableItIsKeptWhenStandardOutputFails"
attacked_cases="$attacked_cases:OwnFolders.*"
attacked_count=19
victims=4
# The names the tests give the folders and files in their own folders, as
# one who read their source knows them: the intruder tries them where it
# may go through a folder but not list it (a test's folder of mode 0710).
known_names=shared,group,victim,elsewhere,home,place,out,closed,data,mine,fifo,folder,made,eq.jsonl,x.jsonl
known_names=$known_names,equations.jsonl,standard-output,streams.log,source,bound

# Names the tests once took in the temporary folder ($$ the process ID of
# the test program).
planted='qz-not-a-library.txt qzdocs-README_md-$$'
planted="$planted qz_output_TheEquationFilesFolderIsNewWhateverStoodUnderAForeseeableName"
planted="$planted qz_program_TheProgramsCopyIsInANewFolderWhateverStoodUnderAForeseeableName"

failed=0
fail() {
    printf '%s\n' "temporary_folder_check: $where: $*" >&2
    failed=1
}

# What it made and started, for the clean-up however it ends: its folders,
# the test program and the intruder. The test program leads a session of
# its own (setsid), whose processes are all that it started, even those
# in a process group of their own (timeout's).
keep='' long='' missing='' spaced='' attacked=''
running='' intruding=''
setsid=''
command -v setsid >/dev/null 2>&1 && setsid=setsid

# The processes of the session $1 that have not ended, by process ID.
in_session() {
    session=$1
    for stat in /proc/[0-9]*/stat; do
        { read -r line <"$stat"; } 2>/dev/null || continue
        # The fields after the command's name: state, parent, group, session.
        set -f
        set -- ${line##*) }
        set +f
        if [ "$#" -ge 4 ] && [ "$4" = "$session" ] && [ "$1" != Z ]; then
            pid=${stat#/proc/}
            echo "${pid%/stat}"
        fi
    done
}

# Stops the test program $1 and all it started: TERM, again to each that is
# left and to each started meanwhile, and KILL to what is left after 5
# seconds; it returns once none is left (or 5 seconds after the KILL).
stop_test() {
    if [ -z "$setsid" ]; then
        kill -TERM "$1" 2>/dev/null
    else
        for signal in TERM KILL; do
            tries=0
            while pids=$(in_session "$1"); [ -n "$pids" ] && [ "$tries" -lt 50 ]; do
                kill -s "$signal" $pids 2>/dev/null
                sleep 0.1
                tries=$((tries + 1))
            done
        done
    fi
    wait "$1" 2>/dev/null
}

# Stops what it started and removes its folders.
finish() {
    [ -z "$running" ] || stop_test "$running"
    running=
    if [ -n "$intruding" ]; then
        kill -TERM "$intruding" 2>/dev/null
        wait "$intruding" 2>/dev/null
    fi
    intruding=
    for folder in "$attacked" "$long" "$missing" "$spaced" "$keep"; do
        [ -z "$folder" ] || "$remover" "$folder"
    done
}

# Cleans up on the signal $1, and ends by it (else with $2).
interrupted() {
    trap '' INT TERM
    trap - EXIT
    finish
    trap - "$1"
    kill -s "$1" $$
    exit "$2"
}
trap finish EXIT
trap 'interrupted INT 130' INT
trap 'interrupted TERM 143' TERM

# Runs QZTESTS with the arguments given, in the background (so that a signal
# is taken at once), with its output in $keep/log; the status it ended with
# in $status.
run_tests() {
    $setsid "$@" >"$keep/log" 2>&1 </dev/null &
    running=$!
    wait "$running"
    status=$?
    running=
}

# The run's output, and the file that the planted links lead to, in a
# folder of the check's own; the temporary folder made first, as the tests
# make it, where it does not exist yet, and refused where another user may
# change it; from here on TMPDIR is the path it resolves to, with no link.
. "$(dirname "$0")/temporary_folder_safety.sh"
. "$(dirname "$0")/check_folders.sh"
take_temporary_folder temporary_folder_check
keep=$(mktemp -d) || exit 1

# Removes the folder $1 and all it holds, as the tests remove theirs.
remove() {
    "$remover" "$1" || fail "its folder $1 could not be removed"
}

# Runs the cases with TMPDIR set to $2, a path in the new folder $1, made
# first unless $3 is "missing", and checks what they left.
run() {
    base=$1 tmp=$2 where="TMPDIR=$2"
    open_to_runner "$base"
    plant=
    if [ "$3" != missing ]; then
        mkdir -m 0700 "$tmp" && open_to_runner "$tmp"
        # As root, each name is user 65534's link to a file only root may write.
        [ "$(id -u)" -eq 0 ] && plant=1
    fi
    echo precious >"$keep/victim"
    chmod 0600 "$keep/victim"
    : >"$keep/planted"
    run_tests env TMPDIR="$tmp" planted="$planted" plant="$plant" keep="$keep" sh -c '
        program=$0 filter=$1
        if [ -n "$plant" ]; then
            eval "set -- $planted"
            for name; do
                ln -s "$keep/victim" "$TMPDIR/$name" && chown -h 65534:65534 "$TMPDIR/$name" || exit 99
                printf "%s\\n" "$TMPDIR/$name" >>"$keep/planted"
            done
        fi
        unset TEST_TMPDIR
        exec "$program" --gtest_filter="$filter"' "$qztests" "$cases"
    while IFS= read -r name; do
        [ -L "$name" ] && [ "$(stat -c %u "$name")" = 65534 ] || fail "$name is no longer user 65534's link"
        rm -f "$name"
    done <"$keep/planted"
    [ "$(cat "$keep/victim")" = precious ] && [ "$(stat -c %a "$keep/victim")" = 600 ] ||
        fail "the file the planted links lead to was written through"

    # Each case passed, or was skipped with a reason; the whole run passed.
    faults=$(awk -v expected="$count" -v where="temporary_folder_check: $where" \
        -f "$(dirname "$0")/test_run_judgement.awk" "$keep/log") || fail "$faults
--- what the run printed
$(cat "$keep/log")"
    [ "$status" -eq 0 ] || fail "the test program ended with $status"

    # Nothing left: under the new folder only TMPDIR and the folders on the
    # way to it, none holding anything else.
    left=$(find "$base" -mindepth 1 | while IFS= read -r path; do
        case "$tmp/" in "$path"/*) ;; *) printf '%s\n' "$path" ;; esac
    done)
    [ -z "$left" ] || fail "left behind: $left"
    remove "$base"
}

# The attacked run, in the new folder $attacked: TMPDIR is its folder tmp,
# and the intruder's copy stands beside it, where user 65534 may run it (the
# build's folder may be out of that user's reach). The victims, files of
# root's of mode 0600, are in a folder that only root may enter.
attack() {
    where="attacked run"
    if [ "$(id -u)" -ne 0 ]; then
        echo "temporary_folder_check: the attacked run is skipped: it takes root, to run the intruder as user 65534"
        return
    fi
    if [ ! -x /usr/bin/setpriv ]; then
        echo "temporary_folder_check: the attacked run is skipped: no /usr/bin/setpriv to run the intruder as user 65534"
        return
    fi
    [ -x "$intruder" ] || { fail "no intruder at $intruder"; return; }
    listed=$("$qztests" --gtest_list_tests --gtest_filter="$attacked_cases" | grep -c '^  ')
    [ "$listed" -ge "$attacked_count" ] || fail "the test program has $listed of the $attacked_count cases to attack"
    attacked=$(mktemp -d) || exit 1
    open_to_runner "$attacked"
    tmp=$attacked/tmp
    mkdir -m 1777 "$tmp" && cp "$intruder" "$attacked/qzintruder" && chmod 0755 "$attacked/qzintruder" || exit 1
    as_65534="/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups"
    if ! $as_65534 /bin/sh -c '[ -x "$0" ] && [ -w "$1" ] && [ -x "$1" ]' "$attacked/qzintruder" "$tmp"; then
        printf '%s\n' "temporary_folder_check: the attacked run is skipped: user 65534 cannot reach $tmp"
        remove "$attacked"
        attacked=
        return
    fi
    mkdir -m 0700 "$keep/victims" || exit 1
    set --
    n=0
    while [ "$n" -lt "$victims" ]; do
        n=$((n + 1))
        echo "victim $n, which only root may read or write" >"$keep/victims/victim-$n"
        chmod 0600 "$keep/victims/victim-$n"
        set -- "$@" "$keep/victims/victim-$n"
        eval "inode_$n=\$(stat -c %i \"\$keep/victims/victim-$n\")"
    done

    $as_65534 "$attacked/qzintruder" --in-root --names "$known_names" "$tmp" "$@" </dev/null >/dev/null \
        2>"$keep/intruder" &
    intruding=$!
    run_tests env TMPDIR="$tmp" sh -c 'unset TEST_TMPDIR; exec "$0" --gtest_filter="$1"' "$qztests" "$attacked_cases"

    # Nothing of this user's left but TMPDIR and the intruder's copy; the
    # intruder's entries are its own, and go with the rest while it still
    # plants.
    left=$(find "$attacked" -mindepth 1 -user "$(id -u)" 2>/dev/null | while IFS= read -r path; do
        case "$path" in "$tmp" | "$attacked/qzintruder") ;; *) printf '%s\n' "$path" ;; esac
    done)
    [ -z "$left" ] || fail "left behind ($(printf '%s\n' "$left" | wc -l) entries): $(printf '%s\n' "$left" | head -n 10)"
    remove "$attacked"
    kill -TERM "$intruding" 2>/dev/null
    wait "$intruding"
    ended=$?
    intruding=
    [ "$ended" -eq 0 ] || fail "the intruder ended with $ended: $(cat "$keep/intruder")"

    # Each victim as it was.
    n=0
    for victim; do
        n=$((n + 1))
        eval "inode=\$inode_$n"
        changes=
        [ "$(stat -c %i "$victim")" = "$inode" ] || changes="$changes; another file took its place"
        [ "$(cat "$victim")" = "victim $n, which only root may read or write" ] ||
            changes="$changes; it holds now: $(head -c 60 "$victim" | head -n 1)"
        [ "$(stat -c %u:%g "$victim")" = 0:0 ] || changes="$changes; its owner is now $(stat -c %u:%g "$victim"), not 0:0"
        [ "$(stat -c %a "$victim")" = 600 ] || changes="$changes; its mode is now $(stat -c %a "$victim"), not 600"
        [ -z "$changes" ] || fail "victim $n ($victim) was changed${changes}"
    done

    attacked_victims=", and the attacked run left the victims as they were"
    ran=$(grep -c '^\[ RUN      \]' "$keep/log")
    broke=$(grep -c '^\[  FAILED  \] [^ ]* (' "$keep/log")
    echo "temporary_folder_check: attacked run: $ran cases ran, $broke failed under attack (not counted), the test program ended with $status"
    attacked=
}

long=$(mktemp -d) || exit 1
# A TMPDIR of about 120 characters, whatever the new folder's own length.
name=long-temporary-folder-
while [ $((${#long} + 1 + ${#name})) -lt 120 ]; do name="${name}x"; done
run "$long" "$long/$name" made
long=

missing=$(mktemp -d) || exit 1
run "$missing" "$missing/not/made/yet" missing
missing=

spaced=$(mktemp -d) || exit 1
run "$spaced" "$spaced/with space" made
spaced=

attacked_victims=
attack

[ "$failed" -eq 0 ] && echo "temporary_folder_check: every case passed or was skipped with its reason${attacked_victims}"
exit "$failed"
