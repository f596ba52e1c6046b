#include "loopback_ntp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/net_time.h"

namespace testsupport {

namespace {
using namespace std::chrono_literals;

bool answers(const std::string& address) {
  platform::SntpOptions o;
  o.timeoutMs = 250;
  platform::SntpClient probe(address, o);
  std::optional<platform::NetTimeResult> got;
  probe.requestUtcTime([&](const platform::NetTimeResult& r) { got = r; });
  const auto until = std::chrono::steady_clock::now() + 2s;
  // The deadline ends the wait after two seconds even if the callback never comes.
  while (!got && std::chrono::steady_clock::now() < until) {
    probe.poll();
    std::this_thread::sleep_for(2ms);
  }
  return got && got->ok;
}
}  // namespace

ChronyServer::ChronyServer() {
  // The port is free when picked but can be taken before chronyd binds it, so each attempt picks a
  // new one.
  for (int attempt = 0; attempt < 3; ++attempt)
    if (start_()) return;
  throw std::runtime_error("chronyd never answered on 127.0.0.1:\n" + readFile(dir_.file("chronyd.log")));
}

ChronyServer::~ChronyServer() = default;

bool ChronyServer::start_() {
  const std::string chronyd = findProgram("chronyd");
  if (chronyd.empty()) throw std::runtime_error("chronyd not found: install the Debian package chrony");
  // Stops a process left from an earlier attempt before its configuration is rewritten.
  process_.reset();
  port_ = freeLoopbackPort(SOCK_DGRAM);
  // "local stratum 8" lets chronyd serve time although it has no source of its own.
  writeFile(dir_.file("chrony.conf"), "port " + std::to_string(port_) +
                                          "\nbindaddress 127.0.0.1\nallow 127.0.0.1\nlocal stratum 8\ncmdport 0\n"
                                          "bindcmdaddress /\npidfile " + dir_.file("chronyd.pid").string() + "\n");
  // -d keeps chronyd in the foreground, so the child's pid stays the server's; -x leaves the
  // system clock alone.
  process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{chronyd, "-d", "-x", "-u", "root", "-f", dir_.file("chrony.conf").string()},
      dir_.file("chronyd.log").string());
  // chronyd takes a moment to open its port.
  for (int i = 0; i < 10 && process_->running(); ++i)
    if (answers(address())) return true;
  return false;
}

FakeTimeServer::FakeTimeServer(Answer answer)
    : FakeTimeServer(Responder([answer](const Packet& request) -> std::vector<Packet> {
        // The reply copies bytes 40 to 47 of the request, so anything shorter than the 48-byte
        // header is dropped.
        if (answer == Answer::Silent || request.size() < 48) return {};
        // Stratum 0 with the code "DENY": the server tells us to go away.
        Packet out(48, 0);
        // Leap 0, version 4 and mode 4 (server) give 36; the stratum in byte 1 stays 0 from the
        // fill.
        out[0] = (0 << 6) | (4 << 3) | 4;
        std::memcpy(&out[12], "DENY", 4);
        std::memcpy(&out[24], &request[40], 8);  // originate = their transmit
        return {out};
      })) {}

FakeTimeServer::FakeTimeServer(Responder responder) : responder_(std::move(responder)) {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind failed");
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because the loop uses the socket and the responder at once.
  thread_ = std::thread([this] { loop_(); });
}

FakeTimeServer::~FakeTimeServer() {
  stop_ = true;
  // The thread must have ended before the socket it polls is closed.
  thread_.join();
  ::close(fd_);
}

void FakeTimeServer::loop_() {
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    std::uint8_t buf[512];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n <= 0) continue;
    ++requests_;
    // The responder runs on this thread, not the test's; an empty list means no reply.
    for (const Packet& out : responder_(Packet(buf, buf + n)))
      ::sendto(fd_, out.data(), out.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
  }
}

}  // namespace testsupport
