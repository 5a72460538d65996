#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test in a normal build and
# in a build under AddressSanitizer and UndefinedBehaviorSanitizer, each
# under a French C locale (as on our users' desktops) and under C.UTF-8.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/dependances.sh
# The package test also needs dpkg-dev (dpkg-shlibdeps) and lintian.
manque=()
for p in dpkg-dev lintian; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manque+=("$p")
done
if [ ${#manque[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${manque[@]}"
fi
jobs=$(nproc)

# A real French locale: the machine's, or one generated here when it lacks it.
if ! locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8'; then
  export LOCPATH="$PWD/build-locales"
  if [ ! -f "$LOCPATH/fr_FR.UTF-8/LC_NUMERIC" ]; then
    mkdir -p "$LOCPATH"
    localedef -i fr_FR -f UTF-8 "$LOCPATH/fr_FR.UTF-8" || true
  fi
fi
if [ "$(LC_ALL=fr_FR.UTF-8 /usr/bin/printf '%.1f' 1.5 2>/dev/null)" != "1,5" ]; then
  echo "teste.sh : la locale fr_FR.UTF-8 est introuvable" >&2
  exit 1
fi
# Tests that switch to the French locale themselves fail rather than skip.
export ONDAXIS_EXIGE_FR=1

suite() {
  local dossier=$1 locale
  for locale in fr_FR.UTF-8 C.UTF-8; do
    echo "== $dossier, LC_ALL=$locale"
    LC_ALL=$locale ctest --test-dir "$dossier" --output-on-failure -j "$jobs"
  done
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
suite build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DONDAXIS_SANITIZE=ON
cmake --build build-asan -j "$jobs"
suite build-asan
bash tools/fuzz.sh
