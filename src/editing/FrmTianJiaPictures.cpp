// Loading a question's pictures from files and removing them. A picture's
// bytes and its type word change together or not at all: Save's checks come
// first, and the bytes and the row are written in one transaction.
#include "editing/FrmTianJia.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "core/VokModImage.h"
#include "display/QuestionPicture.h"
#include "display/VokPicGif.h"
#include "platform/db/DbLog.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/PictureSniffer.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {

constexpr qint64 MaxPictureBytes = 512000;

QString typeMessage(int which)
{
    return which == 2 ? QStringLiteral("文件类型有误，系统仅可上传 .gif .jpg .png .swf 型图型文件！")
                      : QStringLiteral("文件类型有误，系统仅可上传 .jpg .gif .png .swf 型图型文件！");
}

void showSizeMessage()
{
    ui::MsgBox(QStringLiteral("图片文件不要大于500K，宽高比最好4:3附近，宽度像素最好在1600点以下。"), ui::Buttons::Ok,
               QStringLiteral("图片说明"));
}

bool isExaminedType(const QString& type)
{
    return type == QLatin1String("jpg") || type == QLatin1String("gif") || type == QLatin1String("png");
}

// A picture the control could not show is not stored: the reason, and false.
bool pictureShows(const QString& path, const QString& type, int which)
{
    if (!isExaminedType(type))
        return true;
    switch (CheckPictureFile(path)) {
    case PictureFileFault::None:
        return true;
    case PictureFileFault::TooLarge:
        showSizeMessage();
        return false;
    case PictureFileFault::Undecodable:
        ui::MsgBox(typeMessage(which), ui::Buttons::Ok, QStringLiteral("文件类型有误？"));
        return false;
    }
    return false;
}

// The picture's type word: the file name's last three letters, and for the
// three picture types what the file's own bytes say it is.
QString pictureType(const QString& path)
{
    const QString named = path.right(3).toLower();
    return isExaminedType(named) ? ui::sniffPictureType(path) : named;
}

} // namespace

void FrmTianJia::loadPicture(int which)
{
    const QString id = questionId();
    if (id < QStringLiteral("0")) {
        ui::MsgBox(QStringLiteral("试题的发表ID号不能为空！请修改ID号！"));
        return;
    }
    const QString path = ui::chooseOpenFile(this, QStringLiteral("选择图片文件"),
                                            QStringLiteral("图片文件 (*.jpg *.gif *.png *.swf);;所有文件 (*)"));
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return;
    if (file.size() > MaxPictureBytes) {
        showSizeMessage();
        return;
    }
    const QString type = pictureType(path);
    const QString tempFile = TempPictureFile(which == 2 ? TempPicBase2 : TempPicBase1, type);
    if (tempFile.isEmpty()) {
        ui::MsgBox(typeMessage(which));
        return;
    }
    if (!pictureShows(path, type, which) || !prepareSave())
        return;
    const int typeBox = which == 2 ? 22 : 15;
    const bool saved = saveWithPicture(typeBox, type, [&](db::Connection& c) {
        const bool stored = which == 2 ? StoreQuestionPictureStream(c, id, path, 2)
                                       : StoreQuestionPictureBytes(c, id, path, 1);
        if (!stored)
            ui::MsgBox(QStringLiteral("无法将当前图片文件存入数据库！或你取消了存储操作？"));
        return stored;
    });
    // On screen is the copy read back from the bank, not the chosen file.
    if (saved)
        ShowQuestionPicture(which == 2 ? VokPicGif2 : VokPicGif1, id, tempFile, qint16(which));
}

void FrmTianJia::removePicture(int typeBox)
{
    if (!SortsAfterBlank(txtFields.value(typeBox)->text()))
        return;
    if (ui::MsgBox(QStringLiteral("确实要清空数据库中的当前图片吗？ \r\n\r\n  是 -- 清空图片；否 -- 不清空！"),
                   ui::Buttons::YesNo)
        != ui::Result::Yes)
        return;
    if (!prepareSave())
        return;
    const QString id = questionId();
    const qint16 which = typeBox == 22 ? 2 : 1;
    const bool saved = saveWithPicture(typeBox, QString(), [&](db::Connection& c) {
        // A row missing from the bank has no bytes to clear.
        ClearQuestionPictures(c, id, which);
        return true;
    });
    if (saved)
        (which == 2 ? VokPicGif2 : VokPicGif1)->hide();
}

bool FrmTianJia::saveWithPicture(int typeBox, const QString& typeWord,
                                 const std::function<bool(db::Connection&)>& bytes)
{
    QLineEdit* typeField = txtFields.value(typeBox);
    const QString before = typeField->text();
    bool written = false;
    try {
        db::Connection c = m_record.connection();
        db::Transaction t(c);
        if (!bytes(c))
            return false;
        typeField->setText(typeWord);
        writeQuestion();
        written = true;
        t.commit();
    } catch (const db::Error& e) {
        typeField->setText(before);
        db::logFault(lcLocalDb(), "FrmTianJia::saveWithPicture", e);
        if (written)
            rereadAfterFailedCommit();
        ui::MsgBox(e.description());
        return false;
    }
    finishSave();
    return true;
}

void FrmTianJia::rereadAfterFailedCommit()
{
    // The row went into the recordset but not into the bank (a commit that
    // failed, a full disk): read back what the bank holds, or the next save
    // would find the row changed. What the user typed stays in the boxes.
    try {
        if (!m_record.rereadRow())
            ShowEditorQuestion();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "FrmTianJia::rereadAfterFailedCommit", e);
    }
}
