/*
 * Answers the game's questions about the system from the environment and hands web addresses to an
 * external opener program. The language comes from the first locale variable with a value, cut
 * down to its language part and looked up in a table. Opening an address checks it, finds the
 * program, then starts it in a detached process. The fake device applies the same address check
 * but only records the request.
 */
#include "platform/device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/http_client.h"

namespace platform {

int languageIndexForLocale(const std::string& locale) {
  // "ll_CC.codeset@modifier": only the language part decides.
  std::string lang;
  // "pt_BR.UTF-8" stops at '_' and leaves "pt", index 9. "C" becomes "c", which is not in the
  // table, so it gives 1, as an empty locale does.
  for (char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  static const std::map<std::string, int> kIndex = {
      {"ko", 0}, {"en", 1}, {"ja", 2}, {"zh", 3}, {"ru", 4},
      {"es", 5}, {"fr", 6}, {"uk", 7}, {"vi", 8}, {"pt", 9},
  };
  auto it = kIndex.find(lang);
  return it == kIndex.end() ? 1 : it->second;
}

std::string messagesLocale(const EnvLookup& env) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // An empty `env` function means the real environment.
    const char* value = env ? env(name) : std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "";
}

SystemDevice::SystemDevice(std::string opener, EnvLookup env) : opener_(std::move(opener)), env_(std::move(env)) {}

int SystemDevice::systemLanguageIndex() const { return languageIndexForLocale(messagesLocale(env_)); }

std::string SystemDevice::appVersion() const { return IRONARM_VERSION; }

namespace {

std::string findInPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : "";
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry traditionally means the current directory; it is skipped, so no program
    // is picked up from there.
    if (dir.empty()) continue;
    std::string full = dir + "/" + program;
    struct stat st{};
    // Directories can pass the X_OK test too, hence the check for a regular file.
    if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0) return full;
  }
  return "";
}

}  // namespace

bool SystemDevice::openUrl(const std::string& url) {
  if (!isHttpAddress(url)) return false;
  std::string program = findInPath(opener_);
  if (program.empty()) return false;
  // Built before fork: the child only makes async-signal-safe calls.
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
  int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  // Fork twice so the browser is nobody's zombie and the game never waits for it.
  pid_t child = ::fork();
  if (child < 0) {
    if (devNull >= 0) ::close(devNull);
    return false;
  }
  if (child == 0) {
    ::setsid();
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      // The copy made by dup2 lacks close-on-exec, so the opener keeps /dev/null as its input.
      if (devNull >= 0) ::dup2(devNull, 0);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  if (devNull >= 0) ::close(devNull);
  int status = 0;
  // Waits only for the middle child, which exits right after the second fork; a signal may
  // interrupt the wait, so it is repeated.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

FakeDevice::FakeDevice() : version_(IRONARM_VERSION) {}

bool FakeDevice::openUrl(const std::string& url) {
  bool ok = isHttpAddress(url);
  (ok ? opened_ : refused_).push_back(url);
  return ok;
}

}  // namespace platform
