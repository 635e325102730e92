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
#   temporary_folder_check.sh QZTESTS
set -u
qztests=$1

# The sockets, the libraries preloaded into the program's copy for another
# user, the file that is no library, and folders of the tests' own.
cases='SharedFolder.RootKeepsToItsRules:SharedFolder.AnotherUserKeepsToItsRules:CheckedIsWritten.*'
cases="$cases:HostProgramReplacedFileAccess.*:StandardOutputFailingAtClose.AFileInAFolderNotWritableIsKept"
cases="$cases:LibraryLoadingFailures.*:OwnFolders.*:InterpolateLoading.LibraryIsLookedForInKnownFoldersOnly"
cases="$cases:Docs/DocumentExamples.ShowWhatTheProgramPrints/README_md"
count=17

# Names the tests once took in the temporary folder ($$ the process ID of
# the test program).
planted='qz-not-a-library.txt qzdocs-README_md-$$'
planted="$planted qz_output_TheEquationFilesFolderIsNewWhateverStoodUnderAForeseeableName"
planted="$planted qz_program_TheProgramsCopyIsInANewFolderWhateverStoodUnderAForeseeableName"

failed=0
fail() {
    echo "temporary_folder_check: $where: $*" >&2
    failed=1
}

# The run's output, and the file that the planted links lead to, in a
# folder of the check's own; the temporary folder made first, as the tests
# make it, where it does not exist yet.
[ -z "${TMPDIR:-}" ] || mkdir -p -m 0700 "$TMPDIR" || exit 1
keep=$(mktemp -d) || exit 1
trap 'rm -rf "$keep"' EXIT

# Runs the cases with TMPDIR set to $2, a path in the new folder $1, made
# first unless $3 is "missing", and checks what they left.
run() {
    base=$1 tmp=$2 where="TMPDIR=$2"
    chmod 0755 "$base"  # user 65534 goes through it to the program's copy
    plant=
    if [ "$3" != missing ]; then
        mkdir -m 0755 "$tmp"
        # As root, each name is user 65534's link to a file only root may write.
        [ "$(id -u)" -eq 0 ] && plant=1
    fi
    echo precious >"$keep/victim"
    chmod 0600 "$keep/victim"
    : >"$keep/planted"
    TMPDIR=$tmp planted=$planted plant=$plant keep=$keep sh -c '
        program=$0 filter=$1
        if [ -n "$plant" ]; then
            eval "set -- $planted"
            for name; do
                ln -s "$keep/victim" "$TMPDIR/$name" && chown -h 65534:65534 "$TMPDIR/$name" || exit 99
                echo "$TMPDIR/$name" >>"$keep/planted"
            done
        fi
        unset TEST_TMPDIR
        exec "$program" --gtest_filter="$filter"' "$qztests" "$cases" >"$keep/log" 2>&1 </dev/null
    status=$?
    while IFS= read -r name; do
        [ -L "$name" ] && [ "$(stat -c %u "$name")" = 65534 ] || fail "$name is no longer user 65534's link"
        rm -f "$name"
    done <"$keep/planted"
    [ "$(cat "$keep/victim")" = precious ] && [ "$(stat -c %a "$keep/victim")" = 600 ] ||
        fail "the file the planted links lead to was written through"

    # Each case passed, or was skipped with a reason; the whole run passed.
    faults=$(awk -v expected="$count" -v where="$where" '
        /^\[ RUN      \]/ { ran++; name = $4 }
        reason {
            if ($0 == "") { print name ": skipped without a reason"; bad = 1 }
            else print "temporary_folder_check: " where ": " name " skipped: " $0 >"/dev/stderr"
            reason = 0
        }
        /: Skipped$/ { reason = 1 }
        /^\[  FAILED  \] [^ ]+ \(/ { print $4 ": failed"; bad = 1 }
        END { if (ran < expected) { print "ran " ran + 0 " cases, fewer than " expected; bad = 1 } exit bad }
    ' "$keep/log") || fail "$faults
--- what the run printed
$(cat "$keep/log")"
    [ "$status" -eq 0 ] || fail "the test program ended with $status"

    # Nothing left: under the new folder only TMPDIR and the folders on the
    # way to it, none holding anything else.
    left=$(find "$base" -mindepth 1 | while IFS= read -r path; do
        case "$tmp/" in "$path"/*) ;; *) echo "$path" ;; esac
    done)
    [ -z "$left" ] || fail "left behind: $left"
    rm -rf "$base"
}

long=$(mktemp -d) || exit 1
# A TMPDIR of about 120 characters, whatever the new folder's own length.
name=long-temporary-folder-
while [ $((${#long} + 1 + ${#name})) -lt 120 ]; do name="${name}x"; done
run "$long" "$long/$name" made

missing=$(mktemp -d) || exit 1
run "$missing" "$missing/not/made/yet" missing

spaced=$(mktemp -d) || exit 1
run "$spaced" "$spaced/with space" made

[ "$failed" -eq 0 ] && echo "temporary_folder_check: every case passed or was skipped with its reason"
exit "$failed"
