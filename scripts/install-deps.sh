#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that zmconf needs. Idempotent: asks apt only
# for what is missing. Works as root or through sudo.
#
#   install-deps.sh [--run] [PACKAGE...]
#
# --run: only what building and running zmconf and zmsim needs (the start
# script). Without it: also what the tests, the sanitizer builds and the fuzz
# targets need (the test script). Further names are installed as well.
set -euo pipefail

# Building and running the programs. The Linguist tools turn the .ts files
# into .qm at build time; qt6-translations-l10n has Qt's own Russian texts for
# its buttons and dialogs.
packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
)
# Xvfb for windows without a display (the start script on a machine without
# one, the benchmarks, the screenshots); clang and its runtime for the fuzz
# targets; the formatter whose layout the test script checks; QEMU, a static
# busybox and udev for the guest of the real-driver tests (its kernel is
# downloaded and unpacked by scripts/realdriver-guest.sh, never installed);
# the JSON-schema validator the command-line tests check zmconf-cli's output with.
test_packages=(
  xvfb xauth
  clang-14 libclang-rt-14-dev
  clang-format-14
  qemu-system-x86 busybox-static udev
  python3-jsonschema
)

if [[ ${1:-} == --run ]]; then
  shift
else
  packages+=("${test_packages[@]}")
fi
if [[ $# -gt 0 ]]; then
  packages+=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  SUDO=()
else
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
