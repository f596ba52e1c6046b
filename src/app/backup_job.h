#pragma once
// One save backup at a time on a thread of its own, so the frame thread never
// waits for the copy.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace app {

class BackupJob {
 public:
  BackupJob() = default;
  ~BackupJob();
  BackupJob(const BackupJob&) = delete;
  BackupJob& operator=(const BackupJob&) = delete;

  // Starts a backup of the save at `savePath`; false while one is running.
  bool start(const std::string& savePath);
  bool busy() const { return running_; }
  // Once per finished backup: its error, or empty when it worked.
  std::optional<std::string> takeResult();
  // Waits for a running backup to end (tests, and the end of the game).
  void wait();

 private:
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::mutex mutex_;
  std::optional<std::string> result_;
};

}  // namespace app
