// The browser's network clients: fetch for HTTP, and network time from the
// Date of an HTTP answer (a page cannot send UDP) - by default the page's own
// address, whose answers the page may read in full.
#include <emscripten/emscripten.h>

#include "platform/http_time_client.h"
#include "web/fetch_http_client.h"

namespace platform {

std::unique_ptr<HttpClient> makeHttpClient(HttpOptions options) {
  return std::make_unique<FetchHttpClient>(std::move(options));
}

std::unique_ptr<NetTimeClient> makeNetTimeClient(const std::string& timeServer) {
  if (!timeServer.empty()) return std::make_unique<HttpTimeClient>(timeServer);
  const char* origin = emscripten_run_script_string("location.origin");
  return std::make_unique<HttpTimeClient>(std::string(origin ? origin : "") + "/");
}

}  // namespace platform
