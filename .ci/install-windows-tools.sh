#!/usr/bin/env bash
# Installs what the Windows cross build and its wine test run need, on Debian.
# Safe to run again: packages already present are left alone, and the package
# lists are refreshed only when something has to be installed.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64        # x86_64-w64-mingw32-g++-posix / -gcc-posix
  binutils-mingw-w64-x86-64   # windres, objdump, ld
  wine64                      # /usr/lib/wine/wine64, wineserver64
  wine                        # /usr/bin/wine, wineboot, wineserver
  googletest                  # sources in /usr/src/googletest, built per target
)

installed() {
  [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "windows tools: all present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "windows tools: installing ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" </dev/null

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres; do
  command -v "$tool" >/dev/null || { echo "windows tools: $tool missing after install" >&2; exit 1; }
done
[ -x /usr/lib/wine/wine64 ] || command -v wine >/dev/null || {
  echo "windows tools: wine missing after install" >&2; exit 1; }
echo "windows tools: done"
