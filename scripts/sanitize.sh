#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The test suite under the sanitizers:
#   asan  every test (unit and end-to-end) with AddressSanitizer, LeakSanitizer
#         and UndefinedBehaviorSanitizer (preset asan, build-asan/ or $ZM_ASAN_BUILD_DIR)
#   tsan  the serial-layer tests (tests/comm) with ThreadSanitizer
#         (preset tsan, build-tsan/ or $ZM_TSAN_BUILD_DIR)
# With no argument both run, asan first. Any report fails the test that made
# it. Suppressions cover system libraries only: scripts/sanitizers/*.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
supp=$root/scripts/sanitizers
jobs=$(nproc)

run_asan() {
  local dir=${ZM_ASAN_BUILD_DIR:-build-asan}
  local start=$SECONDS
  cmake --preset asan -B "$dir" >/dev/null
  cmake --build "$dir" -j"$jobs"
  local built=$SECONDS
  # The real-driver tests run the programs in a guest, where these options do
  # not reach; they check the driver's behaviour, which the plain build does.
  # halt_on_error with UBSan's -fno-sanitize-recover makes every report fatal.
  ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1" \
  LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  QT_QPA_PLATFORM=offscreen \
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" -LE realdriver || status=1
  echo "asan: build $((built - start)) s, tests $((SECONDS - built)) s"
}

run_tsan() {
  local dir=${ZM_TSAN_BUILD_DIR:-build-tsan}
  local start=$SECONDS
  cmake --preset tsan -B "$dir" -DZM_ONLY="core;comm" >/dev/null
  cmake --build "$dir" -j"$jobs"
  local built=$SECONDS
  # Qt is not built with ThreadSanitizer: its QMutex and QSemaphore are futexes
  # the tool cannot see, so accesses that Qt's own code makes through the
  # tool's interceptors (pthread_cond_*, new/delete) are not judged; every
  # access in the project's code still is.
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$supp/tsan.supp:print_suppressions=0" \
  QT_QPA_PLATFORM=offscreen \
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" || status=1
  echo "tsan: build $((built - start)) s, tests $((SECONDS - built)) s"
}

status=0
scripts/install-deps.sh
case "${1:-all}" in
  asan) run_asan ;;
  tsan) run_tsan ;;
  all) run_asan; run_tsan ;;
  *) echo "usage: $0 [asan|tsan]" >&2; exit 2 ;;
esac
exit $status
