/*
 * Tells the time from the Date header of an HTTP answer, with one GET serving everybody who asks
 * while it is under way. An ask is refused for a bad address, joins a running GET, is met from the
 * last good answer while that is fresh, or starts a new GET. The answer comes back inside poll(),
 * where the date is checked strictly before it is stored and passed on. The state has no lock, so
 * asking and polling belong on the same thread.
 */
#include "platform/http_time_client.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

NetTimeResult failed(std::string error) {
  NetTimeResult r;
  r.error = std::move(error);
  return r;
}

// Exactly `n` decimal digits at `at`.
std::optional<int> digits(std::string_view s, std::size_t at, std::size_t n) {
  // Does no bounds check: the caller has already made sure the text is 29 characters long.
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

template <std::size_t N>
int indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

std::optional<std::int64_t> parseImfFixdate(std::string_view s) {
  // Starts at Thursday so that an index equals the days since 1970-01-01 modulo 7.
  static constexpr std::array<std::string_view, 7> kDays = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // "Sun, 06 Nov 1994 08:49:37 GMT": fixed width, case-sensitive.
  if (s.size() != 29 || s.substr(3, 2) != ", " || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' || s[19] != ':' ||
      s[22] != ':' || s.substr(25) != " GMT")
    return std::nullopt;
  const int weekday = indexOf(kDays, s.substr(0, 3));
  // An unknown name gives -1 + 1 = 0, which the month < 1 test below refuses.
  const int month = indexOf(kMonths, s.substr(8, 3)) + 1;
  const auto day = digits(s, 5, 2), year = digits(s, 12, 4);
  const auto hour = digits(s, 17, 2), minute = digits(s, 20, 2), second = digits(s, 23, 2);
  if (weekday < 0 || month < 1 || !day || !year || !hour || !minute || !second) return std::nullopt;
  // A leap second (60) is allowed by the grammar; it is read as the next second.
  if (*day < 1 || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
  const std::int64_t at = unixSecondsFromUtc(*year, month, *day, *hour, *minute, *second);
  // 23:59:60 counts as 00:00:00 of the next day, so one second is taken off to compare with the
  // day that was written.
  const UtcDateTime back = utcFromUnixSeconds(at - (*second == 60 ? 1 : 0));
  if (back.day != *day || back.month != month) return std::nullopt;  // 31 Feb and the like
  // 1970-01-01 was a Thursday.
  const std::int64_t days = (at - (*second == 60 ? 1 : 0)) / kSecondsPerDay;
  // For 6 Nov 1994 days is 9075, and 9075 % 7 = 3, the index of "Sun".
  if (((days % 7) + 7) % 7 != weekday) return std::nullopt;
  return at;
}

HttpTimeClient::HttpTimeClient(std::string url, HttpTimeOptions options, std::unique_ptr<HttpClient> http)
    : url_(std::move(url)), options_(std::move(options)), http_(std::move(http)) {
  if (!http_) {
    HttpOptions o;
    o.totalTimeoutMs = options_.timeoutMs;
    // Connecting may not outlast the whole GET: a time-out of 2000 lowers the default 5000 to
    // 2000.
    o.connectTimeoutMs = std::min<long>(o.connectTimeoutMs, options_.timeoutMs);
    o.maxBodyBytes = 256 * 1024;  // only the head counts; a page's body may come along
    o.noCache = true;
    http_ = makeHttpClient(std::move(o));
  }
}

Clock::time_point HttpTimeClient::now() const { return options_.now ? options_.now() : Clock::now(); }

void HttpTimeClient::ask(Waiter waiter) {
  if (!isHttpAddress(url_)) {
    ready_.emplace_back(std::move(waiter), failed("bad time source address \"" + url_ + "\""));
  } else if (inFlight_) {
    waiting_.push_back(std::move(waiter));  // shares the answer already on its way
  } else if (last_ && now() - last_->second < std::chrono::milliseconds(options_.reuseMs)) {
    // Whole seconds only: an answer for second 100 that is 2.9 s old gives 102. The stored answer
    // is left as it was, so reuse neither adds up rounding nor extends its life.
    const auto moved = std::chrono::duration_cast<std::chrono::seconds>(now() - last_->second).count();
    NetTimeResult r;
    r.ok = true;
    r.time = utcFromUnixSeconds(last_->first + moved);
    ready_.emplace_back(std::move(waiter), r);
  } else {
    inFlight_ = true;
    ++queries_;
    waiting_.push_back(std::move(waiter));
    // Capturing `this` works because http_ is owned here and runs the callback only from its
    // poll().
    http_->get(url_, [this](const HttpResult& r) { answered(r); });
  }
}

void HttpTimeClient::answered(const HttpResult& r) {
  // Cleared on failures too; left set, later asks would join a GET that has already ended.
  inFlight_ = false;
  NetTimeResult result;
  auto date = r.headers.find("date");
  if (!r.ok) {
    result = failed("time source: " + r.error);
  } else if (date == r.headers.end()) {
    result = failed("time source: the answer has no Date");
  } else if (auto at = parseImfFixdate(date->second); !at) {
    result = failed("time source: not an HTTP date: \"" + date->second.substr(0, 40) + "\"");
  } else if (!saneServerTime(*at)) {
    result = failed("time source: implausible date \"" + date->second + "\"");
  } else {
    result.ok = true;
    result.time = utcFromUnixSeconds(*at);
    last_.emplace(*at, now());
  }
  // After a failure no earlier time is kept, so the next ask sends a new GET.
  if (!result.ok) last_.reset();
  answerWaiting(result);
}

void HttpTimeClient::poll() {
  // Goes first, as this is where answered() runs; deliverReady() then follows in the same frame.
  http_->poll();
  deliverReady();
}

}  // namespace platform
