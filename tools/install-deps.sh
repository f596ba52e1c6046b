#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and benchmarks need.
# Runs apt-get only when something is missing, so repeated runs are quick.
set -euo pipefail
pkgs=(build-essential cmake pkg-config
      libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
      libsqlite3-dev libcurl4-openssl-dev zlib1g-dev libfontconfig1-dev fonts-noto-cjk
      fonts-noto-core librsvg2-common libgtest-dev libgmock-dev libbenchmark-dev
      chrony python3 ca-certificates openssl)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
