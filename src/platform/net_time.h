#pragma once
// Network time for the daily reward: the day is decided by a time server,
// never by the device clock. SNTP over UDP on a worker thread; answers reach
// the game only inside poll(), once per frame on the game thread.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

using NetTimeRequestId = std::uint64_t;

struct UtcDateTime {
  int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0;
  std::int64_t unixSeconds = 0;
};

// Calendar fields of a unix time (UTC); add 9 * 3600 first for UTC+9.
UtcDateTime utcFromUnixSeconds(std::int64_t unixSeconds);
std::int64_t unixSecondsFromUtc(int year, int month, int day, int hour, int minute, int second);

struct NetTimeResult {
  bool ok = false;
  std::string error;  // a short reason when !ok
  UtcDateTime time;   // the current UTC time when ok
};

using ConnectionCallback = std::function<void(bool ok, const std::string& error)>;
using NetTimeCallback = std::function<void(const NetTimeResult&)>;

class NetTimeClient {
 public:
  virtual ~NetTimeClient() = default;
  // Asks the time server whether it answers; the callback runs in a later poll().
  virtual NetTimeRequestId checkConnection(ConnectionCallback callback) = 0;
  // Asks for the current UTC time; the callback runs in a later poll().
  virtual NetTimeRequestId requestUtcTime(NetTimeCallback callback) = 0;
  virtual void cancel(NetTimeRequestId id) = 0;  // its callback will not run
  virtual void poll() = 0;
  virtual std::size_t pending() const = 0;
};

// --- SNTP wire format: pure functions, so the reply parser can be fuzzed ---

constexpr std::size_t kSntpPacketBytes = 48;
constexpr int kSntpVersion = 4;
constexpr std::uint16_t kNtpPort = 123;

// NTP seconds to unix seconds by the 2036 era rule: with the top bit set the
// count is in 1968-2036, with it clear in 2036-2104 (the next era).
std::int64_t ntpSecondsToUnix(std::uint32_t ntpSeconds);
// The 64-bit NTP timestamp (seconds . fraction) of a unix time in nanoseconds.
std::uint64_t ntpTimestampFromUnixNanos(std::int64_t unixNanos);
// Unix nanoseconds of a 64-bit NTP timestamp, by the era rule.
std::int64_t unixNanosFromNtpTimestamp(std::uint64_t timestamp);

// A client request (mode 3, our version) carrying our transmit timestamp.
std::array<std::uint8_t, kSntpPacketBytes> encodeSntpRequest(std::uint64_t transmitTimestamp);

enum class SntpReplyKind {
  NotOurs,   // too short, or its originate time is not our transmit time: ignored
  Rejected,  // an answer to us that must not be believed (or a kiss-o'-death)
  Time,      // a sane answer
};

struct SntpReply {
  SntpReplyKind kind = SntpReplyKind::NotOurs;
  std::string reason;    // why NotOurs or Rejected
  std::string kissCode;  // the 4-letter code of a stratum 0 reply ("RATE", "DENY")
  int leap = 0, version = 0, mode = 0, stratum = 0;
  std::uint64_t receiveTimestamp = 0;   // when the server got our request
  std::uint64_t transmitTimestamp = 0;  // when the server answered
};

SntpReply parseSntpReply(const std::uint8_t* data, std::size_t size, std::uint64_t ourTransmitTimestamp,
                         int versionSent = kSntpVersion);
// A reply is refused when its time is before this build's day (less a day)
// or more than kSaneYearsAhead after it: a server that far off is broken.
std::int64_t buildUnixSeconds();
inline constexpr int kSaneYearsAhead = 40;
inline constexpr std::int64_t kSecondsPerDay = 86400;
inline constexpr std::int64_t kSecondsPerYear = 31556952;  // a Gregorian year
// Whether a time server's answer is in that range.
bool saneServerTime(std::int64_t unixSeconds);

// "host", "host:port", "[v6]" or "[v6]:port"; the port defaults to 123.
bool parseTimeServer(const std::string& server, std::string& host, std::uint16_t& port);

// --- the real clients ---

// This build's client for Addresses::timeServer: an http(s) address reads the
// Date of its answers (HttpTimeClient), anything else is an SNTP server on
// the desktop; in the browser an empty one is the page's own address.
std::unique_ptr<NetTimeClient> makeNetTimeClient(const std::string& timeServer);

struct SntpOptions {
  int timeoutMs = 2000;  // per attempt
  int retries = 1;       // attempts after the first when no sane answer came
  // At most one query per this interval to the server; asks in between get
  // the last answer moved on by the elapsed time (or the last failure).
  int minIntervalMs = 15000;
  // The monotonic clock of that interval (tests step it); steady_clock if empty.
  std::function<std::chrono::steady_clock::time_point()> now;
};

// The asking side of the real clients: an ask waits for the query in flight
// (waiting_) or for the next poll (ready_), and callbacks run only in
// deliverReady(), which poll() calls.
class QueryingNetTimeClient : public NetTimeClient {
 public:
  NetTimeRequestId checkConnection(ConnectionCallback callback) override;
  NetTimeRequestId requestUtcTime(NetTimeCallback callback) override;
  void cancel(NetTimeRequestId id) override;
  std::size_t pending() const override { return waiting_.size() + ready_.size(); }

 protected:
  struct Waiter {
    NetTimeRequestId id = 0;
    ConnectionCallback onConnection;  // one of the two is set
    NetTimeCallback onTime;
  };
  // Puts a new ask (its id set) in waiting_ or ready_, starting a query if need be.
  virtual void ask(Waiter waiter) = 0;
  // The query in flight came back: its waiters are answered at this poll.
  void answerWaiting(const NetTimeResult& result);
  // Asks made by the callbacks are answered at the next poll.
  void deliverReady();

  std::vector<Waiter> waiting_;                         // for the query in flight
  std::deque<std::pair<Waiter, NetTimeResult>> ready_;  // for the next poll

 private:
  NetTimeRequestId nextId_ = 1;
};

class SntpClient : public QueryingNetTimeClient {
 public:
  explicit SntpClient(std::string server = "pool.ntp.org", SntpOptions options = {});
  ~SntpClient() override;  // an unfinished query is abandoned without calling back
  SntpClient(const SntpClient&) = delete;
  SntpClient& operator=(const SntpClient&) = delete;

  void poll() override;

  const std::string& server() const { return server_; }
  int queriesSent() const { return queries_; }  // queries started, retries not counted

  struct Worker;

 private:
  struct LastAnswer {
    std::chrono::steady_clock::time_point askedAt;  // on the interval clock
    std::chrono::steady_clock::time_point answeredAt;
    bool ok = false;
    std::string error;
    std::int64_t unixNanos = 0;  // the server's time at answeredAt
  };

  void ask(Waiter waiter) override;
  NetTimeResult answerFromLast() const;
  std::chrono::steady_clock::time_point now() const;

  std::string server_;
  std::string host_;
  std::uint16_t port_ = kNtpPort;
  bool validServer_ = false;
  SntpOptions options_;
  std::shared_ptr<Worker> worker_;
  std::thread thread_;
  bool inFlight_ = false;
  std::optional<LastAnswer> last_;
  int queries_ = 0;
};

// Scripted answers for tests of game code, delivered at the next poll()
// (or after setDelayPolls() polls). Until told otherwise every ask fails.
class ScriptedNetTimeClient : public NetTimeClient {
 public:
  void setTime(const UtcDateTime& time);          // later asks succeed with this time
  void setUnixTime(std::int64_t unixSeconds);
  void setFailure(std::string error);             // later time asks fail
  void setConnection(bool ok, std::string error = {});  // the connection check's answer
  void setDelayPolls(int polls) { delayPolls_ = polls < 1 ? 1 : polls; }
  int connectionChecks() const { return connectionChecks_; }
  int timeRequests() const { return timeRequests_; }

  NetTimeRequestId checkConnection(ConnectionCallback callback) override;
  NetTimeRequestId requestUtcTime(NetTimeCallback callback) override;
  void cancel(NetTimeRequestId id) override;
  void poll() override;
  std::size_t pending() const override { return queue_.size(); }

 private:
  struct Queued {
    NetTimeRequestId id;
    int pollsLeft;
    NetTimeResult result;  // as scripted when asked
    ConnectionCallback onConnection;
    NetTimeCallback onTime;
  };
  NetTimeResult time_{false, "no scripted time", {}};
  bool connectionOk_ = false;
  std::string connectionError_ = "no scripted connection";
  std::deque<Queued> queue_;
  NetTimeRequestId nextId_ = 1;
  int delayPolls_ = 1;
  int connectionChecks_ = 0;
  int timeRequests_ = 0;
};

}  // namespace platform
