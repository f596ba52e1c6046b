/*
 * Asks an SNTP server for the time on a worker thread and hands the answers to callbacks on the
 * thread that calls poll(). An ask either starts a query, joins the one in flight, or is answered
 * from the last result while the minimum interval runs. The worker and the game thread meet only
 * at jobWaiting, outcome and stop: ask() sets the job, query() does the blocking network work, and
 * poll() collects the outcome and runs the callbacks. The conversion and parsing functions above
 * the worker keep no state apart from the build date, which is worked out once. The scripted
 * client follows the same ask, cancel and poll pattern without a network or thread.
 */
#include "platform/net_time.h"

#include <cstdlib>
#include <string_view>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
// 70 years with 17 leap days are 25567 days, times 86400 seconds.
constexpr std::int64_t kNtpToUnixSeconds = 2'208'988'800;  // 1900-01-01 to 1970-01-01

// Rounds towards minus infinity, where plain division rounds towards zero. For -1 ns over a
// second, q is 0 with remainder -1, so the result is -1 and the nanoseconds left over are
// 999,999,999, not negative.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Built up byte by byte, so neither the host's byte order nor the alignment of p matters. The
// caller guarantees 8 readable bytes.
std::uint64_t readBig64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}

void writeBig64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 7; i >= 0; --i) {
    p[i] = static_cast<std::uint8_t>(v & 0xff);
    v >>= 8;
  }
}

NetTimeResult failed(std::string error) {
  NetTimeResult r;
  r.error = std::move(error);
  return r;
}

}  // namespace

// --- calendar ---

UtcDateTime utcFromUnixSeconds(std::int64_t unixSeconds) {
  using namespace std::chrono;
  sys_seconds tp{seconds{unixSeconds}};
  // floor, not a cast, so times before 1970 land on the right day: -1 gives 1969-12-31 and leaves
  // 23:59:59, where truncation would give day 0 and a negative time of day.
  sys_days day = floor<days>(tp);
  year_month_day ymd{day};
  hh_mm_ss<seconds> hms{tp - day};
  UtcDateTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(hms.hours().count());
  t.minute = static_cast<int>(hms.minutes().count());
  t.second = static_cast<int>(hms.seconds().count());
  t.unixSeconds = unixSeconds;
  return t;
}

// The inverse of utcFromUnixSeconds for valid fields: 1970-01-02 01:00:00 gives 1 * 86400 + 3600 =
// 90000. The month must be 1 to 12. The time fields are not checked but simply added, so hour 24
// means midnight of the next day.
std::int64_t unixSecondsFromUtc(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  sys_days d{std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day)};
  return d.time_since_epoch().count() * 86400LL + hour * 3600LL + minute * 60LL + second;
}

// --- wire format ---

std::int64_t ntpSecondsToUnix(std::uint32_t ntpSeconds) {
  std::int64_t s = ntpSeconds;
  // A count of 0 becomes 4294967296 here, and less the 2208988800 below that is 2085978496, the
  // unix time of the era change.
  if ((ntpSeconds & 0x80000000u) == 0) s += 0x100000000LL;  // era 1: from 2036-02-07 06:28:16
  return s - kNtpToUnixSeconds;
}

std::uint64_t ntpTimestampFromUnixNanos(std::int64_t unixNanos) {
  // The floor keeps nanos in 0 to 999,999,999 even before 1970, which the unsigned shift below
  // depends on.
  std::int64_t seconds = floorDiv(unixNanos, kNanosPerSecond);
  std::int64_t nanos = unixNanos - seconds * kNanosPerSecond;
  auto ntpSeconds = static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds + kNtpToUnixSeconds));
  // nanos is below 2^30, so the shift by 32 fits in 64 bits. Half a second, 500,000,000, becomes
  // 0x80000000. The division cuts off the rest, so a round trip can come back 1 ns lower: 1 ns
  // becomes fraction 4, which reads back as 0.
  auto fraction = static_cast<std::uint32_t>((static_cast<std::uint64_t>(nanos) << 32) / kNanosPerSecond);
  return (static_cast<std::uint64_t>(ntpSeconds) << 32) | fraction;
}

std::int64_t unixNanosFromNtpTimestamp(std::uint64_t timestamp) {
  std::int64_t seconds = ntpSecondsToUnix(static_cast<std::uint32_t>(timestamp >> 32));
  std::uint64_t fraction = timestamp & 0xffffffffu;
  // The era rule keeps seconds between about -61.5 million and 4.23 billion, so the product stays
  // inside a signed 64-bit count. The fraction is added upwards, also when seconds is negative.
  return seconds * kNanosPerSecond + static_cast<std::int64_t>((fraction * kNanosPerSecond) >> 32);
}

std::array<std::uint8_t, kSntpPacketBytes> encodeSntpRequest(std::uint64_t transmitTimestamp) {
  std::array<std::uint8_t, kSntpPacketBytes> p{};
  // Leap 0, version 4 and mode 3 pack into 0x23. The bytes not written here stay zero.
  p[0] = static_cast<std::uint8_t>((0 << 6) | (kSntpVersion << 3) | 3);  // no leap warning, client
  // The server copies bytes 40 to 47 into bytes 24 to 31 of its reply, where parseSntpReply looks
  // for them.
  writeBig64(p.data() + 40, transmitTimestamp);
  return p;
}

// The day taken off the lower limit leaves room for __DATE__ being the build machine's local date,
// which can be ahead of UTC.
bool saneServerTime(std::int64_t s) {
  return s >= buildUnixSeconds() - kSecondsPerDay && s <= buildUnixSeconds() + kSaneYearsAhead * kSecondsPerYear;
}

std::int64_t buildUnixSeconds() {
  // __DATE__ is "Mmm dd yyyy".
  static const std::int64_t at = [] {
    const char* d = __DATE__;
    static const char* const months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    // Each name takes three letters, so the offset gives the month: "Mar" is found at 6, and 6 / 3
    // + 1 = 3.
    int month = static_cast<int>((std::string_view(months).find(std::string_view(d, 3)) / 3) + 1);
    // __DATE__ pads a one-digit day with a space, which counts as a zero: " 7" gives 7 and "17"
    // gives 17.
    int day = (d[4] == ' ' ? 0 : d[4] - '0') * 10 + (d[5] - '0');
    int year = std::atoi(d + 7);
    return unixSecondsFromUtc(year, month, day, 0, 0, 0);
  }();
  return at;
}

// Sorts a datagram into the three kinds. kind stays NotOurs until the size and the echoed
// timestamp have passed, then it is Rejected until the last check has passed. query() relies on
// the difference: it keeps listening after NotOurs but gives up on Rejected.
SntpReply parseSntpReply(const std::uint8_t* data, std::size_t size, std::uint64_t ourTransmitTimestamp,
                         int versionSent) {
  SntpReply r;
  if (data == nullptr || size < kSntpPacketBytes) {
    r.reason = "short reply (" + std::to_string(size) + " bytes)";
    return r;
  }
  // The first byte holds 2 bits of leap, 3 of version and 3 of mode: 0x24 is leap 0, version 4,
  // mode 4, a normal server reply.
  r.leap = data[0] >> 6;
  r.version = (data[0] >> 3) & 7;
  r.mode = data[0] & 7;
  r.stratum = data[1];
  std::uint64_t originate = readBig64(data + 24);
  r.receiveTimestamp = readBig64(data + 32);
  r.transmitTimestamp = readBig64(data + 40);
  // Our transmit time echoed back is what ties the reply to our request.
  if (originate != ourTransmitTimestamp) {
    r.reason = "originate time is not ours";
    return r;
  }
  // Set before the checks, so a failing branch only has to fill in the reason.
  r.kind = SntpReplyKind::Rejected;
  if (r.mode != 4) {
    r.reason = "mode " + std::to_string(r.mode) + " is not a server reply";
  } else if (r.version != versionSent) {
    r.reason = "version " + std::to_string(r.version) + " differs from ours (" + std::to_string(versionSent) + ")";
  } else if (r.stratum == 0) {
    // Stratum 0 is tested before the leap indicator, so the server's code is reported even when
    // its clock is also marked unsynchronised. Bytes that do not print become '?', since the code
    // ends up in an error text.
    for (int i = 12; i < 16; ++i) {
      char c = static_cast<char>(data[i]);
      r.kissCode += (c >= 0x20 && c <= 0x7e) ? c : '?';
    }
    r.reason = "kiss-o'-death " + r.kissCode;
  } else if (r.stratum > 15) {
    r.reason = "server not synchronised (stratum " + std::to_string(r.stratum) + ")";
  } else if (r.leap == 3) {
    r.reason = "server clock not synchronised (leap indicator 3)";
  } else if (r.transmitTimestamp == 0) {
    // This has to come before the range check: by the era rule a zero timestamp reads as February
    // 2036, which can lie inside the accepted years.
    r.reason = "no transmit time";
  } else if (const std::int64_t s = unixNanosFromNtpTimestamp(r.transmitTimestamp) / 1'000'000'000LL;
             !saneServerTime(s)) {
    r.reason = "the server's time (" + std::to_string(utcFromUnixSeconds(s).year) +
               ") is not a time this game can live in";
  } else {
    r.kind = SntpReplyKind::Time;
  }
  return r;
}

// Writes host and port only when it returns true. "[::1]:5000" gives "::1" and 5000, and "[::1]"
// keeps the default port. A bare "::1" is refused, because without brackets the address cannot be
// told from the port, and so is "host:" with nothing after the colon.
bool parseTimeServer(const std::string& server, std::string& host, std::uint16_t& port) {
  std::string h;
  std::string portText;
  if (!server.empty() && server[0] == '[') {
    std::size_t close = server.find(']');
    if (close == std::string::npos) return false;
    h = server.substr(1, close - 1);
    std::string rest = server.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return false;
      portText = rest.substr(1);
      if (portText.empty()) return false;
    }
  } else {
    std::size_t colon = server.find(':');
    h = server.substr(0, colon);
    if (colon != std::string::npos) {
      portText = server.substr(colon + 1);
      if (portText.empty() || portText.find(':') != std::string::npos) return false;
    }
  }
  if (h.empty() || h.size() > 253) return false;
  for (char c : h) {
    // A colon can only come from the bracketed form here, as the other branch cuts the host at the
    // first one. The cast matters because isalnum is undefined for negative char values.
    bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == ':';
    if (!ok) return false;
  }
  unsigned long p = kNtpPort;
  if (!portText.empty()) {
    // With at most five digits stoul can neither throw nor overflow; 99999 gets through here and
    // is refused by the range check.
    if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    p = std::stoul(portText);
    if (p == 0 || p > 65535) return false;
  }
  host = h;
  port = static_cast<std::uint16_t>(p);
  return true;
}

// --- the worker: one query at a time, off the game thread ---

struct SntpClient::Worker {
  struct Outcome {
    bool ok = false;
    std::string error;
    std::int64_t unixNanos = 0;  // the server's time at receivedAt
    Clock::time_point receivedAt;
  };

  // The settings from host to retries are written before the thread starts and only read
  // afterwards, so they need no lock. rng is used by the worker thread alone.
  std::string host;
  std::uint16_t port = kNtpPort;
  std::string label;  // "host:port" for error texts
  int timeoutMs = 2000;
  int retries = 1;
  // Guards jobWaiting and outcome. stop is also written under it but is atomic, because query()
  // reads it without the lock.
  std::mutex mutex;
  std::condition_variable wake;
  std::atomic<bool> stop{false};
  bool jobWaiting = false;
  std::optional<Outcome> outcome;
  std::mt19937_64 rng{std::random_device{}()};

  Outcome fail(const std::string& why) const {
    Outcome o;
    o.error = label + ": " + why;
    return o;
  }

  // Tries the resolved addresses in turn until one connects. For UDP that sends nothing and only
  // fixes the peer, so an address family without a route is skipped here, while a silent server
  // shows up later as a timeout. Returns a descriptor the caller must close, or -1 with why filled
  // in.
  int openSocket(std::string& why) const {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0) {
      why = std::string("cannot find the time server (") + ::gai_strerror(rc) + ")";
      return -1;
    }
    int fd = -1;
    for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
      fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
      // A connected socket only hears datagrams from the server's address.
      if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
        ::close(fd);
        fd = -1;
      }
    }
    ::freeaddrinfo(found);
    if (fd < 0) why = "cannot reach the time server";
    return fd;
  }

  // Blocks for up to retries + 1 attempts of timeoutMs each, after the name lookup, so it runs
  // without the mutex. All attempts use one socket, which is what lets a late reply to an earlier
  // attempt still arrive.
  Outcome query() {
    std::string why;
    int fd = openSocket(why);
    if (fd < 0) return fail(why);
    struct Closer {
      int fd;
      ~Closer() { ::close(fd); }
    } closer{fd};

    std::string lastReason;
    struct Sent {
      std::uint64_t transmit;
      Clock::time_point at;
    };
    std::vector<Sent> sent;  // a late answer to an earlier try still counts
    for (int attempt = 0; attempt <= retries; ++attempt) {
      // Our clock's seconds with a random fraction, so that a reply has to
      // echo 32 unguessable bits to count as ours.
      auto wallNanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
      std::uint64_t ours = (ntpTimestampFromUnixNanos(wallNanos) & 0xffffffff00000000ull) | (rng() & 0xffffffffull);
      auto packet = encodeSntpRequest(ours);
      Clock::time_point sentAt = Clock::now();
      if (::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(packet.size())) {
        lastReason = std::string("send failed (") + std::strerror(errno) + ")";
        // A failed send uses up its attempt without waiting, and is not added to sent since no
        // reply can belong to it.
        continue;
      }
      sent.push_back({ours, sentAt});
      // Counted from the send, so stray datagrams cannot stretch an attempt.
      Clock::time_point deadline = sentAt + std::chrono::milliseconds(timeoutMs);
      for (;;) {
        if (stop) return fail("stopped");
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of at most 50 ms, so that stop is noticed soon and the destructor's join
        // does not wait for the whole timeout. A timeout or an interrupted poll goes round again
        // to the deadline check.
        if (::poll(&p, 1, static_cast<int>(std::min<long long>(left, 50))) <= 0) continue;
        std::uint8_t buf[512];
        ssize_t got = ::recv(fd, buf, sizeof buf, 0);
        Clock::time_point receivedAt = Clock::now();
        if (got < 0) {
          if (errno == EINTR || errno == EAGAIN) continue;
          // Since the socket is connected, a closed port is reported here as ECONNREFUSED, and the
          // next attempt starts without waiting for the deadline.
          lastReason = errno == ECONNREFUSED ? "port unreachable" : std::strerror(errno);
          break;
        }
        SntpReply reply;
        Clock::time_point askedAt = sentAt;
        // Newest first. askedAt must end up as the send time of the request that matched:
        // measuring a late reply from the latest send would make the round trip too short.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
          reply = parseSntpReply(buf, static_cast<std::size_t>(got), it->transmit);
          askedAt = it->at;
          if (reply.kind != SntpReplyKind::NotOurs) break;
        }
        if (reply.kind == SntpReplyKind::NotOurs) {
          lastReason = reply.reason;
          continue;
        }
        // No retry after a refusal, so a server that answers with a kiss-o'-death is not asked
        // again by this query.
        if (reply.kind == SntpReplyKind::Rejected) return fail(reply.reason);
        // The server's answer plus half the network round trip.
        std::int64_t t2 = unixNanosFromNtpTimestamp(reply.receiveTimestamp);
        std::int64_t t3 = unixNanosFromNtpTimestamp(reply.transmitTimestamp);
        // Time the server held the request is not network time, so it is taken off, limited to 0
        // to 1 s in case its two timestamps make no sense. With 80 ms between asking and receiving
        // and 10 ms held, 70 ms remain and 35 ms are added to t3. Halving assumes both directions
        // take equally long.
        std::int64_t roundTrip = std::chrono::duration_cast<std::chrono::nanoseconds>(receivedAt - askedAt).count() -
                                 std::clamp<std::int64_t>(t3 - t2, 0, kNanosPerSecond);
        Outcome o;
        o.ok = true;
        o.unixNanos = t3 + std::max<std::int64_t>(roundTrip, 0) / 2;
        o.receivedAt = receivedAt;
        return o;
      }
    }
    return fail(lastReason.empty() ? "no answer" : "no answer (last reply: " + lastReason + ")");
  }

  void run() {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is checked before sleeping, so a job or stop set while the worker was busy
        // is not missed.
        wake.wait(lock, [&] { return stop || jobWaiting; });
        if (stop) return;
        jobWaiting = false;
      }
      // Runs unlocked, so ask() and poll() on the game thread never wait for the network.
      Outcome o = query();
      std::lock_guard<std::mutex> lock(mutex);
      if (stop) return;
      outcome = std::move(o);
    }
  }
};

// --- the client on the game thread ---

SntpClient::SntpClient(std::string server, SntpOptions options)
    : server_(std::move(server)), options_(std::move(options)) {
  // With a bad address the thread still starts but stays idle, because ask() fails such requests
  // before giving it a job.
  validServer_ = parseTimeServer(server_, host_, port_);
  worker_ = std::make_shared<Worker>();
  worker_->host = host_;
  worker_->port = port_;
  worker_->label = host_ + ":" + std::to_string(port_);
  worker_->timeoutMs = options_.timeoutMs;
  worker_->retries = std::max(0, options_.retries);
  // Started last: run() reads the fields set above without a lock.
  thread_ = std::thread([w = worker_] { w->run(); });
}

SntpClient::~SntpClient() {
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    // Set under the mutex, or the worker could check its condition, miss the notification and then
    // sleep, leaving join() waiting for good.
    worker_->stop = true;
  }
  worker_->wake.notify_all();
  thread_.join();
}

Clock::time_point SntpClient::now() const { return options_.now ? options_.now() : Clock::now(); }

// Never runs a callback itself; it only files the waiter. The query in flight is tested before
// last_, because while one runs last_ holds just askedAt and no answer. The interval counts from
// the start of the last query, failed ones included: with 15000 ms, an ask at 14.9 s gets the
// stored result and one at 15 s starts a new query.
void SntpClient::ask(Waiter waiter) {
  if (!validServer_) {
    ready_.emplace_back(std::move(waiter), failed("bad time server address \"" + server_ + "\""));
  } else if (inFlight_) {
    waiting_.push_back(std::move(waiter));  // shares the answer already on its way
  } else if (last_ && now() - last_->askedAt < std::chrono::milliseconds(options_.minIntervalMs)) {
    ready_.emplace_back(std::move(waiter), answerFromLast());
  } else {
    inFlight_ = true;
    ++queries_;
    last_ = LastAnswer{};
    last_->askedAt = now();
    waiting_.push_back(std::move(waiter));
    {
      std::lock_guard<std::mutex> lock(worker_->mutex);
      worker_->jobWaiting = true;
    }
    worker_->wake.notify_one();
  }
}

// Needs last_ to hold a finished answer, so it must not be called while a query is in flight.
NetTimeResult SntpClient::answerFromLast() const {
  if (!last_->ok) {
    auto wait = std::chrono::milliseconds(options_.minIntervalMs) - (now() - last_->askedAt);
    // Rounded up so the text does not promise too early a retry: 3.2 s into a 15 s interval leaves
    // 11.8 s, shown as 12 s.
    auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
    return failed(last_->error + "; asking again in " + std::to_string(std::max<long long>(seconds, 1)) + " s");
  }
  // The last answer moved on by the monotonic time since it came.
  std::int64_t nanos = last_->unixNanos +
                       std::chrono::duration_cast<std::chrono::nanoseconds>(now() - last_->answeredAt).count();
  NetTimeResult r;
  r.ok = true;
  r.time = utcFromUnixSeconds(floorDiv(nanos, kNanosPerSecond));
  return r;
}

void SntpClient::poll() {
  std::optional<Worker::Outcome> outcome;
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    // Takes the outcome and leaves the worker's slot empty, so it is handled once and the lock is
    // held only for the swap.
    outcome.swap(worker_->outcome);
  }
  if (outcome) {
    // Cleared before any callback runs, so a callback that asks again is answered from last_ or
    // starts a new query instead of joining one that has ended.
    inFlight_ = false;
    last_->answeredAt = now();
    last_->ok = outcome->ok;
    last_->error = outcome->error;
    // Two clocks meet here. receivedAt is on the real steady clock, so the gap since the reply
    // arrived is measured on it: a reply that waited 12 ms for this poll moves on by 12 ms. From
    // then on answerFromLast() counts from answeredAt on the interval clock.
    last_->unixNanos = outcome->unixNanos +
                       std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - outcome->receivedAt).count();
    answerWaiting(outcome->ok ? answerFromLast() : failed(outcome->error));
  }
  // Runs without a new outcome too, since asks answered from last_ or refused for a bad address
  // wait in ready_.
  deliverReady();
}

// --- QueryingNetTimeClient ---

NetTimeRequestId QueryingNetTimeClient::checkConnection(ConnectionCallback callback) {
  Waiter w{nextId_++, std::move(callback), nullptr};
  // Copied first, because w is moved from in the next call.
  const NetTimeRequestId id = w.id;
  ask(std::move(w));
  return id;
}

NetTimeRequestId QueryingNetTimeClient::requestUtcTime(NetTimeCallback callback) {
  Waiter w{nextId_++, nullptr, std::move(callback)};
  const NetTimeRequestId id = w.id;
  ask(std::move(w));
  return id;
}

// Drops only the waiter. The query goes on and its result is still kept for later asks. An id that
// is unknown or already answered changes nothing.
void QueryingNetTimeClient::cancel(NetTimeRequestId id) {
  auto match = [id](const auto& w) { return w.id == id; };
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), match), waiting_.end());
  ready_.erase(std::remove_if(ready_.begin(), ready_.end(), [id](const auto& p) { return p.first.id == id; }),
               ready_.end());
}

void QueryingNetTimeClient::answerWaiting(const NetTimeResult& result) {
  for (Waiter& w : waiting_) ready_.emplace_back(std::move(w), result);
  waiting_.clear();
}

void QueryingNetTimeClient::deliverReady() {
  // The ids are noted first because callbacks may ask or cancel, which changes ready_ and
  // invalidates its iterators. Entries added meanwhile are not in this list.
  std::vector<NetTimeRequestId> due;
  for (const auto& [w, r] : ready_) due.push_back(w.id);
  for (NetTimeRequestId id : due) {
    auto it = std::find_if(ready_.begin(), ready_.end(), [id](const auto& p) { return p.first.id == id; });
    if (it == ready_.end()) continue;  // cancelled by an earlier callback
    // Taken out before its callback runs, so pending() no longer counts it and a cancel from
    // inside the callback cannot destroy the function being run.
    auto [w, r] = std::move(*it);
    ready_.erase(it);
    if (w.onConnection) w.onConnection(r.ok, r.error);
    if (w.onTime) w.onTime(r);
  }
}

// --- ScriptedNetTimeClient ---

void ScriptedNetTimeClient::setTime(const UtcDateTime& time) { time_ = NetTimeResult{true, "", time}; }

void ScriptedNetTimeClient::setUnixTime(std::int64_t unixSeconds) { setTime(utcFromUnixSeconds(unixSeconds)); }

void ScriptedNetTimeClient::setFailure(std::string error) { time_ = failed(std::move(error)); }

void ScriptedNetTimeClient::setConnection(bool ok, std::string error) {
  connectionOk_ = ok;
  connectionError_ = ok ? std::string() : std::move(error);
}

NetTimeRequestId ScriptedNetTimeClient::checkConnection(ConnectionCallback callback) {
  ++connectionChecks_;
  // The connection answer is scripted apart from the time answer, so a test can have one succeed
  // and the other fail.
  NetTimeResult r{connectionOk_, connectionError_, {}};
  queue_.push_back(Queued{nextId_, delayPolls_, r, std::move(callback), nullptr});
  return nextId_++;
}

NetTimeRequestId ScriptedNetTimeClient::requestUtcTime(NetTimeCallback callback) {
  ++timeRequests_;
  queue_.push_back(Queued{nextId_, delayPolls_, time_, nullptr, std::move(callback)});
  return nextId_++;
}

void ScriptedNetTimeClient::cancel(NetTimeRequestId id) {
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [id](const Queued& q) { return q.id == id; }),
               queue_.end());
}

void ScriptedNetTimeClient::poll() {
  std::vector<NetTimeRequestId> due;
  for (Queued& q : queue_) {
    // Counted down before the test: a delay of 1 is delivered at the next poll and a delay of 3 at
    // the third. Asks made by callbacks below are queued after this loop, so their count starts
    // with the next poll.
    if (--q.pollsLeft <= 0) due.push_back(q.id);
  }
  for (NetTimeRequestId id : due) {
    auto it = std::find_if(queue_.begin(), queue_.end(), [id](const Queued& q) { return q.id == id; });
    if (it == queue_.end()) continue;
    Queued q = std::move(*it);
    queue_.erase(it);
    if (q.onConnection) q.onConnection(q.result.ok, q.result.error);
    if (q.onTime) q.onTime(q.result);
  }
}

}  // namespace platform
