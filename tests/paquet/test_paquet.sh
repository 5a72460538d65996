#!/usr/bin/env bash
# The Debian package: built with CPack from the build tree, its files
# against the expected list, lintian without error, its manual pages
# rendered without warning, and its programs run from an unpacked root.
#   test_paquet.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source=$2
version=$3
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$travail/sortie" > "$travail/cpack.log" 2>&1 ||
  { cat "$travail/cpack.log"; exit 1; }
deb="$travail/sortie/ondaxis_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "paquet absent : $deb"; ls "$travail/sortie"; exit 1; }

# Files (not folders), against the list.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort > "$travail/contenu"
if ! diff -u <(sort "$source/tests/paquet/contenu.txt") "$travail/contenu"; then
  echo "le contenu du paquet diffère de tests/paquet/contenu.txt"
  exit 1
fi
# Every file owned by root, programs executable.
if dpkg-deb -c "$deb" | awk '{print $2}' | grep -v '^root/root$'; then
  echo "fichiers qui n'appartiennent pas à root"
  exit 1
fi
dpkg-deb -c "$deb" | grep -E ' \./usr/bin/(ondaxis|tds-sim)$' | grep -q '^-rwxr-xr-x' ||
  { echo "programmes non exécutables"; exit 1; }
# The control fields: version from the project, dependencies found.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "version"; exit 1; }
for dependance in libqt6widgets6 qt6-translations-l10n; do
  dpkg-deb -f "$deb" Depends | grep -q "$dependance" ||
    { echo "dépendances : $(dpkg-deb -f "$deb" Depends)"; exit 1; }
done

# lintian: no error (warnings and information are allowed).
lintian --fail-on error --tag-display-limit 0 "$deb" > "$travail/lintian.log" 2>&1 ||
  { cat "$travail/lintian.log"; exit 1; }
grep '^E:' "$travail/lintian.log" && exit 1

# Unpacked into a root of its own: the programs run, the pages render.
dpkg-deb -x "$deb" "$travail/racine"
# The help texts are read whole first: a reader that stops at the first
# match would leave the program writing into a closed pipe.
# The help in each language: French on a French desktop, English (the
# translation embedded in the program) on any other.
aide=$(LANGUAGE= LC_ALL=fr_FR.UTF-8 "$travail/racine/usr/bin/ondaxis" --help)
head -1 <<<"$aide" | grep -q '^Usage : ondaxis' || { echo "ondaxis --help (fr)"; exit 1; }
aide=$(LANGUAGE= LC_ALL=C.UTF-8 "$travail/racine/usr/bin/ondaxis" --help)
head -1 <<<"$aide" | grep -q '^Usage: ondaxis' || { echo "ondaxis --help (en)"; exit 1; }
aide=$("$travail/racine/usr/bin/tds-sim" --help)
grep -q -- '--port' <<<"$aide" || { echo "tds-sim --help"; exit 1; }
for page in man1/ondaxis fr/man1/ondaxis man1/tds-sim fr/man1/tds-sim; do
  avertissements=$(zcat "$travail/racine/usr/share/man/$page.1.gz" |
    groff -k -ww -man -Tutf8 2>&1 >/dev/null)
  [ -z "$avertissements" ] || { echo "$page(1) : $avertissements"; exit 1; }
done
# The pages in English by default, in French under a French locale.
for page in ondaxis tds-sim; do
  zcat "$travail/racine/usr/share/man/man1/$page.1.gz" | grep -q '^\.SH NAME$' ||
    { echo "$page(1) : pas en anglais"; exit 1; }
  zcat "$travail/racine/usr/share/man/fr/man1/$page.1.gz" | grep -q '^\.SH NOM$' ||
    { echo "fr/$page(1) : pas en français"; exit 1; }
done
echo "paquet ondaxis_${version} : contenu, lintian, pages et programmes vérifiés"
