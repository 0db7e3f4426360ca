#!/usr/bin/env bash
# scripts/bench-check over small JSON results: a clean run passes; a row that did half its peer's
# work or none (and so stopped with SkipWithError), a peer row without peer_ratio or with a ratio of
# no time, a peer row that did not run and a file that is no benchmark output each fail, naming the row.
# Usage: BenchCheckTests.sh <project root> <scratch folder>
set -euo pipefail
root="$1"
work="$2/bench-check"
rm -rf "$work" && mkdir -p "$work/sources"
printf 'VEXEL_PEER_BENCHMARK(BM_Frame)->Arg(4);\nBENCHMARK(BM_Alone);\n' >"$work/sources/FrameBench.cpp"

run() {  # run <name> <extra benchmark entries as JSON>
  printf '{"context": {}, "benchmarks": [%s]}\n' "$2" >"$work/$1.json"
}
alone='{"name": "BM_Alone", "run_name": "BM_Alone", "run_type": "iteration", "iterations": 10}'
frame='{"name": "BM_Frame/4", "run_name": "BM_Frame/4", "run_type": "iteration", "iterations": 10, "peer_ratio": 1.2}'
half='{"name": "BM_Frame/4", "run_name": "BM_Frame/4", "run_type": "iteration", "iterations": 1, "error_occurred": true,
       "error_message": "ours and the peer did different work: draws 500 (ours) against 1000 (peer)"}'
idle='{"name": "BM_Frame/4", "run_name": "BM_Frame/4", "run_type": "iteration", "iterations": 1, "error_occurred": true,
       "error_message": "ours and the peer did no work: draws 0 (ours) against 0 (peer)"}'
zero='{"name": "BM_Frame/4", "run_name": "BM_Frame/4", "run_type": "iteration", "iterations": 10, "peer_ratio": 0}'
nan='{"name": "BM_Frame/4", "run_name": "BM_Frame/4", "run_type": "iteration", "iterations": 10, "peer_ratio": NaN}'
bare='{"name": "BM_Frame/4", "run_name": "BM_Frame/4", "run_type": "iteration", "iterations": 10}'
mean='{"name": "BM_Frame/4_mean", "run_name": "BM_Frame/4", "run_type": "aggregate", "aggregate_name": "mean"}'
run clean "$alone, $frame, $mean"
run half "$alone, $half"
run idle "$alone, $idle"
run noratio "$alone, $bare"
run zeroratio "$alone, $zero"
run nanratio "$alone, $nan"
run notrun "$alone"
echo 'not json' >"$work/broken.json"

failures=0
# case name | expected exit | text the output must hold
while IFS='|' read -r name expected text; do
  status=0
  output="$(python3 "$root/scripts/bench-check" --sources "$work/sources" "$work/$name.json" 2>&1)" || status=$?
  if [ "$status" -ne "$expected" ] || ! grep -qF -- "$text" <<<"$output"; then
    echo "FAILED: $name: exit $status (expected $expected), output:"
    echo "$output"
    failures=$((failures + 1))
  fi
done <<'CASES'
clean|0|1 of 1 peer rows checked, 0 problems
half|1|BM_Frame/4: ours and the peer did different work: draws 500 (ours) against 1000 (peer)
idle|1|BM_Frame/4: ours and the peer did no work: draws 0 (ours) against 0 (peer)
noratio|1|BM_Frame/4: no peer_ratio, which
zeroratio|1|BM_Frame/4: peer_ratio 0 is not a positive number
nanratio|1|BM_Frame/4: peer_ratio nan is not a positive number
notrun|1|BM_Frame: declared in
broken|1|not a benchmark binary's JSON output
CASES
[ "$failures" -eq 0 ] && echo "bench-check: every case behaved"
exit "$failures"
