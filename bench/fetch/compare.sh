#!/usr/bin/env bash
# Fetch benchmark: every row of a large demo table read through our Firebird layer and written
# to a file, against isql-fb reading the same rows to a file. Each is timed as a whole process
# (start, attach, fetch, write), in interleaved rounds so that both meet the same load; prints
# min/median/max of each and the ratio ours/isql-fb of the medians.
# isql-fb runs twice a round: with the engine set up as our programs set it up (the shared
# user's engine root, ServerMode = Classic: the comparison that counts) and with the installed setup.
#   bench/fetch/compare.sh [escala] [rodadas]
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh
ensure_packages bc
build_project build bench_fetch demodb >/dev/null
escala=${1:-1000}
rounds=${2:-7}
work=$(mktemp -d /tmp/pralm-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
build/tools/demodb/demodb --pasta "$work" --ano 2026 --escala "$escala" >/dev/null
db="$work/ARQ2026/KELVRO2026.FDB"
table=${BENCH_TABLE:-DESLIQ_ITEM}
sql="SELECT * FROM $table"
printf 'SET HEADING OFF;\n%s;\n' "$sql" > "$work/q.sql"
shared=${PRALM_PASTA_MOTOR:-/tmp/pralm-firebird-$(id -u)}

seconds() {  # wall time of a command, in seconds
  local start end
  start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
# The login in the environment, never on a command line (every user reads those).
export ISC_USER=JORCMAANQI1 ISC_PASSWORD=kvot
isql() { isql-fb -q -ch WIN1252 "$db" -i "$work/q.sql" -o "$work/isql.txt"; }
isql_shared() { FIREBIRD="$shared/root" FIREBIRD_LOCK="$shared/lock" isql; }

: > "$work/ours"; : > "$work/isql_shared"; : > "$work/isql"
for _ in $(seq "$rounds"); do
  seconds build/bench/fetch/bench_fetch "$db" "$sql" 1 "$work/ours.txt" >> "$work/ours"
  seconds isql_shared >> "$work/isql_shared"
  seconds isql >> "$work/isql"
done

stats() {  # min median max of a file of numbers
  sort -g "$1" | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                          printf "%.3f %.3f %.3f", v[1], m, v[NR] }'
}
read -r o_min o_med o_max <<< "$(stats "$work/ours")"
read -r s_min s_med s_max <<< "$(stats "$work/isql_shared")"
read -r i_min i_med i_max <<< "$(stats "$work/isql")"
count=$(build/bench/fetch/bench_fetch "$db" "$sql" 1 | sed -E 's/.*rows=([0-9]+).*/\1/')
echo "tabela $table: $count linhas, $rounds rodadas intercaladas (min / mediana / max, segundos)"
printf 'camada propria:                 %s / %s / %s\n' "$o_min" "$o_med" "$o_max"
printf 'isql-fb (mesma configuracao):   %s / %s / %s\n' "$s_min" "$s_med" "$s_max"
printf 'isql-fb (configuracao instalada): %s / %s / %s\n' "$i_min" "$i_med" "$i_max"
echo "razao das medianas propria/isql-fb (mesma configuracao) = $(echo "scale=3; $o_med / $s_med" | bc -l)"
echo "razao das medianas propria/isql-fb (configuracao instalada) = $(echo "scale=3; $o_med / $i_med" | bc -l)"
