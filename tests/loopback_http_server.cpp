/*
 * Answers HTTP requests from a table of canned routes, and starts helper programs for the
 * fixtures. An accept thread hands each connection to a thread of its own, which reads one request
 * head, records it, copies the matching route and sends the answer with the delays that route asks
 * for. Routes, hit counts and request heads are shared under one mutex, which is not held while
 * waiting or sending. Waits are cut into short slices that check the stop flag, so destruction is
 * not held up by a long delay. Helper programs all start through spawn(), whose caller must reap
 * the child.
 */
#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace testsupport {
namespace {

// A status not listed still goes out with its number: 503 gives "HTTP/1.1 503 Status".
const char* reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Writes all of `data`; false once the peer has gone.
bool sendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return; the default SIGPIPE would end the whole test program.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Without a '?' find() gives npos and the whole target is kept; "/coupon.tsv?x=1" gives
// "/coupon.tsv".
std::string pathOf(const std::string& target) { return target.substr(0, target.find('?')); }

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("loopback server: socket() failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one; getsockname() below writes the choice back into
  // addr.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 64) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(listenFd_);
    // The destructor does not run when the constructor throws, so the socket had to be closed by
    // hand first.
    throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(addr.sin_port);
  // Started last, when the socket and port are ready. A client that connects before the thread
  // runs waits in the listen queue.
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  // The accept thread must end first: after that connections_ can no longer grow and can be walked
  // without the lock.
  acceptThread_.join();
  for (auto& t : connections_) t.join();
  ::close(listenFd_);
}

void LoopbackHttpServer::route(const std::string& target, HttpRoute r) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[target] = std::move(r);
}

std::string LoopbackHttpServer::url(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + target;
}

// Requests are counted once their head is read, before any delay and also when no route matches. A
// path given with its query finds nothing and yields 0.
int LoopbackHttpServer::hits(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

std::string LoopbackHttpServer::lastRequestHead(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = heads_.find(path);
  return it == heads_.end() ? std::string() : it->second;
}

bool LoopbackHttpServer::sleepUnlessStopped(int ms) const {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (stop_) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return !stop_;
}

void LoopbackHttpServer::acceptLoop() {
  while (!stop_) {
    // The 20 ms limit bounds how long a stop request can go unnoticed.
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.emplace_back([this, fd] {
      serve(fd);
      ::close(fd);
    });
  }
}

void LoopbackHttpServer::serve(int fd) {
  // Read the request head (a GET has no body).
  std::string head;
  char buf[4096];
  // A client gets five seconds and 64 KiB for its whole head; past either limit the connection is
  // closed without an answer.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (stop_ || std::chrono::steady_clock::now() > deadline || head.size() > 64 * 1024) return;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    head.append(buf, static_cast<std::size_t>(n));
  }
  std::size_t sp1 = head.find(' ');
  // If the first space is missing, sp1 + 1 wraps to 0, which is harmless because both results are
  // checked before use. For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the
  // six characters from 4.
  std::size_t sp2 = head.find(' ', sp1 + 1);
  if (sp1 == std::string::npos || sp2 == std::string::npos) return;
  std::string target = head.substr(sp1 + 1, sp2 - sp1 - 1);

  HttpRoute r;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++hits_[pathOf(target)];
    heads_[pathOf(target)] = head;
    auto it = routes_.find(target);
    if (it == routes_.end()) it = routes_.find(pathOf(target));
    if (it != routes_.end()) {
      // A copy, so that a later route() call cannot change an answer that is already under way.
      r = it->second;
    } else {
      r.status = 404;
      r.body = "not found\n";
    }
  }

  if (r.delayMs > 0 && !sleepUnlessStopped(r.delayMs)) return;

  std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + reasonPhrase(r.status) + "\r\n";
  out += "Content-Type: text/plain; charset=utf-8\r\nConnection: close\r\n";
  if (!r.location.empty()) out += "Location: " + r.location + "\r\n";
  for (auto& [k, v] : r.headers) out += k + ": " + v + "\r\n";
  out += r.chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  out += "\r\n";
  if (!sendAll(fd, out)) return;

  std::size_t stallAt = r.stallAfterBytes < 0 ? std::string::npos : static_cast<std::size_t>(r.stallAfterBytes);
  // A plain body goes out in one piece. A chunk size of 0 is raised to 1, or the loop below would
  // never advance.
  std::size_t step = r.chunked ? (r.chunkBytes ? r.chunkBytes : 1) : r.body.size();
  std::size_t pos = 0;
  while (pos < r.body.size()) {
    std::size_t n = std::min(step, r.body.size() - pos);
    // With a plain body of 100 bytes and a stall after 30, the first piece is cut to 30, the next
    // pass waits, and the last piece has 70. A stall point at or past the end of the body is never
    // reached.
    if (pos < stallAt && pos + n > stallAt) n = stallAt - pos;  // stop right at the stall
    if (pos == stallAt) {
      if (!sleepUnlessStopped(r.stallMs)) return;
      // Cleared, or the same position would stall again on the next pass.
      stallAt = std::string::npos;
      continue;
    }
    std::string piece = r.body.substr(pos, n);
    if (r.chunked) {
      char size[32];
      // The chunk size is written in hexadecimal: 16384 bytes give "4000".
      std::snprintf(size, sizeof size, "%zx\r\n", n);
      piece = size + piece + "\r\n";
    }
    if (!sendAll(fd, piece)) return;
    pos += n;
  }
  if (r.chunked) sendAll(fd, "0\r\n\r\n");
  ::shutdown(fd, SHUT_WR);
}

// --- helper programs ---

std::string findProgram(const std::string& name) {
  // A name with a slash is taken as a path and is not searched for.
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : "";
  const char* envPath = std::getenv("PATH");
  std::string dirs = std::string(envPath ? envPath : "") + ":/usr/local/sbin:/usr/sbin:/sbin:/usr/bin:/bin";
  std::stringstream ss(dirs);
  std::string dir;
  while (std::getline(ss, dir, ':')) {
    if (dir.empty()) continue;
    std::string full = dir + "/" + name;
    struct stat st{};
    // Folders can pass the X_OK test too, so the entry must also be a regular file.
    if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0) return full;
  }
  return "";
}

namespace {

pid_t spawn(const std::vector<std::string>& argv, const std::string& logPath) {
  if (argv.empty()) throw std::runtime_error("spawn: empty argv");
  std::string program = findProgram(argv[0]);
  if (program.empty()) throw std::runtime_error("program not found: " + argv[0]);
  // Everything the child needs is built before fork: only async-signal-safe calls after it.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  pid_t pid = ::fork();
  // dup2() copies do not inherit close-on-exec, so the child keeps 0, 1 and 2 while the originals
  // close at exec. If exec fails, the child exits with 127 and the caller sees that code, not an
  // exception.
  if (pid == 0) {
    if (in >= 0) ::dup2(in, 0);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    ::execv(program.c_str(), args.data());
    ::_exit(127);
  }
  if (out >= 0) ::close(out);
  if (in >= 0) ::close(in);
  if (pid < 0) throw std::runtime_error("fork failed");
  return pid;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& logPath)
    : pid_(spawn(argv, logPath)) {}

ChildProcess::~ChildProcess() {
  // Once reaped, the pid may belong to another process and must not be signalled.
  if (reaped_) return;
  ::kill(pid_, SIGTERM);
  // 200 waits of 10 ms give the program about two seconds to end after SIGTERM.
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

bool ChildProcess::running() {
  if (reaped_) return false;
  if (::waitpid(pid_, nullptr, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

// Waits without a time limit. A program ended by a signal gives -1, while one that cannot be found
// throws.
int runProgram(const std::vector<std::string>& argv, const std::string& logPath) {
  pid_t pid = spawn(argv, logPath);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// TCP and UDP ports are separate, so the type must be that of the server which will use the port.
std::uint16_t freeLoopbackPort(int socketType) {
  int fd = ::socket(AF_INET, socketType, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace testsupport
