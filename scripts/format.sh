#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out every C++ file of the repository by .clang-format.
#
#   format.sh           rewrite the files that differ
#   format.sh --check   change nothing: name the files that differ, and fail when any does
#
# The layout depends on the formatter's version: this is clang-format 14, as
# Debian 12 has it (scripts/install-deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
cf=$(command -v clang-format-14 || true)
if [[ -z $cf ]]; then
  echo "format.sh: clang-format-14 is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
mapfile -t files < <({ git ls-files '*.cpp' '*.h'; git ls-files --others --exclude-standard '*.cpp' '*.h'; } | sort -u)

case "${1:-}" in
  --check)
    # --dry-run names each place that would change as "FILE:LINE:COL: ...".
    mapfile -t differ < <("$cf" --dry-run "${files[@]}" 2>&1 | grep -oE '^[^:]+\.(cpp|h):[0-9]+:[0-9]+: (warning|error)' |
      cut -d: -f1 | sort -u)
    if [[ ${#differ[@]} -gt 0 ]]; then
      echo "Not laid out by .clang-format (run scripts/format.sh):" >&2
      printf '  %s\n' "${differ[@]}" >&2
      exit 1
    fi
    ;;
  '')
    "$cf" -i "${files[@]}"
    ;;
  *)
    sed -n '3,9p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
