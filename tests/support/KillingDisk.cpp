/*
 * Tests what a killed process leaves in the store. A SQLite VFS forwards file calls to the default
 * one, counts writes, truncates and syncs, and kills the process when an armed count runs out.
 * killAtEveryWrite forks a child per kill point, which opens the store through this VFS and runs
 * the action; the parent then reopens the file and checks it. Installing happens after the fork,
 * so it does not change the parent's SQLite.
 */
#include "support/KillingDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <new>

namespace hd::test {
namespace {

sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;
int countdown = 0;  // 0: not counting

// Runs before the call is forwarded, so the fatal operation never reaches the real file: armed
// with 3, two go through and the third dies here. SIGKILL cannot be caught, so no destructor or
// SQLite cleanup runs.
void countWrite() {
  if (countdown > 0 && --countdown == 0) raise(SIGKILL);
}

// The file as the shim hands it out: our methods, then the real file right behind.
struct ShimFile {
  // Must stay the first member: SQLite holds only a pointer to it, and the casts back to ShimFile
  // rely on both having the same address.
  sqlite3_file base;
  sqlite3_file* file() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->file(); }

int shimClose(sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); }
int shimRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return inner(f)->pMethods->xRead(inner(f), buffer, amount, offset);
}
int shimWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  countWrite();
  return inner(f)->pMethods->xWrite(inner(f), buffer, amount, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
  countWrite();
  return inner(f)->pMethods->xTruncate(inner(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
  countWrite();
  return inner(f)->pMethods->xSync(inner(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); }
int shimLock(sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); }
int shimUnlock(sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); }
int shimCheckReservedLock(sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); }
int shimFileControl(sqlite3_file* f, int op, void* arg) { return inner(f)->pMethods->xFileControl(inner(f), op, arg); }
int shimSectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int shimDeviceCharacteristics(sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); }
int shimShmUnmap(sqlite3_file* f, int deleteFlag) { return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag); }
// Memory-mapped writes would pass the count by; SQLite only maps for reads unless
// asked, and the store never asks.
int shimFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return inner(f)->pMethods->xFetch(inner(f), offset, amount, out);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return inner(f)->pMethods->xUnfetch(inner(f), offset, page);
}

const sqlite3_io_methods shimMethods = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<ShimFile*>(f);
  file->base.pMethods = nullptr;
  const int rc = real->xOpen(real, name, file->file(), flags, outFlags);
  // SQLite calls xClose even after a failed open if pMethods is set, so ours is set only where the
  // real open set its own.
  if (file->file()->pMethods) file->base.pMethods = &shimMethods;
  return rc;
}

// A signal can interrupt the wait while the child still runs, so EINTR means waiting again.
int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

void KillingDisk::install() {
  // A second pass would find the shim as the default and make it forward to itself.
  if (real) return;
  real = sqlite3_vfs_find(nullptr);
  shim = *real;
  shim.zName = "killing-disk";
  // SQLite allocates this many bytes per file; the real file's share must be in it, since inner
  // points just past ShimFile.
  shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
  shim.xOpen = shimOpen;
  shim.pNext = nullptr;
  sqlite3_vfs_register(&shim, 1);
}

void KillingDisk::arm(int killAt) { countdown = killAt; }

int killAtEveryWrite(const std::filesystem::path& file, const KilledAction& action,
                     const std::function<void(Store& store, bool finished)>& check) {
  // The state before every run: a copy of the file as it was set up.
  const std::filesystem::path start = file.string() + ".start";
  // Only the main file is copied, so what the setup wrote must already be in it and not in a WAL
  // beside it.
  std::filesystem::copy_file(file, start, std::filesystem::copy_options::overwrite_existing);
  int killed = 0;
  for (int n = 1; n < 1000; ++n) {
    std::error_code ec;
    // A WAL left by a killed run belongs to the earlier file, and SQLite could replay it into the
    // fresh copy.
    std::filesystem::remove(file.string() + "-wal", ec);
    std::filesystem::copy_file(start, file, std::filesystem::copy_options::overwrite_existing);
    const pid_t pid = fork();
    if (pid == 0) {
      int code = 0;
      try {
        KillingDisk::install();
        std::string error;
        auto store = SqliteStore::open(file, error);
        if (!store) _exit(3);
        action(std::move(store), [n] { KillingDisk::arm(n); });
      } catch (...) {
        code = 4;
      }
      // Disarmed only after the action returns, so writes made while it closes the store it was
      // given count too.
      KillingDisk::arm(0);
      // _exit skips the exit handlers and the buffered output inherited from the parent, which
      // would otherwise run twice.
      _exit(code);
    }
    if (pid < 0) {
      ADD_FAILURE() << "cannot fork";
      return killed;
    }
    const int status = waitFor(pid);
    // Exit codes 3 (the store did not open) and 4 (an exception) are neither finished nor killed,
    // so they fail the test below.
    const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!finished && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      ADD_FAILURE() << "the game ended neither by itself nor by the kill: status " << status;
      return killed;
    }
    std::string error;
    auto store = SqliteStore::open(file, error);
    if (!store) {
      ADD_FAILURE() << "killed at write " << n << ", the store does not open: " << error;
      return killed;
    }
    SCOPED_TRACE(finished ? "finished" : "killed at write " + std::to_string(n));
    check(*store, finished);
    // An action with five counted operations is killed in runs 1 to 5 and finishes in run 6, so
    // the result is 5.
    if (finished) return killed;
    ++killed;
  }
  ADD_FAILURE() << "the action never finished";
  return killed;
}

}  // namespace hd::test
