#pragma once
// The panel frame every full-screen panel shares: the backdrop over the play
// area, the close button, the bottom bar with one button per panel, and the
// small widget helpers the panel builders draw with.
#include <string>

#include "engine/game.h"

class PanelOnOffManager;

namespace scenes::panelkit {

// Canvas bands (px) the panels sit in: the play area between the HUD's box
// and the bottom bar.
inline constexpr float kPanelTop = 322;
inline constexpr float kPanelBottom = 1446;
inline constexpr float kPanelLeft = 30;
inline constexpr float kPanelWidth = 1020;
inline constexpr float kBarTop = 1450;
inline constexpr float kBarHeight = 250;

// Palette.
inline constexpr engine::Color kText = engine::Color::hex(0xFFFFFF);
inline constexpr engine::Color kTextSecondary = engine::Color::hex(0xB9C3E6);
inline constexpr engine::Color kTextOnLight = engine::Color::hex(0x1B2440);
inline constexpr engine::Color kGold = engine::Color::hex(0xFFC93C);
inline constexpr engine::Color kGem = engine::Color::hex(0x4FD1FF);
inline constexpr engine::Color kExp = engine::Color::hex(0x8CFF6A);
inline constexpr engine::Color kHp = engine::Color::hex(0xFF5A5A);

engine::GameObject& widget(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h);
engine::Image& image(engine::GameObject& o, const std::string& sprite, engine::Color color = engine::Color::white());
// A label that keeps inside its widget: it shrinks to fit (down to the
// text's readable floor, minFontSize) and what still does not fit is clipped.
engine::Text& label(engine::GameObject& o, float fontSize, engine::Color color, bool bold,
                    engine::HAlign align = engine::HAlign::Center);
// Large frames drawn cheaply: the stretchable art only for its top and bottom
// bands (where its corners are), flat fills for the middle band. The software
// renderer blends every stretched pixel; a flat opaque fill is a plain copy.
struct FrameArt {
  const char* sprite;
  engine::Color edge, body;  // the middle band: outline at the sides, body between
  float edgeWidth;
};
inline constexpr FrameArt kPanelArt{"PanelFrame", engine::Color::hex(0x0E1428), engine::Color::hex(0x2C3A63), 4};
inline constexpr FrameArt kRowArt{"RowFrame", engine::Color::hex(0x0E1428), engine::Color::hex(0x3A4B80), 4};
inline constexpr FrameArt kInnerArt{"PanelInner", engine::Color::hex(0x1B2440), engine::Color::hex(0x233058), 3};
// Gives `o` the look of `art` at its size, multiplied by `tint`; its own image
// is invisible but takes taps when `takesTaps` is set.
void flatFrame(engine::GameObject& o, const FrameArt& art, bool takesTaps = false,
               engine::Color tint = engine::Color::white());
// A lock cover over a row: the row's art darkened and opaque, so the row under
// it never shows through and its caption reads clearly; it takes the taps
// meant for what is under it.
void lockCover(engine::GameObject& o);
// The lock icon and the wrapped caption on such a cover: the icon 96 px square
// at `iconX`, the caption from `captionX` to `rightPad` short of the cover's edge.
engine::Text& lockCaption(engine::GameObject& cover, const std::string& iconName, const std::string& captionName,
                          float iconX, float captionX, float rightPad, float fontSize);
// Keeps a label inside its widget: its font shrinks (never below `minSize`)
// when its text would run outside, and grows back after; what still does not
// fit is clipped. Shorthand for setting the label's fitToBox and minFontSize.
void fitWidth(engine::GameObject& label, float minSize);
// A panel of the table: hidden frame at the panel band with its title label
// (the caption is written by `titleText` on every language redraw).
engine::GameObject& panel(engine::Game& game, PanelOnOffManager& pm, int index, const std::string& name,
                          int titleText);
// Where a panel's content goes: below its title, inside its frame.
inline constexpr float kContentTop = 104;

}  // namespace scenes::panelkit

namespace scenes {

// PanelOnOffManager with the backdrop, the close button and the bottom bar.
// The panels themselves are added by their builders afterwards.
PanelOnOffManager& addPanelFrame(engine::Game& game);

}  // namespace scenes
