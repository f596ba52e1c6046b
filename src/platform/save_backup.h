#pragma once
// Rotating backups of the save, beside it: save.db.backup-<UTC time>, newest
// five kept. Each is a consistent copy made with SQLite's online backup from a
// connection of its own, written under a temporary name and renamed into
// place, so a kill at any moment leaves the save and the older backups whole.
#include <string>
#include <vector>

namespace platform {

inline constexpr int kBackupsKept = 5;

// The backups of the save at `savePath`, newest first.
std::vector<std::string> listBackups(const std::string& savePath);
// Makes one backup and drops the oldest beyond kBackupsKept. Returns the new
// backup's path, or empty with `error` set.
std::string writeBackup(const std::string& savePath, std::string& error);
// The time a backup was made, as "2026-12-24 08:15:30 UTC" (from its name).
std::string backupTimeText(const std::string& backupPath);
// Why the file at `path` is not a good save of ours (empty when it is): a
// database of ours, passing the quick check, every row readable.
std::string checkSaveFile(const std::string& path);

}  // namespace platform
