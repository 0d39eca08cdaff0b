/*
 * Registers a SQLite VFS that hands file calls on to the default one but refuses writes that would
 * grow files past a shared byte budget. shimOpen() opens the real file behind the shim's own and
 * gives SQLite the shim's method table; each later call finds the real file again and forwards to
 * it. Only shimWrite() draws on the budget, which setRoom() can change at any time for files that
 * are already open.
 */
#include "FullDisk.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Bytes left; -1 for no limit.
std::atomic<qint64> room{-1};

// Null until install() has run, which is also how install() knows that it has nothing left to do.
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs shimVfs;

// A file of the shim: the real file follows it in the same allocation.
struct ShimFile {
    // Must stay the first member: SQLite passes a pointer to it, and real() casts that pointer to
    // the whole ShimFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<ShimFile*>(f)->real;
}

// Takes the growth from the room; false when it does not fit.
bool takeRoom(sqlite3_int64 growth)
{
    // A failed exchange reloads left and the tests run again, so two threads cannot spend the same
    // bytes. With 4096 left and two writers wanting 4096 each, one leaves 0 and the other is
    // refused.
    qint64 left = room.load();
    do {
        if (left < 0)
            return true;
        if (growth > left)
            return false;
    } while (!room.compare_exchange_weak(left, left - growth));
    return true;
}

int shimClose(sqlite3_file* f)
{
    const int rc = real(f)->pMethods->xClose(real(f));
    f->pMethods = nullptr;
    return rc;
}

int shimRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}

int shimWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    // Only the part beyond the present end counts. In a file of 8192 bytes, 4096 bytes at offset
    // 8192 take 4096 from the room, and the same write at offset 4096 takes nothing.
    sqlite3_int64 size = 0;
    // With the length unknown, the write is charged as if the file were empty.
    if (real(f)->pMethods->xFileSize(real(f), &size) != SQLITE_OK)
        size = 0;
    if (!takeRoom(std::max<sqlite3_int64>(0, offset + amount - size)))
        return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}

// Shrinking a file gives nothing back to the room.
int shimTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}

int shimSync(sqlite3_file* f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}

int shimFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}

int shimLock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}

int shimUnlock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}

int shimCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}

int shimFileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}

int shimSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}

int shimDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

int shimShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}

int shimShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}

void shimShmBarrier(sqlite3_file* f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}

int shimShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

int shimFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}

int shimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

// The entries are positional and must keep SQLite's order. Version 3 announces the shared-memory
// and fetch methods, which are forwarded unchecked, so the real VFS has to supply them.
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

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // The real file's space begins right after the ShimFile; install() enlarges szOsFile so that
    // SQLite allocates enough for both.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    const int rc = realVfs->xOpen(realVfs, name, shim->real, flags, outFlags);
    // The engine closes a file only when its methods are set.
    f->pMethods = rc == SQLITE_OK && shim->real->pMethods ? &shimMethods : nullptr;
    return rc;
}

} // namespace

void FullDisk::install()
{
    if (realVfs)
        return;
    // Takes the default VFS, and must do so before the registration below makes the shim the
    // default, or the shim would forward to itself.
    realVfs = sqlite3_vfs_find(nullptr);
    // Every other call goes to the real one, which reads nothing of its own
    // from the object it is called through.
    std::memcpy(&shimVfs, realVfs, sizeof shimVfs);
    shimVfs.zName = "brx-full-disk";
    shimVfs.szOsFile = int(sizeof(ShimFile)) + realVfs->szOsFile;
    shimVfs.xOpen = shimOpen;
    shimVfs.pNext = nullptr;
    // The 1 makes the shim the default, so connections that name no VFS go through it.
    sqlite3_vfs_register(&shimVfs, 1);
}

// Any negative number is stored as -1, the value that lifts the limit.
void FullDisk::setRoom(qint64 bytes)
{
    room = bytes < 0 ? -1 : bytes;
}
