#pragma once
// Lines that join a number with a word of the text table. Languages differ in
// word order and plural forms ("Day 2" / "2일" / "第2天", "1 time" / "5 times",
// the Russian genitive after a number), so the screens build such lines here
// rather than gluing a number and a text themselves.
#include <string>

namespace phrases {

// The label of attendance day `day` (1-based) in the current language.
std::string dayLabel(int day);
// `count` joined with the count unit of text `unitText` (text 26 "times" by default).
std::string countLabel(long long count, int unitText = 26);

}  // namespace phrases
