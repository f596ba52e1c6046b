#!/usr/bin/env bash
# Builds the browser probe (tools/web/probe) against the cached web libraries
# into $1 (default build-web-probe/): index.html, .js, .wasm and .data.
set -euo pipefail
source "$(dirname "$0")/env.sh"
out="$(mkdir -p "${1:-$REPO_ROOT/build-web-probe}" && cd "${1:-$REPO_ROOT/build-web-probe}" && pwd)"

"$WEB_TOOLS/build-deps.sh"
"$WEB_TOOLS/subset-font.sh" > /dev/null

probe="$WEB_TOOLS/probe"
libs=(SDL2_image SDL2_ttf SDL2_mixer sdl2 sqlite3)
# -mtail-call: coroutines that hand over to one another (symmetric transfer).
# Exceptions stay off, as in this toolchain's default.
# -pthread: the web libraries are built for shared memory (the game's threads).
cxxflags=(-std=c++20 -O2 -pthread -mtail-call -Wall -I"$WEB_TOOLS/include" $(pkg-config --cflags "${libs[@]}"))
em++ "${cxxflags[@]}" -c "$probe/probe.cpp" -o "$out/probe.o"

# -sUSE_SDL=0: our SDL2, not emscripten's built-in SDL 1 JS library.
# -sMINIFY_HTML=0: this packaging's HTML minifier crashes.
# autoResumeAudioContext/dynCall: used by SDL2's audio code from JS.
ldflags=(-O2 -pthread -mtail-call -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0
  '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]'
  '-sEXPORTED_FUNCTIONS=[_main,_probe_put,_probe_get]' '-sEXPORTED_RUNTIME_METHODS=[ccall]'
  -lidbfs.js --pre-js "$probe/save-sync.js" --shell-file "$probe/shell.html"
  --preload-file "$WEB_DEPS/fonts/NotoSansCJK-game-Regular.ttc@/fonts/NotoSansCJK-game-Regular.ttc"
  --preload-file "$probe/probe.svg@/assets/probe.svg"
  --preload-file "$REPO_ROOT/assets/sprites@/sprites")
em++ "$out/probe.o" $(pkg-config --libs "${libs[@]}") "${ldflags[@]}" -o "$out/index.html"

wasm=$(stat -c %s "$out/index.wasm")
wasm_gz=$(gzip -9c "$out/index.wasm" | wc -c)
total=0; total_gz=0
for f in index.html index.js index.wasm index.data; do
  total=$((total + $(stat -c %s "$out/$f")))
  total_gz=$((total_gz + $(gzip -9c "$out/$f" | wc -c)))
done
echo "probe built in $out"
echo "index.wasm: $wasm B raw, $wasm_gz B gzipped; download html+js+wasm+data: $total B raw, $total_gz B gzipped"
