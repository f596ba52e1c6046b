#!/usr/bin/env bash
# Builds the game for the browser (tools/build-web.sh), serves it on 127.0.0.1
# and plays it in headless Chromium (game-test.mjs). Screenshots land in
# $1/shots (default build-web/shots).
set -euo pipefail
source "$(dirname "$0")/env.sh"
out="${1:-$REPO_ROOT/build-web}"

need=()
dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed" || need+=(chromium)
command -v node > /dev/null || need+=(nodejs)
command -v npm > /dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
lock_sum=$(sha256sum "$WEB_TOOLS/package-lock.json" | cut -d' ' -f1)
if [ "$(cat "$WEB_TOOLS/node_modules/.lock-sum" 2>/dev/null)" != "$lock_sum" ]; then
  (cd "$WEB_TOOLS" && npm ci --no-audit --no-fund --loglevel=error)
  echo "$lock_sum" > "$WEB_TOOLS/node_modules/.lock-sum"
fi

"$REPO_ROOT/tools/build-web.sh" "$out"
out="$(cd "$out" && pwd)"

log="$out/serve.log"
node "$WEB_TOOLS/serve.mjs" "$out" 0 > "$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q '^listening' "$log" && break; sleep 0.1; done
port=$(sed -n 's/^listening //p' "$log")
[ -n "$port" ] || { cat "$log"; exit 1; }

node "$WEB_TOOLS/game-test.mjs" "http://127.0.0.1:$port/index.html" "$out/shots"
