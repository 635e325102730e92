#!/usr/bin/env bash
# Builds the host program and runs it on the model library next to it.
# Arguments go to the program (none: it lists the library's types).
#
#   scripts/run.sh                 # qzhostprog types
#   scripts/run.sh help
#   BUILD_DIR=/tmp/b scripts/run.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qz_ensure_tools >&2
qz_build "$BUILD_DIR" qzhostprog >&2   # keep the build out of the program's output
exec "$BUILD_DIR/bin/qzhostprog" "$@"
