#pragma once
// Network time from an HTTP(S) answer's Date header, for where no UDP can go
// (the browser). Each time ask is one GET with caching refused: a cached
// answer's Date is the time it was stored. Anything short of a 2xx answer
// with one well-formed, sane Date gives no time, so the daily reward refuses.
#include <chrono>
#include <cstdint>
#include <deque>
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

class HttpTimeClient : public NetTimeClient {
 public:
  // `http` null: this build's transport (makeHttpClient) with the time-out
  // above and caching refused.
  explicit HttpTimeClient(std::string url, HttpTimeOptions options = {}, std::unique_ptr<HttpClient> http = nullptr);

  NetTimeRequestId checkConnection(ConnectionCallback callback) override;
  NetTimeRequestId requestUtcTime(NetTimeCallback callback) override;
  void cancel(NetTimeRequestId id) override;
  void poll() override;
  std::size_t pending() const override { return waiting_.size() + ready_.size(); }

  const std::string& url() const { return url_; }
  int queriesSent() const { return queries_; }

 private:
  struct Waiter {
    NetTimeRequestId id = 0;
    ConnectionCallback onConnection;  // one of the two is set
    NetTimeCallback onTime;
  };
  NetTimeRequestId ask(Waiter waiter);
  void answered(const HttpResult& r);
  std::chrono::steady_clock::time_point now() const;

  std::string url_;
  HttpTimeOptions options_;
  std::unique_ptr<HttpClient> http_;
  bool inFlight_ = false;
  std::vector<Waiter> waiting_;                         // for the GET in flight
  std::deque<std::pair<Waiter, NetTimeResult>> ready_;  // for the next poll
  // The last good answer: its unix time and when it came (monotonic).
  std::optional<std::pair<std::int64_t, std::chrono::steady_clock::time_point>> last_;
  NetTimeRequestId nextId_ = 1;
  int queries_ = 0;
};

}  // namespace platform
