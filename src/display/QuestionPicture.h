// What the question windows (study, mock test, editor) do alike with the
// layout table and the question pictures: controls placed from their
// records, the picture control's sizes in pixels, and a stored picture shown
// through its temporary file.
#pragma once

#include "display/VokSetWeiZhi.h"

#include <QString>

class QWidget;
class VokPicGif;

// A picture control's size in pixels from twips: divided by 15, halves to
// the even neighbour (13360 → 891).
int PicturePixels(int twips);

// Top, Left, Width and Height of the place; its Visible too when asked.
void PlaceControl(QWidget* control, const ControlPlace& place, bool applyVisible);
// The picture control's small place and its pixel sizes (BrxWidth, BrxHeight
// from the small place, BrxWidth9, BrxHeight9 from the big one) and Visible.
void PlacePictureBox(VokPicGif* picture, const PicturePlace& place);
void SetPictureSizes(VokPicGif* picture, const PicturePlace& place);

// Why the picture control could not show a still or animated picture file:
// None when it decodes; TooLarge when it has more pixels than the picture
// reader takes into memory; Undecodable for a file cut short, damaged or in
// no format the reader knows.
enum class PictureFileFault { None, Undecodable, TooLarge };
PictureFileFault CheckPictureFile(const QString& path);

// The picture file of a type word, or empty text when the word names no
// picture (it sorts at or before two blanks) or is no picture type that may
// name a file: base + "." + the word's last three characters.
QString QuestionPictureFile(const QString& typeWord, const QString& base);
// Writes the question's stored picture (1 question, 2 explanation) into the
// file and shows it small: BrxBegin, shown, BrxPicFile. A picture that
// cannot be written leaves no stale file behind, so the control shows its
// no-picture state rather than an earlier question's picture; so does an
// empty file name.
void ShowQuestionPicture(VokPicGif* picture, const QString& questionId, const QString& file, qint16 which);
// The picture file shown small: BrxBegin, shown, BrxPicFile. The file is read
// anew each time, also at a path shown before.
void ShowPictureFile(VokPicGif* picture, const QString& file);
// Hidden, and no file.
void HideQuestionPicture(VokPicGif* picture);
// The question's picture `which` (1 question, 2 explanation) where the
// layout places the control and the type word names a picture: written to
// base + "." + type and shown small; otherwise hidden.
void ShowPlacedPicture(VokPicGif* picture, const QString& typeWord, const QString& questionId, const QString& base,
                       qint16 which, bool placed);
// The question's first picture where the layout in StudyLayout shows one:
// written to TempPicBase1 and shown small; otherwise hidden.
void ShowFirstPicture(VokPicGif* picture, const QString& typeWord, const QString& questionId);
