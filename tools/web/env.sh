# Shared settings of the browser build; sourced by the tools/web scripts.
# WEB_DEPS may point elsewhere (e.g. a CI cache); it defaults to the repo's build-web-deps/.
WEB_TOOLS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
REPO_ROOT="$(cd "$WEB_TOOLS/../.." && pwd)"
WEB_DEPS="${WEB_DEPS:-$REPO_ROOT/build-web-deps}"
WEB_PREFIX="$WEB_DEPS/prefix"     # installed headers, static libraries, .pc files
WEB_STAMPS="$WEB_DEPS/stamps"     # one file per finished step
WEB_JOBS="${WEB_JOBS:-4}"         # other builds share the machine
# The optimising link runs node tools that need Debian's node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export PKG_CONFIG_LIBDIR="$WEB_PREFIX/lib/pkgconfig"
unset PKG_CONFIG_PATH
