/*
 * Runs HTTP GET requests through the browser's fetch and hands the results over when poll() is
 * called. get() files the callback under a new id and passes a Job to the page's thread, where
 * ended() turns the answer into an HttpResult and puts it in the inbox. The inbox is the only
 * state both sides share, and its mutex guards it. callbacks_ has no lock, so get(), cancel() and
 * poll() must be called from one thread.
 */
#include "web/fetch_http_client.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct FetchHttpClient::Inbox {
  std::mutex mutex;
  std::vector<std::pair<RequestId, HttpResult>> done;
  void put(RequestId id, HttpResult r) {
    std::lock_guard<std::mutex> lock(mutex);
    done.emplace_back(id, std::move(r));
  }
};

namespace {

// One fetch; owned by the page's thread from its start to its end.
struct Job {
  RequestId id = 0;
  std::string url;
  HttpOptions options;
  double startedMs = 0;
  // Shared ownership: an answer that arrives after the client is destroyed still has an inbox to
  // land in.
  std::shared_ptr<FetchHttpClient::Inbox> inbox;
};

// Names and values alternate, and the null ends the list.
const char* const kNoCacheHeaders[] = {"Cache-Control", "no-cache", "Pragma", "no-cache", nullptr};

HttpResult resultOf(emscripten_fetch_t* f, const Job& job) {
  HttpResult r;
  r.status = f->status;
  if (f->status == 0) {
    // No answer: the browser says no more than that, so the clock tells a
    // time-out from a refused or failed connection.
    const bool late = emscripten_get_now() - job.startedMs >= static_cast<double>(job.options.totalTimeoutMs);
    r.error = late ? "timed out" : "could not connect";
    return r;
  }
  // A body of exactly the limit passes. A larger one is not copied, but the status is kept.
  if (static_cast<std::size_t>(f->numBytes) > job.options.maxBodyBytes) {
    r.error = "answer larger than " + std::to_string(job.options.maxBodyBytes) + " bytes";
    return r;
  }
  if (f->data) r.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
  const std::size_t length = emscripten_fetch_get_response_headers_length(f);
  // One byte more than the header length, for the terminator; the resize below cuts the string
  // back to the text itself.
  std::string raw(length + 1, '\0');
  emscripten_fetch_get_response_headers(f, raw.data(), raw.size());
  raw.resize(std::strlen(raw.c_str()));
  // One field per line; the last needs no newline. "A: 1\nB: 2" is cut at 4, resumes at 5, ends at
  // its size 9, and 10 stops the loop.
  for (std::size_t at = 0; at < raw.size();) {
    std::size_t end = raw.find('\n', at);
    if (end == std::string::npos) end = raw.size();
    addHeaderField(raw.substr(at, end - at), r.headers);
    at = end + 1;
  }
  // An answer such as 404 is an error here but still carries its body and headers.
  r.ok = r.status >= 200 && r.status < 300;
  if (!r.ok) r.error = "HTTP status " + std::to_string(r.status);
  return r;
}

void ended(emscripten_fetch_t* f) {
  std::unique_ptr<Job> job(static_cast<Job*>(f->userData));
  HttpResult r = resultOf(f, *job);
  // Closing frees the fetch and its data, so the result must be built first.
  emscripten_fetch_close(f);
  job->inbox->put(job->id, std::move(r));
}

// Runs on the page's thread: a browser delivers a fetch's answer only to a
// thread that returns to its event loop.
void start(void* arg) {
  Job* job = static_cast<Job*>(arg);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  // A negative time-out would turn into a huge unsigned one, so it becomes 0.
  attr.timeoutMSecs = static_cast<unsigned long>(job->options.totalTimeoutMs > 0 ? job->options.totalTimeoutMs : 0);
  if (job->options.noCache) attr.requestHeaders = kNoCacheHeaders;
  attr.userData = job;
  attr.onsuccess = ended;
  attr.onerror = ended;
  job->startedMs = emscripten_get_now();
  // With no fetch started, ended() will not run, so the job is freed and its failure reported
  // here.
  if (!emscripten_fetch(&attr, job->url.c_str())) {
    std::unique_ptr<Job> owned(job);
    HttpResult r;
    r.error = "could not start the request";
    owned->inbox->put(owned->id, std::move(r));
  }
}

}  // namespace

FetchHttpClient::FetchHttpClient(HttpOptions options)
    : options_(std::move(options)), inbox_(std::make_shared<Inbox>()) {}

FetchHttpClient::~FetchHttpClient() = default;

RequestId FetchHttpClient::get(const std::string& url, HttpCallback callback) {
  const RequestId id = nextId_++;
  callbacks_.emplace(id, std::move(callback));
  // The failure goes through the inbox like any other result, so the callback does not run inside
  // get().
  if (!isHttpAddress(url)) {
    HttpResult r;
    r.error = "not an http or https address";
    inbox_->put(id, std::move(r));
    return id;
  }
  auto* job = new Job{id, url, options_, 0, inbox_};
  if (emscripten_is_main_runtime_thread()) {
    start(job);
  } else {
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, start, job);
  }
  return id;
}

// Drops only the callback; the fetch runs on and its result still reaches the inbox.
void FetchHttpClient::cancel(RequestId id) { callbacks_.erase(id); }

void FetchHttpClient::poll() {
  std::vector<std::pair<RequestId, HttpResult>> done;
  {
    // The lock is held for the swap alone. A callback may call get(), which can lock the inbox
    // itself; what it adds waits for the next poll().
    std::lock_guard<std::mutex> lock(inbox_->mutex);
    done.swap(inbox_->done);
  }
  deliverHttpResults(done, callbacks_);
}

}  // namespace platform
