#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them.
#   bench.sh          print the figures
#   bench.sh check    also fail when
#     - the time per operation of the workload (append every row, then
#       locate every row) at 1M rows is more than 2 times that at 10k rows;
#     - a locate alone at 1M rows costs more than 2.5 times one at 10k;
#     - the peak memory of a run on a school of a million lines exceeds its
#       target: the groups step and the teachers step alone 64 MB each, the
#       whole import 100 MB, the export 64 MB.
# The locates alone grow more than the workload: at 1M rows each one reaches
# memory outside the processor caches, where at 10k rows everything is
# cached; the whole workload measured 1.3 to 1.75 times on the machines it
# ran on, the most where memory is slowest beside the caches. A cost per row
# that grows with the table (a tree: 4 or more, a scan: hundreds) still
# fails, and the per-benchmark ratios are printed so that it stays visible.
# Peak memory does not depend on the machine's load, so it is checked on
# one run of each. WORK (default /tmp/ludaro-bench-check) holds the school.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake -G Ninja -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLUDARO_TESTS=OFF -DLUDARO_BENCH=ON >/dev/null
ninja -C build/release -j"$(nproc)" table_bench ludaro-cli import_step_bench >/dev/null

out=build/release/table_bench.json
build/release/bench/table_bench --benchmark_out="$out" --benchmark_out_format=json --benchmark_min_time=0.5

[ "${1:-}" = check ] || exit 0
failed=0
/usr/bin/python3 - "$out" <<'PY' || failed=1
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
per_row = {r["name"]: r["seconds_per_row"] for r in runs if "seconds_per_row" in r}
totals = {}
failed = False
for bench in ("BM_AppendKeyed", "BM_LocateKeyed"):
    small = per_row[f"{bench}/10000/real_time"]
    large = per_row[f"{bench}/1000000/real_time"]
    print(f"{bench}: {small * 1e9:.0f} ns/row at 10k, {large * 1e9:.0f} ns/row at 1M, ratio {large / small:.2f}")
    totals["small"] = totals.get("small", 0) + small
    totals["large"] = totals.get("large", 0) + large
    if bench == "BM_LocateKeyed" and large / small > 2.5:
        print(f"{bench}: ratio {large / small:.2f} over the limit of 2.5")
        failed = True
ratio = totals["large"] / totals["small"]
print(f"append + locate: {totals['small'] / 2 * 1e9:.0f} ns/operation at 10k, "
      f"{totals['large'] / 2 * 1e9:.0f} ns/operation at 1M, ratio {ratio:.2f} (limit 2)")
failed = failed or ratio > 2.0
sys.exit(1 if failed else 0)
PY

work=${WORK:-/tmp/ludaro-bench-check}
school=$work/1000000
if [ ! -f "$school/xade/gruposCentro.csv" ]; then
  rm -rf "$school"
  /usr/bin/python3 bench/generate_school.py 1000000 "$school"
fi
htemp=$school/htemp
rm -rf "$htemp" && mkdir -p "$htemp"
cli=build/release/cli/ludaro-cli
step=build/release/bench/import_step_bench

# peak NAME LIMIT_MB command...: runs the command, prints its peak resident
# memory and fails the check when it is over the limit.
peak() {
  local name=$1 limit=$2
  shift 2
  /usr/bin/time -f "%M" -o "$work/peak" "$@" >/dev/null 2>"$work/peak.err" || {
    echo "$name failed:" >&2
    cat "$work/peak.err" >&2
    failed=1
    return
  }
  local mb=$(( $(tail -n 1 "$work/peak") / 1024 ))
  if [ "$mb" -gt "$limit" ]; then
    echo "$name at 1M lines: peak $mb MB, over the limit of $limit MB"
    failed=1
  else
    echo "$name at 1M lines: peak $mb MB (limit $limit MB)"
  fi
}

peak "whole import" 100 "$cli" import --xade "$school/xade" --htemp "$htemp" --convocatoria 2025ORD \
  --coding "$school/xade/coding.csv"
peak "groups step" 64 "$step" grupos "$school/xade" "$htemp" 2025ORD
peak "teachers step" 64 "$step" profesores "$school/xade" "$htemp" 2025ORD
cp "$school/horalia/SOLUC.DBF" "$school/horalia/DIASHORAST.DBF" "$htemp/"
peak "export" 64 "$cli" export --xade "$school/xade" --htemp "$htemp"
rm -rf "$htemp" "$school/xade/HORARIO.CSV"
exit "$failed"
