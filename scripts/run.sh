#!/usr/bin/env bash
# Builds the host program and runs it on the model library next to it.
# Arguments go to the program. Without any it runs the default model: a
# distributed variable over a two-section domain, its equations summarised
# and checked on a polynomial (qzhostprog dist1d).
#
#   scripts/run.sh                 # qzhostprog dist1d
#   scripts/run.sh types           # the library's creatable types
#   scripts/run.sh help
#   BUILD_DIR=/tmp/b scripts/run.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qz_ensure_tools >&2
qz_build "$BUILD_DIR" qzhostprog >&2   # keep the build out of the program's output
if [ "$#" -eq 0 ]; then set -- dist1d; fi
exec "$BUILD_DIR/bin/qzhostprog" "$@"
