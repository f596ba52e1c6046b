# Sourced by the browser tests: what they need to drive a page in headless
# Chromium, and serving a built folder on 127.0.0.1.

# Chromium, node and puppeteer-core; each only when it is missing.
browser_test_tools() {
  local need=()
  dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed" || need+=(chromium)
  # A machine may bring its own node and npm; else Debian's.
  command -v node > /dev/null || need+=(nodejs)
  command -v npm > /dev/null || need+=(npm)
  if [ ${#need[@]} -gt 0 ]; then
    if [ "$(id -u)" != 0 ]; then
      echo "browser test: missing ${need[*]} (install them from Debian's packages, or run as root)" >&2
      exit 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
  fi
  # npm ci only when the lock file changed since the last install.
  local lock_sum
  lock_sum=$(sha256sum "$WEB_TOOLS/package-lock.json" | cut -d' ' -f1)
  if [ "$(cat "$WEB_TOOLS/node_modules/.lock-sum" 2>/dev/null)" != "$lock_sum" ]; then
    (cd "$WEB_TOOLS" && timeout 600 npm ci --no-audit --no-fund --loglevel=error) ||
      { echo "browser test: npm ci of tools/web/package-lock.json failed" >&2; exit 1; }
    echo "$lock_sum" > "$WEB_TOOLS/node_modules/.lock-sum"
  fi
}

# Serves folder $1 on a free port of 127.0.0.1 until the calling script ends;
# sets `port`.
serve_folder() {
  local log="$1/serve.log"
  node "$WEB_TOOLS/serve.mjs" "$1" 0 > "$log" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do grep -q '^listening' "$log" && break; sleep 0.1; done
  port=$(sed -n 's/^listening //p' "$log")
  [ -n "$port" ] || { echo "browser test: the local server did not start within 5 s:" >&2; cat "$log" >&2; exit 1; }
}
