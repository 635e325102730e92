#!/usr/bin/env bash
# Builds and runs the whole test suite twice: the normal build (with the
# benchmarks) and the sanitizer build (address and undefined behaviour); then
# the Windows cross build and its tests under wine (scripts/test-windows.sh).
# Ends with a summary line; exits non-zero when anything failed.
#
# Environment: BUILD_DIR (default build/), ASAN_BUILD_DIR (default
# build-asan/, or BUILD_DIR-asan when BUILD_DIR is given), WIN_BUILD_DIR
# (default BUILD_DIR-win), QZ_SKIP_WINDOWS=1 (no Windows step), JOBS (default: all cores).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ASAN_BUILD_DIR="${ASAN_BUILD_DIR:-${BUILD_DIR%/}-asan}"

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
        return
    fi
    qz_log "testing $dir"
    if (cd "$dir" && ctest --output-on-failure --no-tests=error -j "$JOBS"); then
        results+=("$name: passed ($((SECONDS - started))s)")
    else
        results+=("$name: TESTS FAILED")
        failed=1
    fi
}

run_stage "normal build" "$BUILD_DIR" -- -DQZ_SANITIZE=OFF -DQZ_BENCH=ON
run_stage "sanitizer build" "$ASAN_BUILD_DIR" -- -DQZ_SANITIZE=ON -DQZ_BENCH=OFF

# ---- Windows ----------------------------------------------------------------
# The cross build for 64-bit Windows, its export-table check and the test
# suite under wine: scripts/test-windows.sh (build folder WIN_BUILD_DIR,
# default BUILD_DIR-win). QZ_SKIP_WINDOWS=1 leaves this step out.
if [ "${QZ_SKIP_WINDOWS:-0}" = 1 ]; then
    results+=("windows build: skipped (QZ_SKIP_WINDOWS=1)")
else
    windows_started=$SECONDS
    if WIN_BUILD_DIR="${WIN_BUILD_DIR:-${BUILD_DIR%/}-win}" bash "$QZ_ROOT/scripts/test-windows.sh" </dev/null; then
        results+=("windows build: passed ($((SECONDS - windows_started))s)")
    else
        results+=("windows build: FAILED")
        failed=1
    fi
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
