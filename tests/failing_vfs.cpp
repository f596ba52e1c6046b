/*
 * Puts a thin layer between SQLite and its default file system so that tests can make writes fail.
 * Creating a FailingDisk registers a copy of the real VFS whose xOpen wraps each file in a
 * ShimFile; from then on SQLite's calls arrive at the forwarding functions here. Only xWrite first
 * asks refusal, which reads the settings of the live FailingDisk through gDisk. This state is
 * global, so one instance may exist at a time.
 */
#include "failing_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

FailingDisk* gDisk = nullptr;
sqlite3_vfs gVfs;
sqlite3_vfs* gReal = nullptr;
sqlite3_io_methods gMethods;

// SQLite sees only the base, which must stay the first member for the casts between the two types
// to hold.
struct ShimFile {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

// Counts the attempt before deciding, so refused writes are counted too. A failFrom_ of 3 lets
// writes 1 and 2 follow the mode and answers the third and all later ones with SQLITE_FULL; a
// negative value turns this off.
int refusal() {
  if (!gDisk) return SQLITE_OK;
  int n = ++gDisk->writes_;
  if (gDisk->failFrom_ >= 0 && n >= gDisk->failFrom_) return SQLITE_FULL;
  switch (gDisk->mode.load()) {
    case FailingDisk::Mode::Works: return SQLITE_OK;
    case FailingDisk::Mode::Full: return SQLITE_FULL;
    case FailingDisk::Mode::IoError: return SQLITE_IOERR_WRITE;
  }
  return SQLITE_OK;
}

int xClose(sqlite3_file* f) {
  int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
  return rc;
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
// A refused write returns before the real file is touched, so none of its bytes land. Truncating
// and syncing do not ask and go through in every mode.
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  if (int rc = refusal(); rc != SQLITE_OK) return rc;
  return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
  return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, p);
}
int xShmLock(sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(f);
  // The real file's object lies directly behind the shim, in the room the constructor reserved
  // through szOsFile.
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  int rc = gReal->xOpen(gReal, name, shim->real, flags, outFlags);
  // SQLite calls xClose whenever pMethods is set, even after a failed open, so the shim sets it
  // only if the real file did.
  shim->base.pMethods = shim->real->pMethods ? &gMethods : nullptr;
  return rc;
}

}  // namespace

FailingDisk::FailingDisk() {
  if (gDisk) throw std::logic_error("one FailingDisk at a time");
  gReal = sqlite3_vfs_find(nullptr);
  // Copying the whole table keeps the real entries for deleting, checking paths, time and the
  // like; only the name, the file size and xOpen are replaced.
  gVfs = *gReal;
  gVfs.zName = "ironarm-failing-disk";
  gVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + gReal->szOsFile;
  gVfs.xOpen = xOpen;
  gMethods = sqlite3_io_methods{3,         xClose,          xRead,   xWrite,    xTruncate,    xSync,
                                xFileSize, xLock,           xUnlock, xCheckReservedLock, xFileControl,
                                xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier,
                                xShmUnmap, xFetch, xUnfetch};
  gDisk = this;
  sqlite3_vfs_register(&gVfs, 1);
}

FailingDisk::~FailingDisk() {
  sqlite3_vfs_unregister(&gVfs);
  // Registering the real VFS again makes it the default once more.
  sqlite3_vfs_register(gReal, 1);
  gDisk = nullptr;
}

}  // namespace testsupport
