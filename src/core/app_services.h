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
  // A sentence shown to the player once (e.g. a save that had to be set aside).
  std::string pendingNotice;
  std::string pendingKeptAs;  // the file name the old save was kept as
};

AppServices& appServices();

}  // namespace core
