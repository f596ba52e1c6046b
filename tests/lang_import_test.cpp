// The language-sheet import against a real HTTP server on loopback.
#include <gtest/gtest.h>

#include <sstream>

#include "app/lang_import.h"
#include "localization/lang_table.h"
#include "loopback_http_server.h"
#include "platform/http_client.h"
#include "test_support.h"

namespace {

// A complete sheet: ten columns, two header rows and every text the game reads.
std::string goodSheet(const std::string& eol = "\n", const std::string& first = "안녕") {
  std::string s = "ko\ten\tja\tzh\tru\tes\tfr\tuk\tvi\tpt" + eol + "한국어\tEnglish\t日本語\t中文\tРусский\tEspañol\tFrançais\tУкраїнська\tTiếng Việt\tPortuguês";
  for (int k = 0; k < static_cast<int>(localization::kTextCount); ++k) {
    // The line end goes before the row, so the sheet finishes without a trailing one.
    s += eol;
    s += k == 0 ? first : "키" + std::to_string(k);
    // Fields name their row and column, so t3_9 is text 3 in the last column and a shifted field
    // would show.
    for (int c = 1; c < 10; ++c) s += "\tt" + std::to_string(k) + "_" + std::to_string(c);
  }
  return s;
}

struct ImportResult {
  int status;
  std::string err;
};

testsupport::HttpRoute answer(int status, std::string body) {
  testsupport::HttpRoute r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

ImportResult importFrom(const std::string& url, const std::string& out) {
  platform::CurlHttpClient http;
  // Only the error stream is handed back; the normal output is dropped.
  std::ostringstream o, e;
  int status = app::importLanguageSheet(url, out, http, o, e);
  return {status, e.str()};
}

}  // namespace

TEST(LangImportTest, GoodSheetsReplaceTheFileAndBadOnesLeaveItWhole) {
  testsupport::LoopbackHttpServer server;
  testsupport::TempDir dir;
  const std::string out = dir.file("lang.tsv").string();
  // The old sheet differs from the good one in its first text, which makes an unwanted overwrite
  // visible.
  testsupport::writeFile(out, goodSheet("\n", "옛날"));
  const std::string old = testsupport::readFile(out);

  std::string shortRow = goodSheet();
  // Turning the last tab into a space joins two fields, leaving nine. With two header rows the
  // damaged row is line kTextCount + 2, the number the error must name.
  shortRow.replace(shortRow.rfind('\t'), 1, " ");  // the last row loses a field
  server.route("/short.tsv", answer(200, shortRow));
  server.route("/tiny.tsv", answer(200, "ko\ten"));
  server.route("/missing.tsv", answer(404, goodSheet()));  // an error page that even looks like a sheet
  struct Bad { const char* path; std::string says; };
  // No route is set for /nothing, so it covers the server's own 404 beside the one sent with a
  // valid body.
  for (const Bad& b : {Bad{"/short.tsv", "line " + std::to_string(localization::kTextCount + 2)}, Bad{"/tiny.tsv", "line"}, Bad{"/missing.tsv", "404"}, Bad{"/nothing", "404"}}) {
    ImportResult r = importFrom(server.url(b.path), out);
    EXPECT_EQ(r.status, 1) << b.path;
    EXPECT_NE(r.err.find(b.says), std::string::npos) << b.path << ": " << r.err;
    // The whole file is compared after each failure, so even a partial write would be caught.
    EXPECT_EQ(testsupport::readFile(out), old) << b.path;
  }

  server.route("/good.tsv", answer(200, goodSheet()));
  ASSERT_EQ(importFrom(server.url("/good.tsv"), out).status, 0);
  localization::LangTable t;
  // loadFile gives a false value on success, hence ASSERT_FALSE.
  ASSERT_FALSE(t.loadFile(out));
  EXPECT_EQ(t.textCount(), localization::kTextCount);
  EXPECT_EQ(t.originalStr()[0], "안녕");

  // CRLF line ends: no carriage return is left in the last column.
  server.route("/crlf.tsv", answer(200, goodSheet("\r\n")));
  ASSERT_EQ(importFrom(server.url("/crlf.tsv"), out).status, 0);
  ASSERT_FALSE(t.loadFile(out));
  // Column 9 ends the line, so a carriage return kept by the import would make this "t3_9" plus
  // one extra character; column 8 below is followed by a tab and serves as the comparison.
  EXPECT_EQ(t.langs()[9].value[3], "t3_9");
  EXPECT_EQ(t.langs()[8].value[3], "t3_8");
}
