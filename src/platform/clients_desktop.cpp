// The desktop's network clients: libcurl for HTTP, SNTP for the time unless
// an http(s) time source is configured.
#include "platform/http_client.h"
#include "platform/http_time_client.h"
#include "platform/net_time.h"

namespace platform {

std::unique_ptr<HttpClient> makeHttpClient(HttpOptions options) {
  return std::make_unique<CurlHttpClient>(std::move(options));
}

std::unique_ptr<NetTimeClient> makeNetTimeClient(const std::string& timeServer) {
  if (isHttpAddress(timeServer)) return std::make_unique<HttpTimeClient>(timeServer);
  return std::make_unique<SntpClient>(timeServer);
}

}  // namespace platform
