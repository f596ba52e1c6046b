#pragma once
// The device services the game asks for: the system language, the version
// text, quitting, opening an address in the browser, keeping the screen awake.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Reads an environment variable; nullptr when unset. Tests pass their own.
using EnvLookup = std::function<const char*(const char* name)>;

// The game's language index (0 Korean, 1 English, 2 Japanese, 3 Chinese,
// 4 Russian, 5 Spanish, 6 French, 7 Ukrainian, 8 Vietnamese, 9 Portuguese)
// for a POSIX locale name such as "pt_BR.UTF-8"; every other language, "C"
// and "POSIX" give English. All Chinese locales give 3: a locale names no
// generic Chinese apart from its regional forms.
int languageIndexForLocale(const std::string& locale);

// The locale that decides the language of messages: the first non-empty of
// LC_ALL, LC_MESSAGES and LANG; empty if none is set.
std::string messagesLocale(const EnvLookup& env);

class Device {
 public:
  virtual ~Device() = default;
  virtual int systemLanguageIndex() const = 0;
  virtual std::string appVersion() const = 0;  // "1.0.0"; the title shows "ver_" + this
  virtual void requestQuit() = 0;
  virtual bool quitRequested() const = 0;  // the front end ends the frame loop when set
  // Opens an http or https address in the browser; false when the address is
  // refused or the browser could not be started.
  virtual bool openUrl(const std::string& url) = 0;
  virtual void setKeepAwake(bool on) = 0;  // the front end keeps the screen on while set
  virtual bool keepAwake() const = 0;
};

class SystemDevice : public Device {
 public:
  // `opener` is the program that opens an address (searched in PATH); it
  // gets the address as its single argument, never through a shell.
  explicit SystemDevice(std::string opener = "xdg-open", EnvLookup env = {});

  int systemLanguageIndex() const override;
  std::string appVersion() const override;
  void requestQuit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }
  bool openUrl(const std::string& url) override;
  void setKeepAwake(bool on) override { keepAwake_ = on; }
  bool keepAwake() const override { return keepAwake_; }

 private:
  std::string opener_;
  EnvLookup env_;
  bool quit_ = false;
  bool keepAwake_ = false;
};

// Records what the game asked of the device, for tests.
class FakeDevice : public Device {
 public:
  FakeDevice();  // English, this build's version
  void setLanguageIndex(int index) { language_ = index; }
  void setVersion(std::string version) { version_ = std::move(version); }
  const std::vector<std::string>& openedUrls() const { return opened_; }    // accepted
  const std::vector<std::string>& refusedUrls() const { return refused_; }  // not http or https
  int quitRequests() const { return quitRequests_; }
  const std::vector<bool>& keepAwakeChanges() const { return keepAwakeChanges_; }

  int systemLanguageIndex() const override { return language_; }
  std::string appVersion() const override { return version_; }
  void requestQuit() override { ++quitRequests_; }
  bool quitRequested() const override { return quitRequests_ > 0; }
  bool openUrl(const std::string& url) override;
  void setKeepAwake(bool on) override { keepAwakeChanges_.push_back(on); }
  bool keepAwake() const override { return !keepAwakeChanges_.empty() && keepAwakeChanges_.back(); }

 private:
  int language_ = 1;
  std::string version_;
  std::vector<std::string> opened_;
  std::vector<std::string> refused_;
  int quitRequests_ = 0;
  std::vector<bool> keepAwakeChanges_;
};

}  // namespace platform
