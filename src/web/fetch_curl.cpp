// The HTTP library of the browser build (see tools/web/include/curl/curl.h),
// over the browser's fetch. The game's HTTP client runs its transfers on a
// worker thread; the fetches start on the page's thread (a browser delivers
// their answers only to a thread that returns to its event loop, which the
// worker never does) and wake the worker when they end. The browser does the
// redirects, certificates and protocols itself; the time-out, the size cap
// and the status are the client's own rules, kept here.
#include <curl/curl.h>
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using WriteFn = std::size_t (*)(char*, std::size_t, std::size_t, void*);

// Wakes the worker out of curl_multi_poll.
struct Waker {
  std::mutex mutex;
  std::condition_variable woken;
  bool wake = false;
  void ring() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      wake = true;
    }
    woken.notify_one();
  }
};

// One fetch, shared by the worker and the page's thread (either may let go first).
struct Job {
  std::string url;
  unsigned long timeoutMs = 0;
  double started = 0;  // ms, for telling a time-out from a refusal
  std::shared_ptr<Waker> waker;
  std::mutex mutex;  // guards what follows
  bool done = false;
  long status = 0;
  std::string body;
};

struct Easy {
  std::string url;
  long timeoutMs = 0;
  curl_off_t maxBytes = -1;
  WriteFn write = nullptr;
  void* writeData = nullptr;
  long status = 0;
  std::shared_ptr<Job> job;  // set once started
  bool reported = false;
};

struct Multi {
  std::shared_ptr<Waker> waker = std::make_shared<Waker>();
  std::vector<Easy*> handles;
  std::deque<CURLMsg> finished;
  CURLMsg current{};
};

// --- the page's thread ---

void ended(emscripten_fetch_t* f) {
  auto* holder = static_cast<std::shared_ptr<Job>*>(f->userData);
  const std::shared_ptr<Job> job = *holder;
  delete holder;
  {
    std::lock_guard<std::mutex> lock(job->mutex);
    job->status = f->status;
    if (f->status != 0 && f->data) job->body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    job->done = true;
  }
  emscripten_fetch_close(f);
  job->waker->ring();
}

void startOnPage(void* arg) {
  auto* holder = static_cast<std::shared_ptr<Job>*>(arg);
  Job& job = **holder;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = job.timeoutMs;
  attr.userData = holder;
  attr.onsuccess = ended;
  attr.onerror = ended;
  if (!emscripten_fetch(&attr, job.url.c_str())) {
    const std::shared_ptr<Job> keep = *holder;
    delete holder;
    std::lock_guard<std::mutex> lock(keep->mutex);
    keep->done = true;
    keep->waker->ring();
  }
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long) { return CURLE_OK; }
CURL* curl_easy_init() { return new Easy; }
void curl_easy_cleanup(CURL* easy) { delete static_cast<Easy*>(easy); }

CURLcode curl_easy_setopt(CURL* easy, int option, ...) {
  if (!easy) return CURLE_FAILED_INIT;
  auto& e = *static_cast<Easy*>(easy);
  va_list args;
  va_start(args, option);
  switch (option) {
    case CURLOPT_URL: e.url = va_arg(args, const char*); break;
    case CURLOPT_TIMEOUT_MS: e.timeoutMs = va_arg(args, long); break;
    case CURLOPT_MAXFILESIZE_LARGE: e.maxBytes = va_arg(args, curl_off_t); break;
    case CURLOPT_WRITEFUNCTION: e.write = va_arg(args, WriteFn); break;
    case CURLOPT_WRITEDATA: e.writeData = va_arg(args, void*); break;
    default: break;  // the browser's own business (redirects, certificates, protocols)
  }
  va_end(args);
  return CURLE_OK;
}

CURLcode curl_easy_getinfo(CURL* easy, int info, ...) {
  if (!easy) return CURLE_FAILED_INIT;
  auto& e = *static_cast<Easy*>(easy);
  va_list args;
  va_start(args, info);
  CURLcode code = CURLE_OK;
  if (info == CURLINFO_RESPONSE_CODE) *va_arg(args, long*) = e.status;
  else if (info == CURLINFO_EFFECTIVE_URL) *va_arg(args, const char**) = e.url.c_str();
  else code = CURLE_FAILED_INIT;
  va_end(args);
  return code;
}

const char* curl_easy_strerror(CURLcode code) {
  return code == CURLE_WRITE_ERROR ? "the answer could not be taken" : "the request failed";
}

CURLM* curl_multi_init() { return new Multi; }
CURLMcode curl_multi_cleanup(CURLM* multi) {
  delete static_cast<Multi*>(multi);
  return CURLM_OK;
}
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
  if (!multi || !easy) return CURLM_BAD_HANDLE;
  static_cast<Multi*>(multi)->handles.push_back(static_cast<Easy*>(easy));
  return CURLM_OK;
}
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
  auto& h = static_cast<Multi*>(multi)->handles;
  for (auto it = h.begin(); it != h.end(); ++it)
    if (*it == easy) {
      h.erase(it);
      break;
    }
  return CURLM_OK;
}
CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  auto& m = *static_cast<Multi*>(multi);
  int pending = 0;
  for (Easy* e : m.handles) {
    if (e->reported) continue;
    if (!e->job) {
      e->job = std::make_shared<Job>();
      e->job->url = e->url;
      e->job->timeoutMs = e->timeoutMs > 0 ? static_cast<unsigned long>(e->timeoutMs) : 0;
      e->job->waker = m.waker;
      e->job->started = emscripten_get_now();
      emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, startOnPage, new std::shared_ptr<Job>(e->job));
    }
    std::unique_lock<std::mutex> lock(e->job->mutex);
    if (!e->job->done) {
      ++pending;
      continue;
    }
    e->reported = true;
    e->status = e->job->status;
    CURLcode code = CURLE_OK;
    if (e->status == 0) {
      const double ms = emscripten_get_now() - e->job->started;
      code = e->timeoutMs > 0 && ms >= e->timeoutMs ? CURLE_OPERATION_TIMEDOUT : CURLE_COULDNT_CONNECT;
    } else if (e->maxBytes >= 0 && static_cast<curl_off_t>(e->job->body.size()) > e->maxBytes) {
      code = CURLE_FILESIZE_EXCEEDED;
    } else if (e->write && !e->job->body.empty()) {
      const std::size_t n = e->job->body.size();
      if (e->write(e->job->body.data(), 1, n, e->writeData) != n) code = CURLE_WRITE_ERROR;
    }
    CURLMsg msg{};
    msg.msg = CURLMSG_DONE;
    msg.easy_handle = e;
    msg.data.result = code;
    m.finished.push_back(msg);
  }
  if (running) *running = pending;
  return CURLM_OK;
}
CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  auto& m = *static_cast<Multi*>(multi);
  if (m.finished.empty()) {
    if (left) *left = 0;
    return nullptr;
  }
  m.current = m.finished.front();
  m.finished.pop_front();
  if (left) *left = static_cast<int>(m.finished.size());
  return &m.current;
}
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd*, unsigned, int timeoutMs, int* ready) {
  if (ready) *ready = 0;
  Waker& w = *static_cast<Multi*>(multi)->waker;
  std::unique_lock<std::mutex> lock(w.mutex);
  w.woken.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&w] { return w.wake; });
  w.wake = false;
  return CURLM_OK;
}
CURLMcode curl_multi_wakeup(CURLM* multi) {
  static_cast<Multi*>(multi)->waker->ring();
  return CURLM_OK;
}

}  // extern "C"
