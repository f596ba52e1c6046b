#include "app/headless_runner.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "app/game_app.h"
#include "app/script.h"
#include "core/save_keys.h"
#include "platform/settings_store.h"

namespace app {

int runHeadless(const Options& options, std::ostream& out, std::ostream& err) {
  Script script;
  std::string error;
  if (!loadScript(options.scriptPath, script, error)) {
    err << "ironarm: " << error << "\n";
    return 2;
  }
  Options o = options;
  o.autoFlush = false;
  o.memoryStore = o.savePath.empty();
  o.offline = true;  // replays never depend on the network
  GameApp game(o);
  try {
    game.start();
  } catch (const std::exception& e) {
    err << "ironarm: " << e.what() << "\n";
    return 2;
  }
  if (!runScript(game, script, error)) {
    err << "ironarm: " << options.scriptPath << ": " << error << "\n";
    game.store().abandonChanges();  // the save stays as it was
    return 2;
  }
  if (options.listWidgets) {
    for (const auto& name : game.game().widgetNames()) out << name << "\n";
  } else {
    const platform::SettingsStore& store = game.store();
    std::vector<std::pair<std::string, std::string>> rows;
    for (const core::SaveKey& k : core::allSaveKeys()) rows.emplace_back(k.key, core::currentValueText(store, k));
    for (const std::string& k : store.keys())
      if (!core::findSaveKey(k)) {
        const platform::StoreValue* v = store.find(k);
        rows.emplace_back(k, v->kind == platform::StoreValue::Kind::String ? v->text()
                             : v->kind == platform::StoreValue::Kind::Int ? std::to_string(v->i)
                                                                           : std::to_string(v->f));
      }
    std::sort(rows.begin(), rows.end());
    for (auto& [k, v] : rows) out << k << '\t' << v << '\n';
  }
  game.store().checkpoint();
  return 0;
}

}  // namespace app
