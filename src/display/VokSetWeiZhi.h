// Display settings of the question windows and the layout table that places
// their controls. LayoutCode picks one of seven screen sizes; the fill
// routines write StudyLayout for one question, and the window then copies
// the table onto its controls. All places are twips (15 to a pixel);
// RichTextBox7 and VokPicGif2 are relative to the explanation panel FrameDaAn.
//
// A place here is Top, Left, Width, Height, in that order (the fill routines
// write them so too), unlike the control tables' ui::Place, which is left,
// top, width, height.
#pragma once

#include <cstdint>

// The screen layout in use: 1 (1024x768), 2 (1280x720), 3 (1280x768),
// 6 (1366x768), 8 (1440x810), 10 (1600x900) or 12 (1920x1080); 0 until the
// main window chooses one.
extern std::uint8_t LayoutCode;
// The study window's size in twips (the screen size's pixels times 15).
extern int StudyFormWidth;
extern int StudyFormHeight;

struct ControlPlace {
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
};

// A picture control's small place (Top .. Visible) and big place.
struct PicturePlace {
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
    int BigTop = 0;
    int BigLeft = 0;
    int BigWidth = 0;
    int BigHeight = 0;
};

struct AreaPlace {
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
};

struct LinePlace {
    int X1 = 0;
    int X2 = 0;
    int Y1 = 0;
    int Y2 = 0;
};

struct StudyLayoutTable {
    AreaPlace GifOkErr;          // the study window's right/wrong animation
    ControlPlace RichTextBox1;   // question
    ControlPlace RichTextBox2;   // option A
    ControlPlace RichTextBox3;   // option B
    ControlPlace RichTextBox4;   // option C
    ControlPlace RichTextBox5;   // option D
    ControlPlace RichTextBox6;   // option E
    ControlPlace RichTextBox7;   // explanation, inside FrameDaAn
    PicturePlace VokPicGif1;     // question picture
    PicturePlace VokPicGif2;     // explanation picture, inside FrameDaAn
    ControlPlace FrameDaAn;      // explanation panel
    ControlPlace FrameHuiDa;     // answer frame
    ControlPlace dcButNum;       // sequence-number button
    ControlPlace LabA;           // option letters
    ControlPlace LabB;
    ControlPlace LabC;
    ControlPlace LabD;
    ControlPlace LabE;
    ControlPlace LabAok;         // option tick marks
    ControlPlace LabBok;
    ControlPlace LabCok;
    ControlPlace LabDok;
    ControlPlace LabEok;
    int CountRowTop = 0;         // lblLabels(12), LabelXieGang, lblLabels(13)
    int RightCountLeft = 0;
    int SlashLeft = 0;
    int AnswerCountLeft = 0;
    int ScoreRowTop = 0;         // LabelBenTi, lblLabels(14), LabelFenShu
    int ScoreCaptionLeft = 0;
    int ScoreLeft = 0;
    int ScoreUnitLeft = 0;
    int CategoryLabelTop = 0;    // lblLabels(5)
    int CategoryLabelLeft = 0;
    int KindLabelTop = 0;        // lblLabels(6)
    int KindLabelLeft = 0;
    LinePlace LineA;             // rule under the header row
    LinePlace LineB;             // vertical separator
    int NavRowTop = 0;           // cmdFirst, cmdPrevious, cmdNext, cmdLast
    int cmdFirstLeft = 0;
    int cmdPreviousLeft = 0;
    int cmdNextLeft = 0;
    int cmdLastLeft = 0;
    int TextJiLuTop = 0;
    int TextJiLuLeft = 0;
    int LabJiLuTop = 0;
    int LabJiLuLeft = 0;

    // Option i (0 = A .. 4 = E): its box, letter and tick mark.
    ControlPlace& optionBox(int i);
    ControlPlace& optionLetter(int i);
    ControlPlace& optionMark(int i);
    const ControlPlace& optionBox(int i) const;
    const ControlPlace& optionLetter(int i) const;
    const ControlPlace& optionMark(int i) const;
};

// The one shared table; all values 0 at start.
extern StudyLayoutTable StudyLayout;

// The seven screen sizes, in the order of their layout codes.
enum class ScreenSize { S1024x768, S1280x720, S1280x768, S1366x768, S1440x810, S1600x900, S1920x1080 };

// The size that a layout code stands for; false for a value that is no code.
bool ScreenSizeForCode(int layoutCode, ScreenSize* size);

// The five layout families, each for one screen size. Each writes every
// entry of StudyLayout except GifOkErr.
void FillLayoutOneColumn(ScreenSize size, bool picture1);
void FillLayoutTwoColumns(ScreenSize size, bool picture1);
void FillLayoutTypedAnswer(ScreenSize size, bool picture1);
void FillLayoutPictureLeft(ScreenSize size);
void FillLayoutPictureLeftFour(ScreenSize size);

// The study window's fill for a question of the kind (QuestionKind as a
// number) at the current LayoutCode. picture2 does not change the table.
void FillStudyLayout(int kind, bool picture1, bool picture2);
// The exam windows' fill: the 1024x768 places whatever LayoutCode holds, the
// question area raised by 200 twips. GifOkErr is left as it was.
void FillExamLayout(int kind, bool picture1);
// The question editor's fill: the 1024x768 places whatever LayoutCode holds.
// GifOkErr is left as it was.
void FillEditorLayout(int kind, bool picture1);
