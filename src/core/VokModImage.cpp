/*
 * Moves picture files into and out of a question's row, with the size limits checked before a file
 * is read. Storing goes from the row check through a reader to one UPDATE; the byte and the stream
 * variants differ only in that reader. The overloads without a connection open one and turn a
 * db::Error into false, while those with a connection let it through to the caller. Extraction
 * runs the other way and replaces the target by a rename.
 */
#include "core/VokModImage.h"

#include "LocalAccess.h"
#include "platform/ui/MessageService.h"
#include "platform/db/DbLog.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

#include <filesystem>
#include <system_error>

using namespace core_detail;

namespace {

// Applies to the connections opened here; a connection supplied by a caller keeps its own setting.
constexpr int PictureTimeout = 20;

// Any number but 2 means 位图, so 3, which stands for both pictures when clearing, means picture 1
// here. The result is joined into SQL text and must stay a fixed column name.
QString pictureColumn(qint16 which)
{
    return which == 2 ? QStringLiteral("位图2") : QStringLiteral("位图");
}

// The size checks shared by both readers; false (with its message where one
// is due) when the file may not be used.
bool checkPictureFile(const QString& path)
{
    const QFileInfo info(path);
    // A directory fails this test as well as a missing path, both without a message.
    if (!info.isFile())
        return false;
    const QString title = QStringLiteral("限制使用：");
    // Both limits are inclusive: 20971520 bytes, which is 20 × 1024 × 1024, still pass and one
    // more is refused; below, 10 bytes pass and 9 do not.
    if (info.size() > MaxPictureFileBytes) {
        ui::MsgBox(path + QStringLiteral(" 此文件大于20M，已限制使用此文件！"), ui::Buttons::Ok, title);
        return false;
    }
    if (info.size() < MinPictureFileBytes) {
        ui::MsgBox(path + QStringLiteral(" 此文件太小了，可能无数据，已限制使用此文件！"), ui::Buttons::Ok, title);
        return false;
    }
    return true;
}

// The caller's bytes are assigned only on success, so a failed read leaves them unchanged.
bool readWholeFile(const QString& path, QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    QByteArray data = f.readAll();
    // readAll has no error result of its own; comparing with the size taken before it reveals a
    // short read or a file that changed meanwhile.
    if (data.size() != size)
        return false;
    bytes = std::move(data);
    return true;
}

bool rowExists(db::Connection& c, const QString& questionId)
{
    return c.scalar(QStringLiteral("SELECT 1 FROM 总题库 WHERE 发表号 = ? LIMIT 1"), {questionId}).isValid();
}

// Writes the bytes beside the target and renames them over it, so a failure
// leaves the old file whole. (A temporary picture needs no flush to disk.)
bool writeReplacing(const QString& target, const QByteArray& bytes)
{
    // The part file lies in the target's directory, so the rename normally stays within one file
    // system and needs no copy.
    const QString part = target + QStringLiteral(".part");
    {
        QFile out(part);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // QFile buffers its writes, so a full disk may show only at the flush; both results are
        // tested before the old file is replaced.
        if (out.write(bytes) != bytes.size() || !out.flush()) {
            out.close();
            QFile::remove(part);
            return false;
        }
    }
    std::error_code error;
    // This rename replaces an existing target, which QFile::rename refuses to do. The error_code
    // form reports a failure without throwing. The block above has closed the part file by now.
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(target).toStdString(), error);
    if (error) {
        QFile::remove(part);
        return false;
    }
    return true;
}

void showMissingRow(const QString& questionId)
{
    ui::MsgBox(QStringLiteral("数据库中没有 [") + questionId
               + QStringLiteral("] 当前ID记录？必须先添加并保存记录，之后再保存图片数据！"));
}

// Stores the bytes that `read` supplies, once the row is known to exist.
template <typename Reader>
bool storePicture(db::Connection& c, const QString& questionId, qint16 which, Reader read)
{
    // Checking first spares the file access and gives the user the reason; the UPDATE alone would
    // only report zero rows.
    if (!rowExists(c, questionId)) {
        showMissingRow(questionId);
        return false;
    }
    QByteArray bytes;
    if (!read(bytes))
        return false;
    const int changed = c.execute(QStringLiteral("UPDATE ") + QuestionPictureTable + QStringLiteral(" SET ")
                                      + pictureColumn(which) + QStringLiteral(" = ? WHERE 题号 = ") + QuestionKeyOfId,
                                  {bytes, questionId});
    return changed > 0;
}

// A routine of this file on a connection of its own; a db::Error is its false.
bool onOwnConnection(const char* routine, const std::function<bool(db::Connection&)>& work)
{
    // The connection lives until the work has returned. Only db::Error is caught; other exceptions
    // pass through.
    try {
        db::Connection c = openLocal(PictureTimeout);
        return work(c);
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), routine, e);
        return false;
    }
}

bool readThroughStream(const QString& path, QByteArray& bytes)
{
    std::unique_ptr<QBuffer> stream = std::make_unique<QBuffer>();
    if (!LoadFileIntoStream(path, stream))
        return false;
    bytes = stream->data();
    return true;
}

} // namespace

bool ReadFileBytes(const QString& path, QByteArray& bytes)
{
    if (!checkPictureFile(path))
        return false;
    return readWholeFile(path, bytes);
}

// A file refused by the size check leaves the caller's stream untouched, while a failed read or
// open releases it. A caller must therefore test the pointer after false.
bool LoadFileIntoStream(const QString& path, std::unique_ptr<QBuffer>& stream)
{
    if (!checkPictureFile(path))
        return false;
    QByteArray bytes;
    if (!readWholeFile(path, bytes)) {
        stream.reset();
        return false;
    }
    if (!stream)
        stream = std::make_unique<QBuffer>();
    // QBuffer ignores setData while it is open, so a reused stream would keep its old picture
    // without this close.
    stream->close();
    stream->setData(bytes);
    if (!stream->open(QIODevice::ReadWrite)) {
        stream.reset();
        return false;
    }
    return true;
}

bool ClearQuestionPictures(db::Connection& c, const QString& questionId, qint16 which)
{
    QString assignments;
    switch (which) {
    case 1:
        assignments = QStringLiteral("位图 = NULL");
        break;
    case 2:
        assignments = QStringLiteral("位图2 = NULL");
        break;
    case 3:
        assignments = QStringLiteral("位图 = NULL, 位图2 = NULL");
        break;
    // A number outside 1 to 3 changes nothing and gives false, unlike storing, where it means
    // picture 1.
    default:
        return false;
    }
    return c.execute(QStringLiteral("UPDATE ") + QuestionPictureTable + QStringLiteral(" SET ") + assignments
                         + QStringLiteral(" WHERE 题号 = ") + QuestionKeyOfId,
                     {questionId})
           > 0;
}

bool ClearQuestionPictures(const QString& questionId, qint16 which)
{
    return onOwnConnection("ClearQuestionPictures",
                           [&](db::Connection& c) { return ClearQuestionPictures(c, questionId, which); });
}

// The reader runs inside storePicture, after the row check, so a missing row is reported before
// any complaint about the file.
bool StoreQuestionPictureBytes(db::Connection& c, const QString& questionId, const QString& path, qint16 which)
{
    return storePicture(c, questionId, which, [&](QByteArray& bytes) { return ReadFileBytes(path, bytes); });
}

bool StoreQuestionPictureStream(db::Connection& c, const QString& questionId, const QString& path, qint16 which)
{
    return storePicture(c, questionId, which, [&](QByteArray& bytes) { return readThroughStream(path, bytes); });
}

bool StoreQuestionPictureBytes(const QString& questionId, const QString& path, qint16 which)
{
    return onOwnConnection("StoreQuestionPictureBytes", [&](db::Connection& c) {
        return StoreQuestionPictureBytes(c, questionId, path, which);
    });
}

bool StoreQuestionPictureStream(const QString& questionId, const QString& path, qint16 which)
{
    return onOwnConnection("StoreQuestionPictureStream", [&](db::Connection& c) {
        return StoreQuestionPictureStream(c, questionId, path, which);
    });
}

// A database error returns before the target is touched, so an old file survives it; only a row
// known to be missing deletes the target.
bool ExtractQuestionPicture(const QString& questionId, const QString& target, qint16 which)
{
    bool found = false;
    db::Value picture;
    try {
        db::Connection c = openLocal(PictureTimeout);
        db::Recordset rs = c.query(QStringLiteral("SELECT ") + pictureColumn(which)
                                       + QStringLiteral(" FROM 总题库 WHERE 发表号 = ? LIMIT 1"),
                                   {questionId});
        found = rs.RecordCount() > 0;
        if (found) {
            rs.MoveFirst();
            picture = rs.value(0);
        }
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "ExtractQuestionPicture", e);
        return false;
    }
    if (!found) {
        if (QFileInfo::exists(target))
            QFile::remove(target);
        return false;
    }
    // The row exists but its cell holds no picture, so an older file at the target stays.
    if (!picture.isValid())
        return false;
    return writeReplacing(target, picture.toByteArray());
}
