#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SDL2_image, SDL2_ttf with
# freetype, SDL2_mixer, SQLite, zlib) from Debian's source packages with emscripten,
# into $WEB_DEPS (default build-web-deps/). Emscripten's own ports download
# their sources, which these machines cannot do, hence Debian's.
# Each library leaves a stamp, so a second run only checks them.
set -euo pipefail
source "$(dirname "$0")/env.sh"

pkgs=(emscripten build-essential cmake pkg-config tcl dpkg-dev xz-utils
      ca-certificates debian-archive-keyring python3)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mkdir -p "$WEB_PREFIX/include" "$WEB_PREFIX/lib/pkgconfig" "$WEB_STAMPS" "$WEB_DEPS/src"
done_step() { [ -f "$WEB_STAMPS/$1" ]; }
# The game runs its helper threads in web workers: every object linked into it
# needs the shared-memory build. A cache made with other flags is rebuilt.
WEB_LIB_FLAGS="-pthread"
if [ "$(cat "$WEB_STAMPS/flags" 2>/dev/null)" != "$WEB_LIB_FLAGS" ]; then
  rm -f "$WEB_STAMPS"/{sdl2,freetype-zlib,sdl2_ttf,sdl2_image,sdl2_mixer,sqlite,zlib}
  echo "$WEB_LIB_FLAGS" > "$WEB_STAMPS/flags"
fi
mark() { date -u +%FT%TZ > "$WEB_STAMPS/$1"; }
log() { echo "[web-deps] $*" >&2; }

# --- Debian sources, through an apt set-up of our own --------------------------
# Only deb-src lines, with lists and cache under $WEB_DEPS: the system's
# sources, lists and cache stay as they are.
APTDIR="$WEB_DEPS/apt"
. /etc/os-release
suite="${VERSION_CODENAME:?no Debian codename in /etc/os-release}"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
mirror="${WEB_DEBIAN_MIRROR:-http://deb.debian.org}"
apt_opts=(-o "Dir::Etc::SourceList=$APTDIR/sources.list"
          -o "Dir::Etc::SourceParts=$APTDIR/sources.list.d"
          -o "Dir::State=$APTDIR/state" -o "Dir::Cache=$APTDIR/cache"
          -o "Dir::State::status=/var/lib/dpkg/status"
          -o "APT::Sandbox::User=root")
if ! done_step apt-lists; then
  mkdir -p "$APTDIR/sources.list.d" "$APTDIR/state/lists/partial" "$APTDIR/cache/archives/partial"
  cat > "$APTDIR/sources.list" <<EOF
deb-src [signed-by=$keyring] $mirror/debian $suite main
deb-src [signed-by=$keyring] $mirror/debian $suite-updates main
deb-src [signed-by=$keyring] $mirror/debian-security $suite-security main
EOF
  log "source lists"
  apt-get "${apt_opts[@]}" update -qq
  mark apt-lists
fi

# Unpacks a source package (Debian's patches applied) and sets SRC to its folder.
fetch() {
  local pkg=$1
  if ! done_step "src-$pkg"; then
    log "apt-get source $pkg"
    rm -rf "$WEB_DEPS/src/$pkg" && mkdir -p "$WEB_DEPS/src/$pkg"
    # Lists from an earlier run may name a version the archive has since
    # replaced: refresh them once and try again.
    if ! (cd "$WEB_DEPS/src/$pkg" && apt-get "${apt_opts[@]}" source -qq "$pkg" >/dev/null); then
      apt-get "${apt_opts[@]}" update -qq
      rm -rf "$WEB_DEPS/src/$pkg" && mkdir -p "$WEB_DEPS/src/$pkg"
      # A mirror without the security pool still has the release's own version.
      (cd "$WEB_DEPS/src/$pkg" && { apt-get "${apt_opts[@]}" source -qq "$pkg" >/dev/null 2>&1 ||
        { rm -rf ./*; apt-get "${apt_opts[@]}" source -qq "$pkg/$suite" >/dev/null; }; })
    fi
    mark "src-$pkg"
  fi
  SRC=$(find "$WEB_DEPS/src/$pkg" -mindepth 1 -maxdepth 1 -type d | head -1)
  [ -n "$SRC" ] || { echo "no source folder for $pkg" >&2; exit 1; }
}

# Static libraries only; the emscripten toolchain file looks for packages in
# the prefix alone.
cmake_lib() {
  local name=$1 src=$2; shift 2
  local b="$WEB_DEPS/build/$name"
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" -G "Unix Makefiles" -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
    -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$WEB_LIB_FLAGS" -DCMAKE_CXX_FLAGS="$WEB_LIB_FLAGS" "$@" > "$WEB_DEPS/build/$name.configure.log" 2>&1 \
    || { tail -40 "$WEB_DEPS/build/$name.configure.log"; exit 1; }
  cmake --build "$b" -j "$WEB_JOBS" > "$WEB_DEPS/build/$name.build.log" 2>&1 \
    || { tail -40 "$WEB_DEPS/build/$name.build.log"; exit 1; }
  cmake --install "$b" > /dev/null
}

step() {  # step NAME FUNCTION: runs FUNCTION once per cache
  local name=$1 fn=$2 t0=$SECONDS
  done_step "$name" && return 0
  log "building $name"
  mkdir -p "$WEB_DEPS/build"
  "$fn"
  mark "$name"
  log "$name done in $((SECONDS - t0)) s"
}

build_sdl2() {
  fetch libsdl2
  cmake_lib sdl2 "$SRC" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}
build_freetype() {
  # Plain TrueType/OpenType outlines are all the game's fonts need.
  # Compressed fonts through our zlib: the copy freetype bundles would clash with it.
  fetch freetype
  cmake_lib freetype "$SRC" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$WEB_PREFIX/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$WEB_PREFIX/include" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_sdl2_ttf() {
  fetch libsdl2-ttf
  cmake_lib sdl2_ttf "$SRC" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
}
build_sdl2_image() {
  # PNG and JPG through the bundled stb loaders, SVG through the bundled
  # nanosvg: no further libraries.
  fetch libsdl2-image
  cmake_lib sdl2_image "$SRC" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_INSTALL=ON
}
build_sdl2_mixer() {
  # The game synthesises its sounds and plays raw chunks: WAV only.
  fetch libsdl2-mixer
  cmake_lib sdl2_mixer "$SRC" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_INSTALL=ON \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON
}
build_sqlite() {
  # The single-file source is generated (tclsh) by the host build, then compiled with emcc.
  local b="$WEB_DEPS/build/sqlite"
  fetch sqlite3
  local src=$SRC
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$src/configure" --disable-tcl > configure.log 2>&1 && make sqlite3.c > make.log 2>&1) \
    || { tail -30 "$b/configure.log" "$b/make.log"; exit 1; }
  # No threads in the browser; no extension loading (no dlopen).
  emcc -O2 $WEB_LIB_FLAGS -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0
  rm -f "$WEB_PREFIX/lib/libsqlite3.a"
  emar rcs "$WEB_PREFIX/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$WEB_PREFIX/include/"
  local ver
  ver=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$b/sqlite3.h")
  cat > "$WEB_PREFIX/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$WEB_PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SQLite
Description: SQL database engine (emscripten build)
Version: $ver
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}

build_zlib() {
  # The simulator's PNG plots; the game links it as a whole.
  # Its CMake build wants the shared library too: the few sources by hand.
  fetch zlib
  local b="$WEB_DEPS/build/zlib" f
  rm -rf "$b" && mkdir -p "$b"
  # A CMake run in the tree renames its zconf.h.
  cp "$( [ -f "$SRC/zconf.h" ] && echo "$SRC/zconf.h" || echo "$SRC/zconf.h.included")" "$b/zconf.h"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 $WEB_LIB_FLAGS -DHAVE_UNISTD_H -I"$b" -c "$SRC/$f.c" -o "$b/$f.o"
  done
  rm -f "$WEB_PREFIX/lib/libz.a"
  emar rcs "$WEB_PREFIX/lib/libz.a" "$b"/*.o
  cp "$SRC/zlib.h" "$b/zconf.h" "$WEB_PREFIX/include/"
  cat > "$WEB_PREFIX/lib/pkgconfig/zlib.pc" <<EOF2
prefix=$WEB_PREFIX
Name: zlib
Description: zlib (emscripten build, static)
Version: $(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$SRC/zlib.h")
Libs: \${prefix}/lib/libz.a
Cflags: -I\${prefix}/include
EOF2
}

# The satellites' CMake builds write .pc files only for shared libraries; the
# game's CMake finds them all through pkg-config, so they are written here.
# The archive goes by its path: emcc takes -lSDL2_mixer for a request to
# download its own port.
write_pc() {  # write_pc NAME SOURCE-PACKAGE REQUIRES
  local dir ver
  dir=$(find "$WEB_DEPS/src/$2" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | head -1)
  ver=${dir##*-}; ver=${ver%%+*}
  cat > "$WEB_PREFIX/lib/pkgconfig/$1.pc" <<EOF
prefix=$WEB_PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1 (emscripten build, static)
Version: $ver
Requires: $3
Libs: \${libdir}/lib$1.a
Cflags: -I\${includedir}/SDL2
EOF
}

t0=$SECONDS
step sdl2 build_sdl2
step zlib build_zlib
step freetype-zlib build_freetype
step sdl2_ttf build_sdl2_ttf
step sdl2_image build_sdl2_image
step sdl2_mixer build_sdl2_mixer
step sqlite build_sqlite
write_pc SDL2_ttf libsdl2-ttf "sdl2 freetype2"
write_pc SDL2_image libsdl2-image sdl2
write_pc SDL2_mixer libsdl2-mixer sdl2
log "all libraries in $WEB_PREFIX ($((SECONDS - t0)) s)"
