// Device services and the configured addresses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/addresses.h"
#include "platform/device.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;

// Stands in for the process environment, so tests need not change the real one. The returned
// function owns its copy of the map, and the pointers it hands out live as long as that copy. An
// unset name gives null, an empty value gives a pointer to an empty text.
platform::EnvLookup envOf(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(DeviceLanguage, LocaleNamesMapToTheGamesLanguageIndex) {
  // The language code alone decides, in either case and up to the first separator; territory,
  // encoding and modifier do not matter. It must match as a whole, so kok is not ko and ukr is not
  // uk. Unlisted languages fall back to 1, the index of English.
  const std::pair<const char*, int> table[] = {
      {"ko_KR.UTF-8", 0}, {"en_US.UTF-8", 1}, {"en_GB", 1},     {"ja_JP.eucJP", 2}, {"zh_CN", 3},
      {"zh_TW.UTF-8", 3}, {"zh", 3},          {"ru_RU", 4},     {"es_MX.UTF-8", 5}, {"fr_FR@euro", 6},
      {"fr", 6},          {"uk_UA.UTF-8", 7}, {"vi_VN", 8},     {"pt_BR", 9},       {"pt_PT.UTF-8", 9},
      {"de_DE.UTF-8", 1}, {"it_IT", 1},       {"C", 1},         {"POSIX", 1},       {"C.UTF-8", 1},
      {"", 1},            {"KO_kr", 0},       {"kok_IN", 1},    {"ukr", 1},         {"pt-BR", 9},
  };
  for (auto [locale, index] : table) {
    SCOPED_TRACE(locale);
    EXPECT_EQ(platform::languageIndexForLocale(locale), index);
  }
}

TEST(DeviceLanguage, LcAllThenLcMessagesThenLang) {
  struct Case {
    std::map<std::string, std::string> env;
    int index;
  };
  const Case cases[] = {
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "ko_KR"}}, 2},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "ko_KR"}}, 6},  // empty counts as unset
      {{{"LC_MESSAGES", "vi_VN"}, {"LANG", "ko_KR"}}, 8},
      {{{"LANG", "ko_KR.UTF-8"}, {"LC_CTYPE", "ru_RU"}}, 0},              // other categories do not decide
      {{{"LC_ALL", "C"}, {"LANG", "ko_KR"}}, 1},
      {{}, 1},
  };
  for (const Case& c : cases) {
    // The opener's name plays no part here, as no address is opened.
    platform::SystemDevice device("xdg-open", envOf(c.env));
    EXPECT_EQ(device.systemLanguageIndex(), c.index) << platform::messagesLocale(envOf(c.env));
  }
}

TEST(DeviceBrowser, OpensOnlyHttpAddressesAsOneArgumentWithoutAShell) {
  testsupport::TempDir dir;
  const auto log = dir.file("opened.log");
  const auto opener = dir.file("fake-browser");
  // Appends one line per start: the argument count, then the argument.
  testsupport::writeFile(opener, "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + log.string() + "'\n");
  ::chmod(opener.c_str(), 0755);
  platform::SystemDevice device(opener.string());

  // Other schemes, a leading dash that a program could read as an option, and http addresses
  // holding a blank or a line break.
  for (std::string refused : {"file:///etc/passwd", "javascript:alert(1)", "-x", "ftp://ironarm.example/",
                              "https://ironarm.example/a b", "https://ironarm.example/\n-x"}) {
    EXPECT_FALSE(device.openUrl(refused)) << refused;
  }
  const auto marker = dir.file("pwned");
  // What a shell would run, were one involved.
  const std::string tricky = "https://ironarm.example/privacy?a=1&b=$(touch${IFS}" + marker.string() + ");x|y'\"";
  ASSERT_TRUE(device.openUrl(tricky));

  // openUrl does not wait for the program to finish, so the log is polled for up to five seconds.
  auto until = std::chrono::steady_clock::now() + 5s;
  while (!std::filesystem::exists(log) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
  // The log exists as soon as the script opens it, perhaps before its line is written. The pause
  // covers that and gives a second start time to show up.
  std::this_thread::sleep_for(50ms);
  // The exact content also proves that the refused addresses above started nothing, since each
  // start would have added a line.
  EXPECT_EQ(testsupport::readFile(log), "1|" + tricky + "\n");  // one start, the address untouched
  EXPECT_FALSE(std::filesystem::exists(marker));

  // An opener that cannot be started is reported to the caller as false.
  platform::SystemDevice noBrowser((dir.path() / "no-such-browser").string());
  EXPECT_FALSE(noBrowser.openUrl("https://ironarm.example/store"));
}

// The fake sorts addresses into opened and refused ones, so a test can check both without starting
// a program.
TEST(DeviceFake, RecordsWhatTheGameAsked) {
  platform::FakeDevice device;
  EXPECT_EQ(device.appVersion(), IRONARM_VERSION);
  EXPECT_TRUE(device.openUrl("https://ironarm.example/privacy"));
  EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
  device.setKeepAwake(true);
  device.requestQuit();
  EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://ironarm.example/privacy"});
  EXPECT_EQ(device.refusedUrls(), std::vector<std::string>{"file:///etc/passwd"});
  EXPECT_TRUE(device.keepAwake());
  EXPECT_TRUE(device.quitRequested());
}

TEST(DeviceAddresses, FlagOverEnvironmentOverDefault) {
  const auto env = envOf({{"IRONARM_COUPON_URL", "https://env.example/coupon.tsv"},
                          {"IRONARM_TIME_SERVER", "127.0.0.1:1123"},
                          {"IRONARM_PRIVACY_URL", ""}});
  // Covers both spellings, the value as the next argument and the value after an equals sign.
  std::vector<std::string> args{"ironarm", "--coupon-url", "http://127.0.0.1:8080/c.tsv", "--headless",
                                "--store-url=https://flag.example/store", "--seed", "7"};
  platform::Addresses a;
  std::string error;
  ASSERT_TRUE(platform::takeAddressFlags(args, a, error, env)) << error;
  EXPECT_EQ(a.couponUrl, "http://127.0.0.1:8080/c.tsv");        // flag
  EXPECT_EQ(a.timeServer, "127.0.0.1:1123");                    // environment
  EXPECT_EQ(a.privacyUrl, platform::defaultAddresses().privacyUrl);  // empty variable: default
  EXPECT_EQ(a.storeUrl, "https://flag.example/store");
  // Address flags and their values are taken out of the list; the rest keep their order for
  // whoever parses them next.
  EXPECT_EQ(args, (std::vector<std::string>{"ironarm", "--headless", "--seed", "7"}));

  auto d = platform::defaultAddresses();
  EXPECT_EQ(d.timeServer, "pool.ntp.org");
  // rfind with position 0 can match only at the start, so this is a prefix test. The time server
  // is left out because it is a host name, not a URL.
  for (const std::string& url : {d.couponUrl, d.privacyUrl, d.storeUrl}) EXPECT_EQ(url.rfind("https://", 0), 0u);
  auto help = platform::addressHelpLines();
  ASSERT_EQ(help.size(), 4u);
  EXPECT_NE(help[1].find("--time-server"), std::string::npos);
  EXPECT_NE(help[1].find("IRONARM_TIME_SERVER"), std::string::npos);
}

TEST(DeviceAddresses, BadValuesAreRefusedAndChangeNothing) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string error;
  };
  // The message names the source of the bad value, flag or variable, and quotes it. Port 99999 is
  // refused because ports end at 65535.
  const Case cases[] = {
      {{"--coupon-url"}, {}, "--coupon-url needs a value (URL)"},
      {{"--coupon-url=file:///etc/passwd"}, {}, "--coupon-url: not an http or https address: \"file:///etc/passwd\""},
      {{"--time-server", "host:99999"}, {}, "--time-server: not a time server HOST[:PORT]: \"host:99999\""},
      {{}, {{"IRONARM_STORE_URL", "javascript:x"}}, "IRONARM_STORE_URL: not an http or https address: \"javascript:x\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    auto args = c.args;
    platform::Addresses a;
    // A marker value: if a failed call had already written any part of its result, this text would
    // be gone.
    a.couponUrl = "untouched";
    std::string error;
    EXPECT_FALSE(platform::takeAddressFlags(args, a, error, envOf(c.env)));
    EXPECT_EQ(error, c.error);
    // On failure the flags stay in the list, unlike on success, where they are removed.
    EXPECT_EQ(args, c.args);
    EXPECT_EQ(a.couponUrl, "untouched");
  }
  // Nothing after "--" is an address flag.
  std::vector<std::string> args{"--", "--coupon-url", "x"};
  platform::Addresses a;
  std::string error;
  // Had the flag been read, x would have been refused as an address, so success shows it was
  // skipped. All three arguments stay, the dashes included.
  EXPECT_TRUE(platform::takeAddressFlags(args, a, error, envOf({})));
  EXPECT_EQ(args.size(), 3u);
}

}  // namespace
