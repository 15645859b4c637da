#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/ (or $ZM_BUILD_DIR) with the given preset-like type.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${ZM_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${ZM_BUILD_TYPE:-RelWithDebInfo} -DZM_WERROR=ON "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
