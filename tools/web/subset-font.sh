#!/usr/bin/env bash
# Cuts Noto Sans CJK (and Noto Sans for the few letters it lacks) down to the
# characters of the game's texts, into $WEB_DEPS/fonts, then checks that every
# character has a glyph. Rebuilds only when lang.tsv, src/ or the script changed.
set -euo pipefail
source "$(dirname "$0")/env.sh"

pkgs=(python3 python3-fonttools fonts-noto-cjk fonts-noto-core)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

out="$WEB_DEPS/fonts"
# Debian's python, which has fonttools, whatever python3 is first on PATH.
py=/usr/bin/python3
inputs=$(cat "$REPO_ROOT/assets/localization/lang.tsv" "$WEB_TOOLS/subset_font.py" \
           $(find "$REPO_ROOT/src" -name '*.cpp' -o -name '*.h' | sort) | sha256sum | cut -d' ' -f1)
if [ "$(cat "$out/inputs.sha256" 2>/dev/null)" = "$inputs" ]; then
  "$py" "$WEB_TOOLS/subset_font.py" --repo "$REPO_ROOT" --out "$out" --check
else
  "$py" "$WEB_TOOLS/subset_font.py" --repo "$REPO_ROOT" --out "$out"
  echo "$inputs" > "$out/inputs.sha256"
fi
ls -l "$out"/*.tt[cf]
