#pragma once
// The catalogue of the 60 training dumbbells: gauge size, gold and experience
// per training reward, weight label, and the choice of the equipped one. Its
// tables are the base of the whole economy (opponents, challenge rewards and
// the gem exchange all derive from them).
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"

class DumbbellManager : public engine::Behaviour, public engine::SingleInstance<DumbbellManager> {
 public:
  // Set to 60 by OpponentData's start-up, which also allocates the four tables.
  int dumbbellLimit = 60;
  std::vector<double> dumbbellMaxHp;       // tap power for one full lift
  std::vector<double> dumbbellGoldReward;  // gold of one training gold pickup, before multipliers
  std::vector<double> dumbbellExpReward;   // experience of one training experience pickup
  std::vector<std::string> dumbbellKg;     // weight label, shown as written

  // The dumbbell held by the training figure, and its pictures: entry 0 is the
  // gold-mode dumbbell, entry k + 1 is dumbbell k (both from the scene).
  engine::SpriteRenderer* Dumbbell = nullptr;
  std::vector<std::string> DumbbellSprite;

  // Fills the tables (run by OpponentData's start-up) and applies the equipped dumbbell.
  void DumbbellSetting();
  void DumbbellKgSetting();
  // Puts the stored "currentDumbbell" on the training figure; a lift in progress is dropped.
  void CurrentDumbbellUpdate();
  // The equip button of row num.
  void EquipDumbbellBtn(int num);
};
