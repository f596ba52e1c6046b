#pragma once
// What the game's managers may ask of the device, set by the app before the
// first scene loads. Kept as plain functions so that managers need neither the
// platform classes nor any I/O, and tests can answer them.
#include <functional>
#include <string>

namespace platform {
class HttpClient;
class NetTimeClient;
class AdService;
struct Addresses;
}  // namespace platform

namespace core {

struct AppServices {
  std::function<void(int width, int height, bool fullscreen)> setScreenMode;
  std::function<void(bool)> keepAwake;
  std::function<int()> systemLanguage;  // the game's language index 0..9
  std::function<std::string()> version;
  std::function<void()> quit;
  std::function<void(const std::string&)> openUrl;
  // The outside services (owned by the app; null in bare test scenes).
  platform::HttpClient* http = nullptr;
  platform::NetTimeClient* netTime = nullptr;
  platform::AdService* ads = nullptr;
  const platform::Addresses* addresses = nullptr;
  // The system clipboard (set by the front end; tests answer them themselves).
  std::function<void(const std::string&)> setClipboard;
  std::function<std::string()> clipboardText;
  // The save as export text, and the file it was also written to: next to the
  // save file, empty with an in-memory store (then `error` says nothing) or
  // when writing failed (then `error` says why). Set by the app.
  struct SaveExport {
    std::string text, path, error;
  };
  std::function<SaveExport()> exportSave;
  // Checks an exported save whole and, when it is good, starts the game again
  // on it. Empty when done, else the reason. Set by the app.
  std::function<std::string(const std::string& text)> importSave;
  // The same check alone, changing nothing (empty: it can be imported).
  std::function<std::string(const std::string& text)> checkSave;
  // A save file dropped on the window, waiting for the player to confirm its
  // import (the app fills it; the options' second page takes it): its text,
  // or why it could not be read.
  struct DroppedSave {
    bool pending = false;
    std::string text, error;
  };
  DroppedSave droppedSave;
  // A sentence shown to the player once (e.g. a save that had to be set aside).
  std::string pendingNotice;
  std::string pendingKeptAs;  // the file name the old save was kept as
};

AppServices& appServices();

// The battery saver ("frameCap" = 1): the window draws at most 30 frames a
// second while the logic keeps its fixed step. Read by the window loop.
inline constexpr int kSaverFramesPerSecond = 30;
bool frameCapOn();

}  // namespace core
