#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and the address and
# undefined-behaviour sanitizers into build-fuzz/ (or $KOVA_FUZZ_BUILD_DIR),
# then runs each one (or the ones named) for SECONDS (default 30) from its seed
# corpus. Fails when a target crashes or breaks a property; the input that did
# it is kept in build-fuzz/findings/. Ends with each target's executions per
# second.
#
#   bash scripts/fuzz.sh [SECONDS [TARGET...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVA_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-30}
shift $(($# > 0 ? 1 : 0))

bash "$root/scripts/setup.sh" --clang
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKOVA_FUZZ=ON -DKOVA_BUILD_TESTS=OFF -DKOVA_BUILD_BENCH=OFF >/dev/null

# Every seed corpus folder names a target.
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for corpus in "$root"/tests/fuzz/corpus/*/; do
    targets+=("$(basename "$corpus")")
  done
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/%/_fuzz}"

mkdir -p "$build/findings"
failed=()
rates=()
for target in "${targets[@]}"; do
  echo "== $target: $seconds s"
  # New inputs go to the build folder; the seed corpus is only read.
  mkdir -p "$build/corpus/$target"
  log="$build/$target.log"
  if ! "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target-" \
      "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    failed+=("$target")
  fi
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  rates+=("$(printf '%-18s %10s exec/s' "$target" "${rate:-?}")")
done

echo "== executions per second"
printf '%s\n' "${rates[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing failed: ${failed[*]} (inputs in $build/findings/, logs in $build/)" >&2
  exit 1
fi
