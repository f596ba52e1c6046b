#pragma once
// The outside addresses the game uses: the coupon sheet, the time server,
// the privacy policy and the store page. Each has a build-time default
// (-DIRONARM_DEFAULT_COUPON_URL=... and so on), which an environment
// variable overrides, which a command-line flag overrides.
#include <functional>
#include <string>
#include <vector>

namespace platform {

using EnvLookup = std::function<const char*(const char* name)>;

struct Addresses {
  std::string couponUrl;   // the coupon sheet, tab-separated text
  // Where network time comes from: "host[:port]" of an SNTP server, or an
  // http(s) address whose answers' Date header is the time (a browser cannot
  // reach SNTP). Empty in the browser: the page's own address.
  std::string timeServer;
  std::string privacyUrl;  // the privacy policy
  std::string storeUrl;    // the game's store page (the review button)
};

Addresses defaultAddresses();

// Starts from the defaults, applies IRONARM_COUPON_URL, IRONARM_TIME_SERVER,
// IRONARM_PRIVACY_URL and IRONARM_STORE_URL, then --coupon-url,
// --time-server, --privacy-url and --store-url ("--flag value" or
// "--flag=value"), removing those flags and their values from `args` and
// leaving every other argument in order (nothing after a bare "--" is read).
// On a missing or bad value returns false and says why in `error`.
bool takeAddressFlags(std::vector<std::string>& args, Addresses& out, std::string& error,
                      const EnvLookup& env = {});

// The --help lines of those flags.
std::vector<std::string> addressHelpLines();

}  // namespace platform
