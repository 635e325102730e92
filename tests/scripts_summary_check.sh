#!/bin/sh
# The test scripts_summary of the Linux build: the summary line of
# scripts/test.sh where the Windows tests cannot run under wine, where they
# are left out but required, and where the home of the user of the run as
# another user is no folder. Where wine cannot start, the run passes and its
# summary says that the Windows tests did not run, and why; with
# QZ_REQUIRE_WINE=1 (as .ci/run sets it) it fails, and says why; with
# QZ_SKIP_WINDOWS=1 too, it fails at once, naming both. As root, the run as
# user nobody, whose home /nonexistent is no folder, fails naming that home
# and makes nothing in the folder the script was started from (skipped where
# not root, or where that home is a folder).
#
# scripts/test.sh and scripts/test-windows.sh run in a tree of their own, in
# a new folder of FOLDER (the build folder, where the suite's programs run
# from) removed at the end, with a scripts/common.sh whose builds make only
# their folder, a ctest and fuzz targets that pass at once, and a wine
# server that does not start: nothing is built, and it takes seconds. The
# temporary folder is not used: the scripts run with TMPDIR a folder of that
# tree, so that the stubs run wherever TMPDIR is (a file system mounted
# noexec, another user's folder).
#
#   scripts_summary_check.sh SOURCE_DIR FOLDER
set -u
source=$1 folder=$2

base=$(mktemp -d "$folder/scripts_summary_check.XXXXXX") || exit 1
trap 'rm -rf "$base"' EXIT
# The scripts run from another folder.
case $base in /*) ;; *) base=$PWD/$base ;; esac
trap 'exit 130' INT
trap 'exit 143' TERM

failed=0
fail() {
    printf '%s\n' "scripts_summary_check: $*" >&2
    failed=1
}

# The tree: the two scripts as they are, and stubs of what they run.
tree=$base/tree
mkdir -p "$tree/scripts" "$tree/.ci" "$tree/build-asan/bin" "$base/bin" "$base/start" "$base/tmp" || exit 1
cp "$source/scripts/test.sh" "$source/scripts/test-windows.sh" "$tree/scripts/" || exit 1
cat >"$tree/scripts/common.sh" <<'EOF'
QZ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$QZ_ROOT/build"
JOBS=1
qz_log() { printf '==> %s\n' "$*" >&2; }
qz_ensure_tools() { :; }
qz_build() { mkdir -p "$1"; }
EOF
passes='#!/bin/sh
exit 0'
printf '%s\n' "$passes" >"$tree/.ci/install-windows-tools.sh"
for program in "$tree/build-asan/bin/interp_fuzz" "$tree/build-asan/bin/index_text_fuzz" "$base/bin/ctest"; do
    printf '%s\n' "$passes" >"$program" && chmod +x "$program" || exit 1
done
for program in wineserver wine64; do
    printf '#!/bin/sh\necho "%s: cannot start here" >&2\nexit 1\n' "$program" >"$base/bin/$program" &&
        chmod +x "$base/bin/$program" || exit 1
done

# check NAME STATUS TEXT [VARIABLE=VALUE...]: scripts/test.sh run from
# $base/start with the stubs first in PATH, TMPDIR $base/tmp and none of
# the variables it reads but those given, must exit with STATUS and end with
# a summary line that holds TEXT.
check() {
    name=$1 want=$2 text=$3
    shift 3
    (cd "$base/start" && env -u QZ_REQUIRE_WINE -u QZ_TEST_AS_USER -u QZ_SKIP_WINDOWS -u BUILD_DIR \
        -u ASAN_BUILD_DIR -u WIN_BUILD_DIR -u QZ_FUZZ_SECONDS PATH="$base/bin:$PATH" TMPDIR="$base/tmp" "$@" \
        bash "$tree/scripts/test.sh") >"$base/$name.log" 2>&1 </dev/null
    status=$?
    summary=$(tail -n 1 "$base/$name.log")
    printf '%s\n' "scripts_summary_check: $name: status $status: $summary"
    [ "$status" -eq "$want" ] || fail "$name: status $status, not $want"
    case $summary in
        "test.sh: "*"$text"*) ;;
        *) fail "$name: the summary line does not say '$text'" ;;
    esac
}

check wine_cannot_start 0 \
    '; windows build: built; tests under wine NOT RUN (wineboot failed: wineserver: cannot start here'
check wine_required 1 \
    '; windows build: FAILED (tests under wine not run, which QZ_REQUIRE_WINE=1 requires: wineboot failed: wineserver: cannot start here' \
    QZ_REQUIRE_WINE=1
check windows_left_out_but_required 1 \
    'FAILED (QZ_SKIP_WINDOWS=1 leaves out the Windows tests, which QZ_REQUIRE_WINE=1 requires)' \
    QZ_REQUIRE_WINE=1 QZ_SKIP_WINDOWS=1

home=$(getent passwd nobody | cut -d: -f6)
if [ "$(id -u)" -ne 0 ]; then
    echo "scripts_summary_check: home_not_a_folder: skipped: it takes root to act as another user"
elif [ -z "$home" ] || [ -d "$home" ]; then
    printf '%s\n' "scripts_summary_check: home_not_a_folder: skipped: user nobody's home '$home' is a folder here"
else
    # The folder the script starts from is one user nobody may write into,
    # where its folders would be made but for the check of its home (where
    # that user cannot reach the build folder, the summary line alone tells
    # the check of its home from a later step's failure).
    chmod 0711 "$base" && chown nobody "$base/start" || exit 1
    check home_not_a_folder 1 \
        "; normal build as nobody: FAILED (its home $home is no folder it can enter)" \
        QZ_TEST_AS_USER=nobody QZ_SKIP_WINDOWS=1
    [ -z "$(ls -A "$base/start")" ] || fail "home_not_a_folder: made in the folder the script started from: $(ls -A "$base/start")"
fi

if [ "$failed" -ne 0 ]; then
    for log in "$base"/*.log; do
        printf '%s\n' "---- $log" >&2
        tail -n 20 "$log" >&2
    done
fi
exit "$failed"
