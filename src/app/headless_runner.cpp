#include "app/headless_runner.h"

#include <chrono>
#include <fstream>
#include <thread>
#include <ostream>
#include <sstream>

#include "app/game_app.h"
#include "app/script.h"
#include "core/save_keys.h"
#include "core/save_status.h"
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
  game.setLog(&err);
  if (!startForScript(game, err)) return 2;
  if (!runScript(game, script, error)) {
    err << "ironarm: " << options.scriptPath << ": " << error << "\n";
    game.stopWriting();  // the save stays exactly as it was
    return 2;
  }
  // The values are printed only once the file holds them.
  if (!o.memoryStore && !game.save(true)) {
    err << "ironarm: the run's values were not printed: " << game.saveProblem() << "\n";
    game.stopWriting();
    return 3;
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
  // What the scenes do on their way out is not part of the printed save.
  game.stopWriting();
  return 0;
}

bool startForScript(GameApp& game, std::ostream& err) {
  try {
    game.start();
  } catch (const std::exception& e) {
    err << "ironarm: " << e.what() << "\n";
    return false;
  }
  // Another program's lock is waited for a while; anything else is refused.
  for (double waited = 0; game.saveBlocked() && core::saveStatus().state == core::SaveState::Waiting &&
                          waited < kScriptSaveWaitSeconds;
       waited += 0.25) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    game.retryOpenSave();
  }
  if (game.saveBlocked()) {
    err << "ironarm: " << game.saveProblem() << "\n";
    return false;
  }
  // The start's backup holds the save as the run found it.
  game.backups().wait();
  return true;
}

}  // namespace app
