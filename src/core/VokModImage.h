// The two pictures of a question, kept byte for byte in its local 总题库 row:
// the question picture in 位图 (picture 1) and the explanation picture in
// 位图2 (picture 2). The type words 图片 and 图片2 belong to the editor.
//
// Storing and extracting take picture 2 for 2 and picture 1 for any other
// number; clearing takes 1, 2 or 3 (both).
#pragma once

#include "platform/db/Db.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <memory>

// Limits of a picture file that may be stored.
inline constexpr qint64 MinPictureFileBytes = 10;
inline constexpr qint64 MaxPictureFileBytes = 20971520;

// Reads the whole file into `bytes`. A missing file gives false silently; a
// file outside the limits shows a message titled "限制使用：" and gives false.
bool ReadFileBytes(const QString& path, QByteArray& bytes);
// Loads the file into the caller's binary stream (made here when the caller
// holds none), opened for reading and writing at its start. The same limits
// and messages; when reading fails the stream is released.
bool LoadFileIntoStream(const QString& path, std::unique_ptr<QBuffer>& stream);

// Empties 位图 (1), 位图2 (2) or both (3) of the question's row.
bool ClearQuestionPictures(const QString& questionId, qint16 which);
// Stores the file's bytes in the question's row. A missing row shows a
// message and gives false without reading the file.
bool StoreQuestionPictureBytes(const QString& questionId, const QString& path, qint16 which);
bool StoreQuestionPictureStream(const QString& questionId, const QString& path, qint16 which);
// The same three on the caller's connection, inside the caller's transaction,
// so that a picture and the row's other columns change together: the same
// results and messages, but a db::Error goes to the caller.
bool ClearQuestionPictures(db::Connection& c, const QString& questionId, qint16 which);
bool StoreQuestionPictureBytes(db::Connection& c, const QString& questionId, const QString& path, qint16 which);
bool StoreQuestionPictureStream(db::Connection& c, const QString& questionId, const QString& path, qint16 which);
// Writes the stored picture to `target`, replacing it whole. No row: an
// existing target is deleted and the result is false; no picture stored or
// a target that cannot be written: false, the target left as it was.
bool ExtractQuestionPicture(const QString& questionId, const QString& target, qint16 which);
