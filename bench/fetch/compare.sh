#!/usr/bin/env bash
# Fetch benchmark: every row of a large demo table read through our Firebird layer and written
# to a file, against isql-fb reading the same rows to a file. Both are timed as whole processes
# (start, attach, fetch, write), best of N; prints both and the ratio ours/isql-fb.
#   bench/fetch/compare.sh [escala] [repeticoes]
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh
ensure_packages bc
build_project build >/dev/null
escala=${1:-1000}
reps=${2:-5}
work=$(mktemp -d /tmp/pralm-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
build/tools/demodb/demodb --pasta "$work" --ano 2026 --escala "$escala" >/dev/null
db="$work/ARQ2026/KELVRO2026.FDB"
table=${BENCH_TABLE:-DESLIQ_ITEM}
sql="SELECT * FROM $table"
printf 'SET HEADING OFF;\n%s;\n' "$sql" > "$work/q.sql"

best_of() {  # best wall time of a command over $reps runs
  local best="" t start end
  for _ in $(seq "$reps"); do
    start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

ours=$(best_of build/bench/fetch/bench_fetch "$db" "$sql" 1 "$work/ours.txt")
isql=$(best_of isql-fb -q -ch WIN1252 -user JORCMAANQI1 -password kvot "$db" -i "$work/q.sql" -o "$work/isql.txt")
rows=$(build/bench/fetch/bench_fetch "$db" "SELECT COUNT(*) FROM $table" 1 | sed -E 's/.*rows=([0-9]+).*/\1/')
count=$(build/bench/fetch/bench_fetch "$db" "$sql" 1 | sed -E 's/.*rows=([0-9]+).*/\1/')
echo "tabela $table: $count linhas"
printf 'camada propria: %.3f s\nisql-fb:        %.3f s\n' "$ours" "$isql"
echo "razao (propria/isql-fb) = $(echo "scale=3; $ours / $isql" | bc -l)"
