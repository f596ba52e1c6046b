// Network time from the Date of an HTTP answer, against the loopback HTTP
// server on 127.0.0.1 with libcurl: the transport the browser's fetch stands
// in for, so the client's rules are tested here once for both.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <thread>

#include "loopback_http_server.h"
#include "platform/addresses.h"
#include "platform/http_time_client.h"

namespace {

using namespace std::chrono_literals;
using platform::HttpTimeClient;
using platform::HttpTimeOptions;
using platform::NetTimeResult;
using platform::parseImfFixdate;
using testsupport::HttpRoute;
using testsupport::LoopbackHttpServer;

// Formats a Unix time as the 29-character date header text, well within the 40-byte buffer. The
// English day and month names rely on the program staying in the default C locale, because
// strftime takes %a and %b from it.
std::string imfFixdate(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return buf;
}

std::int64_t systemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// An empty date leaves the header out altogether instead of sending a blank one, which is how the
// /none route below gets an answer without a Date.
HttpRoute dated(int status, std::string date) {
  HttpRoute r;
  r.status = status;
  r.body = "ok";
  if (!date.empty()) r.headers.emplace_back("Date", std::move(date));
  return r;
}

// Polls like the game's frame loop until every answer is in or `limit` passes.
void pollUntil(HttpTimeClient& client, const std::function<bool()>& done, std::chrono::milliseconds limit = 8000ms) {
  // The limit runs on real time, even in the test that gives the client its own clock. Running out
  // of time is not reported here, so callers must check that the answer arrived.
  auto until = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < until) {
    client.poll();
    std::this_thread::sleep_for(2ms);
  }
}

std::optional<NetTimeResult> askTime(HttpTimeClient& client) {
  std::optional<NetTimeResult> got;
  client.requestUtcTime([&](const NetTimeResult& r) { got = r; });
  pollUntil(client, [&] { return got.has_value(); });
  return got;
}

TEST(HttpDate, OnlyAWellFormedImfFixdateIsRead) {
  EXPECT_EQ(parseImfFixdate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
  EXPECT_EQ(parseImfFixdate("Thu, 29 Feb 2024 23:59:59 GMT"), platform::unixSecondsFromUtc(2024, 2, 29, 23, 59, 59));
  // A leap second is accepted and counted as the first second of the next minute, so 23:59:60 on
  // 31 December becomes midnight of 1 January.
  EXPECT_EQ(parseImfFixdate("Wed, 31 Dec 2025 23:59:60 GMT"), platform::unixSecondsFromUtc(2026, 1, 1, 0, 0, 0));
  // Round trips through imfFixdate at the edges: the epoch, 29 February 2000, the first second
  // past a signed 32-bit counter, and the last second of 2099.
  for (std::int64_t t : {0LL, 951782400LL, 2147483648LL, 4102444799LL})
    EXPECT_EQ(parseImfFixdate(imfFixdate(t)), t) << imfFixdate(t);
  // Most entries differ from a valid date in one detail, so that one check has to catch each. 31
  // Feb 2026 carries "Tue" because it would roll over to Tuesday 3 March: the weekday alone would
  // not expose it.
  const char* refused[] = {
      "",
      "Mon, 06 Nov 1994 08:49:37 GMT",   // the 6th was a Sunday
      "Sunday, 06-Nov-94 08:49:37 GMT",  // the obsolete RFC 850 form
      "Sun Nov  6 08:49:37 1994",        // asctime
      "Sun, 06 Nov 1994 08:49:37 UTC",
      "Sun, 06 Nov 1994 08:49:37 gmt",
      "sun, 06 Nov 1994 08:49:37 GMT",
      "Sun, 06 nov 1994 08:49:37 GMT",
      "Sun,  6 Nov 1994 08:49:37 GMT",
      " Sun, 06 Nov 1994 08:49:37 GMT",
      "Sun, 06 Nov 1994 08:49:37 GMT ",
      "Sun, 06 Nov 1994 24:00:00 GMT",
      "Sun, 06 Nov 1994 08:60:00 GMT",
      "Sun, 00 Nov 1994 08:49:37 GMT",
      "Tue, 31 Feb 2026 08:49:37 GMT",
      "Sun, 06 Nov 1994 08:49:37 +0000",
      "Sun, 06 Nov +994 08:49:37 GMT",
      "Sun, 06 Nov 1994 08:4 :37 GMT",
  };
  for (const char* text : refused) EXPECT_FALSE(parseImfFixdate(text)) << '"' << text << '"';
}

TEST(HttpTimeClient, TheDateOfAGoodAnswerIsTheTimeAndEverythingElseRefuses) {
  LoopbackHttpServer server;
  const std::int64_t now = systemNow();
  const std::int64_t ahead = now + 3 * platform::kSecondsPerDay;  // not the device clock's
  server.route("/good", dated(200, imfFixdate(ahead)));
  server.route("/bad", dated(200, "yesterday"));
  server.route("/obsolete", dated(200, "Sunday, 06-Nov-94 08:49:37 GMT"));
  server.route("/none", dated(200, ""));
  // The date is valid and current, so only the status can be the reason for refusing it. /silent
  // works likewise: its date is good and only the delay of 5000 ms against the 500 ms timeout
  // spoils it.
  server.route("/broken", dated(500, imfFixdate(now)));
  server.route("/past", dated(200, "Fri, 01 Jan 1999 00:00:00 GMT"));
  HttpRoute silent = dated(200, imfFixdate(now));
  silent.delayMs = 5000;
  server.route("/silent", silent);

  HttpTimeOptions quick;
  quick.timeoutMs = 500;
  {
    HttpTimeClient client(server.url("/good"), quick);
    auto got = askTime(client);
    ASSERT_TRUE(got);
    ASSERT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->time.unixSeconds, ahead);
    // Caches on the way are asked for a new answer.
    EXPECT_NE(server.lastRequestHead("/good").find("Cache-Control: no-cache"), std::string::npos)
        << server.lastRequestHead("/good");
  }
  struct Case {
    const char* path;
    const char* reason;
  };
  const Case cases[] = {
      {"/bad", "not an HTTP date: \"yesterday\""},
      {"/obsolete", "not an HTTP date"},
      {"/none", "the answer has no Date"},
      {"/broken", "HTTP status 500"},
      {"/past", "implausible date"},
      {"/silent", "timed out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new client for each path starts without a kept answer, so the hit count below belongs to
    // this case alone.
    HttpTimeClient client(server.url(c.path), quick);
    const auto start = std::chrono::steady_clock::now();
    std::optional<NetTimeResult> got;
    std::optional<bool> connected;
    // Both asks are made before the first poll, so the second finds the first one's GET still
    // unanswered and joins it.
    client.checkConnection([&](bool ok, const std::string&) { connected = ok; });
    client.requestUtcTime([&](const NetTimeResult& r) { got = r; });
    pollUntil(client, [&] { return got && connected; });
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(connected, false);
    EXPECT_NE(got->error.find(c.reason), std::string::npos) << got->error;
    // 3 s lies between the client's timeout of 0.5 s and the server's delay of 5 s, so /silent
    // passes only if the client gives up by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(server.hits(c.path), 1);  // the two asks shared one GET
  }
  HttpTimeClient nowhere("ftp://127.0.0.1/", quick);
  auto got = askTime(nowhere);
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
  EXPECT_NE(got->error.find("bad time source address"), std::string::npos) << got->error;
}

TEST(HttpTimeClient, AGoodAnswerIsReusedForAWhileAFailureNever) {
  LoopbackHttpServer server;
  const std::int64_t at = systemNow();
  server.route("/t", dated(200, imfFixdate(at)));
  auto clock = std::chrono::steady_clock::now();
  HttpTimeOptions o;
  // The client reads this variable by reference, so answers age only when the test adds to it, and
  // no real waiting is needed.
  o.now = [&] { return clock; };
  HttpTimeClient client(server.url("/t"), o);

  // The reward's two asks: a connection check, then the time.
  std::optional<bool> connected;
  client.checkConnection([&](bool ok, const std::string&) { connected = ok; });
  pollUntil(client, [&] { return connected.has_value(); });
  ASSERT_EQ(connected, true);
  clock += 4s;
  auto got = askTime(client);
  ASSERT_TRUE(got && got->ok);
  EXPECT_EQ(got->time.unixSeconds, at + 4);  // moved on by the monotonic clock
  EXPECT_EQ(server.hits("/t"), 1);

  // The kept answer is now 4 + 15 = 19 s old.
  clock += 15s;
  got = askTime(client);
  ASSERT_TRUE(got && got->ok);
  EXPECT_EQ(server.hits("/t"), 2);  // too old to reuse: asked again

  server.route("/t", dated(503, imfFixdate(at)));
  // Without this jump the answer from the second GET would be reused and the 503 would never be
  // seen.
  clock += 20s;
  got = askTime(client);
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
  got = askTime(client);  // at once: a failure is not kept
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
  EXPECT_EQ(server.hits("/t"), 4);

  // A cancelled ask never answers; the GET it started still serves the next.
  server.route("/t", dated(200, imfFixdate(at)));
  clock += 20s;
  bool called = false;
  // The cancel comes before any poll, so the GET has not been answered yet. The next ask joins it,
  // which is why the count goes from 4 to 5 and not to 6.
  client.cancel(client.requestUtcTime([&](const NetTimeResult&) { called = true; }));
  got = askTime(client);
  ASSERT_TRUE(got && got->ok);
  EXPECT_FALSE(called);
  EXPECT_EQ(server.hits("/t"), 5);
  EXPECT_EQ(client.pending(), 0u);
}

TEST(HttpTimeClient, AnHttpTimeServerAddressPicksTheDateClient) {
  std::vector<std::string> args{"ironarm", "--time-server", "https://time.example/"};
  platform::Addresses a;
  std::string error;
  // The lambda answers every lookup with null, so the address can come only from the flag in args.
  ASSERT_TRUE(platform::takeAddressFlags(args, a, error, [](const char*) { return nullptr; })) << error;
  EXPECT_EQ(a.timeServer, "https://time.example/");
  auto http = platform::makeNetTimeClient(a.timeServer);
  // byDate only borrows the object; http owns it and has to outlive the checks on it.
  auto* byDate = dynamic_cast<HttpTimeClient*>(http.get());
  ASSERT_NE(byDate, nullptr);
  EXPECT_EQ(byDate->url(), "https://time.example/");
  EXPECT_NE(dynamic_cast<platform::SntpClient*>(platform::makeNetTimeClient("127.0.0.1:1123").get()), nullptr);
}

}  // namespace
