#!/usr/bin/env bash
# Builds everything and runs every test: the full suite in a normal build,
# the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the fuzz targets for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"

jobs=$(nproc)
summary=()
run_ctest() { # <build dir> <ctest args...>
  local dir=$1; shift
  local log="$dir/ctest-output.txt"
  set +e
  # A run that finds no tests (a broken label, an empty build) is a failure.
  (cd "$dir" && ctest --output-on-failure --no-tests=error -j "$jobs" "$@") 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  set -e
  local counts
  counts=$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log" | tail -1 || true)
  summary+=("${counts:-ctest ran no tests or stopped early (exit $rc), see $log} [$dir]")
  return "$rc"
}

echo "== build"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs"
echo "== tests"
status=0
run_ctest "$root/build" || status=1

echo "== sanitizer build (unit tests)"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVORIN_SANITIZE=ON \
      -DTALVORIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_ctest "$root/build-asan" -L unit || status=1
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

echo "== fuzz"
if bash "$root/scripts/fuzz.sh"; then summary+=("fuzz: no crash"); else summary+=("fuzz: FAILED"); status=1; fi

echo "== summary"
printf '%s\n' "${summary[@]}"
passed=0; failed=0
for line in "${summary[@]}"; do
  if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failed=$((failed + BASH_REMATCH[1])); passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  fi
done
echo "tests: $passed passed, $failed failed"
exit "$status"
