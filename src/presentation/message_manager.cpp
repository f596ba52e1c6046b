/*
 * Shows one notice per call. MessageOn() looks the kind up in a switch that fills local variables
 * with the text, colour, clip and channel, writes them to the label and the audio, then places the
 * pop-up and fires the animator trigger. Numbers inside a text are read from the other managers at
 * that moment, so they must be up to date before the message is raised. A missing manager, label
 * or pop-up skips its own step or falls back to a default.
 */
#include "presentation/message_manager.h"

#include <string>

#include "core/data_ctrl.h"
#include "engine/game.h"
#include "items/item_manager.h"
#include "localization/language_manager.h"
#include "localization/phrases.h"
#include "presentation/audio_manager.h"
#include "presentation/message_popup.h"
#include "presentation/number_format.h"
#include "presentation/panel_on_off_manager.h"
#include "presentation/ui_manager.h"
#include "rewards/ads_buff_manager.h"
#include "rewards/daily_reward_manager.h"
#include "shop/shop_manager.h"

namespace {

const std::string& text(int n) {
  return LanguageManager::textOf(n);
}

// An amount as every label writes it: "{0:#0}", then the short form with units.
std::string amount(double v) {
  // Without a UIManager the value is shortened directly, in language 1 when there is no save data
  // either.
  if (UIManager::instance) return UIManager::instance->ChangeNumber(presentation::formatWhole(v));
  const int lang = DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->Language) : 1;
  return presentation::amountText(v, lang);
}

// Which AudioManager call plays the clip: Message goes to PlayMessageEfx(), Effect to PlayEfx(),
// None to neither.
enum class Channel { None, Message, Effect };

}  // namespace

void MessageManager::MessageOn(int messageKind) {
  // Recorded before the kind is looked up, so a kind without a row counts too.
  lastKind = messageKind;
  ++shownCount;
  // A kind without a row skips the colour assignment further down, so the last message's colour
  // has to be cleared here.
  if (MessageText) MessageText->color = engine::Color::white();

  AudioManager* audio = AudioManager::instance;
  // The row of the table: an optional colour, the text, the sound and its channel.
  bool known = true;
  // Cleared only by kind 10 when the item kind has no text; the colour and sound still apply then.
  bool setText = true;
  std::string body;
  engine::Color colour = engine::Color::white();
  const std::string* clip = nullptr;
  Channel channel = Channel::Message;
  // Keeps the clip's address, not a copy, so the string must outlive the switch: it is either a
  // member of AudioManager or the static noClip.
  auto sound = [&](const std::string* c, Channel ch) { clip = c; channel = ch; };
  static const std::string noClip;
  const std::string& no = audio ? audio->BtnNo01Efx : noClip;
  const std::string& item = audio ? audio->PurchaseItem : noClip;

  switch (messageKind) {
    // Refusals: a plain text and the refusal sound.
    case 1: body = text(167); sound(&no, Channel::Message); break;
    case 2: body = text(168); sound(&no, Channel::Message); break;
    case 3: body = text(169); sound(&no, Channel::Message); break;
    case 4:
      // The count is cut to a whole number and text 27 follows it without a space: an adsGem of 20
      // puts "20" directly before that text.
      body = text(66) + " " + std::to_string(AdsBuffManager::instance ? static_cast<int>(AdsBuffManager::instance->adsGem) : 0) +
             text(27) + " " + text(170) + "!";
      sound(&item, Channel::Message);
      break;
    case 5: body = text(171); sound(audio ? &audio->BuffApply : nullptr, Channel::Effect); break;
    case 6: body = text(172); sound(audio ? &audio->BuffApply : nullptr, Channel::Effect); break;
    case 7: body = text(173); sound(audio ? &audio->BuffApply : nullptr, Channel::Effect); break;
    case 8:
      colour = kYellow;
      body = text(174) + " Lv." + std::to_string(DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->playerLv) : 1) +
             " " + text(175);
      sound(audio ? &audio->LevelUp : nullptr, Channel::Message);
      break;
    case 9:
      // Two refusals share message 9: the top grade cannot be combined (item
      // panel), too few gems for a relic draw (gacha panel).
      body = text(PanelOnOffManager::instance && PanelOnOffManager::instance->isShown(PanelOnOffManager::kGacha) ? 277 : 176);
      sound(&no, Channel::Message);
      break;
    case 10: {
      // The text follows the kind the item panel acts on; any other kind keeps the old text.
      const int kind = ItemManager::instance ? ItemManager::instance->currentItemKind : -1;
      // The fallback of -1 matches none of these, so a missing item manager also keeps the old
      // text.
      if (kind == 0) body = text(177);
      else if (kind == 1) body = text(178);
      else if (kind == 2 || kind == 3) body = text(179);
      else setText = false;
      sound(audio ? &audio->RefineSuccess : nullptr, Channel::Effect);
      break;
    }
    case 13:
      // Reads purchasedGold as it stands now; with no shop the amount is 0.
      body = phrases::goldAmountLabel(amount(ShopManager::instance ? ShopManager::instance->purchasedGold : 0.0)) + " " + text(180);
      sound(audio ? &audio->PurchaseGold : nullptr, Channel::Message);
      break;
    case 14: body = text(181); sound(&item, Channel::Message); break;
    case 15: body = text(182); sound(&no, Channel::Message); break;
    // The one row without a sound: its null clip fails the test before the play calls.
    case 17: body = text(183); sound(nullptr, Channel::None); break;
    case 18: body = text(184); sound(&no, Channel::Message); break;
    // With attendanceDay at 4 the line is built for day 3; without save data it gets 0.
    case 19:
      // The day counter has already moved on to the next day.
      body = phrases::dayClaimedLine(DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->attendanceDay) - 1 : 0);
      sound(&item, Channel::Message);
      break;
    case 20: body = text(186); sound(&no, Channel::Message); break;
    case 21: body = text(187); sound(&item, Channel::Message); break;
    case 22: body = text(188); sound(audio ? &audio->Message : nullptr, Channel::Message); break;
    case 23: body = text(189); sound(&no, Channel::Message); break;
    case 24: body = text(190); sound(&no, Channel::Message); break;
    case 25: colour = kGreen; body = text(191); sound(audio ? &audio->RefineSuccess : nullptr, Channel::Effect); break;
    case 26: colour = kRed; body = text(192); sound(audio ? &audio->RefineFail : nullptr, Channel::Effect); break;
    case 27: body = text(193); sound(&no, Channel::Message); break;
    case 28: body = text(194); sound(&no, Channel::Message); break;
    case 29: body = text(195); sound(&item, Channel::Message); break;
    case 31: body = text(217); sound(&no, Channel::Message); break;
    case 32: body = text(222); sound(&no, Channel::Message); break;
    case 33: body = text(197); sound(&item, Channel::Message); break;
    case 34: body = text(198); sound(&no, Channel::Message); break;
    // Kinds 35 and 36 share text 286 and differ only in the clip.
    case 35: body = text(286); sound(audio ? &audio->PurchaseGold : nullptr, Channel::Message); break;
    case 36: body = text(286); sound(&item, Channel::Message); break;
    case 37: body = text(285); sound(&no, Channel::Message); break;
    case 38:
      body = std::to_string(DataCtrl::dataCtrl ? static_cast<int>(DataCtrl::dataCtrl->userCode) : 0);
      sound(audio ? &audio->Message : nullptr, Channel::Message);
      break;
    // Kinds without a row replay the pop-up with the previous text, in white and silent.
    default: known = false; break;
  }

  if (known) {
    if (MessageText) {
      MessageText->color = colour;
      if (setText) MessageText->text = std::move(body);
    }
    // A null clip and an empty clip name both mean silence.
    if (audio && clip && !clip->empty()) {
      if (channel == Channel::Message) audio->PlayMessageEfx(*clip);
      else if (channel == Channel::Effect) audio->PlayEfx(*clip);
    }
  }
  if (popup) {
    const PanelOnOffManager* pm = PanelOnOffManager::instance;
    // The daily reward is a card of its own over the screen, not one of the switcher's panels.
    const DailyRewardManager* daily = DailyRewardManager::instance;
    // True makes placeClearOf() try the slot at 1268 first and refuse the one at 330, which lies
    // above its limit of 600.
    const bool panelOpen =
        (pm && pm->PanelImage && pm->PanelImage->activeSelf()) || (daily && daily->isPanelShown());
    // Runs before the trigger is set, so the pop-up is already in its slot when the animation
    // starts.
    popup->placeClearOf(game().input().lastPressPosition(), panelOpen);
  }
  if (Message) Message->setTrigger("MessageOn");
}
