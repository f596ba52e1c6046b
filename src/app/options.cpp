/*
 * Turns the command line into an Options value and builds the help texts and the default save
 * path. parseOptions walks argv once: flags it knows go into the options, the others are collected
 * for platform::takeAddressFlags, and what is still left after that is refused. It stops at the
 * first bad argument, so the options may be partly filled when it returns false. Without --save,
 * savePath stays empty and the caller decides: runHeadless takes an in-memory store,
 * openForCommand asks defaultSavePath.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>

#include "app/simulator.h"

namespace app {

namespace {
// The number must fill the whole string: "12" passes, while "12x", "" and a value too big for long
// long fail. A leading minus is accepted, so callers check the range themselves.
bool parseInt(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  std::vector<std::string> rest;
  auto need = [&](int& i, const char* flag, std::string& into) {
    // Moving the caller's i onto the value keeps the loop from reading it again as a flag. The
    // value may start with a dash, which lets --export-save take "-".
    if (i + 1 >= argc) { error = std::string(flag) + " needs a value"; return false; }
    into = argv[++i];
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--test-mode") o.testMode = true;
    else if (a == "--start-main") o.startMain = true;
    else if (a == "--list-widgets") o.listWidgets = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--export-save") { if (!need(i, "--export-save", o.exportSavePath)) return false; }
    else if (a == "--import-save") { if (!need(i, "--import-save", o.importSavePath)) return false; }
    else if (a == "--script") { if (!need(i, "--script", o.scriptPath)) return false; }
    else if (a == "--save") { if (!need(i, "--save", o.savePath)) return false; }
    else if (a == "--font") { if (!need(i, "--font", o.fontPath)) return false; }
    else if (a == "--screenshot") { if (!need(i, "--screenshot", o.screenshotPath)) return false; }
    else if (a == "--seed") {
      long long n;
      if (!need(i, "--seed", v)) return false;
      // Negative numbers are refused before the cast below, which would turn -1 into a huge
      // unsigned seed.
      if (!parseInt(v, n) || n < 0) { error = "--seed takes a whole number, not \"" + v + "\""; return false; }
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--window") {
      if (!need(i, "--window", v)) return false;
      auto x = v.find('x');
      long long w = 0, h = 0;
      // For "540x960" x is 3, so the parts are "540" and "960"; a second 'x' fails in parseInt.
      // The limits are tested as long long, so the casts to int below cannot cut a number.
      if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > kMaxWindowSide || h > kMaxWindowSide) {
        error = "--window takes WIDTHxHEIGHT from 64 to " + std::to_string(kMaxWindowSide) + " a side, for example 540x960, not \"" + v + "\"";
        return false;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (a == "--import-lang") {
      if (!need(i, "--import-lang", o.importLangUrl)) return false;
      if (i + 1 < argc && argv[i + 1][0] != '-') o.importLangOut = argv[++i];
    } else {
      // Service address flags (and their values) are read by the platform layer.
      rest.push_back(a);
      // Keeps a flag and its value together: "--flag value" adds both, while "--flag=value"
      // already carries its own. A following word that starts with a dash is left for the next
      // turn of the loop.
      if (a.rfind("--", 0) == 0 && a.find('=') == std::string::npos && i + 1 < argc && argv[i + 1][0] != '-')
        rest.push_back(argv[++i]);
    }
  }
  if (!platform::takeAddressFlags(rest, o.addresses, error)) return false;
  if (!rest.empty()) {
    error = "unknown argument \"" + rest.front() + "\"";
    return false;
  }
  return true;
}

std::string helpText() {
  return
      "Usage: ironarm [options]\n"
      "  --window WxH         window size (default 540x960)\n"
      "  --fullscreen         start full screen\n"
      "  --save PATH          the save file (default $XDG_DATA_HOME/ironarm/save.db)\n"
      "  --font PATH          a font file covering every language of the game\n"
      "  --headless           no window: run --script and print the save\n"
      "  --script FILE        input script (tap NAME, wait SECONDS, ...)\n"
      "  --seed N             random seed (same seed and script, same game)\n"
      "  --test-mode          shorter cool-downs and developer keys\n"
      "  --start-main         go on to the main scene once the title has started\n"
      "  --list-widgets       print the names of the current scene's widgets\n"
      "  --screenshot OUT.png render the last frame of the script to a PNG\n"
      "  --import-lang URL [OUT]  fetch the language sheet and install it\n"
      "  --export-save FILE   write the save as a text file (\"-\": standard output)\n"
      "  --import-save FILE   check an exported save and make it the save (the old one is backed up)\n"
      "  --version            print the version\n" +
      std::string(simulateHelp());
}

std::string fullHelpText() {
  std::string text = helpText();
  for (const std::string& line : platform::addressHelpLines()) text += line + "\n";
  return text;
}

std::string defaultSavePath() {
  std::string base;
  // A variable that is set but empty counts as unset. With only HOME=/home/me the result is
  // /home/me/.local/share/ironarm/save.db; with neither it is ./ironarm/save.db.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) base = x;
  else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.local/share";
  else base = ".";
  return base + "/ironarm/save.db";
}

}  // namespace app
