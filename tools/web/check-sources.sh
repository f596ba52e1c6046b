#!/usr/bin/env bash
# Compiles every game source of the browser build (syntax only) with the browser toolchain, the
# web libraries' headers and tools/web/include, and lists each error as
# file:line. Exits non-zero while any source does not compile: the list of
# what the port still has to change.
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$WEB_TOOLS/build-deps.sh" > /dev/null 2>&1 || "$WEB_TOOLS/build-deps.sh"

cd "$REPO_ROOT"
flags="-std=c++20 -pthread -mtail-call -fsyntax-only -ferror-limit=0 -I$WEB_TOOLS/include -Isrc $(pkg-config --cflags sdl2 SDL2_image SDL2_ttf SDL2_mixer sqlite3 zlib)"
flags+=' -DIRONARM_VERSION=\"web\" -DIRONARM_ASSET_DIR=\"/assets\"'  # quoted for the sh below
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The desktop's transports and font lookup are not the browser's (see src/web).
find src -name '*.cpp' ! -name '*_desktop.cpp' | sort > "$tmp/files"
# One compiler per file, four at a time; each writes its own log.
xargs -P "$WEB_JOBS" -I{} sh -c 'em++ '"$flags"' "$1" > "$2/$(echo "$1" | tr / _).log" 2>&1 || true' _ {} "$tmp" < "$tmp/files"
errors=$(cat "$tmp"/*.log | grep -E '^src/[^:]+:[0-9]+:[0-9]+: (fatal )?error:' | sed 's/ \[-W[^]]*\]$//' | sort -t: -k1,1 -k2,2n -u || true)
n=$(printf '%s' "$errors" | grep -c . || true)
printf '%s\n' "$errors"
echo "$(wc -l < "$tmp/files") sources, $n errors"
[ "$n" -eq 0 ]
