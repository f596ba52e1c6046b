#!/usr/bin/env bash
# Builds the game for the browser into $1 (default build-web/): index.html,
# index.js, index.wasm, index.worker.js and index.data (assets/ and the subset
# font). With --serve it then serves the folder on 127.0.0.1:8080 (the page
# needs the cross-origin isolation headers serve.mjs sends).
set -euo pipefail
source "$(dirname "$0")/web/env.sh"
serve=0
if [ "${1:-}" = --serve ]; then serve=1; shift; fi
out="${1:-$REPO_ROOT/build-web}"
mkdir -p "$out"

"$WEB_TOOLS/build-deps.sh"
"$WEB_TOOLS/subset-font.sh" > /dev/null
emcmake cmake -S "$REPO_ROOT" -B "$out" -DIRONARM_WEB=ON -DCMAKE_BUILD_TYPE=Release \
  -DIRONARM_WEB_FONT="$WEB_DEPS/fonts/NotoSansCJK-game-Regular.ttc" > "$out/configure.log" 2>&1 \
  || { tail -30 "$out/configure.log"; exit 1; }
cmake --build "$out" -j "$WEB_JOBS" --target ironarm_web

out="$(cd "$out" && pwd)"
files=(index.html index.js index.worker.js index.wasm index.data)
total=0; total_gz=0
for f in "${files[@]}"; do
  total=$((total + $(stat -c %s "$out/$f")))
  total_gz=$((total_gz + $(gzip -9c "$out/$f" | wc -c)))
done
echo "built in $out"
echo "index.wasm: $(stat -c %s "$out/index.wasm") B raw, $(gzip -9c "$out/index.wasm" | wc -c) B gzipped;" \
     "whole download: $total B raw, $total_gz B gzipped"
if [ "$serve" = 1 ]; then
  echo "open http://127.0.0.1:8080/"
  exec node "$WEB_TOOLS/serve.mjs" "$out" 8080
fi
