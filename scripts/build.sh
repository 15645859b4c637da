#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/ (or $ZM_BUILD_DIR) with the given preset-like type.
#
#   build.sh [--target NAME]... [CMAKE-OPTION]...
#
# With --target only those targets are built (the folder is configured in full,
# so a later build without --target adds the rest); other arguments go to the
# configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${ZM_BUILD_DIR:-build}
targets=()
configure_args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --target)
      targets+=("$2")
      shift 2
      ;;
    *)
      configure_args+=("$1")
      shift
      ;;
  esac
done
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${ZM_BUILD_TYPE:-RelWithDebInfo}" -DZM_WERROR=ON \
  "${configure_args[@]}" >/dev/null
if [[ ${#targets[@]} -gt 0 ]]; then
  cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}"
else
  cmake --build "$build_dir" -j"$(nproc)"
fi
