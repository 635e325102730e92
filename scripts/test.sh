#!/usr/bin/env bash
# Builds and runs the whole test suite twice: the normal build with GCC (with
# the benchmarks) and the sanitizer build (address and undefined behaviour)
# with Clang, which also runs the fuzz targets for a short while each; then
# the Windows cross build and its tests under wine (scripts/test-windows.sh).
# Warnings are errors in every build. With QZ_TEST_AS_USER, run as root, the
# normal build's suite runs once more as that user (see run_as_user). Ends
# with a summary line that names every stage, one not run too, with why;
# exits non-zero when anything failed.
#
# Environment: BUILD_DIR (default build/), ASAN_BUILD_DIR (default
# build-asan/, or BUILD_DIR-asan when BUILD_DIR is given), WIN_BUILD_DIR
# (default BUILD_DIR-win), QZ_SKIP_WINDOWS=1 (no Windows step),
# QZ_REQUIRE_WINE=1 (the Windows tests must run under wine; refused with
# QZ_SKIP_WINDOWS=1), JOBS (default: all cores), QZ_FUZZ_SECONDS (each fuzz
# target's run, default 25), QZ_TEST_AS_USER (a user who is not root, for
# the normal build's suite run as that user; .ci/run makes one).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ASAN_BUILD_DIR="${ASAN_BUILD_DIR:-${BUILD_DIR%/}-asan}"

if [ "${QZ_SKIP_WINDOWS:-0}" = 1 ] && [ "${QZ_REQUIRE_WINE:-0}" = 1 ]; then
    echo "test.sh: FAILED (QZ_SKIP_WINDOWS=1 leaves out the Windows tests, which QZ_REQUIRE_WINE=1 requires)"
    exit 1
fi

if ! qz_ensure_tools; then
    echo "test.sh: FAILED (could not install the build tools)"
    exit 1
fi

results=()
failed=0

# run_stage NAME DIR -- CMAKE_OPTIONS...
run_stage() {
    local name="$1" dir="$2"; shift 2
    [ "${1:-}" = "--" ] && shift
    local started=$SECONDS
    if ! qz_build "$dir" -- "$@"; then
        results+=("$name: BUILD FAILED")
        failed=1
        return 1
    fi
    qz_log "testing $dir"
    if (cd "$dir" && ctest --output-on-failure --no-tests=error -j "$JOBS"); then
        results+=("$name: passed ($((SECONDS - started))s)")
    else
        results+=("$name: TESTS FAILED")
        failed=1
        return 1
    fi
}

# run_fuzz NAME...: each fuzz target of the sanitizer build for QZ_FUZZ_SECONDS,
# on a copy of its corpus from fuzz/corpus/NAME (new inputs go to the copy).
run_fuzz() {
    local name seconds="${QZ_FUZZ_SECONDS:-25}" started=$SECONDS
    for name in "$@"; do
        local work="$ASAN_BUILD_DIR/fuzz/corpus/$name" log="$ASAN_BUILD_DIR/fuzz/$name.log"
        mkdir -p "$work" "$ASAN_BUILD_DIR/fuzz/artifacts"
        qz_log "fuzzing $name for ${seconds}s"
        if ! "$ASAN_BUILD_DIR/bin/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
                -artifact_prefix="$ASAN_BUILD_DIR/fuzz/artifacts/$name-" \
                "$work" "$QZ_ROOT/fuzz/corpus/$name" >"$log" 2>&1 </dev/null; then
            tail -n 60 "$log" >&2
            results+=("fuzzing $name: FAILED (input in $ASAN_BUILD_DIR/fuzz/artifacts)")
            failed=1
            return
        fi
    done
    results+=("fuzzing: passed ($((SECONDS - started))s)")
}

# run_as_user USER: the normal build's suite as USER, a user who is not
# root, so that a test only root passes cannot pass unseen. That user gets a
# copy of the tree (the files git knows of, or the whole tree outside a git
# checkout, without build folders) in a folder of its own, qz-as-user/ in its
# home, and builds and tests it there with a TMPDIR of its own (tmp/ beside
# it, mode 0700): root writes nothing there, and takes only the output. The
# user's processes run in a session of their own, with no terminal (none of
# them can push input into root's); interrupted, the script ends them.
run_as_user() {
    local user="$1" started=$SECONDS home
    if [ "$(id -u)" -ne 0 ]; then
        results+=("normal build as $user: not run (it takes root to act as another user)")
        return 0
    fi
    if ! home=$(getent passwd "$user" | cut -d: -f6) || [ -z "$home" ] || [ "$(id -u "$user")" -eq 0 ]; then
        results+=("normal build as $user: FAILED (no such user who is not root)")
        failed=1
        return 1
    fi
    qz_log "testing the normal build as $user in $home/qz-as-user"
    local as=(runuser -u "$user" -- setsid -w env -i PATH="$PATH" HOME="$home" USER="$user" LOGNAME="$user"
              LANG="${LANG:-C.UTF-8}" JOBS="$JOBS" CI="${CI:-}")
    if ! "${as[@]}" sh -c 'cd' </dev/null; then
        results+=("normal build as $user: FAILED (its home $home is no folder it can enter)")
        failed=1
        return 1
    fi
    if ! "${as[@]}" sh -c 'cd || exit 1
            { [ ! -d qz-as-user ] || chmod -R u+rwx qz-as-user/tmp 2>/dev/null; }
            rm -rf qz-as-user/src qz-as-user/tmp &&
            mkdir -p -m 0700 qz-as-user && mkdir -m 0700 qz-as-user/src qz-as-user/tmp'; then
        results+=("normal build as $user: FAILED (cannot make its folders in $home)")
        failed=1
        return 1
    fi
    if ! (cd "$QZ_ROOT" && if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
              git ls-files -z --cached --others --exclude-standard | tar -c --null --no-recursion --ignore-failed-read -T -
          else
              tar -c --exclude='./build*' .
          fi) | "${as[@]}" tar -x -C "$home/qz-as-user/src"; then
        results+=("normal build as $user: FAILED (cannot copy the tree for it)")
        failed=1
        return 1
    fi
    # The build and its tests, in the background so that a signal is taken
    # at once; the session they run in is told on descriptor 3.
    local session_file status
    session_file=$(mktemp) || return 1
    "${as[@]}" TMPDIR="$home/qz-as-user/tmp" bash -c 'echo $$ >&3; exec 3>&-
            source "$HOME/qz-as-user/src/scripts/common.sh"
            qz_build "$HOME/qz-as-user/build" -- -DQZ_SANITIZE=OFF -DQZ_BENCH=OFF -DQZ_WERROR=ON || exit 2
            cd "$HOME/qz-as-user/build" && ctest --output-on-failure --no-tests=error -j "$JOBS"' \
        3>"$session_file" </dev/null &
    local running=$!
    trap 'pkill -TERM -s "$(cat "$session_file")" 2>/dev/null; rm -f "$session_file"; exit 130' INT
    trap 'pkill -TERM -s "$(cat "$session_file")" 2>/dev/null; rm -f "$session_file"; exit 143' TERM
    wait "$running"
    status=$?
    trap - INT TERM
    rm -f "$session_file"
    case $status in
        0) results+=("normal build as $user: passed ($((SECONDS - started))s)") ;;
        2) results+=("normal build as $user: BUILD FAILED") ;;
        *) results+=("normal build as $user: TESTS FAILED") ;;
    esac
    [ "$status" -eq 0 ] || failed=1
    return "$status"
}

run_stage "normal build" "$BUILD_DIR" -- -DQZ_SANITIZE=OFF -DQZ_BENCH=ON -DQZ_WERROR=ON
if [ -n "${QZ_TEST_AS_USER:-}" ]; then
    run_as_user "$QZ_TEST_AS_USER"
else
    results+=("normal build as another user: not run (QZ_TEST_AS_USER is not set; .ci/run sets it, as root)")
fi
# The sanitizer build is the Clang one, so that both compilers build and test
# the project. A folder configured before with another compiler starts afresh.
if [ -f "$ASAN_BUILD_DIR/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$ASAN_BUILD_DIR/CMakeCache.txt"; then
    rm -rf "$ASAN_BUILD_DIR/CMakeCache.txt" "$ASAN_BUILD_DIR/CMakeFiles"
fi
if run_stage "sanitizer build (clang)" "$ASAN_BUILD_DIR" -- \
        -DCMAKE_CXX_COMPILER=clang++ -DQZ_SANITIZE=ON -DQZ_BENCH=OFF -DQZ_WERROR=ON -DQZ_FUZZ=ON; then
    run_fuzz interp index_text
else
    results+=("fuzzing: not run (it runs on the sanitizer build, which failed)")
fi

# ---- Windows ----------------------------------------------------------------
# The cross build for 64-bit Windows, its export-table check and the test
# suite under wine: scripts/test-windows.sh (build folder WIN_BUILD_DIR,
# default BUILD_DIR-win). QZ_SKIP_WINDOWS=1 leaves this step out (refused at
# the start with QZ_REQUIRE_WINE=1). Where wine cannot run, that script
# exits 3 (1 with QZ_REQUIRE_WINE=1, as .ci/run sets it) and leaves the
# reason in the build folder's wine-not-run.
if [ "${QZ_SKIP_WINDOWS:-0}" = 1 ]; then
    results+=("windows build: not run (QZ_SKIP_WINDOWS=1)")
else
    windows_started=$SECONDS
    win_dir="${WIN_BUILD_DIR:-${BUILD_DIR%/}-win}"
    WIN_BUILD_DIR="$win_dir" bash "$QZ_ROOT/scripts/test-windows.sh" </dev/null
    windows_status=$?
    wine_not_run=$(cat "$win_dir/wine-not-run" 2>/dev/null)
    case $windows_status in
        0) results+=("windows build: passed ($((SECONDS - windows_started))s)") ;;
        3) results+=("windows build: built; tests under wine NOT RUN (${wine_not_run:-wine cannot run here})") ;;
        *)
            if [ -n "$wine_not_run" ]; then
                results+=("windows build: FAILED (tests under wine not run, which QZ_REQUIRE_WINE=1 requires: $wine_not_run)")
            else
                results+=("windows build: FAILED")
            fi
            failed=1
            ;;
    esac
fi
# -----------------------------------------------------------------------------

summary=""
for r in "${results[@]}"; do summary="${summary:+$summary; }$r"; done
if [ "$failed" -eq 0 ]; then
    echo "test.sh: ALL PASSED ($summary)"
else
    echo "test.sh: FAILED ($summary)"
fi
exit "$failed"
