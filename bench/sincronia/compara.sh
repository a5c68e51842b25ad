#!/usr/bin/env bash
# What putting the files on the disk costs a month's run: bench_mes's run of a month (January,
# every group, the demo's city hall, as the screen runs it) in the programs' build, against the
# same run in a build of the benchmark's own (build-semsincronia, configured with
# PRALM_SEM_SINCRONIA, which the programs' build never is: nothing there is synced), in
# interleaved rounds whose order turns, so that every side meets the same load. Prints, per
# scale, min / median / max of each side (seconds), the ratios of the medians and of the minima
# to the side without syncs, and the load average before and after.
#   bench/sincronia/compara.sh [rodadas] [escalas...]     (default: 15 rounds; scales 25 100)
# BENCH_BASES names a folder holding s<scale>/ARQ2026/KELVRO2026.FDB made by demodb, copied
# instead of building them. BENCH_MES_ANTES names another bench_mes (the build of an earlier
# commit), run in the same rounds as a third side.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh
build_project build bench_mes demodb >/dev/null
PRALM_CMAKE_ARGS="-DPRALM_SEM_SINCRONIA=ON -DPRALM_BUILD_TESTS=OFF" build_project build-semsincronia bench_mes >/dev/null
rodadas=${1:-15}
shift || true
escalas=("$@")
[ ${#escalas[@]} -gt 0 ] || escalas=(25 100)
work=$(mktemp -d /tmp/pralm-bench-sincronia.XXXXXX)
trap 'rm -rf "$work"' EXIT

lados=("sem-sincronia:build-semsincronia/bench/mes/bench_mes" "programas:build/bench/mes/bench_mes")
[ -z "${BENCH_MES_ANTES:-}" ] || lados+=("antes:$BENCH_MES_ANTES")

for s in "${escalas[@]}"; do
  # Each scale in a folder of the benchmark's own: the run writes its settings and files there.
  base="$work/s$s"
  mkdir -p "$base/ARQ2026"
  if [ -n "${BENCH_BASES:-}" ] && [ -f "$BENCH_BASES/s$s/ARQ2026/KELVRO2026.FDB" ]; then
    cp "$BENCH_BASES/s$s/ARQ2026/KELVRO2026.FDB" "$base/ARQ2026/"
  else
    build/tools/demodb/demodb --pasta "$base" --ano 2026 --escala "$s" >/dev/null
  fi
  carga_antes=$(cut -d' ' -f1-3 /proc/loadavg)
  : > "$work/tempos"
  n=${#lados[@]}
  for i in $(seq 1 "$rodadas"); do
    for j in $(seq 0 $((n - 1))); do
      lado=${lados[$(((i + j) % n))]}
      t=$(QT_QPA_PLATFORM=offscreen "${lado#*:}" --execucao "$base" 01 TODOS 2>/dev/null | awk '$1 == "T" { print $2 }')
      echo "${lado%%:*} $t" >> "$work/tempos"
    done
  done
  echo "escala $s, $rodadas rodadas intercaladas (carga $carga_antes antes, $(cut -d' ' -f1-3 /proc/loadavg) depois)"
  for lado in "${lados[@]}"; do
    awk -v l="${lado%%:*}" '$1 == l { print $2 }' "$work/tempos" | sort -g > "$work/${lado%%:*}"
  done
  for lado in "${lados[@]}"; do
    nome=${lado%%:*}
    awk -v nome="$nome" -v base="$work/sem-sincronia" '
      function mediana(v, k) { return (k % 2) ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2 }
      { t[NR] = $1 }
      END {
        while ((getline x < base) > 0) b[++m] = x
        printf "  %-14s mín %.3f  mediana %.3f  máx %.3f s", nome, t[1], mediana(t, NR), t[NR]
        if (nome != "sem-sincronia")
          printf "   razão: medianas %.3f, mínimos %.3f", mediana(t, NR) / mediana(b, m), t[1] / b[1]
        printf "\n"
      }' "$work/$nome"
  done
done
