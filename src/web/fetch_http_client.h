#pragma once
// The browser's HTTP transport: the page's fetch. The browser does the
// redirects, certificates and protocols itself; the status, the size cap and
// the time-out are the client's own rules, kept here as on the desktop.
#include <map>
#include <memory>

#include "platform/http_client.h"

namespace platform {

class FetchHttpClient : public HttpClient {
 public:
  explicit FetchHttpClient(HttpOptions options = {});
  ~FetchHttpClient() override;  // unfinished fetches run on, their answers dropped
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  RequestId get(const std::string& url, HttpCallback callback) override;
  void cancel(RequestId id) override;
  void poll() override;
  std::size_t pending() const override { return callbacks_.size(); }

  struct Inbox;  // finished answers, filled on the page's thread

 private:
  HttpOptions options_;
  std::shared_ptr<Inbox> inbox_;
  RequestId nextId_ = 1;
  std::map<RequestId, HttpCallback> callbacks_;
};

}  // namespace platform
