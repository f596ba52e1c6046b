/*
 * Holds one fixed row of body parts and colours per opponent and hands rows out by frame number.
 * The position of a row is its key: rows 0 to 59 follow the stage ladder, and the BJ roster comes
 * after them, so BJ opponent 8 is row 60 + 8 = 68. Inserting or moving a row therefore changes the
 * look of every opponent behind it. The table is private to this source file, so other code
 * reaches it through row(), which also keeps the index in range. OpponentFigure uses a row's three
 * colours to tint hair, headband and clothes.
 */
#include "challenges/opponent_look.h"

namespace opponent_look {

namespace {
// Lets the table give its colours as six-digit hex numbers, such as 0xE0702A for the hair of row
// 0, where a Row needs an engine::Color. Being constexpr, it relies on Color::hex being constexpr
// too. The name is this short because the macro below applies it three times in each row; it sits
// in the unnamed namespace, so it can't clash with a function of the same name in another source
// file.
constexpr engine::Color c(unsigned rgb) { return engine::Color::hex(rgb); }
// Builds one Row by position, so the arguments must keep the order in which Row declares its
// fields. Only hc, bc and wc pass through c(); the others go in as written. Most arguments are
// plain strings, so swapping two of them, say beard and tattoo, still compiles and just gives the
// wrong look. There are three colours for more than three parts: OpponentFigure paints the beard
// with the hair colour, and the top and bottom share wc. In row 0 that means hair and beard in
// 0xE0702A and both clothes in 0x3D8BFF. The macro is undefined right after the table, which keeps
// its one-letter name from reaching later code.
#define R(torso, head, hair, hc, beard, band, bc, tattoo, top, bottom, wc) \
  Row { torso, head, hair, c(hc), beard, band, c(bc), tattoo, top, bottom, c(wc) }
// clang-format off
const Row kTable[kRows] = {
    R("Torso", "OppHead3", "Hair1", 0xE0702A, "Beard1", "", 0xFFFFFF, "", "CostumeTop2", "CostumeBottom2", 0x3D8BFF),  // 0
    R("Torso", "Head", "OppHair1", 0x2A2A2A, "Beard3", "Headband1", 0x3D8BFF, "Tattoo2", "CostumeTop4", "CostumeBottom2", 0xB36BFF),  // 1
    R("Torso", "OppHead3", "OppHair1", 0x7A4A2A, "", "", 0xFFFFFF, "", "CostumeTop4", "CostumeBottom3", 0xE5484D),  // 2
    R("TorsoHeavy", "OppHead2", "Hair3", 0xFFD45A, "", "Headband1", 0xF2F4FA, "Tattoo3", "", "CostumeBottom2", 0xB36BFF),  // 3
    R("Torso", "OppHead3", "Hair1", 0xB9B9B9, "Beard3", "Headband2", 0x3D8BFF, "", "", "CostumeBottom3", 0x2C3A63),  // 4
    R("Torso", "OppHead3", "OppHair5", 0xB9B9B9, "Beard2", "Headband2", 0xFFC93C, "Tattoo1", "CostumeTop2", "CostumeBottom3", 0x3D8BFF),  // 5
    R("TorsoHeavy", "OppHead2", "Hair1", 0x7A4A2A, "Beard2", "", 0xFFFFFF, "Tattoo3", "", "CostumeBottom2", 0x2C3A63),  // 6
    R("Torso", "Head", "Hair3", 0x7A4A2A, "", "", 0xFFFFFF, "Tattoo3", "", "CostumeBottom3", 0x3CCB6C),  // 7
    R("Torso", "OppHead3", "OppHair4", 0x2A2A2A, "Beard4", "", 0xFFFFFF, "", "CostumeTop4", "CostumeBottom3", 0xE5484D),  // 8
    R("TorsoGiant", "OppHead1", "Hair1", 0xE0702A, "", "Headband2", 0xF2F4FA, "", "", "CostumeBottom3", 0x3CCB6C),  // 9
    R("Torso", "OppHead1", "OppHair4", 0x2A2A2A, "Beard2", "Headband1", 0xF2F4FA, "", "", "CostumeBottom2", 0x3CCB6C),  // 10
    R("Torso", "OppHead2", "OppHair2", 0x2A2A2A, "Beard2", "", 0xFFFFFF, "Tattoo2", "CostumeTop1", "CostumeBottom3", 0xF2F4FA),  // 11
    R("Torso", "OppHead2", "Hair3", 0x7A4A2A, "Beard2", "", 0xFFFFFF, "", "", "CostumeBottom2", 0xB36BFF),  // 12
    R("TorsoHeavy", "OppHead2", "OppHair2", 0x7A4A2A, "Beard3", "", 0xFFFFFF, "", "", "CostumeBottom2", 0x2C3A63),  // 13
    R("Torso", "Head", "Hair3", 0xE0702A, "", "Headband1", 0xF2F4FA, "Tattoo3", "CostumeTop2", "CostumeBottom1", 0xF2F4FA),  // 14
    R("Torso", "Head", "OppHair2", 0xFFD45A, "Beard3", "", 0xFFFFFF, "Tattoo1", "CostumeTop1", "CostumeBottom3", 0x2A2A2A),  // 15
    R("TorsoHeavy", "OppHead2", "OppHair3", 0xF2F2F2, "Beard1", "Headband2", 0x3D8BFF, "", "", "CostumeBottom2", 0xF2F4FA),  // 16
    R("Torso", "OppHead3", "OppHair3", 0x7A4A2A, "", "", 0xFFFFFF, "", "", "CostumeBottom2", 0x2C3A63),  // 17
    R("Torso", "OppHead3", "OppHair3", 0x2A2A2A, "Beard4", "", 0xFFFFFF, "Tattoo1", "", "CostumeBottom3", 0x3D8BFF),  // 18
    R("TorsoGiant", "Head", "OppHair2", 0x7A4A2A, "", "", 0xFFFFFF, "Tattoo2", "", "CostumeBottom3", 0x3CCB6C),  // 19
    R("Torso", "Head", "Hair4", 0xF2F2F2, "Beard1", "", 0xFFFFFF, "", "", "CostumeBottom2", 0x2A2A2A),  // 20
    R("Torso", "OppHead1", "Hair2", 0x7A4A2A, "Beard1", "Headband2", 0xF2F4FA, "Tattoo3", "CostumeTop1", "CostumeBottom7", 0xB36BFF),  // 21
    R("Torso", "OppHead1", "OppHair1", 0xE0702A, "Beard1", "", 0xFFFFFF, "Tattoo3", "CostumeTop4", "CostumeBottom7", 0xE5484D),  // 22
    R("TorsoHeavy", "OppHead2", "OppHair1", 0xF2F2F2, "", "Headband1", 0xFFC93C, "", "", "CostumeBottom7", 0xB36BFF),  // 23
    R("Torso", "Head", "OppHair1", 0xF2F2F2, "Beard1", "Headband2", 0xE5484D, "Tattoo2", "CostumeTop2", "CostumeBottom3", 0xFFC93C),  // 24
    R("Torso", "OppHead1", "Hair4", 0xFFD45A, "", "", 0xFFFFFF, "", "CostumeTop4", "CostumeBottom7", 0x3CCB6C),  // 25
    R("TorsoHeavy", "OppHead1", "OppHair1", 0x2A2A2A, "Beard2", "", 0xFFFFFF, "Tattoo3", "", "CostumeBottom4", 0xF2F4FA),  // 26
    R("Torso", "Head", "Hair4", 0xFFD45A, "Beard3", "", 0xFFFFFF, "", "", "CostumeBottom6", 0xB36BFF),  // 27
    R("Torso", "OppHead3", "Hair2", 0xF2F2F2, "Beard4", "", 0xFFFFFF, "Tattoo2", "", "CostumeBottom6", 0xB36BFF),  // 28
    R("TorsoGiant", "OppHead2", "Hair2", 0xE0702A, "", "Headband2", 0x2A2A2A, "Tattoo3", "", "CostumeBottom4", 0x2A2A2A),  // 29
    R("Torso", "Head", "OppHair5", 0x3CCB6C, "", "", 0xFFFFFF, "Tattoo3", "", "CostumeBottom4", 0x3D8BFF),  // 30
    R("Torso", "Head", "Hair4", 0xF2F2F2, "", "", 0xFFFFFF, "Tattoo2", "CostumeTop4", "CostumeBottom3", 0xF2F4FA),  // 31
    R("Torso", "OppHead3", "OppHair3", 0xB36BFF, "", "", 0xFFFFFF, "Tattoo3", "", "CostumeBottom7", 0x3CCB6C),  // 32
    R("TorsoHeavy", "OppHead1", "OppHair1", 0xB36BFF, "", "", 0xFFFFFF, "", "", "CostumeBottom4", 0xB36BFF),  // 33
    R("Torso", "Head", "Hair4", 0x2A2A2A, "", "", 0xFFFFFF, "", "", "CostumeBottom4", 0x3CCB6C),  // 34
    R("TorsoGiant", "OppHead3", "Hair6", 0xF2F2F2, "", "", 0xFFFFFF, "", "", "CostumeBottom4", 0x2C3A63),  // 35
    R("TorsoHeavy", "OppHead2", "Hair4", 0x2A2A2A, "", "", 0xFFFFFF, "Tattoo2", "", "CostumeBottom4", 0x3D8BFF),  // 36
    R("Torso", "Head", "OppHair5", 0xB36BFF, "Beard4", "", 0xFFFFFF, "", "", "CostumeBottom7", 0x2A2A2A),  // 37
    R("Torso", "Head", "Hair4", 0xF2F2F2, "", "", 0xFFFFFF, "Tattoo2", "CostumeTop1", "CostumeBottom1", 0xF2F4FA),  // 38
    R("TorsoGiant", "OppHead1", "Hair6", 0x2A2A2A, "", "", 0xFFFFFF, "Tattoo3", "", "CostumeBottom1", 0x3D8BFF),  // 39
    R("Torso", "OppHead2", "Hair6", 0xFFD45A, "Beard4", "", 0xFFFFFF, "Tattoo2", "", "CostumeBottom1", 0x2A2A2A),  // 40
    R("Torso", "OppHead3", "Hair6", 0xF2F2F2, "Beard2", "", 0xFFFFFF, "Tattoo1", "", "CostumeBottom2", 0xE5484D),  // 41
    R("Torso", "OppHead1", "Hair6", 0x7A4A2A, "", "", 0xFFFFFF, "Tattoo2", "CostumeTop1", "CostumeBottom4", 0x2A2A2A),  // 42
    R("TorsoHeavy", "OppHead2", "OppHair3", 0xF2F2F2, "", "", 0xFFFFFF, "Tattoo2", "", "CostumeBottom7", 0x2A2A2A),  // 43
    R("Torso", "OppHead1", "OppHair3", 0xF2F2F2, "Beard4", "Headband1", 0x2A2A2A, "", "", "CostumeBottom7", 0x3D8BFF),  // 44
    R("TorsoGiant", "Head", "OppHair2", 0xF2F2F2, "Beard2", "", 0xFFFFFF, "Tattoo3", "", "CostumeBottom2", 0xFFC93C),  // 45
    R("TorsoHeavy", "OppHead2", "Hair7", 0xF2F2F2, "", "", 0xFFFFFF, "Tattoo2", "", "CostumeBottom2", 0x3D8BFF),  // 46
    R("Torso", "Head", "OppHair3", 0xF2F2F2, "Beard1", "Headband1", 0xF2F4FA, "Tattoo3", "", "CostumeBottom3", 0x3CCB6C),  // 47
    R("Torso", "OppHead2", "OppHair3", 0x2A2A2A, "", "", 0xFFFFFF, "Tattoo2", "", "CostumeBottom4", 0xE5484D),  // 48
    R("TorsoGiant", "OppHead3", "Hair5", 0x2A2A2A, "Beard2", "", 0xFFFFFF, "Tattoo2", "", "CostumeBottom6", 0x3D8BFF),  // 49
    R("Torso", "OppHead2", "OppHair5", 0xFF7AB8, "Beard2", "", 0xFFFFFF, "", "", "CostumeBottom4", 0x2C3A63),  // 50
    R("Torso", "Head", "Hair6", 0xB36BFF, "Beard1", "", 0xFFFFFF, "Tattoo2", "CostumeTop1", "CostumeBottom1", 0xE5484D),  // 51
    R("Torso", "OppHead1", "Hair6", 0xB36BFF, "", "", 0xFFFFFF, "Tattoo3", "", "CostumeBottom3", 0x2C3A63),  // 52
    R("TorsoHeavy", "OppHead2", "", 0xB36BFF, "Beard4", "", 0xFFFFFF, "Tattoo3", "", "CostumeBottom6", 0xFFC93C),  // 53
    R("Torso", "Head", "OppHair5", 0xF2F2F2, "Beard3", "Headband2", 0x3D8BFF, "Tattoo1", "", "CostumeBottom4", 0x2A2A2A),  // 54
    R("TorsoGiant", "Head", "Hair6", 0xB36BFF, "Beard3", "", 0xFFFFFF, "Tattoo3", "", "CostumeBottom4", 0xB36BFF),  // 55
    R("TorsoHeavy", "OppHead1", "Hair7", 0xB36BFF, "", "", 0xFFFFFF, "Tattoo3", "", "CostumeBottom6", 0x3CCB6C),  // 56
    R("Torso", "OppHead1", "Hair4", 0xB36BFF, "", "", 0xFFFFFF, "Tattoo3", "", "CostumeBottom1", 0xFFC93C),  // 57
    R("Torso", "OppHead2", "OppHair5", 0x3D8BFF, "", "", 0xFFFFFF, "Tattoo3", "", "CostumeBottom2", 0x2C3A63),  // 58
    R("TorsoGiant", "Head", "Hair6", 0x3CCB6C, "", "", 0xFFFFFF, "", "", "CostumeBottom4", 0x2A2A2A),  // 59
    R("Torso", "Head", "Hair5", 0xFF7AB8, "", "Headband3", 0xFF7AB8, "", "CostumeTop2", "CostumeBottom2", 0xFF7AB8),  // 60 (BJ 0)
    R("Torso", "OppHead3", "Hair2", 0x3D8BFF, "", "Headband3", 0x3D8BFF, "Tattoo1", "CostumeTop4", "CostumeBottom4", 0x2C3A63),  // 61 (BJ 1)
    R("Torso", "OppHead1", "OppHair3", 0x2A2A2A, "Beard3", "Headband3", 0xF2F4FA, "", "CostumeTop1", "CostumeBottom1", 0xE5484D),  // 62 (BJ 2)
    R("Torso", "Head", "Hair3", 0xFFD45A, "", "Headband3", 0xFFC93C, "", "CostumeTop6", "CostumeBottom6", 0x3D8BFF),  // 63 (BJ 3)
    R("Torso", "OppHead2", "OppHair2", 0xB36BFF, "", "Headband3", 0xB36BFF, "Tattoo2", "CostumeTop4", "CostumeBottom4", 0xB36BFF),  // 64 (BJ 4)
    R("Torso", "OppHead3", "Hair5", 0xF2F2F2, "", "Headband3", 0x3CCB6C, "", "CostumeTop2", "CostumeBottom2", 0x3CCB6C),  // 65 (BJ 5)
    R("Torso", "Head", "Hair7", 0x3D8BFF, "", "Headband3", 0xF2F4FA, "", "CostumeTop6", "CostumeBottom6", 0xB36BFF),  // 66 (BJ 6)
    R("Torso", "OppHead1", "Hair6", 0x2A2A2A, "Beard4", "Headband3", 0xE5484D, "Tattoo3", "CostumeTop5", "CostumeBottom5", 0x2A2A2A),  // 67 (BJ 7)
    R("Torso", "Head", "Hair4", 0x3CCB6C, "Beard1", "Headband3", 0xFFC93C, "Tattoo1", "CostumeTop7", "CostumeBottom7", 0xFFC93C),  // 68 (BJ 8)
};
// clang-format on
#undef R
}  // namespace

// Clamps instead of failing, so each int gives a valid row: -1 gives row 0, 12 gives row 12, and
// kRows or anything above it gives row kRows - 1. An out-of-range frame therefore shows up as the
// first or last look, not as an error. kRows has to match the number of rows written in the table:
// more rows than kRows don't compile, while fewer leave value-initialised rows at the end, which
// the clamp would still hand out. The reference points into a table that lives as long as the
// program, so a caller may keep it and never has to free it.
const Row& row(int frame) { return kTable[frame < 0 ? 0 : frame >= kRows ? kRows - 1 : frame]; }

}  // namespace opponent_look
