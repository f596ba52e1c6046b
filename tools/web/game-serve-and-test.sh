#!/usr/bin/env bash
# Builds the game for the browser (tools/build-web.sh), serves it on 127.0.0.1
# and plays it in headless Chromium (game-test.mjs). Screenshots land in
# $1/shots (default build-web/shots).
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$WEB_TOOLS/browser-test-lib.sh"
out="${1:-$REPO_ROOT/build-web}"

browser_test_tools
"$REPO_ROOT/tools/build-web.sh" "$out"
out="$(cd "$out" && pwd)"
serve_folder "$out"
node "$WEB_TOOLS/game-test.mjs" "http://127.0.0.1:$port/index.html" "$out/shots"
