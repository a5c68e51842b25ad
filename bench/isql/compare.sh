#!/usr/bin/env bash
# A month's run (gerasim: January, every group, the demo's city hall) against isql-fb fetching the
# run's own statements, and against the in-engine floor (each statement inside EXECUTE BLOCK ...
# FOR SELECT ... INTO, nothing sent out), each a whole process (start, attach, work, end), in
# interleaved rounds so that all three meet the same load; then a near-empty month (February at
# scale 1) against isql-fb's fetch of its statements, for the start-up.
# The statements are the run's own: once with a gerasim of the benchmark's own build (build-registro,
# configured with PRALM_REGISTRO_SQL, which the programs' build never is) and PRALM_SQL_LOG, which
# makes its SQL layer write each statement it executes with its parameters and its rows; the
# program timed is the programs' own build. isql-fb's row counts are
# checked against the run's before anything is timed. isql-fb runs with the engine set up as our
# programs set it up (the user's own engine root and lock folder, Classic mode).
# Prints, per scale, min / median / max of each side (seconds), the ratios of the medians, the
# processor time and the peak memory of each side's median round, the lines written and the load
# average before and after.
#   bench/isql/compare.sh [pares] [escalas...]       (default: 8 pairs; scales 1 25 100 400)
# BENCH_BASES names a folder holding s<scale>/ARQ2026/KELVRO2026.FDB made by demodb, to be used
# instead of building them (a scale missing there is built in a temporary folder and removed).
# BENCH_GERASIM_ANTES names another gerasim (the build of an earlier commit), run in the same
# rounds as a fourth side, so that a change is measured against what it changes.
set -euo pipefail
# Connected as the program connects, its login in the environment, never on a command line.
export ISC_USER=JORCMAANQI1 ISC_PASSWORD=kvot
cd "$(dirname "$0")/../.."
raiz=$PWD
. scripts/lib.sh
build_project build gerasim demodb bench_isql >/dev/null
PRALM_CMAKE_ARGS="-DPRALM_REGISTRO_SQL=ON -DPRALM_BUILD_TESTS=OFF -DPRALM_BUILD_BENCH=OFF" \
  build_project build-registro gerasim >/dev/null
pares=${1:-8}
shift || true
escalas=("$@")
[ ${#escalas[@]} -gt 0 ] || escalas=(1 25 100 400)
work=$(mktemp -d /tmp/pralm-bench-isql.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The user's own engine folder, as the programs prepare it (gerasim has run once before any isql-fb).
pasta_motor=${PRALM_PASTA_MOTOR:-/tmp/pralm-firebird-$(id -u)}
isql_env=(env FIREBIRD="$pasta_motor/root" FIREBIRD_LOCK="$pasta_motor/lock")

base_da_escala() {  # the folder whose ARQ2026 holds the database of that scale
  local s=$1
  if [ -n "${BENCH_BASES:-}" ] && [ -f "$BENCH_BASES/s$s/ARQ2026/KELVRO2026.FDB" ]; then
    echo "$BENCH_BASES/s$s"
    return
  fi
  build/tools/demodb/demodb --pasta "$work/s$s" --ano 2026 --escala "$s" >/dev/null
  echo "$work/s$s"
}

# One measure: wall seconds, then processor seconds and peak memory (kB) of the command.
mede() {
  local saida=$1 inicio fim
  shift
  inicio=$(date +%s%N)
  /usr/bin/time -f '%U %S %M' -o "$work/tempo" "$@" >/dev/null 2>&1 || true
  fim=$(date +%s%N)
  read -r u s m <<< "$(tail -n 1 "$work/tempo")"
  echo "$(( (fim - inicio) / 1000 )) $u $s $m" | awk '{ printf "%.4f %.3f %d\n", $1 / 1e6, $2 + $3, $4 }' >> "$saida"
}

# The commands as they are timed (functions would be timed through a shell of their own).
cmd_gerasim() {  # pasta mes saida [programa]
  rm -rf "$3"
  mkdir -p "$3"
  cmd=(env -u QT_QPA_PLATFORM "${4:-build/tools/gerasim/gerasim}" --config "$1/cfg" --pasta "$3" --mes "$2"
       --responsavel PR --envio X --entidade 1 --municipio 141)
}
cmd_isql() {  # base script
  rm -f "$work/isql.out"
  # Connected as the program connects: its role and character set (the login is exported above).
  cmd=("${isql_env[@]}" isql-fb -q -ch WIN1252 -role RoleName "$1" -i "$2" -o "$work/isql.out")
}
gerasim() { cmd_gerasim "$@"; "${cmd[@]}"; }
isql() { cmd_isql "$@"; "${cmd[@]}" 2>/dev/null; }

# min median max of the first column; then the other columns of the median row.
resumo() {
  sort -g "$1" | awk '{ t[NR] = $1; c[NR] = $2; m[NR] = $3 }
    END { k = int((NR + 1) / 2); med = (NR % 2) ? t[k] : (t[NR / 2] + t[NR / 2 + 1]) / 2;
          printf "%.3f %.3f %.3f %.3f %d\n", t[1], med, t[NR], c[k], m[k] }'
}

prepara() {  # pasta mes: the run's statements into $pasta/scripts; prints "statements lines"
  local pasta=$1 mes=$2 dir="$1/scripts-$2"
  mkdir -p "$pasta/cfg" "$dir"
  printf '[KELVRO]\nano=2026\nCaminho_Base_Dados=%s/\nSO_Servidor=LINUX\n' "$pasta" > "$pasta/cfg/Kelvro.ini"
  rm -f "$dir/registro.sql"
  cmd_gerasim "$pasta" "$mes" "$work/saida" build-registro/tools/gerasim/gerasim
  PRALM_SQL_LOG="$dir/registro.sql" "${cmd[@]}" >/dev/null 2>&1 || true
  local linhas n
  linhas=$(cat "$work/saida/PAAAA/"* 2>/dev/null | wc -l)
  n=$(build/bench/isql/bench_isql "$pasta/ARQ2026/KELVRO2026.FDB" "$dir/registro.sql" "$dir")
  isql "$pasta/ARQ2026/KELVRO2026.FDB" "$dir/busca.sql"
  grep 'Records affected' "$work/isql.out" | awk '{ print $3 }' > "$dir/contagem.txt"
  if ! paste "$dir/linhas.txt" "$dir/contagem.txt" | awk '$1 != "-" && $1 != $2 { bad = 1 } END { exit bad }' ||
     [ "$(wc -l < "$dir/linhas.txt")" -ne "$(wc -l < "$dir/contagem.txt")" ]; then
    echo "isql-fb não leu as mesmas linhas que a geração (escala $pasta, mês $mes)" >&2
    exit 1
  fi
  isql "$pasta/ARQ2026/KELVRO2026.FDB" "$dir/piso.sql"
  if grep -qi 'error\|failed' "$work/isql.out"; then
    echo "o piso não rodou:" >&2
    head "$work/isql.out" >&2
    exit 1
  fi
  echo "$n $linhas"
}

compara() {  # escala mes rotulo com_piso
  local s=$1 mes=$2 rotulo=$3 piso=$4 pasta n linhas db carga0
  pasta=$(base_da_escala "$s")
  read -r n linhas <<< "$(prepara "$pasta" "$mes")"
  db="$pasta/ARQ2026/KELVRO2026.FDB"
  : > "$work/g"; : > "$work/i"; : > "$work/p"; : > "$work/a"
  carga0=$(cut -d' ' -f1-3 /proc/loadavg)
  for _ in $(seq "$pares"); do
    if [ -n "${BENCH_GERASIM_ANTES:-}" ]; then
      cmd_gerasim "$pasta" "$mes" "$work/saida" "$BENCH_GERASIM_ANTES"
      mede "$work/a" "${cmd[@]}"
    fi
    cmd_gerasim "$pasta" "$mes" "$work/saida"
    mede "$work/g" "${cmd[@]}"
    cmd_isql "$db" "$pasta/scripts-$mes/busca.sql"
    mede "$work/i" "${cmd[@]}"
    if [ "$piso" = 1 ]; then
      cmd_isql "$db" "$pasta/scripts-$mes/piso.sql"
      mede "$work/p" "${cmd[@]}"
    fi
  done
  read -r g_min g_med g_max g_cpu g_mem <<< "$(resumo "$work/g")"
  read -r i_min i_med i_max i_cpu i_mem <<< "$(resumo "$work/i")"
  echo "$rotulo: $n consultas, $linhas linhas, $pares pares; carga $carga0 -> $(cut -d' ' -f1-3 /proc/loadavg)"
  printf '  gerasim        %s / %s / %s s  (cpu %s s, pico %d MB)\n' "$g_min" "$g_med" "$g_max" "$g_cpu" $((g_mem / 1024))
  printf '  isql-fb busca  %s / %s / %s s  (cpu %s s, pico %d MB)\n' "$i_min" "$i_med" "$i_max" "$i_cpu" $((i_mem / 1024))
  if [ -n "${BENCH_GERASIM_ANTES:-}" ]; then
    read -r a_min a_med a_max a_cpu a_mem <<< "$(resumo "$work/a")"
    printf '  gerasim antes  %s / %s / %s s  (cpu %s s, pico %d MB)\n' "$a_min" "$a_med" "$a_max" "$a_cpu" $((a_mem / 1024))
    awk -v g="$g_med" -v a="$a_med" -v i="$i_med" 'BEGIN {
      printf "  antes: gerasim / isql-fb = %.2f   gerasim - isql-fb = %+.3f s   agora / antes = %.2f\n", a / i, a - i, g / a }'
  fi
  if [ "$piso" = 1 ]; then
    read -r p_min p_med p_max p_cpu p_mem <<< "$(resumo "$work/p")"
    printf '  piso no motor  %s / %s / %s s  (cpu %s s, pico %d MB)\n' "$p_min" "$p_med" "$p_max" "$p_cpu" $((p_mem / 1024))
  fi
  awk -v g="$g_med" -v i="$i_med" -v p="${p_med:-0}" -v l="$linhas" -v piso="$piso" 'BEGIN {
    printf "  gerasim / isql-fb = %.2f", g / i
    if (piso == 1) printf "   gerasim / piso = %.2f", g / p
    printf "   gerasim - isql-fb = %+.3f s", g - i
    if (l > 0) printf "   por linha %.1f us (isql-fb %.1f us)", g / l * 1e6, i / l * 1e6
    printf "\n" }'
}

for s in "${escalas[@]}"; do
  compara "$s" 01 "escala $s, janeiro" 1
done
compara 1 02 "início: escala 1, fevereiro (mês quase vazio)" 0
