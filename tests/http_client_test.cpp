// The HTTP client against real servers on 127.0.0.1: the loopback server of
// the test helpers, and a TLS server (python3 with an openssl-made
// certificate) for the certificate check.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "loopback_http_server.h"
#include "platform/http_client.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;
using platform::CurlHttpClient;
using platform::CurlHttpOptions;
using platform::HttpClient;
using platform::HttpResult;
using testsupport::HttpRoute;
using testsupport::LoopbackHttpServer;

// A route with just status and body set; the other fields keep the defaults of HttpRoute.
HttpRoute page(int status, std::string body) {
  HttpRoute r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// Polls like the game's frame loop until the request has answered; the
// answer must come within `limit`.
std::optional<HttpResult> fetch(HttpClient& client, const std::string& url,
                                std::chrono::milliseconds limit = 8000ms) {
  // The callback writes to this local. When the limit passes without an answer the result is
  // empty, and the client must not be polled again; the tests assert has_value() first, which ends
  // them in that case.
  std::optional<HttpResult> got;
  client.get(url, [&](const HttpResult& r) { got = r; });
  auto until = std::chrono::steady_clock::now() + limit;
  while (!got && std::chrono::steady_clock::now() < until) {
    client.poll();
    std::this_thread::sleep_for(2ms);
  }
  return got;
}

// Nothing is started on the port, so a connection to it is refused at once instead of running into
// a time-out.
std::uint16_t closedPort() { return testsupport::freeLoopbackPort(SOCK_STREAM); }

TEST(HttpClient, AnswerArrivesOnlyInsidePollOnTheCallingThread) {
  LoopbackHttpServer server;
  HttpRoute slow;
  slow.body = "COUPON7\t500";
  slow.delayMs = 500;
  server.route("/coupon.tsv", slow);

  CurlHttpClient client;
  const auto gameThread = std::this_thread::get_id();
  // Raised just around the calls of poll(), so a callback that runs at any other moment, or on
  // another thread, is caught by the checks inside it.
  bool insidePoll = false;
  int calls = 0;
  HttpResult got;
  client.get(server.url("/coupon.tsv"), [&](const HttpResult& r) {
    ++calls;
    EXPECT_TRUE(insidePoll);
    EXPECT_EQ(std::this_thread::get_id(), gameThread);
    got = r;
  });
  EXPECT_EQ(client.pending(), 1u);

  // The frame loop keeps running while the server takes its time.
  int framesWhilePending = 0;
  auto until = std::chrono::steady_clock::now() + 8s;
  while (calls == 0 && std::chrono::steady_clock::now() < until) {
    insidePoll = true;
    client.poll();
    insidePoll = false;
    // Counts the polls that returned without an answer. With a 500 ms delay and 2 ms of sleep per
    // turn there is room for up to about 250, while a poll that blocked until the answer came
    // would leave the count near 0. The limit of 5 leaves slack for a busy machine.
    if (calls == 0) ++framesWhilePending;
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_EQ(calls, 1);
  EXPECT_GT(framesWhilePending, 5);
  EXPECT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, "COUPON7\t500");
  EXPECT_TRUE(got.error.empty());
  EXPECT_EQ(client.pending(), 0u);

  // A finished answer waits for the next poll, however long that takes.
  server.route("/fast", page(200, "x"));
  client.get(server.url("/fast"), [&](const HttpResult&) { ++calls; });
  until = std::chrono::steady_clock::now() + 5s;
  while (server.hits("/fast") == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
  // The server has counted the hit by now, and this pause gives the answer time to reach the
  // client. No poll runs meanwhile, so calls must stay at 1 and the request must still count as
  // pending.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client.pending(), 1u);
  until = std::chrono::steady_clock::now() + 5s;
  while (calls == 1 && std::chrono::steady_clock::now() < until) {
    insidePoll = true;
    client.poll();
    insidePoll = false;
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(calls, 2);
}

TEST(HttpClient, StatusRedirectAndSizeOutcomes) {
  LoopbackHttpServer server;
  // 1024 * 1024 = 1048576, the number that the expected error text names. The client below runs
  // with default options, so this has to match its default limit.
  const std::size_t cap = 1024 * 1024;
  auto redirect = [](const std::string& to) {
    HttpRoute r;
    r.status = 302;
    r.location = to;
    return r;
  };
  // A chunked body does not announce its total size, so the limit has to be applied while data
  // arrives. With a length given up front, the size is known from the header. Both ways are
  // tested.
  auto body = [](std::size_t n, bool chunked) {
    HttpRoute r;
    r.body = std::string(n, 'a');
    r.chunked = chunked;
    return r;
  };
  server.route("/ok", page(200, "CODE\t100\n"));
  server.route("/broken", page(500, "oops"));
  server.route("/to-file", redirect("file:///etc/passwd"));
  server.route("/to-ftp", redirect("ftp://127.0.0.1/x"));
  // Each hop leads to the one below it, so the number in the path is the number of redirects:
  // /hop3 goes through 2 and 1 to 0 and needs three, /hop4 needs four.
  for (int i = 1; i <= 4; ++i) server.route("/hop" + std::to_string(i), redirect(server.url("/hop" + std::to_string(i - 1))));
  server.route("/hop0", page(200, "arrived"));
  server.route("/chunked-at-cap", body(cap, true));
  server.route("/chunked-over-cap", body(cap + 1, true));
  server.route("/length-over-cap", body(cap + 1, false));

  // The status is that of the last answer received, also when the client then gives up: a refused
  // redirect still reports 302, and a body over the limit still reports 200, with ok false and an
  // empty body.
  struct Case {
    std::string target;
    bool ok;
    long status;
    std::string body;    // expected body; "*" for a body of cap bytes
    std::string error;   // a part of the expected reason
  };
  const Case cases[] = {
      {"/ok", true, 200, "CODE\t100\n", ""},
      {"/missing", false, 404, "not found\n", "404"},  // the body of a failed answer is kept
      {"/broken", false, 500, "oops", "500"},
      {"/to-file", false, 302, "", "scheme not allowed"},
      {"/to-ftp", false, 302, "", "scheme not allowed"},
      {"/hop3", true, 200, "arrived", ""},               // three redirects are allowed
      {"/hop4", false, 302, "", "too many redirects"},    // the fourth is not
      {"/chunked-at-cap", true, 200, "*", ""},
      {"/chunked-over-cap", false, 200, "", "larger than 1048576 bytes"},
      {"/length-over-cap", false, 200, "", "larger than 1048576 bytes"},
  };
  // One client serves all cases in turn, so a failed request must leave it usable for the next.
  CurlHttpClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    auto r = fetch(client, server.url(c.target));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->ok, c.ok);
    EXPECT_EQ(r->status, c.status);
    if (c.body == "*") {
      EXPECT_EQ(r->body.size(), cap);
    } else {
      EXPECT_EQ(r->body, c.body);
    }
    if (c.error.empty()) {
      EXPECT_TRUE(r->error.empty()) << r->error;
    } else {
      EXPECT_NE(r->error.find(c.error), std::string::npos) << r->error;
    }
  }
}

TEST(HttpClient, HeaderFieldsAreTheFinalAnswersByLowerCaseName) {
  LoopbackHttpServer server;
  HttpRoute hop;
  hop.status = 302;
  hop.location = "/end";
  // These fields belong to the redirect itself. Neither may show up in the result, which describes
  // the answer from /end.
  hop.headers = {{"X-Hop", "1"}, {"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}};
  server.route("/start", hop);
  HttpRoute end = page(503, "later");
  // The blanks and the tab around 120 must be trimmed. The last two names differ in case alone, so
  // they fall on one lower-case key, where the later value "b" wins.
  end.headers = {{"Retry-After", " 120 \t"}, {"X-Twice", "a"}, {"x-twice", "b"}};
  server.route("/end", end);

  CurlHttpClient client;
  auto r = fetch(client, server.url("/start"));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->status, 503);  // a failing status keeps its fields too
  EXPECT_EQ(r->headers.count("x-hop"), 0u);
  EXPECT_EQ(r->headers.count("date"), 0u);
  EXPECT_EQ(r->headers["retry-after"], "120");
  EXPECT_EQ(r->headers["x-twice"], "b");
  EXPECT_EQ(r->headers["content-type"], "text/plain; charset=utf-8");
  // No cache is asked to keep away unless the client says so.
  EXPECT_EQ(server.lastRequestHead("/end").find("no-cache"), std::string::npos);
}

TEST(HttpClient, NonHttpAddressesAndDeadServersFailWithAReason) {
  CurlHttpClient client;
  for (std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                          "", "http://", "http://127.0.0.1/a b", "javascript:alert(1)"}) {
    SCOPED_TRACE(url);
    bool called = false;
    // This first request checks that even an address refused without any network traffic is not
    // answered inside get(). The second one, made by fetch, looks at the result.
    client.get(url, [&](const HttpResult&) { called = true; });
    EXPECT_FALSE(called);  // never inside get()
    auto r = fetch(client, url);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->ok);
    // Zero stands for no HTTP answer at all, unlike the failures above that carry the server's
    // status.
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(r->body.empty());
    EXPECT_EQ(r->error, "not an http or https address");
    // One more poll while called is still in scope, since the callback of the first request writes
    // to it.
    client.poll();
  }
  // This address is well formed, so it gets past the address check and fails at the connection,
  // with a different reason.
  auto r = fetch(client, "http://127.0.0.1:" + std::to_string(closedPort()) + "/coupon.tsv");
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(r->error, "could not connect");
}

TEST(HttpClient, SlowAnswersAreCutByTheTimeOuts) {
  LoopbackHttpServer server;
  HttpRoute late;
  late.body = "too late";
  // The server waits 5000 ms while the client gives up after 300 ms, so the time-out clearly comes
  // first.
  late.delayMs = 5000;
  server.route("/late", late);
  HttpRoute stalled;
  stalled.body = std::string(10000, 'b');
  // Sends 100 of the 10000 bytes and then goes quiet for 5 seconds, so the transfer has begun but
  // cannot finish in time.
  stalled.stallAfterBytes = 100;
  stalled.stallMs = 5000;
  server.route("/stalled", stalled);

  CurlHttpOptions total;
  total.totalTimeoutMs = 300;
  CurlHttpClient totalClient(total);
  auto start = std::chrono::steady_clock::now();
  auto r = fetch(totalClient, server.url("/late"));
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(r->error, "timed out");
  EXPECT_TRUE(r->body.empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);  // well before the server would answer

  // Headers and a trickle, then silence: the low-speed cut-off ends it long
  // before the total time-out.
  CurlHttpOptions lowSpeed;
  // Less than 1000 bytes per second for 1 second ends the transfer. The 100 bytes followed by
  // silence stay below that.
  lowSpeed.lowSpeedBytesPerSecond = 1000;
  lowSpeed.lowSpeedSeconds = 1;
  CurlHttpClient lowSpeedClient(lowSpeed);
  start = std::chrono::steady_clock::now();
  r = fetch(lowSpeedClient, server.url("/stalled"));
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(r->error, "timed out");
  // The 100 bytes that did arrive are not handed out: a cut-off answer has an empty body.
  EXPECT_TRUE(r->body.empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST(HttpClient, CancelledRequestNeverCallsBackAndOthersStillDo) {
  LoopbackHttpServer server;
  HttpRoute slow = page(200, "late");
  slow.delayMs = 150;
  server.route("/slow", slow);
  CurlHttpClient client;
  int cancelledCalls = 0;
  // Both requests go to the same route with its 150 ms delay, and this one is made first. By the
  // time the second has answered, an answer to this one would have been due.
  auto id = client.get(server.url("/slow"), [&](const HttpResult&) { ++cancelledCalls; });
  EXPECT_NE(id, 0u);
  client.cancel(id);
  // Cancelling takes the request off the count at once, without waiting for a poll.
  EXPECT_EQ(client.pending(), 0u);
  auto r = fetch(client, server.url("/slow"));  // polls well past the first one's answer
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->ok);
  std::this_thread::sleep_for(100ms);
  client.poll();
  EXPECT_EQ(cancelledCalls, 0);
}

TEST(HttpClient, HttpsVerifiesTheServerCertificate) {
  // A missing tool fails the test instead of skipping it, so the certificate check cannot drop out
  // unnoticed.
  const std::string openssl = testsupport::findProgram("openssl");
  const std::string python = testsupport::findProgram("python3");
  ASSERT_FALSE(openssl.empty()) << "the TLS test needs the Debian package openssl";
  ASSERT_FALSE(python.empty()) << "the TLS test needs the Debian package python3";

  testsupport::TempDir dir;
  const std::string cert = dir.file("cert.pem").string();
  const std::string key = dir.file("key.pem").string();
  // The URL below names the host by its IP address, so the certificate needs that address as a
  // subjectAltName entry. With -nodes the key has no passphrase, which lets the server load it
  // unattended.
  ASSERT_EQ(testsupport::runProgram({openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                     "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
                                     "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                     "subjectAltName=IP:127.0.0.1"}),
            0);
  const std::string portFile = dir.file("port").string();
  // The server binds port 0, so the system picks a free port. It writes the number to a .tmp file
  // and renames that, so the port file never appears half written and its existence means the port
  // can be read.
  testsupport::writeFile(dir.file("tls_server.py"), R"PY(
import http.server, os, ssl, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b"SECURE\t5"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = ctx.wrap_socket(server.socket, server_side=True)
with open(sys.argv[3] + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(sys.argv[3] + ".tmp", sys.argv[3])
server.serve_forever()
)PY");
  testsupport::ChildProcess tls({python, dir.file("tls_server.py").string(), cert, key, portFile},
                                dir.file("tls.log").string());
  auto until = std::chrono::steady_clock::now() + 10s;
  // Stops waiting as soon as the server process ends, so a failed start is reported at once, with
  // its log, and not after 10 seconds.
  while (!std::filesystem::exists(portFile) && tls.running() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(std::filesystem::exists(portFile)) << testsupport::readFile(dir.file("tls.log"));
  const std::string url = "https://127.0.0.1:" + testsupport::readFile(portFile) + "/coupon.tsv";

  CurlHttpClient systemTrust;  // the system's CAs do not know our certificate
  auto r = fetch(systemTrust, url);
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(r->error, "server certificate not trusted");
  EXPECT_TRUE(r->body.empty());

  CurlHttpOptions trusting;
  // The certificate is self-signed, so it can serve as its own CA. Server and URL are the same as
  // before and just the bundle differs, which ties the earlier refusal to trust and not to the
  // connection.
  trusting.caBundlePath = cert;
  CurlHttpClient ourTrust(trusting);
  r = fetch(ourTrust, url);
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->ok) << r->error;
  EXPECT_EQ(r->body, "SECURE\t5");
}

TEST(HttpClient, ScriptedClientAnswersAtTheNextPoll) {
  platform::ScriptedHttpClient client;
  client.setBody("https://ironarm.example/coupon.tsv", "CODE\t100");
  client.setFailure("https://ironarm.example/down", "could not connect");
  std::vector<std::string> seen;
  client.get("https://ironarm.example/coupon.tsv", [&](const HttpResult& r) {
    // Failures are stored with a leading "!", so one list shows both the order and the outcome of
    // the answers.
    seen.push_back(r.ok ? r.body : "!" + r.error);
    // A request made from a callback waits for the following poll.
    client.get("https://ironarm.example/down", [&](const HttpResult& r2) { seen.push_back("!" + r2.error); });
  });
  client.get("https://ironarm.example/unknown", [&](const HttpResult& r) { seen.push_back(r.ok ? "ok" : "!unknown"); });
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(client.pending(), 2u);
  // Answers the two requests in the order they were made. The one added by the first callback is
  // left over, which is why one is still pending afterwards.
  client.poll();
  EXPECT_EQ(seen, (std::vector<std::string>{"CODE\t100", "!unknown"}));
  EXPECT_EQ(client.pending(), 1u);
  client.poll();
  EXPECT_EQ(seen.back(), "!could not connect");
  // Two requests from the test and one from the callback; the address without a scripted answer
  // counts too.
  EXPECT_EQ(client.requestedUrls().size(), 3u);

  // With a delay of 3, the first two polls stay silent and the third one answers. Of the two
  // requests one is cancelled, so calls ends at 1, not 2.
  client.setDelayPolls(3);
  int calls = 0;
  auto id = client.get("https://ironarm.example/coupon.tsv", [&](const HttpResult&) { ++calls; });
  client.get("https://ironarm.example/coupon.tsv", [&](const HttpResult&) { ++calls; });
  client.cancel(id);
  client.poll();
  client.poll();
  EXPECT_EQ(calls, 0);
  client.poll();
  EXPECT_EQ(calls, 1);
}

}  // namespace

TEST(HttpClient, AnAnswerThatIsNotHttpIsToldAsSuch) {
  // A loopback server that answers like some other protocol would.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the zeroed address is 0, so the system picks a free one; getsockname then reads
  // back which it was, for the URL.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  // Takes a single connection, sends a greeting without reading the request, and holds the socket
  // open for 100 ms so that the client can read the line before the close.
  std::thread server([fd] {
    int c = accept(fd, nullptr, nullptr);
    if (c < 0) return;
    const char hello[] = "SSH-2.0-NotAWebServer\r\n";
    (void)!write(c, hello, sizeof hello - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    close(c);
  });
  CurlHttpClient client;
  auto r = fetch(client, "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/coupon.tsv");
  // The thread uses fd in accept, so it has to finish before fd is closed. The join also comes
  // before the ASSERT: leaving the test with a joinable std::thread would terminate the whole
  // program.
  server.join();
  close(fd);
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok);
  EXPECT_NE(r->error.find("not HTTP"), std::string::npos) << r->error;
}
