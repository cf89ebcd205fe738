#!/usr/bin/env bash
# Builds the libFuzzer targets (the records' readers, the Socket.IO packet
# codec) with clang (AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for a bounded time.
# Exits non-zero on any crash, hang, leak, sanitizer report or broken round
# trip; the input that caused it is kept under build-fuzz/artifacts/. A step
# that cannot start (no clang, a failed build, a target that runs no input)
# is an error too.
#
#   scripts/fuzz.sh                 60 seconds per target
#   FUZZ_SECONDS=300 scripts/fuzz.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"
# libFuzzer takes 0 as "no limit": only a positive whole number will do.
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: FUZZ_SECONDS must be a positive number of seconds, not '$seconds'" >&2; exit 1; }

CXX_COMPILER="${FUZZ_CXX:-clang++}"
command -v "$CXX_COMPILER" >/dev/null || { echo "fuzz: $CXX_COMPILER not found" >&2; exit 1; }
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

# A build folder configured with another compiler would make cmake reset its
# cache and stop once; start it afresh instead.
if [ -f "$build/CMakeCache.txt" ]; then
  cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
  if [ "$cached" != "$CXX_COMPILER" ] && [ "$cached" != "$(command -v "$CXX_COMPILER")" ]; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
fi
if ! cmake -S "$here/fuzz" -B "$build" "${generator[@]}" \
       -DCMAKE_CXX_COMPILER="$CXX_COMPILER" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null; then
  echo "fuzz: configuring $build with $CXX_COMPILER failed" >&2
  exit 1
fi
if ! cmake --build "$build" --parallel; then
  echo "fuzz: building the fuzz targets failed" >&2
  exit 1
fi

# The committed seeds stay as they are; new finds go to a working corpus of
# each target.
mkdir -p "$build/artifacts"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# A device zone with daylight-saving time, so that skipped and repeated local
# times go through the readers (the round-trip check holds there too: the
# written form is a fixed point after one round).
export TZ="${FUZZ_TZ:-America/New_York}"

status=0
# target:committed seeds (under fuzz/)
for entry in record_readers_fuzz:corpus socket_io_packet_fuzz:corpus_socket_io; do
  target=${entry%%:*}
  seeds="$here/fuzz/${entry#*:}"
  mkdir -p "$build/corpus-$target"
  echo "fuzz: running $target for ${seconds}s"
  if [ ! -x "$build/$target" ]; then
    echo "fuzz: $target was not built" >&2
    status=1
    continue
  fi
  if ! "$build/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -max_len=8192 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus-$target" "$seeds" 2>"$build/$target.log"; then
    echo "fuzz: $target FAILED; last lines of $build/$target.log:" >&2
    tail -n 60 "$build/$target.log" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/$target.log" || true
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log" | tail -n 1)
    if ! [[ ${runs:-0} =~ ^[0-9]+$ ]] || [ "${runs:-0}" -eq 0 ]; then
      echo "fuzz: $target exited cleanly but ran no input; last lines of $build/$target.log:" >&2
      tail -n 20 "$build/$target.log" >&2
      status=1
    fi
  fi
done
exit $status
