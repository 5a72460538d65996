#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the parsers (tests/fuzz) with clang in
# build-fuzz/ and runs each one for a bounded time on a copy of its seed
# corpus, under a French C locale when the machine has one.
#   tools/fuzz.sh [seconds per harness, 5 by default]
# One line per harness with the executions run; the exit status is 1 when a
# harness crashes or breaks one of its rules, the input that did it being
# kept in build-fuzz/trouvailles/<harness>/ and the run's output in
# build-fuzz/journaux/<harness>.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

secondes=${1:-5}
if ! [[ "$secondes" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage : tools/fuzz.sh [secondes par harnais]" >&2
  exit 2
fi

bash tools/dependances.sh
paquets=(clang libclang-rt-14-dev)
manque=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manque+=("$p")
done
if [ ${#manque[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${manque[@]}"
fi

arbre=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$arbre" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DONDAXIS_FUZZ=ON -DONDAXIS_TESTS=OFF >/dev/null
# Builds on this machine share its cores: one at a time.
flock /tmp/ondaxis-build.lock cmake --build "$arbre" --target fuzz -j "$(nproc)"

if [ "$(LC_ALL=fr_FR.UTF-8 /usr/bin/printf '%.1f' 1.5 2>/dev/null)" = "1,5" ]; then
  locale=fr_FR.UTF-8
else
  locale=C.UTF-8
fi
echo "== harnais de fuzzing, $secondes s chacun, LC_ALL=$locale"

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
mkdir -p "$arbre/journaux"
reussis=0
echecs=0
for source in tests/fuzz/fuzz_*.cpp; do
  nom=$(basename "$source" .cpp)
  nom=${nom#fuzz_}
  programme="$arbre/tests/fuzz/fuzz_$nom"
  journal="$arbre/journaux/$nom.txt"
  trouvailles="$arbre/trouvailles/$nom"
  mkdir -p "$trouvailles" "$travail/$nom"
  cp -r "tests/fuzz/corpus/$nom/." "$travail/$nom/"
  statut=0
  LC_ALL=$locale ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 "$programme" \
    -max_total_time="$secondes" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$trouvailles/" "$travail/$nom" >"$journal" 2>&1 || statut=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$journal" | tail -n 1)
  if [ -z "$executions" ]; then
    # A crash ends the run before the final statistics: the last status line.
    executions=$(grep -o '^#[0-9]*' "$journal" | tail -n 1 | tr -d '#')
  fi
  if [ "$statut" -eq 0 ]; then
    reussis=$((reussis + 1))
    echo "fuzz_$nom : ${executions:-0} exécutions, aucun défaut"
  else
    echecs=$((echecs + 1))
    echo "fuzz_$nom : ÉCHEC après ${executions:-0} exécutions (code $statut)," \
      "entrée dans $trouvailles/, sortie dans $journal"
    grep -E 'ERROR|runtime error|règle violée|SUMMARY' "$journal" | head -n 5 | sed 's/^/    /'
  fi
done
echo "fuzz: $reussis passed, $echecs failed"
[ "$echecs" -eq 0 ]
