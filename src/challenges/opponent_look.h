#pragma once
// How each opponent is drawn: the parts its figure and portrait are built from
// (body, head, hair, beard, headband, tattoo, costume) and their colours; the
// skin colour comes from the opponent tables. Row k is stage opponent k, row
// 60 + i is BJ i, the same layout as the opponent sprite frames.
#include "engine/math.h"

namespace opponent_look {

struct Row {
  const char* torso;
  const char* head;
  const char* hair;  // "" for none
  engine::Color hairColor;
  const char* beard;
  const char* headband;
  engine::Color bandColor;
  const char* tattoo;  // on the wrestling arm
  const char* top;
  const char* bottom;
  engine::Color wearColor;
};

inline constexpr int kRows = 69;
// Row `frame`, clamped into the table.
const Row& row(int frame);

// Frame offsets of the six faces of an opponent (frame = (roster + index) x 6 + offset),
// drawn with the player's faces: ready, critical shout, effort, desperate, won, lost.
inline constexpr const char* kFaces[6] = {"Face00", "Face02", "Face07", "Face10", "Face04", "Face06"};

}  // namespace opponent_look
