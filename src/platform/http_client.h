#pragma once
// HTTP GET for the coupon sheet and the language-sheet import.
//
// Requests run off the game thread; their callbacks run only inside poll(),
// which the game calls once per frame on its own thread, so game code never
// sees a callback from another thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef IRONARM_VERSION
#define IRONARM_VERSION "0.0.0"
#endif

namespace platform {

struct HttpResult {
  bool ok = false;    // a 2xx answer with its whole body
  long status = 0;    // the final HTTP status, 0 when no answer came
  std::string body;   // the body as text; kept for non-2xx answers, empty after a transport failure
  std::string error;  // a short reason when !ok, empty otherwise
  // The final answer's header fields by lower-case name (a repeated field
  // keeps its last value); empty after a transport failure.
  std::map<std::string, std::string> headers;
};

using HttpCallback = std::function<void(const HttpResult&)>;
using RequestId = std::uint64_t;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts a GET; the callback runs once, inside a later poll(). Never 0.
  virtual RequestId get(const std::string& url, HttpCallback callback) = 0;
  // Drops a pending request: its callback will not run (a scene going away).
  virtual void cancel(RequestId id) = 0;
  // Delivers finished requests; call once per frame on the game thread.
  virtual void poll() = 0;
  // Requests whose callbacks have not run yet.
  virtual std::size_t pending() const = 0;
};

// poll()'s part in the real clients: runs the callback of each finished
// request still waiting in `callbacks` (a cancelled one is gone from there)
// and drops it.
void deliverHttpResults(std::vector<std::pair<RequestId, HttpResult>>& done,
                        std::map<RequestId, HttpCallback>& callbacks);

// Adds one "Name: value" header line (line end and blanks around the value
// dropped) to `fields` under its lower-case name; other lines are skipped.
void addHeaderField(const std::string& line, std::map<std::string, std::string>& fields);

// True for "http://..." and "https://..." (scheme in any letter case) with a
// host part and no spaces or control characters.
bool isHttpAddress(const std::string& url);

// The client's own rules, the same on every transport.
struct HttpOptions {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 10000;
  // An answer slower than this many bytes per second for lowSpeedSeconds is dropped.
  long lowSpeedBytesPerSecond = 64;
  long lowSpeedSeconds = 5;
  long maxRedirects = 3;
  std::size_t maxBodyBytes = 1024 * 1024;
  // Extra CA bundle file to trust (tests use a self-signed one); empty means
  // the system's. Verification itself is always on.
  std::string caBundlePath;
  std::string userAgent = std::string("IronArm/") + IRONARM_VERSION;
  // Ask every cache on the way for a new answer and keep none (the time
  // source: a stored answer's Date is an old time).
  bool noCache = false;
};
using CurlHttpOptions = HttpOptions;

// The transport of this build: libcurl on the desktop, fetch in the browser.
std::unique_ptr<HttpClient> makeHttpClient(HttpOptions options = {});

#ifndef __EMSCRIPTEN__

// libcurl's multi interface driven by one worker thread.
class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(CurlHttpOptions options = {});
  ~CurlHttpClient() override;  // abandons unfinished requests without calling back
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  RequestId get(const std::string& url, HttpCallback callback) override;
  void cancel(RequestId id) override;
  void poll() override;
  std::size_t pending() const override;

  struct Worker;  // the libcurl side, shared with the worker thread

 private:
  CurlHttpOptions options_;
  std::shared_ptr<Worker> worker_;
  std::thread thread_;
  RequestId nextId_ = 1;
  std::map<RequestId, HttpCallback> callbacks_;
};
#endif

// Canned answers by URL for tests of game code; each answer is delivered at
// the next poll() (or after setDelayPolls() polls).
class ScriptedHttpClient : public HttpClient {
 public:
  void setResponse(const std::string& url, HttpResult result);
  void setBody(const std::string& url, std::string body);  // a 200 answer
  void setFailure(const std::string& url, std::string error, long status = 0);
  void clearResponses();
  void setDelayPolls(int polls) { delayPolls_ = polls < 1 ? 1 : polls; }
  const std::vector<std::string>& requestedUrls() const { return requested_; }

  RequestId get(const std::string& url, HttpCallback callback) override;
  void cancel(RequestId id) override;
  void poll() override;
  std::size_t pending() const override { return queue_.size(); }

 private:
  struct Queued {
    RequestId id;
    int pollsLeft;
    HttpResult result;  // the answer as scripted when the request was made
    HttpCallback callback;
  };
  std::map<std::string, HttpResult> responses_;
  std::vector<std::string> requested_;
  std::deque<Queued> queue_;
  RequestId nextId_ = 1;
  int delayPolls_ = 1;
};

}  // namespace platform
