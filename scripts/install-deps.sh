#!/usr/bin/env bash
# Installs the Debian packages that building and testing Scrivet need, when they are missing.
# As root it runs apt-get itself; otherwise it prints the command to run.
#   scripts/install-deps.sh              the packages of the build and its tests
#   scripts/install-deps.sh --programs   only those that building the two programs needs
#   scripts/install-deps.sh PACKAGE...   those packages instead (the Windows build's, say)
set -euo pipefail

# chromium and fp-utils (chmcmd, chmls) read the HTML site in the tests, as its users do;
# python3 runs the public API audit (scripts/api-audit.py) and its tests.
programs=(cmake make g++ qt6-base-dev)
packages=("${programs[@]}" libgtest-dev libgmock-dev libbenchmark-dev chromium fp-utils python3)
if [[ "${1:-}" == --programs ]]; then
  packages=("${programs[@]}")
elif [[ $# -gt 0 ]]; then
  packages=("$@")
fi
if [[ "${SCRIVET_WITH_EXTRAS:-}" == 1 ]]; then
  # Fuzzing, the sanitizer build and the sweep over real code (Free Pascal and Lazarus sources).
  packages+=(clang libclang-rt-14-dev fpc-source-3.2.2 lazarus-src)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "Scrivet needs these packages: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
