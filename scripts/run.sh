#!/usr/bin/env bash
# Builds the host program and runs it on the model library next to it.
# Arguments go to the program. Without any it runs the demonstration model,
# with its options written out (and the command printed first): a
# distributed variable over a two-section domain, CFD4 with second
# derivatives and the integral, its equations summarised and checked on a
# polynomial of degree 4.
#
#   scripts/run.sh                 # the demonstration model
#   scripts/run.sh dist1d          # the library's defaults
#   scripts/run.sh types           # the library's creatable types
#   scripts/run.sh help
#   BUILD_DIR="$HOME/qz-build" scripts/run.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qz_ensure_tools >&2
qz_build "$BUILD_DIR" qzhostprog >&2   # keep the build out of the program's output
if [ "$#" -eq 0 ]; then
    set -- dist1d --method CFD4 --sections 2 --section-location 2=0.3 --hod 2 --integrals idx --check 4
    printf '$ qzhostprog %s\n' "$*" >&2
fi
exec "$BUILD_DIR/bin/qzhostprog" "$@"
