#pragma once
// The bridge from the daily reward to network time. The day is decided by the
// time server, never by the device clock: a read asks the server whether it
// answers, then for the UTC time whatever it said, and turns the answer into
// the calendar date in UTC+9. A successful read opens the daily reward panel
// and, on a new date, clears the day's claim marks; a failed one says so and
// changes nothing.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "platform/net_time.h"

class UTimeFun : public engine::Behaviour {
 public:
  static inline UTimeFun* uTimeFun = nullptr;

  // The date of the last successful read in UTC+9, and its hour there (0-23).
  int month = 0, day = 0, hour = 0;
  int year = 0;  // kept so that the same date a year later is a new day

  UTimeFun();
  ~UTimeFun() override;  // pending reads are dropped, their answers never arrive

  // Starts a time read; the answer goes to OnTimeReceived.
  void DailyRewardPanelOnOff();
  // The read of the very first start, which nobody asked for: when it fails
  // the panel just stays closed, without telling the player.
  void FirstRunRead();
  void OnTimeReceived(bool success, const std::string& error, const platform::UtcDateTime& time);

  // Reads asked for and not answered yet.
  int pendingReads() const { return static_cast<int>(requests_.size()); }

 private:
  void read_(bool quietFailure);
  void forget_(platform::NetTimeRequestId id);
  std::vector<platform::NetTimeRequestId> requests_;
};
