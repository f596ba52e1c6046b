#!/usr/bin/env bash
# Builds the browser probe, serves it on 127.0.0.1 and drives it in headless
# Chromium (probe-test.mjs). The screenshot lands beside the build.
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$WEB_TOOLS/browser-test-lib.sh"
out="${1:-$REPO_ROOT/build-web-probe}"

browser_test_tools
"$WEB_TOOLS/build-probe.sh" "$out"
out="$(cd "$out" && pwd)"
serve_folder "$out"
node "$WEB_TOOLS/probe-test.mjs" "http://127.0.0.1:$port/index.html" "$out/probe.png"
