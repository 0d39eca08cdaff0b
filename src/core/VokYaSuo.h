// Compaction of the local bank file: rebuilds it to drop the space that
// deleted papers and questions leave behind. Two methods do the same job: an
// export into a fresh encrypted copy that then replaces the bank, and an
// in-place VACUUM. Both need the bank free of every other connection.
#pragma once

#include <QString>

#include <functional>

// Method one: exports the bank into "TempOld.mdb" beside it, checks the copy
// and writes its content back into the bank file, holding the bank for itself
// from the export until the written-back bank is checked; "TempOld.mdb" is
// removed afterwards. "" on success, "没有数据库文件？" when the bank is
// missing, otherwise the fault's description (a full disk named as such); the
// bank keeps its content on every failure. A "TempOld.mdb" left by an earlier
// run is set aside under a time-stamped name, never deleted.
QString BrxYaSuoAccessNew(const QString& dbFile, const QString& password);
// Method two: VACUUM in place; the same results.
QString BrxYaSuoAccessOld(const QString& dbFile, const QString& password);

// Moves one file onto another's name in a single step; true on success (the
// reason of a failure in errno). Tests replace it to see a failed rename; an
// empty one restores the real rename.
using FileRenamer = std::function<bool(const QString& from, const QString& to)>;
void SetCompactFileRenamer(FileRenamer renamer);

// Called by method one once the compacted copy is made and checked, while
// the bank is still held; tests start a second program there. An empty one
// removes it.
void SetCompactCopyReadyHook(std::function<void()> hook);
