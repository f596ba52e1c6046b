#pragma once
// Input scripts for the headless runner and screenshots: one command a line.
//
//   tap NAME        press and release the named widget
//   press NAME      press it (and hold)
//   release NAME    release it
//   tapat X Y       press and release at canvas pixel X, Y
//   key NAME        press and release a key ("escape" is the back key)
//   keydown NAME / keyup NAME
//   wait SECONDS    run logic frames for that much game time
//   frames N        run N logic frames
//   set KEY VALUE   write a stored value (only with --test-mode)
//   type TEXT       type TEXT into the focused input field (tap the field first)
//   # ...           a comment
#include <string>
#include <vector>

namespace app {

class GameApp;

// The most game time one script may ask for in all (a day), so that no script
// keeps the runner busy for hours; and the largest script file.
inline constexpr int kMaxScriptGameSeconds = 86400;
inline constexpr unsigned long long kMaxScriptBytes = 4ull * 1024 * 1024;

struct ScriptLine {
  enum class Op { Tap, Press, Release, TapAt, Key, KeyDown, KeyUp, Wait, Frames, Set, Type } op;
  std::string name;   // widget, key or stored key
  std::string value;  // the value of `set`
  double number = 0;  // seconds, frames or X
  double number2 = 0; // Y
  int lineNo = 0;
};

struct Script {
  std::vector<ScriptLine> lines;
};

// Parses a script; on a malformed line returns false with "line N: ..." in error.
bool parseScript(const std::string& text, Script& out, std::string& error);
// Reads and parses the script file at `path`; an empty path is an empty script.
// On failure `error` reads "PATH: line N: ..." or says the file cannot be read.
bool loadScript(const std::string& path, Script& out, std::string& error);
// Runs it on the game; an unknown widget or stored key stops with "line N: ...".
bool runScript(GameApp& app, const Script& script, std::string& error);

}  // namespace app
