#!/usr/bin/env bash
# The Windows build: cross-builds the host runtime, the model library, the
# procedure library, the host program and the test suite for 64-bit Windows
# (mingw-w64), checks the model library's export table and resource, and runs
# the tests under wine. Installs the tools when they are missing
# (.ci/install-windows-tools.sh). Ends with a summary line.
#
# Exit status: 0 when all passed; 3 when it built and checked the export
# table but wine cannot run here, so the tests did not run; 1 otherwise, and
# where wine cannot run with QZ_REQUIRE_WINE=1. Where wine cannot run, the
# script says why, and leaves the reason in WIN_BUILD_DIR/wine-not-run too
# (scripts/test.sh puts it in its summary).
#
# Environment: WIN_BUILD_DIR (default build-win/), JOBS (default: all cores),
# QZ_REQUIRE_WINE, QZ_TEST_TIMEOUT (seconds per test, default 900).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
WIN_BUILD_DIR="${WIN_BUILD_DIR:-$QZ_ROOT/build-win}"
# Wine takes only an absolute prefix.
case "$WIN_BUILD_DIR" in /*) ;; *) WIN_BUILD_DIR="$PWD/$WIN_BUILD_DIR" ;; esac
rm -f "$WIN_BUILD_DIR/wine-not-run"
TEST_TIMEOUT="${QZ_TEST_TIMEOUT:-900}"
started=$SECONDS
results=()

finish() {  # finish STATUS
    local summary="" r
    for r in "${results[@]}"; do summary="${summary:+$summary; }$r"; done
    case $1 in
        0) echo "test-windows.sh: PASSED (${summary}; $((SECONDS - started))s)" ;;
        3) echo "test-windows.sh: BUILT, TESTS NOT RUN (${summary}; $((SECONDS - started))s)" ;;
        *) echo "test-windows.sh: FAILED (${summary}; $((SECONDS - started))s)" ;;
    esac
    exit "$1"
}

if ! qz_ensure_tools || ! bash "$QZ_ROOT/.ci/install-windows-tools.sh"; then
    results+=("could not install the tools")
    finish 1
fi

# Cross build.
step=$SECONDS
if ! qz_build "$WIN_BUILD_DIR" -- \
        -DCMAKE_TOOLCHAIN_FILE="$QZ_ROOT/cmake/mingw-w64-x86_64.cmake" -DQZ_BENCH=OFF -DQZ_SANITIZE=OFF -DQZ_WERROR=ON; then
    results+=("cross build FAILED")
    finish 1
fi
results+=("cross build ($((SECONDS - step))s)")

# The export table and the resource: objdump only, no wine.
qz_log "checking the export table of the model library"
if ! ctest --test-dir "$WIN_BUILD_DIR" -R '^qzmodels_export_table$' --no-tests=error --output-on-failure \
        --timeout 120 </dev/null; then
    results+=("export table check FAILED")
    finish 1
fi
results+=("export table checked")

# Wine: a fresh prefix under the build folder. The wine server and the wine
# services are started here, before ctest and with their output detached:
# services started by a test would hold that test's output open and stall
# ctest. The wine server starts only in a folder that exists. docs/windows.md
# shows these steps by hand: keep the two in step.
wine=""
for w in /usr/lib/wine/wine64 "$(command -v wine64 2>/dev/null)" "$(command -v wine 2>/dev/null)"; do
    if [ -n "$w" ] && [ -x "$w" ]; then wine="$w"; break; fi
done
wineserver=""
for w in "$(command -v wineserver 2>/dev/null)" /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
    if [ -n "$w" ] && [ -x "$w" ]; then wineserver="$w"; break; fi
done

export WINEPREFIX="$WIN_BUILD_DIR/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko set-up in the prefix

no_wine() {  # no_wine REASON
    echo "test-windows.sh: WINE CANNOT RUN HERE: $1" >&2
    echo "test-windows.sh: the Windows tests did not run; the cross build and the export table check did" >&2
    results+=("Windows tests NOT RUN (wine cannot run here: $1)")
    echo "$1" >"$WIN_BUILD_DIR/wine-not-run"
    if [ "${QZ_REQUIRE_WINE:-0}" = 1 ]; then finish 1; fi
    finish 3
}

[ -n "$wine" ] && [ -n "$wineserver" ] || no_wine "no wine or wineserver program found"

# Wine makes its server's folder (wine-XXXXXX) in TMPDIR and leaves it there
# when the server ends: it goes in a folder of the build's own, removed at
# the end, never in the shared temporary folder.
wine_tmp="$WIN_BUILD_DIR/wine-tmp"
export TMPDIR="$wine_tmp"
stop_wine() {
    "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    timeout 30 "$wineserver" -w </dev/null >/dev/null 2>&1 || true
}
trap 'stop_wine; rm -rf "$wine_tmp"' EXIT

step=$SECONDS
qz_log "starting wine (new prefix $WINEPREFIX)"
stop_wine
rm -rf "$WINEPREFIX" "$wine_tmp"
mkdir -p "$WINEPREFIX" && mkdir -m 0700 "$wine_tmp"
boot_log="$WIN_BUILD_DIR/wineboot.log"
if ! "$wineserver" -p </dev/null >"$boot_log" 2>&1 ||
        ! timeout 300 "$wine" wineboot -i </dev/null >>"$boot_log" 2>&1; then
    stop_wine
    no_wine "wineboot failed: $(tail -n 5 "$boot_log" | tr '\n' ' ')"
fi
results+=("wine prefix ($((SECONDS - step))s)")

step=$SECONDS
qz_log "testing $WIN_BUILD_DIR under wine"
if ctest --test-dir "$WIN_BUILD_DIR" -E '^qzmodels_export_table$' --no-tests=error --output-on-failure \
        --timeout "$TEST_TIMEOUT" -j "$JOBS" </dev/null; then
    results+=("tests under wine passed ($((SECONDS - step))s)")
    finish 0
fi
results+=("tests under wine FAILED")
finish 1
