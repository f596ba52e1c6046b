#include "platform/ad_service.h"

#include <cmath>
#include <string>

#include "engine/game.h"

namespace platform {

namespace {
constexpr int kOverlayOrder = 100;  // above every panel and pop-up
constexpr int kBannerOrder = 90;

engine::GameObject& box(engine::GameObject& parent, const char* name, engine::Rect r) {
  engine::GameObject& o = parent.createChild(name);
  o.localPosition = {r.x, r.y};
  o.size = {r.w, r.h};
  return o;
}

engine::GameObject& label(engine::GameObject& parent, const char* name, engine::Rect r, const std::string& text,
                          float size, engine::Color color = engine::Color::white()) {
  engine::GameObject& o = box(parent, name, r);
  engine::Text& t = o.addText();
  t.text = text;
  t.fontSize = size;
  t.bold = true;
  t.color = color;
  return o;
}
}  // namespace

LocalAdService::LocalAdService(engine::Game& game) : game_(game) {}

LocalAdService::~LocalAdService() {
  // The canvases outlive scenes, so the service removes them itself unless the engine already has.
  // Reports still queued are dropped uncalled.
  if (canvas_ && !canvas_->destroyed()) game_.destroy(canvas_);
  if (bannerCanvas_ && !bannerCanvas_->destroyed()) game_.destroy(bannerCanvas_);
}

engine::GameObject& LocalAdService::layer(engine::GameObject*& slot, const char* name, int order) {
  if (!slot) {
    slot = &game_.createCanvas(name, order);
    // The slot keeps this pointer for later calls, so the canvas must survive a scene change.
    game_.keepAcrossScenes(slot);
  }
  return *slot;
}

void LocalAdService::showBanner() {
  if (banner_) return;
  engine::GameObject& c = layer(bannerCanvas_, "AdBannerCanvas", kBannerOrder);
  banner_ = &box(c, "AdBanner", {0, 1700, 1080, 220});
  engine::Image& bg = banner_->addImage();
  bg.color = engine::Color::hex(0x0E1428);
  engine::GameObject& card = box(*banner_, "AdBanner.Card", {140, 30, 800, 160});
  card.addImage().sprite = "AdSponsorCard";
  card.image->sliceInset = 28;
  label(*banner_, "AdBanner.Mark", {24, 20, 100, 56}, "AD", 36, engine::Color::hex(0xFFC93C));
}

bool LocalAdService::showRewardedVideo(Done onDone) {
  if (overlay_) {
    // Queued rather than called here, so the caller never gets its answer inside its own request.
    // The running video and its callback are untouched.
    reports_.emplace_back(std::move(onDone), false);
    return false;
  }
  current_ = std::move(onDone);
  left_ = kVideoSeconds;
  engine::GameObject& c = layer(canvas_, "AdCanvas", kOverlayOrder);
  overlay_ = &box(c, "AdOverlay", {0, 0, 1080, 1920});
  engine::Image& dim = overlay_->addImage();
  dim.color = engine::Color::hex(0x000000, 0.88f);
  dim.raycastTarget = true;  // the video takes every tap meant for the game below
  engine::GameObject& card = box(*overlay_, "AdOverlay.Card", {90, 520, 900, 760});
  card.addImage().sprite = "AdSponsorCard";
  card.image->sliceInset = 28;
  label(*overlay_, "AdOverlay.Mark", {90, 440, 300, 70}, "AD", 48, engine::Color::hex(0xFFC93C));
  countdown_ = &label(*overlay_, "AdOverlay.Countdown", {440, 1320, 200, 120}, "5", 96);
  engine::GameObject& closeBtn = box(*overlay_, "AdOverlay.CloseBtn", {900, 60, 140, 140});
  closeBtn.addImage().sprite = "BtnGray";
  closeBtn.image->sliceInset = 28;
  closeBtn.addButton().onClick = [this] { close(false); };
  label(closeBtn, "AdOverlay.CloseBtn.X", {0, 0, 140, 140}, "X", 64);
  return true;
}

void LocalAdService::close(bool completed) {
  // Makes a second close harmless, so one video cannot be reported twice.
  if (!overlay_) return;
  game_.destroy(overlay_);
  overlay_ = nullptr;
  countdown_ = nullptr;
  reports_.emplace_back(std::move(current_), completed);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  current_ = nullptr;
}

void LocalAdService::poll(double realSeconds) {
  if (overlay_) {
    left_ -= realSeconds;
    // The small slack absorbs rounding from summed frame times: without it, 4.0000000005 seconds
    // left would show as 5 instead of 4.
    if (left_ <= 1e-9) {
      close(true);
    } else if (countdown_ && countdown_->text) {
      countdown_->text->text = std::to_string(static_cast<int>(std::ceil(left_ - 1e-9)));
    }
  }
  while (!reports_.empty()) {
    auto [done, completed] = std::move(reports_.front());
    // Removed before the callback runs, because the callback may ask for another video and add to
    // this queue. Reports added meanwhile are delivered in the same loop.
    reports_.pop_front();
    if (done) done(completed);
  }
}

bool ScriptedAdService::showRewardedVideo(Done onDone) {
  ++requests;
  if (pending_) {
    refused_.push_back(std::move(onDone));
    return false;
  }
  pending_ = std::move(onDone);
  return true;
}

void ScriptedAdService::poll(double) {
  // Refused requests are answered before the running video, always as not completed.
  while (!refused_.empty()) {
    auto d = std::move(refused_.front());
    refused_.pop_front();
    if (d) d(false);
  }
  if (pending_) {
    auto d = std::move(pending_);
    // Emptied before the call, so the callback can start a new video, which then ends at the next
    // poll.
    pending_ = nullptr;
    d(completeNext);
  }
}

}  // namespace platform
