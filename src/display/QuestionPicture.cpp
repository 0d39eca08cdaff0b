/*
 * Carries layout records over to controls and brings a stored question picture to the screen by
 * way of a temporary file. ShowPlacedPicture decides whether a picture is due, QuestionPictureFile
 * names the file, ShowQuestionPicture has it written and ShowPictureFile loads it. A question
 * without a picture goes to HideQuestionPicture instead.
 */
#include "display/QuestionPicture.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "core/VokModImage.h"
#include "core/VokNumber.h"
#include "display/VokPicGif.h"
#include "platform/media/ImageBox.h"
#include "platform/ui/Twips.h"

#include <QFile>
#include <QImageReader>

int PicturePixels(int twips)
{
    return ui::twipsToPixels(twips);
}

void PlaceControl(QWidget* control, const ControlPlace& place, bool applyVisible)
{
    ui::placeTwips(control, place.Left, place.Top, place.Width, place.Height);
    if (applyVisible)
        control->setVisible(place.Visible);
}

void PlacePictureBox(VokPicGif* picture, const PicturePlace& place)
{
    picture->setTopTwips(place.Top);
    picture->setLeftTwips(place.Left);
    picture->setWidthTwips(place.Width);
    picture->setHeightTwips(place.Height);
}

void SetPictureSizes(VokPicGif* picture, const PicturePlace& place)
{
    // The setters for the small sizes also resize the control at once, while those for the big
    // sizes only store the value until the picture is enlarged.
    picture->setBrxWidth(PicturePixels(place.Width));
    picture->setBrxHeight(PicturePixels(place.Height));
    picture->setVisible(place.Visible);
    picture->setBrxWidth9(PicturePixels(place.BigWidth));
    picture->setBrxHeight9(PicturePixels(place.BigHeight));
}

PictureFileFault CheckPictureFile(const QString& path)
{
    // The control shows what this reader gives it.
    if (!media::readPicture(path).isNull())
        return PictureFileFault::None;
    // Reached only after decoding failed; the size comes from the file's header where the format
    // allows.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // The limit is in mebibytes, and 0 means no limit. At four bytes a pixel, 8192 x 8192 pixels
    // just fill a limit of 256, and one more row is TooLarge. The 64-bit product keeps large sizes
    // from overflowing.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (size.isValid() && limit > 0 && qint64(size.width()) * size.height() * 4 > limit)
        return PictureFileFault::TooLarge;
    return PictureFileFault::Undecodable;
}

QString QuestionPictureFile(const QString& typeWord, const QString& base)
{
    if (!SortsAfterTwoBlanks(typeWord))
        return {};
    return TempPictureFile(base, typeWord.right(3));
}

void ShowQuestionPicture(VokPicGif* picture, const QString& questionId, const QString& file, qint16 which)
{
    if (!file.isEmpty() && !ExtractQuestionPicture(questionId, file, which))
        QFile::remove(file);
    ShowPictureFile(picture, file);
}

void ShowPictureFile(VokPicGif* picture, const QString& file)
{
    // BrxBegin settles the small size before the file is loaded into it. The path comes last, as
    // show() may first load the path stored earlier.
    picture->BrxBegin();
    picture->show();
    picture->setBrxPicFile(file);
}

void HideQuestionPicture(VokPicGif* picture)
{
    // Hidden first, so the no-picture label that the empty path brings up is not seen.
    picture->hide();
    picture->setBrxPicFile(QString());
}

void ShowPlacedPicture(VokPicGif* picture, const QString& typeWord, const QString& questionId, const QString& base,
                       qint16 which, bool placed)
{
    const QString file = placed ? QuestionPictureFile(typeWord, base) : QString();
    if (!file.isEmpty())
        ShowQuestionPicture(picture, questionId, file, which);
    else
        HideQuestionPicture(picture);
}

void ShowFirstPicture(VokPicGif* picture, const QString& typeWord, const QString& questionId)
{
    ShowPlacedPicture(picture, typeWord, questionId, TempPicBase1, 1, StudyLayout.VokPicGif1.Visible);
}
