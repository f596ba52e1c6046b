/*
 * Copies the save on a worker thread and leaves the outcome in a mutex-guarded optional, which
 * takeResult empties for the frame thread.
 */
#include "app/backup_job.h"

#include "platform/save_backup.h"

namespace app {

BackupJob::~BackupJob() { wait(); }

void BackupJob::wait() {
  if (thread_.joinable()) thread_.join();
}

bool BackupJob::start(const std::string& savePath) {
  if (running_) return false;
  // A finished thread stays joinable until joined, and assigning over a joinable std::thread would
  // terminate the program.
  wait();
  running_ = true;
  thread_ = std::thread([this, savePath] {
    std::string error;
    const std::string made = platform::writeBackup(savePath, error);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      result_ = made.empty() ? (error.empty() ? std::string("the backup failed") : error) : std::string();
    }
    running_ = false;
  });
  return true;
}

std::optional<std::string> BackupJob::takeResult() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<std::string> r = std::move(result_);
  result_.reset();
  return r;
}

}  // namespace app
