#!/usr/bin/env bash
# Fetch benchmark: all rows of a large demo table through our Firebird layer against isql-fb
# reading the same rows to a file. Prints both times (best of N) and the ratio ours/isql.
#   bench/fetch/compare.sh [escala] [repeticoes]
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh
ensure_packages
build_project build >/dev/null
escala=${1:-200}
reps=${2:-5}
work=$(mktemp -d /tmp/pralm-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
build/tools/demodb/demodb --pasta "$work" --ano 2026 --escala "$escala" >/dev/null
db="$work/ARQ2026/KELVRO2026.FDB"
table=${BENCH_TABLE:-$(build/tools/demodb/demodb --maior-tabela --pasta "$work" --ano 2026)}
sql="SELECT * FROM $table"

ours=$(build/bench/fetch/bench_fetch "$db" "$sql" "$reps")
echo "camada propria: $ours"

best=""
for _ in $(seq "$reps"); do
  printf 'SET HEADING OFF;\n%s;\n' "$sql" > "$work/q.sql"
  start=$(date +%s.%N)
  isql-fb -q -ch WIN1252 -user SYSDBA -password x "$db" -i "$work/q.sql" -o "$work/out.txt"
  end=$(date +%s.%N)
  t=$(echo "$end - $start" | bc -l)
  if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
done
lines=$(grep -c . "$work/out.txt" || true)
echo "isql-fb: linhas=$lines seconds=$best"
oursec=$(echo "$ours" | sed -E 's/.*seconds=([0-9.]+).*/\1/')
echo "tabela=$table razao (propria/isql-fb) = $(echo "scale=3; $oursec / $best" | bc -l)"
