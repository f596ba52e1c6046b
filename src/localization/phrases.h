#pragma once
// Lines that join a number with a word of the text table. Languages differ in
// word order, plural forms and typography ("Day 2" / "2일" / "第2天",
// "1 time" / "5 times", the Russian genitive after a number, the French space
// before a colon), so the screens build such lines here rather than gluing a
// number and a text themselves. Amounts come in already formatted.
#include <string>

namespace phrases {

// The label of attendance day `day` (1-based) in the current language.
std::string dayLabel(int day);
// The daily reward's message after claiming day `day` (text 185 around the day).
std::string dayClaimedLine(int day);
// `count` joined with the count unit of text `unitText` (text 26 "times" by
// default), with the plural form the number takes and exactly one space where
// the language puts one.
std::string countLabel(long long count, int unitText = 26);
// The dumbbell challenge's ready title for `count` lifts (texts 2, 26, 6).
std::string dumbbellReadyTitle(int count);
// A formatted gold amount followed by the gold word (text 18), in the case a
// number asks for ("1,000 золота").
std::string goldAmountLabel(const std::string& amount);
// A label text, the language's colon and a value ("Gemmes : 30").
std::string labelValue(int labelText, const std::string& value);
// The language's colon after a label, with its spaces (French puts one before it).
const char* colon();
// A multiplier ("x3.6") followed by its suffix text (25 by default), without
// doubling the multiplier sign in languages whose suffix already says "times".
std::string multiplierLabel(const std::string& value, int suffixText = 25);

}  // namespace phrases
