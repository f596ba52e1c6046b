/*
 * Holds the address and header rules the HTTP clients share, the step that hands finished results
 * to their callbacks, and a client that answers from a table instead of the network. The scripted
 * client copies its answer when a request is made and queues it, then counts polls until it is
 * due. In both delivery paths a request is taken out of its container before its callback runs, so
 * the callback may start or cancel requests.
 */
#include "platform/http_client.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform {

bool isHttpAddress(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t hostAt = 0;
  if (lower.rfind("http://", 0) == 0) {
    hostAt = 7;
  } else if (lower.rfind("https://", 0) == 0) {
    hostAt = 8;
  } else {
    return false;
  }
  if (url.size() <= hostAt || url[hostAt] == '/') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

void deliverHttpResults(std::vector<std::pair<RequestId, HttpResult>>& done,
                        std::map<RequestId, HttpCallback>& callbacks) {
  for (auto& [id, result] : done) {
    auto it = callbacks.find(id);
    if (it == callbacks.end()) continue;  // cancelled
    // Moved out and erased first, so pending() no longer counts this request while its callback
    // runs, and cancelling its own id there does nothing.
    HttpCallback cb = std::move(it->second);
    callbacks.erase(it);
    if (cb) cb(result);
  }
}

void addHeaderField(const std::string& line, std::map<std::string, std::string>& fields) {
  std::size_t end = line.size();
  while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r')) --end;
  const std::size_t colon = line.find(':');
  // Only the first colon splits the line, so the colons of a time stay in the value: "Date: Sun,
  // 06 Nov 1994 08:49:37 GMT" gives "date" and the whole date. A line without a colon, such as the
  // blank one that ends the headers, is skipped.
  if (colon == std::string::npos || colon == 0 || colon > end) return;
  std::string name = line.substr(0, colon);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t from = colon + 1;
  while (from < end && (line[from] == ' ' || line[from] == '\t')) ++from;
  while (end > from && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  fields[name] = line.substr(from, end - from);
}

namespace {

HttpResult failure(std::string error) {
  HttpResult r;
  r.error = std::move(error);
  return r;
}


}  // namespace

// --- ScriptedHttpClient ---

void ScriptedHttpClient::setResponse(const std::string& url, HttpResult result) {
  responses_[url] = std::move(result);
}

void ScriptedHttpClient::setBody(const std::string& url, std::string body) {
  HttpResult r;
  r.ok = true;
  r.status = 200;
  r.body = std::move(body);
  setResponse(url, std::move(r));
}

void ScriptedHttpClient::setFailure(const std::string& url, std::string error, long status) {
  HttpResult r;
  r.status = status;
  r.error = std::move(error);
  setResponse(url, std::move(r));
}

void ScriptedHttpClient::clearResponses() { responses_.clear(); }

RequestId ScriptedHttpClient::get(const std::string& url, HttpCallback callback) {
  requested_.push_back(url);
  auto it = responses_.find(url);
  // An address with no script still gets an answer, a failure delivered through poll() like the
  // others.
  HttpResult r = it != responses_.end() ? it->second : failure("no scripted answer for " + url);
  RequestId id = nextId_++;
  queue_.push_back(Queued{id, delayPolls_, std::move(r), std::move(callback)});
  return id;
}

void ScriptedHttpClient::cancel(RequestId id) {
  auto it = std::find_if(queue_.begin(), queue_.end(), [id](const Queued& q) { return q.id == id; });
  if (it != queue_.end()) queue_.erase(it);
}

void ScriptedHttpClient::poll() {
  // Requests made by the callbacks below wait for the next poll.
  std::vector<RequestId> due;
  for (Queued& q : queue_) {
    // A delay of 1 drops to 0 and is due at this poll; a delay of 3 is due at the third. Ids are
    // collected rather than iterators, which a callback's changes to the queue would invalidate.
    if (--q.pollsLeft <= 0) due.push_back(q.id);
  }
  for (RequestId id : due) {
    auto it = std::find_if(queue_.begin(), queue_.end(), [id](const Queued& q) { return q.id == id; });
    if (it == queue_.end()) continue;  // cancelled by an earlier callback
    Queued q = std::move(*it);
    queue_.erase(it);
    if (q.callback) q.callback(q.result);
  }
}

}  // namespace platform
