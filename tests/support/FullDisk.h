// A disk that fills up when a test says so. Installed once, before the first
// local connection opens, it stands between the engine and the files: while
// a room is set, a write that grows a file beyond what is left of the room
// fails as it does on a full disk (the engine's SQLITE_FULL); writes within a
// file's length always go through, as a full disk allows them too.
//
//     FullDisk::install();          // initTestCase(), before any connection
//     {
//         FullDisk room(64 * 1024);  // 64 KiB left from here on
//         ...                        // a routine that runs out of room
//     }                              // the disk has room again
//
// Connections opened before install() write as usual.
#pragma once

#include <QtGlobal>

class FullDisk {
public:
    static void install();
    // Bytes the files may still grow by, in all; -1 for no limit.
    static void setRoom(qint64 bytes);

    explicit FullDisk(qint64 room) { setRoom(room); }
    ~FullDisk() { setRoom(-1); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};
