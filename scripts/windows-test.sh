#!/usr/bin/env bash
# Cross-builds the core libraries, the command-line tool and their tests for 64-bit Windows
# with MinGW-w64, then runs the tests under Wine through CTest: a fresh temporary Wine prefix,
# no display, Wine's debug output off. As root it installs the missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${BUILD:-build-win}
JOBS=${JOBS:-$(nproc)}

scripts/install-deps.sh cmake make g++-mingw-w64-x86-64-posix wine64 googletest

cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DSCRIVET_BUILD_APP=OFF -DSCRIVET_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$JOBS"

wine=$(sed -n 's/^SCRIVET_WINE:FILEPATH=//p' "$BUILD/CMakeCache.txt")
if [[ ! -x "$wine" ]]; then
  echo "No Wine loader found (install wine64)." >&2
  exit 1
fi
wineserver=$(dirname "$wine")/wineserver
[[ -x "$wineserver" ]] || wineserver=$(command -v wineserver || true)

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/scrivet-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  [[ -n "$wineserver" ]] && "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# Set the prefix up once, so that the tests running in parallel do not race to create it.
"$wine" wineboot --init >/dev/null 2>&1

cd "$BUILD"
# A test that fails is run once more: under Wine a test program now and then fails to start at
# all in a new prefix (no output, no test run, 0.00 s), which says nothing about the code. A
# test that fails twice still fails the stage.
ctest --output-on-failure -j"$JOBS" --repeat until-pass:2
