#pragma once
// Network time from an HTTP(S) answer's Date header, for where no UDP can go
// (the browser). Each time ask is one GET with caching refused: a cached
// answer's Date is the time it was stored. Anything short of a 2xx answer
// with one well-formed, sane Date gives no time, so the daily reward refuses.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http_client.h"
#include "platform/net_time.h"

namespace platform {

// Unix seconds of an IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT"), the only
// form a server may send today; the weekday must be the date's. Nothing for
// the obsolete forms or anything else.
std::optional<std::int64_t> parseImfFixdate(std::string_view text);

struct HttpTimeOptions {
  int timeoutMs = 5000;  // the whole GET
  // A good answer younger than this is moved on by the monotonic clock
  // instead of asking again (the reward asks twice per panel).
  int reuseMs = 15000;
  // The monotonic clock of that reuse (tests step it); steady_clock if empty.
  std::function<std::chrono::steady_clock::time_point()> now;
};

class HttpTimeClient : public QueryingNetTimeClient {
 public:
  // `http` null: this build's transport (makeHttpClient) with the time-out
  // above and caching refused.
  explicit HttpTimeClient(std::string url, HttpTimeOptions options = {}, std::unique_ptr<HttpClient> http = nullptr);

  void poll() override;

  const std::string& url() const { return url_; }
  int queriesSent() const { return queries_; }

 private:
  void ask(Waiter waiter) override;
  void answered(const HttpResult& r);
  std::chrono::steady_clock::time_point now() const;

  std::string url_;
  HttpTimeOptions options_;
  std::unique_ptr<HttpClient> http_;
  bool inFlight_ = false;
  // The last good answer: its unix time and when it came (monotonic).
  std::optional<std::pair<std::int64_t, std::chrono::steady_clock::time_point>> last_;
  int queries_ = 0;
};

}  // namespace platform
