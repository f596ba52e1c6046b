#pragma once
// An SQLite file system that passes everything to the real one, except that
// writes fail (as a full disk, or an I/O error) while a test says so. Real
// files, real SQLite: only the disk's answer is made up.
#include <atomic>

namespace testsupport {

class FailingDisk {
 public:
  enum class Mode { Works, Full, IoError };
  // Installs itself as SQLite's default file system for its lifetime.
  FailingDisk();
  ~FailingDisk();
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;

  void set(Mode m) { mode = m; }
  // Writes that reached the real disk (to fail the N-th one).
  int writes() const { return writes_; }
  void failFromWrite(int n) { failFrom_ = n; }

  std::atomic<Mode> mode{Mode::Works};
  std::atomic<int> writes_{0};
  std::atomic<int> failFrom_{-1};
};

}  // namespace testsupport
