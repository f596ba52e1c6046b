#include "presentation/save_notice.h"

#include "engine/game.h"
#include "localization/language_manager.h"

void SaveNotice::show(engine::Game& game, const std::string& keptAs) {
  engine::GameObject& canvas = game.createCanvas("SaveNoticeCanvas", 80);
  game.keepAcrossScenes(&canvas);
  engine::GameObject& card = canvas.createChild("SaveNotice");
  card.localPosition = {40, 40};
  card.size = {1000, 260};
  engine::Image& bg = card.addImage();
  bg.sprite = "PanelFrame";
  bg.sliceInset = 28;
  bg.color = engine::Color::hex(0xFFE0E0);
  auto& close = card.addButton();
  engine::GameObject& text = card.createChild("SaveNotice.Text");
  text.localPosition = {40, 24};
  text.size = {920, 212};
  engine::Text& t = text.addText();
  t.fontSize = 34;
  t.wrap = true;
  t.color = engine::Color::hex(0x1B2440);
  auto& notice = canvas.addBehaviour<SaveNotice>();
  notice.label_ = &text;
  notice.keptAs_ = keptAs;
  close.onClick = [&notice] { notice.Close(); };
}

void SaveNotice::start() {
  // The text table of the first scene is up by now.
  const std::string& intro = LanguageManager::textOf(kTextNumber);
  label_->text->text = (intro.empty() ? std::string("Your save could not be read:") : intro) + "\n" + keptAs_;
  invoke("Close", kShowSeconds, [this] { Close(); });
}

void SaveNotice::Close() { game().destroy(&gameObject()); }
