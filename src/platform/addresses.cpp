/*
 * Settles which outside addresses the game uses, and describes the options for its help text. One
 * table, kEntries, drives it all: the environment pass, the command-line pass and the help lines
 * loop over it, and each value given passes check() before it is stored. Later sources overwrite
 * earlier ones, so the order of the passes is the order of precedence.
 */
#include "platform/addresses.h"

#include <algorithm>
#include <cstdlib>

#include "platform/http_client.h"
#include "platform/net_time.h"

#ifndef IRONARM_DEFAULT_COUPON_URL
#define IRONARM_DEFAULT_COUPON_URL "https://ironarm.example/coupon.tsv"
#endif
#ifndef IRONARM_DEFAULT_TIME_SERVER
#define IRONARM_DEFAULT_TIME_SERVER "pool.ntp.org"
#endif
#ifndef IRONARM_DEFAULT_PRIVACY_URL
#define IRONARM_DEFAULT_PRIVACY_URL "https://ironarm.example/privacy"
#endif
#ifndef IRONARM_DEFAULT_STORE_URL
#define IRONARM_DEFAULT_STORE_URL "https://ironarm.example/store"
#endif

namespace platform {

namespace {

struct Entry {
  const char* flag;
  const char* env;
  const char* metavar;
  const char* what;
  // A pointer to member lets the same loops read and write whichever address the row stands for.
  std::string Addresses::*field;
  bool isTimeServer;
};

const Entry kEntries[] = {
    {"--coupon-url", "IRONARM_COUPON_URL", "URL", "coupon sheet address", &Addresses::couponUrl, false},
    {"--time-server", "IRONARM_TIME_SERVER", "HOST[:PORT]|URL", "network time: SNTP server, or http(s) Date source",
     &Addresses::timeServer, true},
    {"--privacy-url", "IRONARM_PRIVACY_URL", "URL", "privacy policy address", &Addresses::privacyUrl, false},
    {"--store-url", "IRONARM_STORE_URL", "URL", "store page address", &Addresses::storeUrl, false},
};

// Empty when the value is fine, else why not.
std::string check(const Entry& e, const std::string& value) {
  if (e.isTimeServer) {
    std::string host;
    std::uint16_t port = 0;
    // A web address is accepted before the host parser is tried. The parsed host and port are
    // thrown away; only whether parsing succeeds matters here.
    if (isHttpAddress(value)) return "";
    return parseTimeServer(value, host, port) ? "" : "not a time server HOST[:PORT]: \"" + value + "\"";
  }
  return isHttpAddress(value) ? "" : "not an http or https address: \"" + value + "\"";
}

}  // namespace

Addresses defaultAddresses() {
  // The order must match the members of Addresses: all four are strings, so a swap would still
  // compile.
  return Addresses{IRONARM_DEFAULT_COUPON_URL, IRONARM_DEFAULT_TIME_SERVER, IRONARM_DEFAULT_PRIVACY_URL,
                   IRONARM_DEFAULT_STORE_URL};
}

bool takeAddressFlags(std::vector<std::string>& args, Addresses& out, std::string& error, const EnvLookup& env) {
  // Work happens on copies; `args` and `out` are assigned only at the end, so a failure leaves
  // both as they were.
  Addresses a = defaultAddresses();
  for (const Entry& e : kEntries) {
    const char* value = env ? env(e.env) : std::getenv(e.env);
    // An empty variable counts as unset. A bad one fails the whole call, even when a flag would
    // have overridden it.
    if (value == nullptr || value[0] == '\0') continue;
    if (std::string why = check(e, value); !why.empty()) {
      error = std::string(e.env) + ": " + why;
      return false;
    }
    a.*e.field = value;
  }
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // The "--" itself is kept too, for whoever reads the arguments next.
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    const Entry* hit = nullptr;
    std::string value;
    for (const Entry& e : kEntries) {
      std::string flag = e.flag;
      if (arg == flag) {
        if (i + 1 >= args.size()) {
          error = flag + " needs a value (" + e.metavar + ")";
          return false;
        }
        hit = &e;
        // Takes the next argument whatever it looks like, even another flag, and steps past it;
        // check() then judges it.
        value = args[++i];
      } else if (arg.rfind(flag + "=", 0) == 0) {
        hit = &e;
        // Skips the flag and its "=": "--store-url" has 11 characters, so its value starts at
        // index 12.
        value = arg.substr(flag.size() + 1);
      }
      if (hit) break;
    }
    if (!hit) {
      rest.push_back(arg);
      continue;
    }
    if (std::string why = check(*hit, value); !why.empty()) {
      error = std::string(hit->flag) + ": " + why;
      return false;
    }
    a.*hit->field = value;
  }
  args = std::move(rest);
  out = std::move(a);
  return true;
}

std::vector<std::string> addressHelpLines() {
  Addresses d = defaultAddresses();
  std::vector<std::string> lines;
  for (const Entry& e : kEntries) {
    std::string head = "  " + std::string(e.flag) + " " + e.metavar;
    // Pads to column 28, or one space past a longer head: the time server's 31 characters become
    // 32.
    head.resize(std::max<std::size_t>(28, head.size() + 1), ' ');
    const std::string& fallback = d.*e.field;
    lines.push_back(head + e.what + " (env " + e.env + "; default " + (fallback.empty() ? "none" : fallback) + ")");
  }
  return lines;
}

}  // namespace platform
