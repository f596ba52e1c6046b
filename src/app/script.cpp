/*
 * Reads a line-based script into a list of commands and replays it against the game. The parser
 * works on text alone and refuses the whole script at the first bad line, while the loader vets
 * the file on disk before handing over its contents. The runner then takes the lines in order,
 * feeding input to the game and stepping logic frames so that it takes effect. Widget names and
 * stored keys are looked up only at that point, so a script that parses can still stop partway.
 * Errors carry the line number kept with each command.
 */
#include "app/script.h"

#include <charconv>
#include <fstream>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/game_app.h"
#include "core/save_keys.h"
#include "engine/float_text.h"
#include "engine/game.h"
#include "engine/input.h"

namespace app {

namespace {

// Refuses infinity and NaN. NaN matters most: it compares false with everything, so it would slip
// through the range check of wait.
bool toNumber(const std::string& s, double& out) {
  return engine::parseNumber(s, out) && std::isfinite(out);
}

std::string at(int lineNo) { return "line " + std::to_string(lineNo) + ": "; }

}  // namespace

// On failure `out` keeps the lines parsed before the bad one, so callers must go by the return
// value.
bool parseScript(const std::string& text, Script& out, std::string& error) {
  out.lines.clear();
  // Editors on some systems start the file with a byte-order mark.
  std::istringstream in(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
  double gameSeconds = 0;  // all the waiting the script asks for
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // The cut comes before any splitting, so a # also ends the text of set and type: "type a#b"
    // types "a". Blank and comment lines are skipped below but still counted, which keeps line
    // numbers true to the file.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    ScriptLine l{};
    l.lineNo = lineNo;
    const std::string& cmd = w[0];
    // `n` counts the words after the command, hence the comparison with n + 1.
    auto arity = [&](size_t n, const char* usage) {
      if (w.size() == n + 1) return true;
      error = at(lineNo) + "\"" + cmd + "\" takes " + usage;
      return false;
    };
    using Op = ScriptLine::Op;
    if (cmd == "tap" || cmd == "press" || cmd == "release") {
      if (!arity(1, "one widget name (see --list-widgets)")) return false;
      l.op = cmd == "tap" ? Op::Tap : cmd == "press" ? Op::Press : Op::Release;
      l.name = w[1];
    } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
      if (!arity(1, "one key name such as escape, return, space, a or f1")) return false;
      // Checked while parsing, so a misspelt key is reported before anything has run.
      if (!engine::Input::isKnownKey(w[1])) {
        error = at(lineNo) + "unknown key \"" + w[1] + "\" (known: escape, return, backspace, space, tab, arrows, a-z, 0-9, f1-f12)";
        return false;
      }
      l.op = cmd == "key" ? Op::Key : cmd == "keydown" ? Op::KeyDown : Op::KeyUp;
      l.name = w[1];
    } else if (cmd == "tapat") {
      if (!arity(2, "X and Y in canvas pixels")) return false;
      if (!toNumber(w[1], l.number) || !toNumber(w[2], l.number2)) {
        error = at(lineNo) + "tapat takes two numbers, X and Y in canvas pixels";
        return false;
      }
      l.op = Op::TapAt;
    } else if (cmd == "wait") {
      if (!arity(1, "a number of seconds")) return false;
      if (!toNumber(w[1], l.number) || l.number < 0 || l.number > kMaxScriptGameSeconds) {
        error = at(lineNo) + "wait takes a number of seconds from 0 to " + std::to_string(kMaxScriptGameSeconds) +
                ", not \"" + w[1] + "\"";
        return false;
      }
      l.op = Op::Wait;
      gameSeconds += l.number;
    } else if (cmd == "frames") {
      if (!arity(1, "a whole number of frames")) return false;
      long long n = -1;
      auto r = std::from_chars(w[1].data(), w[1].data() + w[1].size(), n);
      // Widened before multiplying, so the product is not computed in int.
      const long long most = static_cast<long long>(kMaxScriptGameSeconds) * engine::kFramesPerSecond;
      // The end pointer must reach the end of the word, which refuses "10x" and "1.5"; a number
      // too large for long long sets `ec`.
      if (r.ec != std::errc() || r.ptr != w[1].data() + w[1].size() || n < 0 || n > most) {
        error = at(lineNo) + "frames takes a whole number from 0 to " + std::to_string(most) + ", not \"" + w[1] + "\"";
        return false;
      }
      l.op = Op::Frames;
      l.number = static_cast<double>(n);
      gameSeconds += l.number / engine::kFramesPerSecond;
    } else if (cmd == "set") {
      if (w.size() < 3) {
        error = at(lineNo) + "set takes a stored key and a value";
        return false;
      }
      l.op = Op::Set;
      l.name = w[1];
      // The value is the rest of the line, so strings may hold spaces.
      auto pos = raw.find(w[1]) + w[1].size();
      auto start = raw.find_first_not_of(" \t", pos);
      auto end = raw.find_last_not_of(" \t\r");
      l.value = raw.substr(start, end - start + 1);
    } else if (cmd == "type") {
      if (w.size() < 2) {
        error = at(lineNo) + "type takes the text to type into the focused field (tap the field first)";
        return false;
      }
      l.op = Op::Type;
      // The text is the rest of the line, so it may hold spaces.
      auto start = raw.find_first_not_of(" \t", raw.find("type") + 4);
      // Trailing blanks and the \r of a Windows line ending are dropped, so typed text cannot end
      // in a space.
      auto end = raw.find_last_not_of(" \t\r");
      l.value = raw.substr(start, end - start + 1);
    } else {
      error = at(lineNo) + "unknown command \"" + cmd + "\" (tap, press, release, tapat, key, keydown, keyup, wait, frames, set, type)";
      return false;
    }
    // wait and frames have added their own time above, and set steps no frame.
    gameSeconds += l.op == Op::Wait || l.op == Op::Frames || l.op == Op::Set ? 0 : engine::kTickSeconds;
    // The limit holds for the sum, not just for each line: two "wait 50000" lines each pass their
    // own check, but the second brings the total to 100000, over 86400.
    if (gameSeconds > kMaxScriptGameSeconds) {
      error = at(lineNo) + "the script runs longer than " + std::to_string(kMaxScriptGameSeconds) +
              " seconds of game time in all; split it into shorter runs";
      return false;
    }
    out.lines.push_back(std::move(l));
  }
  return true;
}

bool loadScript(const std::string& path, Script& out, std::string& error) {
  out.lines.clear();
  if (path.empty()) return true;
  std::error_code ec;
  // Looked at before opening, because opening a pipe could block. Symbolic links are followed, so
  // a link to a regular file is accepted.
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "there is no script " + path;
    return false;
  }
  // A folder, a device (/dev/zero) or a pipe is no script.
  if (!std::filesystem::is_regular_file(status)) {
    error = path + " is not a script file (it is a folder or a device)";
    return false;
  }
  // When the size cannot be read, file_size returns the largest possible value, so such a file is
  // refused here too.
  if (std::filesystem::file_size(path, ec) > kMaxScriptBytes) {
    error = path + " is larger than a script can be (" + std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MiB)";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the script " + path;
    return false;
  }
  std::stringstream text;
  // An empty file sets the fail bit on `text`, but str() still gives an empty string, which parses
  // as an empty script.
  text << in.rdbuf();
  if (!parseScript(text.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Stops at the first line that fails; the effects of earlier lines remain.
bool runScript(GameApp& app, const Script& script, std::string& error) {
  engine::Game& g = app.game();
  // Looked up when the line runs, so a script may name a widget that becomes active only through
  // earlier lines.
  auto widget = [&](const ScriptLine& l) -> engine::GameObject* {
    engine::GameObject* w = g.findWidget(l.name);
    if (!w) error = at(l.lineNo) + "no active widget named \"" + l.name + "\" in the scene \"" + g.sceneName() +
                    "\" (--list-widgets prints the names)";
    return w;
  };
  using Op = ScriptLine::Op;
  for (const ScriptLine& l : script.lines) {
    // A quit ends the script early but counts as success.
    if (app.quitRequested()) break;
    switch (l.op) {
      // Every input command takes one logic frame, in which it is dispatched.
      case Op::Tap:
      case Op::Press:
      case Op::Release: {
        engine::GameObject* w = widget(l);
        if (!w) return false;
        // tap takes both branches before the frame is stepped, so press and release fall in the
        // same frame.
        if (l.op != Op::Release) g.pressWidget(*w);
        if (l.op != Op::Press) g.releaseWidget(*w);
        app.stepFrame();
        break;
      }
      case Op::TapAt:
        g.tapAt({static_cast<float>(l.number), static_cast<float>(l.number2)});
        app.stepFrame();
        break;
      case Op::Key:
      case Op::KeyDown:
      case Op::KeyUp:
        // key takes both branches with a frame after each, so the game sees the key down for one
        // frame before it goes up.
        if (l.op != Op::KeyUp) {
          g.input().queueKey({true, l.name});
          app.stepFrame();
        }
        if (l.op != Op::KeyDown) {
          g.input().queueKey({false, l.name});
          app.stepFrame();
        }
        break;
      case Op::Wait: {
        // The small subtraction absorbs rounding: a product of 6.0000001 gives 6 frames, not 7,
        // while 6.5 still rounds up to 7. A wait of 0 steps none.
        const auto frames = static_cast<long long>(std::ceil(l.number * engine::kFramesPerSecond - 1e-4));
        for (long long i = 0; i < frames && !app.quitRequested(); ++i) app.stepFrame();
        break;
      }
      case Op::Frames:
        for (long long i = 0; i < static_cast<long long>(l.number) && !app.quitRequested(); ++i) app.stepFrame();
        break;
      case Op::Type:
        // Typed text goes to the focused input field, as the keyboard's does.
        g.input().queueText(l.value);
        app.stepFrame();
        break;
      case Op::Set: {
        // Tested when the line is reached, so the lines before it have already run.
        if (!app.options().testMode) {
          error = at(l.lineNo) + "set works only with --test-mode";
          return false;
        }
        const core::SaveKey* k = core::findSaveKey(l.name);
        if (!k) {
          error = at(l.lineNo) + "no stored key named \"" + l.name + "\"";
          return false;
        }
        if (!core::setValueFromText(app.store(), *k, l.value)) {
          error = at(l.lineNo) + "\"" + l.value + "\" is not a value for the key \"" + l.name + "\"";
          return false;
        }
        break;
      }
    }
  }
  return true;
}

}  // namespace app
