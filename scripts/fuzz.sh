#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for SECONDS each (default 180), all at once, from
# their seeds (content/demo) and kept corpora (tests/fuzz/corpus/<target>), with the
# registry's dictionary. Prints each target's executions and edges reached; exits 1 when a
# target reports a finding (its input is kept under <build>/fuzz-work/artifacts/).
#   scripts/fuzz.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
seconds=${1:-180}
build=${2:-build-fuzz}
root=$(cd "$(dirname "$0")/.." && pwd)
demo=$root/content/demo
work=$build/fuzz-work
targets=(table document catalog script)

rm -rf "$work/seeds" "$work/logs"
mkdir -p "$work/seeds" "$work/logs" "$work/artifacts"
for target in "${targets[@]}"; do
  mkdir -p "$work/seeds/$target" "$work/corpus/$target"
done
for table in "$demo"/tables/cfg_*.json; do
  name=$(basename "$table" .json)
  { printf '%s\n' "$name"; cat "$table"; } > "$work/seeds/table/$name"
done
cp "$demo"/scenes/*.json "$demo"/templates/*.json "$demo"/settings/*.json "$work/seeds/document/"
cp "$demo/catalog.json" "$work/seeds/catalog/"
find "$demo/scripts" -name '*.js' | while read -r script; do
  cp "$script" "$work/seeds/script/$(echo "${script#"$demo"/scripts/}" | tr / _)"
done

pids=()
for target in "${targets[@]}"; do
  kept=()
  if [ -d "$root/tests/fuzz/corpus/$target" ]; then
    kept=("$root/tests/fuzz/corpus/$target")
  fi
  "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=4096 \
    -dict="$build/tests/fuzz/registry.dict" -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/$target-" \
    "$work/corpus/$target" "$work/seeds/$target" "${kept[@]}" \
    > "$work/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=$work/logs/$target.log
  if ! wait "${pids[$i]}"; then
    failed=1
    echo "fuzz_$target: FINDING (log: $log)"
    grep -m 20 -E 'ERROR|SUMMARY|runtime error|deadly|timeout|leak' "$log" || tail -n 20 "$log"
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  edges=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | cut -d' ' -f2)
  echo "fuzz_$target: ${runs:-?} executions, ${edges:-?} edges, no finding"
done
exit $failed
