#pragma once
// Time servers on 127.0.0.1 for the game's tests: Debian's chronyd serving its
// own clock, and a UDP server of the test's own that never answers or answers
// with a packet no client may believe.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "loopback_http_server.h"
#include "test_support.h"

namespace testsupport {

// chronyd on a free port of 127.0.0.1, started and probed until it answers
// (a new port is tried should another program take the first).
class ChronyServer {
 public:
  ChronyServer();  // throws with chronyd's log when it never answers
  ~ChronyServer();
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  bool start_();
  TempDir dir_;
  std::uint16_t port_ = 0;
  std::unique_ptr<ChildProcess> process_;
};

// A UDP server on 127.0.0.1 that answers every request with `reply` (nothing
// when `silent`): a kiss-o'-death by default, which a client must refuse.
class FakeTimeServer {
 public:
  enum class Answer { Silent, KissOfDeath };
  explicit FakeTimeServer(Answer answer);
  ~FakeTimeServer();
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  int requests() const { return requests_; }

 private:
  void loop_();
  Answer answer_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace testsupport
