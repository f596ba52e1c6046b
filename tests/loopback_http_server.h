#pragma once
// A tiny threaded HTTP/1.1 server on 127.0.0.1 for tests: canned routes with
// a status, a body (plain or chunked), a delay, a redirect, a stall.
// One thread per connection; every answer closes its connection.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <sys/types.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct HttpRoute {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // extra header lines
  std::string location;        // sets a Location header (redirects)
  bool chunked = false;        // send the body with chunked transfer coding
  std::size_t chunkBytes = 16 * 1024;
  int delayMs = 0;             // wait before the status line
  // Send the head and this many body bytes, then wait stallMs before the
  // rest (-1: no stall). Exercises the slow-answer cut-off.
  long stallAfterBytes = -1;
  int stallMs = 0;
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();  // listens on an ephemeral port of 127.0.0.1 at once
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // The route for a request target, matched exactly ("/coupon.tsv?x=1")
  // first, then by its path without the query. Unknown targets get a 404.
  void route(const std::string& target, HttpRoute r);

  std::uint16_t port() const { return port_; }
  std::string url(const std::string& target) const;  // "http://127.0.0.1:PORT" + target
  int hits(const std::string& path) const;           // requests seen for a path (no query)
  std::string lastRequestHead(const std::string& path) const;

 private:
  void acceptLoop();
  void serve(int fd);
  bool sleepUnlessStopped(int ms) const;

  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, HttpRoute> routes_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::string> heads_;
  std::vector<std::thread> connections_;
  std::thread acceptThread_;
};

// A helper server program (chronyd, a TLS server) run by a fixture: started
// from an argv array with no shell, output to a log file, stopped by its own
// pid (SIGTERM, then SIGKILL) and reaped when the object goes away.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::string& logPath = "/dev/null");
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  bool running();  // false once it has exited
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// Full path of a program found in PATH or the sbin folders, empty if none.
std::string findProgram(const std::string& name);

// A port of 127.0.0.1 that was free a moment ago (SOCK_STREAM or SOCK_DGRAM):
// bound, read and closed again, so nobody listens there now.
std::uint16_t freeLoopbackPort(int socketType);

// Runs a program to its end (argv, no shell); its exit code, or -1.
int runProgram(const std::vector<std::string>& argv, const std::string& logPath = "/dev/null");

}  // namespace testsupport
