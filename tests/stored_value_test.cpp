// Stored properties keep their key's place in the store between accesses;
// whatever changes the store under them, the next access sees it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/stored_value.h"
#include "platform/settings_store.h"
#include "test_support.h"

using platform::MemoryStore;
using platform::SettingsStore;

namespace {

struct UseStore {
  explicit UseStore(SettingsStore& s) { core::setSaveStore(&s); }
  ~UseStore() { core::setSaveStore(nullptr); }
};

std::unique_ptr<platform::SqliteStore> openStore(const std::string& path) {
  std::string notice;
  auto s = platform::SqliteStore::open(path, notice);
  EXPECT_TRUE(notice.empty()) << notice;
  return s;
}

}  // namespace

// Each change is made straight on the store after the properties were read
// (so their places are kept), then every kind is read again.
TEST(StoredValueTest, ChangesMadeOnTheStoreAreSeenAtTheNextRead) {
  struct Case {
    const char* what;
    std::function<void(SettingsStore&)> change;
    int i;
    float f;
    double d;
    std::string s;
  };
  const Case cases[] = {
      {"values written", [](SettingsStore& s) {
         s.setInt("i", 7); s.setFloat("f", 1.5f); s.setNumberText("d", 2.25); s.setString("s", "new");
       }, 7, 1.5f, 2.25, "new"},
      {"keys deleted", [](SettingsStore& s) { for (auto k : {"i", "f", "d", "s"}) s.deleteKey(k); }, -1, -1, -1, "def"},
      {"keys forgotten", [](SettingsStore& s) { for (auto k : {"i", "f", "d", "s"}) s.forget(k); }, -1, -1, -1, "def"},
      {"everything deleted", [](SettingsStore& s) { s.deleteAll(); }, -1, -1, -1, "def"},
      {"deleted, then written again", [](SettingsStore& s) {
         s.deleteAll(); s.setInt("i", 9); s.setFloat("f", 4); s.setString("d", "8"); s.setString("s", "again");
       }, 9, 4, 8, "again"},
      {"written as other kinds", [](SettingsStore& s) {
         s.setFloat("i", 3); s.setInt("f", 3); s.setInt("d", 3); s.setFloat("s", 3);
       }, -1, -1, -1, "def"},
  };
  for (const Case& c : cases) {
    for (bool presentBefore : {true, false}) {
      MemoryStore store;
      UseStore use(store);
      if (presentBefore) {
        store.setInt("i", 1);
        store.setFloat("f", 0.5f);
        store.setNumberText("d", 0.25);
        store.setString("s", "old");
      }
      const core::StoredInt i("i", -1);
      const core::StoredFloat f("f", -1);
      const core::StoredDouble d("d", -1);
      const core::StoredString s("s", "def");
      EXPECT_EQ(int(i), presentBefore ? 1 : -1);
      EXPECT_EQ(float(f), presentBefore ? 0.5f : -1);
      EXPECT_EQ(double(d), presentBefore ? 0.25 : -1);
      EXPECT_EQ(s.get(), presentBefore ? "old" : "def");
      c.change(store);
      SCOPED_TRACE(std::string(c.what) + (presentBefore ? ", keys there before" : ", keys absent before"));
      EXPECT_EQ(int(i), c.i);
      EXPECT_EQ(float(f), c.f);
      EXPECT_EQ(double(d), c.d);
      EXPECT_EQ(s.get(), c.s);
    }
  }
}

TEST(StoredValueTest, AnotherStoreOrACopyIsReadFromItsOwnValues) {
  MemoryStore a, b;
  a.setInt("lv", 1);
  b.setInt("lv", 2);
  core::StoredInt lv("lv", 0);
  core::setSaveStore(&a);
  EXPECT_EQ(int(lv), 1);
  core::setSaveStore(&b);
  EXPECT_EQ(int(lv), 2);
  MemoryStore copy = a;
  copy.setInt("lv", 3);  // the copy's own value, in a place of its own
  core::setSaveStore(&copy);
  EXPECT_EQ(int(lv), 3);
  lv = 4;
  EXPECT_EQ(copy.getInt("lv", 0), 4);
  EXPECT_EQ(a.getInt("lv", 0), 1);
  core::setSaveStore(nullptr);
}

// Writes through a kept place are marked for the disk, and a reload (the
// changes abandoned) drops the places with the values they pointed at.
TEST(StoredValueTest, KeptPlacesReachTheDiskAndSurviveAReload) {
  testsupport::TempDir dir;
  const std::string path = dir.file("save.db").string();
  {
    auto store = openStore(path);
    UseStore use(*store);
    core::StoredDouble gold("gold", 0);
    core::StoredInt lv("lv", 0);
    gold = 10;
    lv = 1;
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(store->hasPendingChanges());
    gold += 5;  // the key is there: written through the kept place
    lv = 2;
    EXPECT_TRUE(store->hasPendingChanges());
    ASSERT_TRUE(store->flush());
    lv = 99;
    store->abandonChanges();
    EXPECT_EQ(int(lv), 2);
    EXPECT_EQ(double(gold), 15);
    lv = 3;
    ASSERT_TRUE(store->flush());
  }
  auto store = openStore(path);
  EXPECT_EQ(store->getInt("lv", 0), 3);
  EXPECT_EQ(store->getNumberText("gold", 0), 15);
}
