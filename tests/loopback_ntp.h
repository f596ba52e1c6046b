#pragma once
// Time servers on 127.0.0.1 for the game's tests: Debian's chronyd serving its
// own clock, and a UDP server of the test's own that never answers or answers
// with a packet no client may believe.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// A UDP server on 127.0.0.1 for the faults a real time server never makes:
// each request is answered with what the responder makes of it (nothing, one
// or more datagrams), or, by `Answer`, never or with a kiss-o'-death, which a
// client must refuse.
class FakeTimeServer {
 public:
  using Packet = std::vector<std::uint8_t>;
  using Responder = std::function<std::vector<Packet>(const Packet& request)>;
  enum class Answer { Silent, KissOfDeath };
  explicit FakeTimeServer(Answer answer);
  explicit FakeTimeServer(Responder responder);
  ~FakeTimeServer();
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  int requests() const { return requests_; }

 private:
  void loop_();
  Responder responder_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace testsupport
