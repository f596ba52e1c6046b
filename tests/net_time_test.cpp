// Network time against real servers on 127.0.0.1: Debian's chronyd, and a
// small UDP server of our own for the faulty replies chrony never sends.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "loopback_http_server.h"
#include "loopback_ntp.h"
#include "platform/net_time.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;
using platform::NetTimeClient;
using platform::NetTimeResult;
using platform::SntpClient;
using platform::SntpOptions;

using Packet = std::vector<std::uint8_t>;


// Polls like the game's frame loop until the answer comes.
std::optional<NetTimeResult> askTime(NetTimeClient& client, std::chrono::milliseconds limit = 8000ms) {
  // Stays empty when the limit passes, so a caller can tell "no answer at all" from an answer that
  // carries ok = false and an error.
  std::optional<NetTimeResult> got;
  client.requestUtcTime([&](const NetTimeResult& r) { got = r; });
  // The deadline runs on the steady clock, so a change of the machine's wall time during the test
  // neither cuts the wait short nor stretches it.
  auto until = std::chrono::steady_clock::now() + limit;
  while (!got && std::chrono::steady_clock::now() < until) {
    client.poll();
    std::this_thread::sleep_for(2ms);
  }
  return got;
}

using FakeNtpServer = testsupport::FakeTimeServer;

// 2040-03-01 12:00:00 UTC: in the NTP era after 2036, so its seconds field has the top bit clear.
const std::int64_t kServerUnix = platform::unixSecondsFromUtc(2040, 3, 1, 12, 0, 0);

// The header fields a test may bend. The default Shape is a reply the client accepts, so a case
// changes the field under test and leaves the rest believable.
struct Shape {
  int leap = 0, version = 4, mode = 4, stratum = 2;
  // Copied as exactly four bytes, so the text must supply four: "GPS" needs its zero, "RATE" fills
  // the field by itself.
  const char* refid = "GPS\0";
  bool zeroTransmit = false;
  bool foreignOriginate = false;
  std::size_t length = 48;
  std::int64_t unixSeconds = kServerUnix;  // the time the server claims
};

// Builds the answer to `request` in at least 48 bytes, so that each field write stays in bounds,
// and cuts or extends it to s.length at the very end. A length of 47 therefore loses the last byte
// of the transmit time.
Packet reply(const Packet& request, Shape s) {
  Packet p(std::max<std::size_t>(s.length, 48), 0);
  // Two bits of leap, three of version, three of mode: the defaults give 0 | 4 << 3 | 4 = 0x24,
  // and leap 3 makes it 0xE4.
  p[0] = static_cast<std::uint8_t>((s.leap << 6) | (s.version << 3) | s.mode);
  p[1] = static_cast<std::uint8_t>(s.stratum);
  std::memcpy(&p[12], s.refid, 4);
  if (request.size() >= 48) std::memcpy(&p[24], &request[40], 8);  // originate = their transmit
  // Byte 31 is the last of the originate field (24 to 31). XOR with a nonzero value always changes
  // it, so the echo can't match by luck.
  if (s.foreignOriginate) p[31] ^= 0x5a;
  std::uint64_t t = s.zeroTransmit ? 0 : platform::ntpTimestampFromUnixNanos(s.unixSeconds * 1'000'000'000LL);
  // Writes the same big-endian timestamp as receive time (32 to 39) and transmit time (40 to 47):
  // i = 0 takes the top byte with a shift of 56, i = 7 the lowest with 0. A zero transmit time
  // thus comes with a zero receive time.
  for (int i = 0; i < 8; ++i) p[32 + i] = p[40 + i] = static_cast<std::uint8_t>(t >> (56 - 8 * i));
  p.resize(s.length);
  return p;
}

// One retry means that a server which never gives a usable answer counts two requests, the number
// the failure cases below expect.
SntpOptions quick() {
  SntpOptions o;
  o.timeoutMs = 400;  // generous: a loaded machine must not turn a reply into a retry
  o.retries = 1;
  return o;
}

TEST(SntpChrony, GameFlowReadsTheServersTimeWithOneQuery) {
  // The server is up and answering once it is made (it probes chronyd itself).
  std::unique_ptr<testsupport::ChronyServer> chrony;
  // FAIL() returns from the test, so the code below never runs with an empty pointer. The pointer
  // lives outside the try block to keep the server up for the rest of the test.
  try {
    chrony = std::make_unique<testsupport::ChronyServer>();
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  // The probe is a client of its own: the answer it keeps is not shared with the second client,
  // whose query count starts at zero.
  SntpOptions o;
  o.timeoutMs = 250;
  SntpClient probe(chrony->address(), o);
  std::optional<NetTimeResult> first = askTime(probe);
  ASSERT_TRUE(first && first->ok) << (first ? first->error : "no answer");
  // chronyd serves this machine's own clock, so the system clock is the right yardstick. The 5 s
  // tolerance must also cover the second comparison, made against this same earlier reading.
  auto wall = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(static_cast<double>(first->time.unixSeconds), static_cast<double>(wall), 5.0);

  // The daily-reward flow: a connection check, then the time whatever it said.
  SntpClient client(chrony->address());
  std::optional<bool> connected;
  std::optional<NetTimeResult> time;
  // The time ask is made from inside the check's callback, which runs during poll(), so the client
  // has to accept new asks while it is handing out answers.
  client.checkConnection([&](bool ok, const std::string& error) {
    connected = ok;
    EXPECT_TRUE(error.empty()) << error;
    client.requestUtcTime([&](const NetTimeResult& r) { time = r; });
  });
  // Waiting for `time` is enough, since it can't be set before the check's callback has run.
  auto until = std::chrono::steady_clock::now() + 8s;
  while (!time && std::chrono::steady_clock::now() < until) {
    client.poll();
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_TRUE(connected.has_value());
  EXPECT_TRUE(*connected);
  ASSERT_TRUE(time.has_value());
  EXPECT_TRUE(time->ok) << time->error;
  EXPECT_NEAR(static_cast<double>(time->time.unixSeconds), static_cast<double>(wall), 5.0);
  EXPECT_EQ(client.queriesSent(), 1);  // the time ask within 15 s reused the check's answer
  EXPECT_EQ(client.pending(), 0u);
}

TEST(SntpFakeServer, SaneReplyGivesTheServersTimeAcrossThe2036Era) {
  FakeNtpServer server([](const Packet& rq) { return std::vector<Packet>{reply(rq, Shape{})}; });
  SntpClient client(server.address(), quick());
  auto r = askTime(client);
  ASSERT_TRUE(r.has_value());
  ASSERT_TRUE(r->ok) << r->error;
  // Taking the seconds field as era 0 would land 2^32 seconds too early, in 1904.
  EXPECT_EQ(r->time.unixSeconds, kServerUnix);
  EXPECT_EQ(r->time.year, 2040);
  EXPECT_EQ(r->time.month, 3);
  EXPECT_EQ(r->time.day, 1);
  EXPECT_EQ(r->time.hour, 12);
  EXPECT_EQ(server.requests(), 1);
}

TEST(SntpFakeServer, LateAnswerToTheFirstTryStillCounts) {
  // Both are declared before the server because its responder refers to them, so they are
  // destroyed after it.
  std::mutex mutex;
  std::optional<Packet> firstRequest;
  FakeNtpServer server([&](const Packet& rq) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!firstRequest) {
      firstRequest = rq;  // held back until the retry comes
      return std::vector<Packet>{};
    }
    // The retry is answered with a reply to the first request, so its originate time matches the
    // first try and not the second. The ask succeeds only if the client still recognises the
    // earlier try's timestamp.
    return std::vector<Packet>{reply(*firstRequest, Shape{})};
  });
  SntpClient client(server.address(), quick());
  auto r = askTime(client);
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->ok) << r->error;
  EXPECT_EQ(r->time.unixSeconds, kServerUnix);
  EXPECT_EQ(server.requests(), 2);
}

TEST(SntpFakeServer, EveryBadReplyEndsAsAFailureWithItsReason) {
  struct Case {
    const char* name;
    std::function<std::vector<Packet>(const Packet&)> respond;
    const char* reason;
    int requests;  // a reply to us that is wrong ends at once; one not ours is waited out and retried
  };
  // Turns a Shape into a responder. The inner lambda holds its own copy of the Shape, because the
  // parameter is gone once `one` returns.
  auto one = [](Shape s) { return [s](const Packet& rq) { return std::vector<Packet>{reply(rq, s)}; }; };
  Shape wrongMode;
  wrongMode.mode = 3;
  Shape kiss;
  kiss.stratum = 0;
  // Leap 3 alone would be reported as an unsynchronised clock. The reason expected below is the
  // kiss code, so that one must take precedence when both apply.
  kiss.leap = 3;
  kiss.refid = "RATE";
  Shape leap3;
  leap3.leap = 3;
  Shape zero;
  zero.zeroTransmit = true;
  Shape oldVersion;
  oldVersion.version = 3;
  Shape stratum16;
  stratum16.stratum = 16;
  Shape foreign;
  foreign.foreignOriginate = true;
  Shape shortPacket;
  shortPacket.length = 47;
  Shape beforeBuild;
  // This is Unix second 1,000,000,000, a well-formed time that is refused for its value.
  beforeBuild.unixSeconds = platform::unixSecondsFromUtc(2001, 9, 9, 1, 46, 40);
  Shape farAhead;
  // 2099 still fits the era rule, which reaches to 2104, so the timestamp decodes correctly and
  // the refusal comes from the range check.
  farAhead.unixSeconds = platform::unixSecondsFromUtc(2099, 1, 1, 0, 0, 0);
  const Case cases[] = {
      {"before the build", one(beforeBuild), "the server's time (2001) is not a time this game can live in", 1},
      {"decades ahead", one(farAhead), "the server's time (2099) is not a time this game can live in", 1},
      {"wrong mode", one(wrongMode), "mode 3 is not a server reply", 1},
      {"kiss-o'-death", one(kiss), "kiss-o'-death RATE", 1},
      {"leap indicator 3", one(leap3), "server clock not synchronised (leap indicator 3)", 1},
      {"zero transmit time", one(zero), "no transmit time", 1},
      {"other version", one(oldVersion), "version 3 differs from ours (4)", 1},
      {"stratum 16", one(stratum16), "server not synchronised (stratum 16)", 1},
      {"originate not ours", one(foreign), "no answer (last reply: originate time is not ours)", 2},
      {"short packet", one(shortPacket), "no answer (last reply: short reply (47 bytes))", 2},
      {"silence", [](const Packet&) { return std::vector<Packet>{}; }, "no answer", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh server and client for each case: request counts start at zero and no kept failure
    // carries over from the case before.
    FakeNtpServer server(c.respond);
    SntpClient client(server.address(), quick());
    std::optional<bool> connected;
    std::string connectionError;
    client.checkConnection([&](bool ok, const std::string& e) {
      connected = ok;
      connectionError = e;
    });
    auto until = std::chrono::steady_clock::now() + 5s;
    while (!connected && std::chrono::steady_clock::now() < until) {
      client.poll();
      std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(connected.has_value());
    EXPECT_FALSE(*connected);
    EXPECT_EQ(connectionError, server.address() + ": " + c.reason);
    EXPECT_EQ(server.requests(), c.requests);

    // The same failure reaches a time ask, and no time comes with it.
    auto r = askTime(client);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->time.unixSeconds, 0);
    // A search, not an equality test: a failure served again within the interval may have ";
    // asking again in N s" added to its reason.
    EXPECT_NE(r->error.find(c.reason), std::string::npos) << r->error;
  }
}

TEST(SntpFakeServer, AsksWithinFifteenSecondsReuseTheLastAnswer) {
  FakeNtpServer server([](const Packet& rq) { return std::vector<Packet>{reply(rq, Shape{})}; });
  const auto t0 = std::chrono::steady_clock::now();
  auto fakeNow = t0;
  SntpOptions o = quick();
  // The client reads its time through this reference, so moving fakeNow crosses the 15 s interval
  // without sleeping.
  o.now = [&] { return fakeNow; };
  SntpClient client(server.address(), o);  // the default interval: 15 s

  auto r = askTime(client);
  ASSERT_TRUE(r && r->ok) << (r ? r->error : "no answer");
  EXPECT_EQ(r->time.unixSeconds, kServerUnix);

  // Later asks within 15 s send nothing: the last answer moved on by the
  // elapsed monotonic time, still handed over at a poll, not inside the ask.
  for (auto [later, expected] : {std::pair{5000ms, kServerUnix + 5}, std::pair{14900ms, kServerUnix + 14}}) {
    // 14.9 s after the answer gives +14: the part of a second is cut off, not rounded up.
    fakeNow = t0 + later;
    std::optional<NetTimeResult> got;
    client.requestUtcTime([&](const NetTimeResult& x) { got = x; });
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(client.pending(), 1u);
    client.poll();
    ASSERT_TRUE(got && got->ok);
    EXPECT_EQ(got->time.unixSeconds, expected);
  }
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(client.queriesSent(), 1);

  // From 15 s on the server is asked again.
  fakeNow = t0 + 15000ms;
  r = askTime(client);
  ASSERT_TRUE(r && r->ok);
  EXPECT_EQ(server.requests(), 2);
  EXPECT_EQ(client.queriesSent(), 2);

  // A failure is kept for the interval too: a second ask fails at once,
  // saying when the server will be asked again.
  FakeNtpServer silent([](const Packet&) { return std::vector<Packet>{}; });
  SntpClient quiet(silent.address(), o);
  // Puts the shared fake clock back so that the failure is kept from t0, which makes the remaining
  // wait below a round number.
  fakeNow = t0;
  // fakeNow stands still during this ask, yet both tries must run out, so the reply timeouts can't
  // depend on the injected clock.
  r = askTime(quiet);
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(silent.requests(), 2);  // the first try and its one retry
  fakeNow = t0 + 10000ms;
  // 50 ms is shorter than a single 400 ms try, so an answer in that time has to be the kept
  // failure. At 10 s of 15 the message names the 5 s left.
  r = askTime(quiet, 50ms);
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(r->error, silent.address() + ": no answer; asking again in 5 s");
  EXPECT_EQ(silent.requests(), 2);
}

TEST(SntpFakeServer, AsksWhileAQueryIsOnItsWayShareItsAnswer) {
  // The delay keeps the first query unanswered while the other asks join it.
  FakeNtpServer server([](const Packet& rq) {
    std::this_thread::sleep_for(60ms);  // a slow network
    return std::vector<Packet>{reply(rq, Shape{})};
  });
  SntpClient client(server.address(), quick());
  int answers = 0;
  bool connected = false;
  client.checkConnection([&](bool ok, const std::string&) { connected = ok; });
  auto second = client.requestUtcTime([&](const NetTimeResult& r) { answers += r.ok; });
  client.requestUtcTime([&](const NetTimeResult& r) { answers += r.ok; });
  // Leaves the connection check and the last time ask pending. Were the cancelled callback still
  // called, `answers` would end at 2.
  client.cancel(second);
  EXPECT_EQ(client.pending(), 2u);
  auto until = std::chrono::steady_clock::now() + 5s;
  while (client.pending() > 0 && std::chrono::steady_clock::now() < until) {
    client.poll();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_TRUE(connected);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(server.requests(), 1);
}

TEST(SntpFakeServer, BadServerAddressFailsWithoutNetwork) {
  // 99999 is above the largest port, 65535, so the address is refused before a query is sent; the
  // failure still arrives through the callback.
  SntpClient client("pool.ntp.org:99999", quick());
  auto r = askTime(client);
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(r->error, "bad time server address \"pool.ntp.org:99999\"");
  EXPECT_EQ(client.queriesSent(), 0);
}

TEST(NetTimeWire, EraRuleAndTimestamps) {
  // Era 1 starts 2^32 seconds after 1900. A seconds field with its top bit set belongs to era 0
  // (1968 to 2036), one with it clear to era 1 (2036 to 2104).
  const std::int64_t era1Start = platform::unixSecondsFromUtc(2036, 2, 7, 6, 28, 16);
  const struct {
    std::uint32_t ntp;
    std::int64_t unixSeconds;
  } table[] = {
      {0xFFFFFFFFu, era1Start - 1},                                              // last second of era 0
      {0x00000000u, era1Start},                                                  // first second of era 1
      {0x00000001u, era1Start + 1},
      {0x7FFFFFFFu, era1Start + 0x7FFFFFFFLL},                                   // 2104, the end of the rule
      {0x80000000u, era1Start - 0x80000000LL},                                   // 1968, its start
      {3913056000u, platform::unixSecondsFromUtc(2024, 1, 1, 0, 0, 0)},         // 2024-01-01
      {static_cast<std::uint32_t>(2208988800u), 0},                              // the unix epoch
  };
  // The 1968 row lies before 1970, so the way back also covers negative nanoseconds.
  for (const auto& c : table) {
    SCOPED_TRACE(c.ntp);
    EXPECT_EQ(platform::ntpSecondsToUnix(c.ntp), c.unixSeconds);
    // And back: the 64-bit timestamp of that second carries the same seconds field.
    EXPECT_EQ(platform::ntpTimestampFromUnixNanos(c.unixSeconds * 1'000'000'000LL) >> 32, c.ntp);
  }
  // 2^32 - 2208988800, the seconds between 1900 and 1970. The literal ties the table to a fixed
  // number instead of to unixSecondsFromUtc alone.
  EXPECT_EQ(era1Start, 2085978496LL);
  // Half a second is half the fraction's range.
  EXPECT_EQ(platform::ntpTimestampFromUnixNanos(500'000'000LL) & 0xffffffffu, 0x80000000u);
  // A fraction of 0x80000000 is 2^31 / 2^32 of a second, or 500,000,000 ns.
  EXPECT_EQ(platform::unixNanosFromNtpTimestamp((std::uint64_t{3913056000u} << 32) | 0x80000000u),
            platform::unixSecondsFromUtc(2024, 1, 1, 0, 0, 0) * 1'000'000'000LL + 500'000'000LL);
}

TEST(NetTimeWire, RequestAndReplyParsing) {
  const std::uint64_t ours = 0xE93C5E0012345678ull;
  auto req = platform::encodeSntpRequest(ours);
  EXPECT_EQ(req[0], 0x23);  // leap 0, version 4, mode 3
  // Bytes 1 to 39 are zero: before the transmit time at byte 40, the request tells the server
  // nothing but its first byte.
  EXPECT_EQ(Packet(req.begin() + 1, req.begin() + 40), Packet(39, 0));
  Packet rq(req.begin(), req.end());

  Shape kiss;
  kiss.stratum = 0;
  // The hex escape ends at N because N is not a hex digit; a letter from A to F there would become
  // part of the escape.
  kiss.refid = "D\x01NY";  // a code with an unprintable byte is shown safely
  Packet k = reply(rq, kiss);
  auto r = platform::parseSntpReply(k.data(), k.size(), ours);
  EXPECT_EQ(r.kind, platform::SntpReplyKind::Rejected);
  EXPECT_EQ(r.kissCode, "D?NY");

  Packet good = reply(rq, Shape{});
  good.resize(68, 0xee);  // extension or key fields after the 48 bytes are fine
  r = platform::parseSntpReply(good.data(), good.size(), ours);
  EXPECT_EQ(r.kind, platform::SntpReplyKind::Time) << r.reason;
  EXPECT_EQ(platform::unixNanosFromNtpTimestamp(r.transmitTimestamp), kServerUnix * 1'000'000'000LL);
  // One unit in the lowest bit is enough to make the reply someone else's, so the full 64 bits
  // must be compared.
  r = platform::parseSntpReply(good.data(), good.size(), ours + 1);
  EXPECT_EQ(r.kind, platform::SntpReplyKind::NotOurs);
  // With no bytes at all the length must be checked before the data is read.
  r = platform::parseSntpReply(nullptr, 0, ours);
  EXPECT_EQ(r.kind, platform::SntpReplyKind::NotOurs);
  EXPECT_EQ(r.reason, "short reply (0 bytes)");
}

TEST(NetTimeWire, TimeServerAddresses) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    std::uint16_t port;
  };
  // Without a port, 123 is used. An IPv6 address needs brackets, since in a bare "::1" the colons
  // can't be told from the one before a port.
  const Case cases[] = {
      {"pool.ntp.org", true, "pool.ntp.org", 123},  {"127.0.0.1:5123", true, "127.0.0.1", 5123},
      {"[::1]:124", true, "::1", 124},              {"[::1]", true, "::1", 123},
      {"time_1.example", true, "time_1.example", 123},
      {"", false, "", 0},                           {":123", false, "", 0},
      {"host:", false, "", 0},                      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},                 {"host:12x", false, "", 0},
      {"a b", false, "", 0},                        {"[::1", false, "", 0},
      {"h;rm -rf", false, "", 0},                   {"::1", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A refused text must leave the caller's host as it was, which this marker value shows.
    std::string host = "unchanged";
    std::uint16_t port = 0;
    EXPECT_EQ(platform::parseTimeServer(c.text, host, port), c.ok);
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    } else {
      EXPECT_EQ(host, "unchanged");
    }
  }
}

TEST(NetTimeCalendar, UtcFieldsAndTheUtcPlusNineDayChange) {
  // 15:00 UTC on the last day of January is already February 1st in UTC+9.
  auto t = platform::unixSecondsFromUtc(2024, 1, 31, 15, 0, 0);
  auto utc = platform::utcFromUnixSeconds(t);
  EXPECT_EQ(utc.day, 31);
  EXPECT_EQ(utc.hour, 15);
  // Local time is had by shifting the seconds and reading the result as UTC: 15:00 + 9 h is 00:00
  // of the next day.
  auto korea = platform::utcFromUnixSeconds(t + 9 * 3600);
  EXPECT_EQ(korea.month, 2);
  EXPECT_EQ(korea.day, 1);
  EXPECT_EQ(korea.hour, 0);
  auto leap = platform::utcFromUnixSeconds(platform::unixSecondsFromUtc(2024, 2, 29, 23, 59, 59) + 1);
  EXPECT_EQ(leap.month, 3);
  EXPECT_EQ(leap.day, 1);
  EXPECT_EQ(leap.year, 2024);
  // One second before the epoch is 1969-12-31 23:59:59, so the split into days and seconds must
  // round down, not towards zero.
  auto before1970 = platform::utcFromUnixSeconds(-1);
  EXPECT_EQ(before1970.year, 1969);
  EXPECT_EQ(before1970.second, 59);
}

TEST(NetTimeScripted, AnswersAtTheNextPollAsScriptedWhenAsked) {
  platform::ScriptedNetTimeClient client;
  std::vector<std::string> seen;
  // Asked before a time is set. The answer is fixed at the ask, so the setUnixTime that follows
  // doesn't change it, even though it is delivered later.
  client.requestUtcTime([&](const NetTimeResult& r) { seen.push_back(r.ok ? "time" : r.error); });
  client.setUnixTime(platform::unixSecondsFromUtc(2024, 5, 1, 3, 0, 0));
  client.setConnection(true);
  client.checkConnection([&](bool ok, const std::string&) {
    seen.push_back(ok ? "connected" : "offline");
    client.requestUtcTime([&](const NetTimeResult& r) { seen.push_back(std::to_string(r.time.day)); });
  });
  EXPECT_TRUE(seen.empty());
  client.poll();
  // Answers come in the order of the asks. The ask made inside the callback is missing here: it
  // waits for the next poll instead of running in this one.
  EXPECT_EQ(seen, (std::vector<std::string>{"no scripted time", "connected"}));
  client.poll();
  EXPECT_EQ(seen.back(), "1");
  EXPECT_EQ(client.connectionChecks(), 1);
  EXPECT_EQ(client.timeRequests(), 2);
  EXPECT_EQ(client.pending(), 0u);
}

}  // namespace
