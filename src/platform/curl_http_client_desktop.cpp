// The desktop's HTTP transport: libcurl's multi interface on one worker thread.
#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/http_client.h"

namespace platform {

namespace {

// One flag for the whole process, as several clients may be made but curl_global_init has to come
// before their other libcurl calls.
std::once_flag curlInitOnce;

// The state of one running request. libcurl keeps plain pointers to this object, its errbuf and
// its header list, so it must stay at one heap address until the easy handle is cleaned up. The
// destructor frees the list but not `easy`; whoever ends the transfer cleans that up first.
struct Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  std::string body;
  std::size_t cap = 0;
  bool overCap = false;
  std::map<std::string, std::string> headers;
  curl_slist* requestHeaders = nullptr;
  char errbuf[CURL_ERROR_SIZE] = {};
  ~Transfer() { curl_slist_free_all(requestHeaders); }
};

// One header line of an answer. A status line starts the fields over, so
// that only the final answer's (after redirects) are kept.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  std::string line(data, bytes);
  if (line.rfind("HTTP/", 0) == 0) {
    t->headers.clear();
  } else {
    addHeaderField(line, t->headers);
  }
  return bytes;
}

// Enforces the size cap here too: a chunked answer has no length for the
// library's own cap to check.
std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t bytes = size * count;
  // The subtraction cannot wrap, because the body never grows past the cap. With a cap of 1048576
  // and 1048000 bytes held, 576 more fit and 577 abort.
  if (bytes > t->cap - t->body.size()) {
    t->overCap = true;
    return 0;  // anything short of `bytes` aborts the transfer
  }
  t->body.append(data, bytes);
  return bytes;
}

std::string failureReason(CURLcode code, const Transfer& t) {
  // Tested before the code: when onWrite stops a transfer, libcurl reports only a write error,
  // which would hide the real reason.
  if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    return "answer larger than " + std::to_string(t.cap) + " bytes";
  }
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return "timed out";
    case CURLE_COULDNT_RESOLVE_HOST: return "host not found";
    case CURLE_COULDNT_RESOLVE_PROXY: return "proxy not found";
    case CURLE_COULDNT_CONNECT: return "could not connect";
    case CURLE_UNSUPPORTED_PROTOCOL: {
      // Also what an answer that is not HTTP at all (HTTP/0.9) ends with.
      char* url = nullptr;
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url);
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      const std::string u = url ? url : "";
      // Without a status and with an http(s) address the scheme cannot be at fault, so the answer
      // itself was unreadable. get() refuses other schemes up front, so the second message is for
      // an address reached by redirect.
      if (status == 0 && (u.rfind("http://", 0) == 0 || u.rfind("https://", 0) == 0))
        return "the server's answer is not HTTP";
      return "address scheme not allowed (http and https only)";
    }
    case CURLE_TOO_MANY_REDIRECTS: return "too many redirects";
    case CURLE_PEER_FAILED_VERIFICATION: return "server certificate not trusted";
    case CURLE_SSL_CONNECT_ERROR: return "TLS handshake failed";
    case CURLE_GOT_NOTHING: return "empty answer";
    case CURLE_URL_MALFORMAT: return "malformed address";
    case CURLE_RECV_ERROR: return "connection lost while receiving";
    case CURLE_SEND_ERROR: return "connection lost while sending";
    default: return curl_easy_strerror(code);
  }
}


HttpResult failure(std::string error) {
  HttpResult r;
  r.error = std::move(error);
  return r;
}


}  // namespace

// What the game thread and the worker thread share. The mutex guards stop, submitted, cancelled
// and done: requests go in through the lists and results come back through done. After
// construction the game thread uses `multi` only for curl_multi_wakeup, which libcurl allows from
// another thread.
struct CurlHttpClient::Worker {
  CurlHttpOptions options;
  CURLM* multi = nullptr;
  std::mutex mutex;
  bool stop = false;
  std::vector<std::pair<RequestId, std::string>> submitted;
  std::vector<RequestId> cancelled;
  std::vector<std::pair<RequestId, HttpResult>> done;
  std::map<RequestId, std::unique_ptr<Transfer>> active;  // worker thread only

  explicit Worker(CurlHttpOptions o) : options(std::move(o)) { multi = curl_multi_init(); }
  // Runs after the worker thread is joined, so it takes no lock. Easy handles leave the multi
  // handle before either is cleaned up, and the header lists are freed last, when `active` is
  // destroyed.
  ~Worker() {
    for (auto& [id, t] : active) {
      curl_multi_remove_handle(multi, t->easy);
      curl_easy_cleanup(t->easy);
    }
    if (multi) curl_multi_cleanup(multi);
  }

  // Locks the mutex itself, so the caller must not hold it: a std::mutex cannot be locked twice by
  // one thread.
  void finish(RequestId id, HttpResult result) {
    std::lock_guard<std::mutex> lock(mutex);
    done.emplace_back(id, std::move(result));
  }

  // Every setting that keeps a request safe; a setting the library refuses
  // refuses the request rather than running it without.
  bool configure(Transfer& t, const std::string& url) {
    CURL* e = t.easy;
    const CurlHttpOptions& o = options;
    bool ok = true;
    // Keeps the first failure: a later setting that succeeds cannot turn ok back to true.
    auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
#if LIBCURL_VERSION_NUM >= 0x075500
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
#else
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, o.maxRedirects));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!o.caBundlePath.empty()) set(curl_easy_setopt(e, CURLOPT_CAINFO, o.caBundlePath.c_str()));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs));
    set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedBytesPerSecond));
    set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, o.lowSpeedSeconds));
    set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes)));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onWrite));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader));
    set(curl_easy_setopt(e, CURLOPT_HEADERDATA, &t));
    if (o.noCache) {
      t.requestHeaders = curl_slist_append(t.requestHeaders, "Cache-Control: no-cache");
      t.requestHeaders = curl_slist_append(t.requestHeaders, "Pragma: no-cache");
      // Checked apart from the setting, because libcurl accepts a null list and the request would
      // go out without the no-cache fields.
      ok = ok && t.requestHeaders != nullptr;
      set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.requestHeaders));
    }
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));  // we run on a worker thread
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, o.userAgent.c_str()));
    return ok;
  }

  void start(RequestId id, const std::string& url) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->cap = options.maxBodyBytes;
    t->easy = curl_easy_init();
    if (!t->easy) return finish(id, failure("could not start the request"));
    // If configure() fails the handle is never added, so on both failures it is outside the multi
    // handle and cleaning it up is enough.
    if (!configure(*t, url) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
      curl_easy_cleanup(t->easy);
      return finish(id, failure("could not set up the request safely"));
    }
    active.emplace(id, std::move(t));
  }

  // Ends a transfer without posting a result. An unknown id is normal here: the request may have
  // finished before its cancellation reached the worker.
  void drop(RequestId id) {
    auto it = active.find(id);
    if (it == active.end()) return;
    curl_multi_remove_handle(multi, it->second->easy);
    curl_easy_cleanup(it->second->easy);
    active.erase(it);
  }

  // Turns a finished transfer into a result. A 404 keeps its body and headers but has ok false and
  // the error "HTTP status 404"; a time-out leaves body and headers empty. The status and reason
  // are read first, while the easy handle still exists.
  void complete(CURL* easy, CURLcode code) {
    auto it = std::find_if(active.begin(), active.end(),
                           [easy](const auto& kv) { return kv.second->easy == easy; });
    if (it == active.end()) return;
    Transfer& t = *it->second;
    HttpResult r;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (code == CURLE_OK && !t.overCap) {
      r.body = std::move(t.body);
      r.headers = std::move(t.headers);
      r.ok = r.status >= 200 && r.status < 300;
      if (!r.ok) r.error = "HTTP status " + std::to_string(r.status);
    } else {
      r.error = failureReason(code, t);
    }
    // Copied out because drop() destroys the Transfer that `t` refers to.
    RequestId id = t.id;
    drop(id);
    finish(id, std::move(r));
  }

  void run() {
    for (;;) {
      std::vector<std::pair<RequestId, std::string>> add;
      std::vector<RequestId> remove;
      {
        // Held just long enough to swap the lists out, so get(), cancel() and poll() on the game
        // thread never wait for network work.
        std::lock_guard<std::mutex> lock(mutex);
        if (stop) return;
        add.swap(submitted);
        remove.swap(cancelled);
      }
      // Starts come before drops. A request submitted and cancelled in the same round would
      // otherwise find nothing to drop and then run to its end with nobody waiting.
      for (auto& [id, url] : add) start(id, url);
      for (RequestId id : remove) drop(id);
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        // complete() removes the handle, after which libcurl no longer guarantees `msg`, so it
        // gets the two values and not the message.
        if (msg->msg == CURLMSG_DONE) complete(msg->easy_handle, msg->data.result);
      }
      // Sleeps until a socket is ready, a time-out is due or the game thread wakes us.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }
};

CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : options_(std::move(options)) {
  std::call_once(curlInitOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  worker_ = std::make_shared<Worker>(options_);
  thread_ = std::thread([w = worker_] { w->run(); });
}

CurlHttpClient::~CurlHttpClient() {
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->stop = true;
  }
  // Ends a poll that could otherwise sleep for up to a second and hold up the join. If the worker
  // is not polling yet, its next poll returns at once.
  curl_multi_wakeup(worker_->multi);
  thread_.join();
}

RequestId CurlHttpClient::get(const std::string& url, HttpCallback callback) {
  RequestId id = nextId_++;
  callbacks_.emplace(id, std::move(callback));
  if (!isHttpAddress(url)) {
    // Posted like a worker's result, so the callback runs in a later poll() and not inside get().
    worker_->finish(id, failure("not an http or https address"));
    return id;
  }
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->submitted.emplace_back(id, url);
  }
  curl_multi_wakeup(worker_->multi);
  return id;
}

void CurlHttpClient::cancel(RequestId id) {
  // Erasing the callback is what guarantees it will not run, even if the result already waits in
  // done. Telling the worker only saves the rest of the transfer. An id already delivered or
  // cancelled needs neither.
  if (callbacks_.erase(id) == 0) return;
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->cancelled.push_back(id);
  }
  curl_multi_wakeup(worker_->multi);
}

void CurlHttpClient::poll() {
  std::vector<std::pair<RequestId, HttpResult>> done;
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    // Swapped out so that callbacks run without the lock; they may call get() or cancel(), which
    // take the same mutex.
    done.swap(worker_->done);
  }
  deliverHttpResults(done, callbacks_);
}

// Counts finished requests that poll() has not delivered yet; cancelled ones leave the count at
// once.
std::size_t CurlHttpClient::pending() const { return callbacks_.size(); }

}  // namespace platform
