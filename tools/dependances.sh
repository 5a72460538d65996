#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, test and run Ondaxis.
# Does nothing when they are all present already.
set -euo pipefail
paquets=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-serialport-dev qt6-translations-l10n qt6-l10n-tools libgl-dev xvfb xauth locales)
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
