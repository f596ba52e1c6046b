// Lines that join a number and a word, in all ten languages, through the real
// game's LanguageManager and the shipped table: word order, plural forms, the
// genitive after an amount, French spacing and the multiplier sign.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "core/data_ctrl.h"
#include "localization/language_manager.h"
#include "localization/phrases.h"
#include "headless_game.h"

namespace {

// The order is the numbering stored in DataCtrl::Language and also the index into kCodes, so both
// lists must change together. The enum is unscoped so that its values convert to int and can be
// looped over from ko to pt.
enum Lang { ko, en, ja, zh, ru, es, fr, uk, vi, pt };
const char* const kCodes[] = {"ko", "en", "ja", "zh", "ru", "es", "fr", "uk", "vi", "pt"};

// Runs one game for a whole test and changes its language between cases. use() sets the number
// first and then calls LocalizeChanged(), so the manager sees the new value when it switches its
// texts.
struct Game {
  Game() : app(testsupport::gameOptions(false)) { app.start(); }
  void use(int lang) {
    DataCtrl::dataCtrl->Language = lang;
    LanguageManager::languageManager->LocalizeChanged();
  }
  app::GameApp app;
};

// The line is kept as a function, not as a finished string. It has to run after use() has switched
// the language; a string would be built while the table is being filled, with the wrong language
// active.
struct Case {
  int lang;
  std::function<std::string()> line;
  const char* expected;
};

// Switches to the case's language before calling its function. A mismatch does not stop the loop,
// so the index and the language code in the message tell which rows failed.
void expectAll(Game& g, const std::vector<Case>& cases) {
  for (std::size_t i = 0; i < cases.size(); ++i) {
    g.use(cases[i].lang);
    EXPECT_EQ(cases[i].line(), cases[i].expected) << "case " << i << " (" << kCodes[cases[i].lang] << ")";
  }
}

using namespace phrases;

}  // namespace

// The Russian and Ukrainian rows test the rule on the last digits: 21 goes with 1, and 104 goes
// with 2. The numbers 11 and 12 are exceptions that take the form used for 5. Russian writes the
// forms for 1 and 5 alike, so only the Ukrainian rows can tell these two apart: 21 раз but 11
// разів. The optional second argument is the text number of another unit, 23 for minutes and 24
// for hours.
TEST(Phrases, CountsTakeThePluralFormOfTheirNumber) {
  Game g;
  expectAll(g, {
                   {ru, [] { return countLabel(1); }, "1 раз"},
                   {ru, [] { return countLabel(2); }, "2 раза"},
                   {ru, [] { return countLabel(5); }, "5 раз"},
                   {ru, [] { return countLabel(12); }, "12 раз"},
                   {ru, [] { return countLabel(21); }, "21 раз"},
                   {ru, [] { return countLabel(104); }, "104 раза"},
                   {uk, [] { return countLabel(1); }, "1 раз"},
                   {uk, [] { return countLabel(2); }, "2 рази"},
                   {uk, [] { return countLabel(5); }, "5 разів"},
                   {uk, [] { return countLabel(11); }, "11 разів"},
                   {uk, [] { return countLabel(21); }, "21 раз"},
                   {en, [] { return countLabel(1); }, "1 time"},
                   {en, [] { return countLabel(0); }, "0 times"},
                   {en, [] { return countLabel(21); }, "21 times"},
                   {es, [] { return countLabel(1); }, "1 vez"},
                   {es, [] { return countLabel(2); }, "2 veces"},
                   {pt, [] { return countLabel(1); }, "1 vez"},
                   {pt, [] { return countLabel(5); }, "5 vezes"},
                   {fr, [] { return countLabel(1); }, "1 fois"},
                   {ko, [] { return countLabel(5); }, "5회"},
                   {ja, [] { return countLabel(1); }, "1回"},
                   {zh, [] { return countLabel(2); }, "2次"},
                   {vi, [] { return countLabel(1); }, "1 lần"},
                   // Other units do not inflect.
                   {ru, [] { return countLabel(2, 23); }, "2 мин"},
                   {en, [] { return countLabel(1, 24); }, "1 h"},
               });
}

// The number may come after the day word (Day 2), before it (2일차) or between two parts (第2天), so
// the line cannot be made by adding a word to a number. The claimed lines also cover each
// language's own punctuation, such as the space French puts before a colon and an exclamation
// mark.
TEST(Phrases, DaysPutTheDayWordWhereTheLanguageWantsIt) {
  Game g;
  expectAll(g, {
                   {en, [] { return dayLabel(1); }, "Day 1"},
                   {en, [] { return dayLabel(2); }, "Day 2"},
                   {fr, [] { return dayLabel(1); }, "Jour 1"},
                   {vi, [] { return dayLabel(2); }, "Ngày 2"},
                   {zh, [] { return dayLabel(2); }, "第2天"},
                   {ko, [] { return dayLabel(2); }, "2일차"},
                   {ja, [] { return dayLabel(1); }, "1日目"},
                   {ru, [] { return dayLabel(3); }, "3-й день"},
                   {pt, [] { return dayLabel(1); }, "1º dia"},
                   {en, [] { return dayClaimedLine(3); }, "Day 3 reward claimed!"},
                   {fr, [] { return dayClaimedLine(1); }, "Jour 1 : récompense reçue !"},
                   {vi, [] { return dayClaimedLine(3); }, "Ngày 3: đã nhận quà điểm danh!"},
                   {zh, [] { return dayClaimedLine(3); }, "第3天签到奖励已领取！"},
                   {ko, [] { return dayClaimedLine(3); }, "3일차 출석 보상 획득!"},
                   {ja, [] { return dayClaimedLine(3); }, "3日目のログインボーナスを獲得！"},
                   {es, [] { return dayClaimedLine(2); }, "2.º día: ¡recompensa recibida!"},
               });
}

// Amounts and multipliers arrive as formatted text, so the plural form has to be read from the
// string. In "12,342" the ending 42 gives раза, and in "1A 2,345" the ending 45 gives раз. A
// fraction such as "3.6" takes раза, and "12A", which ends in a letter, takes the form for many,
// разів. The first argument of labelValue() is a text number: 66 is the word for gems and 19 the
// one for experience.
TEST(Phrases, AmountsTitlesLabelsAndMultipliers) {
  Game g;
  expectAll(g, {
                   {ru, [] { return goldAmountLabel("1,000"); }, "1,000 золота"},
                   {uk, [] { return goldAmountLabel("1A 5,000"); }, "1A 5,000 золота"},
                   {en, [] { return goldAmountLabel("1,000"); }, "1,000 Gold"},
                   {ko, [] { return goldAmountLabel("1만 5,000"); }, "1만 5,000 골드"},
                   {ko, [] { return dumbbellReadyTitle(10); }, "덤벨 x10회 도전"},
                   {ja, [] { return dumbbellReadyTitle(10); }, "ダンベル x10回 チャレンジ"},
                   {en, [] { return dumbbellReadyTitle(10); }, "Dumbbell Challenge x10"},
                   {ru, [] { return dumbbellReadyTitle(3); }, "Вызов с гантелями x3"},
                   {fr, [] { return labelValue(66, "30 !"); }, "Gemmes : 30 !"},
                   {en, [] { return labelValue(19, "500"); }, "EXP: 500"},
                   {fr, [] { return std::string(colon()); }, " : "},
                   {ja, [] { return std::string(colon()); }, ": "},
                   {ja, [] { return multiplierLabel("3.6"); }, "3.6倍"},
                   {ko, [] { return multiplierLabel("3.96"); }, "3.96배"},
                   {ru, [] { return multiplierLabel("3.6"); }, "3.6 раза"},
                   {ru, [] { return multiplierLabel("1A 2,345"); }, "1A 2,345 раз"},
                   {ru, [] { return multiplierLabel("12,342"); }, "12,342 раза"},
                   {uk, [] { return multiplierLabel("1A 2,341"); }, "1A 2,341 раз"},
                   {uk, [] { return multiplierLabel("12A"); }, "12A разів"},
                   {en, [] { return multiplierLabel("3.6"); }, "x3.6 boost"},
                   {fr, [] { return multiplierLabel("3.6"); }, "x3.6 au total"},
               });
}

// Whatever the language, a joined line keeps its number and has single
// spaces and none at either end (the unit texts carry their own space).
TEST(Phrases, EveryLanguageJoinsWithSingleSpaces) {
  // Checks rules that hold for every line instead of exact wording, so it also covers pairs of
  // language and number that the tables above leave out.
  Game g;
  for (int lang = ko; lang <= pt; ++lang) {
    g.use(lang);
    // Chosen to reach each plural form: 1, 21 and 101 for one, 2, 3 and 22 for a few, 5, 11, 25
    // and 100 for many.
    for (int n : {1, 2, 3, 5, 11, 21, 22, 25, 100, 101}) {
      const std::string num = std::to_string(n);
      // The multiplier gets a fraction, for example "21.5", which still contains the "21" searched
      // for below.
      for (const std::string& line : {dayLabel(n), dayClaimedLine(n), countLabel(n), dumbbellReadyTitle(n),
                                      goldAmountLabel(num), labelValue(66, num), multiplierLabel(num + ".5")}) {
        // A double space would appear if a unit text that brings its own space were joined with
        // another one.
        EXPECT_EQ(line.find("  "), std::string::npos) << kCodes[lang] << " \"" << line << "\"";
        // The same space would be left at the start or the end of the line if the language puts
        // nothing on that side of the unit.
        EXPECT_NE(line.front(), ' ') << kCodes[lang] << " \"" << line << "\"";
        EXPECT_NE(line.back(), ' ') << kCodes[lang] << " \"" << line << "\"";
        EXPECT_NE(line.find(num), std::string::npos) << kCodes[lang] << " \"" << line << "\"";
      }
    }
  }
}
