// The HTTP library of the browser build (see tools/web/include/curl/curl.h):
// no request can start, so the client reports each one as failed at once.
// The worker's wait still sleeps and wakes like the real one, so the client
// thread costs nothing while idle.
#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
struct Multi {
  std::mutex mutex;
  std::condition_variable woken;
  bool wake = false;
};
}  // namespace

extern "C" {

CURLcode curl_global_init(long) { return CURLE_OK; }
CURL* curl_easy_init() { return nullptr; }
void curl_easy_cleanup(CURL*) {}
CURLcode curl_easy_setopt(CURL*, CURLoption, ...) { return CURLE_FAILED_INIT; }
CURLcode curl_easy_getinfo(CURL*, CURLINFO, ...) { return CURLE_FAILED_INIT; }
const char* curl_easy_strerror(CURLcode) { return "no network in this build"; }

CURLM* curl_multi_init() { return new Multi; }
CURLMcode curl_multi_cleanup(CURLM* multi) {
  delete static_cast<Multi*>(multi);
  return CURLM_OK;
}
CURLMcode curl_multi_add_handle(CURLM*, CURL*) { return CURLM_BAD_HANDLE; }
CURLMcode curl_multi_remove_handle(CURLM*, CURL*) { return CURLM_OK; }
CURLMcode curl_multi_perform(CURLM*, int* running) {
  if (running) *running = 0;
  return CURLM_OK;
}
CURLMsg* curl_multi_info_read(CURLM*, int* left) {
  if (left) *left = 0;
  return nullptr;
}
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd*, unsigned, int timeoutMs, int* ready) {
  if (ready) *ready = 0;
  auto* m = static_cast<Multi*>(multi);
  std::unique_lock<std::mutex> lock(m->mutex);
  m->woken.wait_for(lock, std::chrono::milliseconds(timeoutMs), [m] { return m->wake; });
  m->wake = false;
  return CURLM_OK;
}
CURLMcode curl_multi_wakeup(CURLM* multi) {
  auto* m = static_cast<Multi*>(multi);
  {
    std::lock_guard<std::mutex> lock(m->mutex);
    m->wake = true;
  }
  m->woken.notify_one();
  return CURLM_OK;
}

}  // extern "C"
