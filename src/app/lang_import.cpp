#include "app/lang_import.h"

#include <chrono>
#include <ostream>
#include <thread>

#include "app/asset_paths.h"
#include "localization/lang_table.h"
#include "platform/http_client.h"

namespace app {

std::string shippedSheetPath() { return assetDir() + "/localization/lang.tsv"; }

int importLanguageSheet(const std::string& url, const std::string& outPath, platform::HttpClient& http,
                        std::ostream& out, std::ostream& err) {
  bool done = false;
  platform::HttpResult result;
  http.get(url, [&](const platform::HttpResult& r) {
    result = r;
    done = true;
  });
  // The client has its own time-outs; this loop only waits for its answer.
  while (!done) {
    http.poll();
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!result.ok) {
    // An error page is never a sheet: report it instead of importing it.
    err << "ironarm: the sheet could not be fetched from " << url << ": " << result.error;
    if (result.status) err << " (HTTP " << result.status << ")";
    err << "; " << outPath << " is unchanged\n";
    return 1;
  }
  if (auto e = localization::writeSheetFile(outPath, result.body)) {
    err << "ironarm: the sheet from " << url << " was refused";
    if (e->line) err << " at line " << e->line;
    err << ": " << e->message << "; " << outPath << " is unchanged\n";
    return 1;
  }
  localization::LangTable t;
  t.setLangList(result.body);
  out << "imported " << t.textCount() << " texts in " << t.columnCount() << " languages into " << outPath << "\n";
  return 0;
}

}  // namespace app
