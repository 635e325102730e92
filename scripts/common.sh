# Shared set-up of scripts/run.sh and scripts/test.sh (sourced, not run).
#
# Environment:
#   BUILD_DIR       the normal build folder (default: build/ in the repository)
#   JOBS            parallel build and test jobs (default: all cores)

QZ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$QZ_ROOT/build}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

qz_log() { printf '==> %s\n' "$*" >&2; }

# True when the Debian package is installed.
qz_has_package() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Installs the build tools and libraries that are missing (Debian); the
# package lists are refreshed only when something has to be installed.
qz_ensure_tools() {
    local missing=()
    command -v cmake >/dev/null 2>&1 || missing+=(cmake)
    command -v g++ >/dev/null 2>&1 || missing+=(g++)
    command -v make >/dev/null 2>&1 || missing+=(make)
    command -v clang++ >/dev/null 2>&1 || missing+=(clang)
    # jq: the documentation's console examples that the tests run use it.
    command -v jq >/dev/null 2>&1 || missing+=(jq)
    if command -v dpkg-query >/dev/null 2>&1; then
        local pkg
        # libclang-rt-dev: Clang's sanitizer and fuzzer run-time libraries.
        for pkg in libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-dev; do
            qz_has_package "$pkg" || missing+=("$pkg")
        done
    fi
    [ ${#missing[@]} -eq 0 ] && return 0

    qz_log "installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo -n)
        else
            echo "error: missing ${missing[*]}; install them or run as root" >&2
            return 1
        fi
    fi
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "error: missing ${missing[*]} and no apt-get to install them" >&2
        return 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q </dev/null &&
        "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

# Configures and builds a folder: qz_build DIR TARGET... [-- CMAKE_OPTIONS...]
qz_build() {
    local dir="$1"; shift
    local targets=() options=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    options=("$@")
    if command -v ccache >/dev/null 2>&1; then
        options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    qz_log "configuring $dir"
    cmake -S "$QZ_ROOT" -B "$dir" "${options[@]}" || return 1
    qz_log "building $dir (${targets[*]:-all}, $JOBS jobs)"
    local target_args=()
    local t
    for t in "${targets[@]}"; do target_args+=(--target "$t"); done
    cmake --build "$dir" --parallel "$JOBS" "${target_args[@]}"
}
