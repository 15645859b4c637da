#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks that the sources are laid out by
# .clang-format, builds, and runs every test (unit and end-to-end), then the
# whole suite again under AddressSanitizer + UBSan and the serial layer under
# ThreadSanitizer, then a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/format.sh --check
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${ZM_BUILD_DIR:-build}" --output-on-failure -j2
# Both sanitizer builds in build-asan/ and build-tsan/ (about ten minutes
# from cold on two cores).
scripts/sanitize.sh
# The fuzz targets build only with clang: a short run of each in build-fuzz/
# (about 80 s with its build from cold on two cores).
scripts/fuzz.sh --smoke
