# Shared by scripts/test and scripts/demo: installs what is missing and builds.
# shellcheck shell=bash

PRALM_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-server firebird3.0-utils
  libgtest-dev libbenchmark-dev libexpat1-dev
  fonts-dejavu-core poppler-utils xvfb xauth openbox python3 x11-utils libxcb1-dev
)

ensure_packages() {
  local missing=() p
  for p in "${PRALM_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Instalando pacotes: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# build_project [dir] [targets...]: configures and builds (every target when none is named).
# PRALM_CMAKE_ARGS adds configure options (scripts/test builds build-asan with the sanitizers).
build_project() {
  local dir=${1:-build}
  shift || true
  local launcher=() extra=()
  read -r -a extra <<< "${PRALM_CMAKE_ARGS:-}"
  # A compiler cache, where the machine has one, lets several checkouts share their objects.
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR=1
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${extra[@]}" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$dir" -j"$(nproc)" --target "$@"
  else
    cmake --build "$dir" -j"$(nproc)"
  fi
}

# grava_arquivo DESTINO [MODO]: writes standard input as DESTINO, whole or not at all: under a
# temporary name of its own in the same folder, then renamed, so that a link put in DESTINO's
# place (a folder other users may write) is replaced, never written through. MODO defaults to
# 0644, whatever the umask.
grava_arquivo() {
  local destino=$1 modo=${2:-0644} temporario
  temporario=$(mktemp "$destino.XXXXXX") || return 1
  if cat > "$temporario" && chmod "$modo" "$temporario" && mv -fT "$temporario" "$destino"; then
    return 0
  fi
  rm -f "$temporario"
  return 1
}
