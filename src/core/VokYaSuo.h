// Compaction of the local bank file: rebuilds it to drop the space that
// deleted papers and questions leave behind. Two methods do the same job: an
// export into a fresh encrypted copy that then replaces the bank, and an
// in-place VACUUM. Both need the bank free of every other connection.
#pragma once

#include <QString>

#include <functional>

// Method one: exports the bank into "TempOld.mdb" beside it, checks the copy
// and renames it over the bank. "" on success, "没有数据库文件？" when the
// bank is missing, otherwise the fault's description. The bank is never
// removed before the checked copy has taken its name; a "TempOld.mdb" left by
// an earlier run is set aside under a time-stamped name, never deleted.
QString BrxYaSuoAccessNew(const QString& dbFile, const QString& password);
// Method two: VACUUM in place; the same results.
QString BrxYaSuoAccessOld(const QString& dbFile, const QString& password);

// Moves one file onto another's name in a single step; true on success (the
// reason of a failure in errno). Tests replace it to see a failed rename; an
// empty one restores the real rename.
using FileRenamer = std::function<bool(const QString& from, const QString& to)>;
void SetCompactFileRenamer(FileRenamer renamer);
