#include "rewards/u_time_fun.h"

#include <algorithm>
#include <memory>

#include "core/app_services.h"
#include "core/data_ctrl.h"
#include "presentation/message_manager.h"
#include "rewards/daily_reward_manager.h"

namespace {
constexpr int kUtcPlusNineSeconds = 9 * 3600;
}

UTimeFun::UTimeFun() { uTimeFun = this; }

UTimeFun::~UTimeFun() {
  if (platform::NetTimeClient* client = core::appServices().netTime)
    for (platform::NetTimeRequestId id : requests_) client->cancel(id);
  if (uTimeFun == this) uTimeFun = nullptr;
}

void UTimeFun::forget_(platform::NetTimeRequestId id) {
  requests_.erase(std::remove(requests_.begin(), requests_.end(), id), requests_.end());
}

void UTimeFun::DailyRewardPanelOnOff() { read_(false); }

void UTimeFun::FirstRunRead() { read_(true); }

void UTimeFun::read_(bool quietFailure) {
  platform::NetTimeClient* client = core::appServices().netTime;
  if (!client) {
    if (!quietFailure) OnTimeReceived(false, "no time service", {});
    return;
  }
  // The connection check's answer does not decide anything: the time request
  // follows it either way and its own answer counts. The check's id is
  // replaced by the request's, so that a scene ending meanwhile cancels the
  // one that is still waiting.
  auto checkId = std::make_shared<platform::NetTimeRequestId>(0);
  *checkId = client->checkConnection([this, client, checkId, quietFailure](bool, const std::string&) {
    forget_(*checkId);
    auto timeId = std::make_shared<platform::NetTimeRequestId>(0);
    *timeId = client->requestUtcTime([this, timeId, quietFailure](const platform::NetTimeResult& r) {
      forget_(*timeId);
      if (r.ok || !quietFailure) OnTimeReceived(r.ok, r.error, r.time);
    });
    requests_.push_back(*timeId);
  });
  requests_.push_back(*checkId);
}

void UTimeFun::OnTimeReceived(bool success, const std::string& error, const platform::UtcDateTime& time) {
  if (!success) {
    if (MessageManager::instance) MessageManager::instance->MessageOn(18);
    return;
  }
  const platform::UtcDateTime local = platform::utcFromUnixSeconds(
      platform::unixSecondsFromUtc(time.year, time.month, time.day, time.hour, time.minute, time.second) +
      kUtcPlusNineSeconds);
  month = local.month;
  day = local.day;
  hour = local.hour;
  year = local.year;

  DailyRewardManager* dm = DailyRewardManager::instance;
  if (dm) dm->showPanel();
  DataCtrl& d = *DataCtrl::dataCtrl;
  // A save from before years were kept has none: its month and day decide alone.
  const int claimedYear = d.yearCheck;
  const bool sameDate = d.dayCheck == day && d.monthCheck == month && (claimedYear == 0 || claimedYear == year);
  if (sameDate) {
    d.rewardReceived = 1;
  } else {
    d.rewardReceived = 0;
    d.adsRewardReceived = 0;
  }
}
