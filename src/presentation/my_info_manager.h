#pragma once
// The player information panel (panel 0): a summary of the derived stats, the
// critical tier that still matters (critical, or super-critical once the
// critical chance is certain), the equipped hair and costume in their grade
// colours, and the ten relics with their levels.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "presentation/redraw_key.h"
#include "engine/components.h"

namespace engine {
class GameObject;
}

class MyInfoManager : public engine::Behaviour, public engine::SingleInstance<MyInfoManager> {
 public:
  // Set by the scene.
  engine::Text* InfoText = nullptr;
  std::vector<engine::GameObject*> LockedRelic;  // entry 0: shown once the critical chance is certain
  std::vector<engine::Image*> ItemBgImag, ItemImage;  // 0 hair, 1 costume
  std::vector<engine::Text*> ItemGradeText;
  std::vector<engine::Image*> RelicBgImage, RelicImage;  // one per relic
  std::vector<engine::Text*> RelicLvText;

  // The critical tier shown, kept between redraws.
  std::string criticalPowerString, criticalProbabilityString;
  float criticalPower = 0;
  float criticalProbability = 0;

  void update() override;
  // Redraws panel 0.
  void UpdatePanel();

 private:
  std::string line_;  // reused every redraw
  // What the panel was last drawn from: it is drawn again only when that changed.
  presentation::RedrawKey<26> shown_;
};
