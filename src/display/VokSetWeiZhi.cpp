/*
 * Fills the shared StudyLayout table with places in twips for one question, chosen by screen size,
 * question kind and whether the question has a picture. An entry routine maps the kind to a layout
 * family; the family writes the shared places first, then the answer frame, the question and the
 * options. Changes for single kinds come last because they patch what the family wrote.
 * FillStudyLayout takes the size from LayoutCode, while the editor and exam routines use 1024x768.
 * They all write the same table, so a caller has to use the values before the next fill.
 */
#include "display/VokSetWeiZhi.h"

#include <array>

std::uint8_t LayoutCode = 0;
int StudyFormWidth = 0;
int StudyFormHeight = 0;
StudyLayoutTable StudyLayout;

// Maps 0..4 to RichTextBox2..RichTextBox6, so i = 0 gives RichTextBox2. The local array holds
// pointers to the table's own members, so the returned reference stays valid after it is gone.
// at() throws std::out_of_range for any other i.
ControlPlace& StudyLayoutTable::optionBox(int i)
{
    std::array<ControlPlace*, 5> boxes = {&RichTextBox2, &RichTextBox3, &RichTextBox4, &RichTextBox5,
                                          &RichTextBox6};
    return *boxes.at(i);
}

ControlPlace& StudyLayoutTable::optionLetter(int i)
{
    std::array<ControlPlace*, 5> letters = {&LabA, &LabB, &LabC, &LabD, &LabE};
    return *letters.at(i);
}

ControlPlace& StudyLayoutTable::optionMark(int i)
{
    std::array<ControlPlace*, 5> marks = {&LabAok, &LabBok, &LabCok, &LabDok, &LabEok};
    return *marks.at(i);
}

// Forwards to the non-const overload so that the mapping exists once. Without the cast the call
// would pick this same const method and recurse without end. The other overload only takes
// addresses, so the table is not changed.
const ControlPlace& StudyLayoutTable::optionBox(int i) const
{
    return const_cast<StudyLayoutTable*>(this)->optionBox(i);
}

const ControlPlace& StudyLayoutTable::optionLetter(int i) const
{
    return const_cast<StudyLayoutTable*>(this)->optionLetter(i);
}

const ControlPlace& StudyLayoutTable::optionMark(int i) const
{
    return const_cast<StudyLayoutTable*>(this)->optionMark(i);
}

// The codes have gaps, so they cannot be cast to ScreenSize: code 6 is enumerator 3. An unknown
// code, such as the starting 0, returns false and leaves *size untouched. A null size is allowed
// and merely tests whether the code is known.
bool ScreenSizeForCode(int layoutCode, ScreenSize* size)
{
    ScreenSize found;
    switch (layoutCode) {
    case 1: found = ScreenSize::S1024x768; break;
    case 2: found = ScreenSize::S1280x720; break;
    case 3: found = ScreenSize::S1280x768; break;
    case 6: found = ScreenSize::S1366x768; break;
    case 8: found = ScreenSize::S1440x810; break;
    case 10: found = ScreenSize::S1600x900; break;
    case 12: found = ScreenSize::S1920x1080; break;
    default: return false;
    }
    if (size)
        *size = found;
    return true;
}

namespace {

// Values by screen size, in the order 1024x768, 1280x720, 1280x768,
// 1366x768, 1440x810, 1600x900, 1920x1080.
using BySize = std::array<int, 7>;

constexpr int ExamRaise = 200;

// Turns a size into a column number, 0 for S1024x768 up to 6 for S1920x1080. The per-size tables
// and isSmallScreen depend on this order of the enumerators, and a new size needs a value in each
// table.
int index(ScreenSize size)
{
    return int(size);
}

bool isSmallScreen(ScreenSize size)
{
    return index(size) <= index(ScreenSize::S1366x768);
}

// Takes top before left, as the table's structs do, and replaces all five fields, so nothing from
// the previous question stays in the place.
void setPlace(ControlPlace& place, int top, int left, int width, int height, bool visible)
{
    place = {top, left, width, height, visible};
}

// ---- places shared by every layout of one placement ------------------------

// Entries that are the same in every layout and size.
void fillFixedEntries()
{
    StudyLayoutTable& t = StudyLayout;
    setPlace(t.RichTextBox7, 4110, 360, 9495, 4740, true);
    t.VokPicGif2 = {840, 360, 4200, 3150, true, 0, 0, 10260, 7695};
}

// Base values that fillPictureRightHeader patches for the other sizes. TextJiLuTop and LabJiLuTop
// are not set here, so setNavigationRow has to follow.
void fillHeaderAndNavigation1024x768()
{
    StudyLayoutTable& t = StudyLayout;
    setPlace(t.dcButNum, 60, 240, 780, 465, true);
    t.CountRowTop = 120;
    t.RightCountLeft = 12675;
    t.SlashLeft = 13500;
    t.AnswerCountLeft = 13755;
    t.ScoreRowTop = 120;
    t.ScoreCaptionLeft = 10080;
    t.ScoreLeft = 10800;
    t.ScoreUnitLeft = 11520;
    t.CategoryLabelTop = 120;
    t.CategoryLabelLeft = 2760;
    t.KindLabelTop = 120;
    t.KindLabelLeft = 5640;
    t.LineA = {1200, 15000, 480, 480};
    t.LineB = {-120, -120, 0, 11520};   // left of the window, out of sight
    t.NavRowTop = 9990;
    t.cmdFirstLeft = 1320;
    t.cmdPreviousLeft = 2880;
    t.cmdNextLeft = 7200;
    t.cmdLastLeft = 8730;
    t.TextJiLuLeft = 4380;
    t.LabJiLuLeft = 5400;
}

// Derives the tops of TextJiLu and LabJiLu from the button row: a row at 9990 puts them at 10020
// and 10050.
void setNavigationRow(int top, int first, int previous, int next, int last, int textJiLuLeft, int labJiLuLeft)
{
    StudyLayoutTable& t = StudyLayout;
    t.NavRowTop = top;
    t.cmdFirstLeft = first;
    t.cmdPreviousLeft = previous;
    t.cmdNextLeft = next;
    t.cmdLastLeft = last;
    t.TextJiLuTop = top + 30;
    t.TextJiLuLeft = textJiLuLeft;
    t.LabJiLuTop = top + 60;
    t.LabJiLuLeft = labJiLuLeft;
}

// Header, lines and navigation of the picture-right layouts.
void fillPictureRightHeader(ScreenSize size)
{
    static constexpr BySize navRowTop = {9990, 0, 9990, 9990, 10590, 10590, 12630};
    StudyLayoutTable& t = StudyLayout;
    fillHeaderAndNavigation1024x768();
    const int s = index(size);
    if (size == ScreenSize::S1024x768) {
        setNavigationRow(navRowTop[s], 1320, 2880, 7200, 8730, 4380, 5400);
        return;
    }
    t.dcButNum.Left = 480;
    t.LineA.X1 = 1480;
    if (size == ScreenSize::S1280x720) {
        // The window is only 10800 twips high: the navigation row and the
        // number button go to the top and the header moves right.
        t.dcButNum.Top = 0;
        // Counts and score move 4200 to the right of the base values (12675 becomes 16875) and the
        // two labels 6000 (2760 becomes 8760), which clears the left part of the strip for the
        // navigation row.
        t.RightCountLeft = 16875;
        t.SlashLeft = 17700;
        t.AnswerCountLeft = 17955;
        t.ScoreCaptionLeft = 14280;
        t.ScoreLeft = 15000;
        t.ScoreUnitLeft = 15720;
        t.CategoryLabelLeft = 8760;
        t.KindLabelLeft = 11640;
        t.LineA.X2 = 18600;
        setNavigationRow(navRowTop[s], 1890, 2940, 6300, 7380, 4110, 5130);
        return;
    }
    setNavigationRow(navRowTop[s], 1470, 3030, 7350, 8880, 4530, 5550);
}

void fillPictureRightShared(ScreenSize size, bool picture1)
{
    static constexpr BySize smallWidth = {4200, 7200, 7200, 8520, 9600, 12000, 16800};
    static constexpr BySize smallHeight = {3150, 5400, 5400, 6390, 7200, 9000, 12600};
    // bigLeft plus bigWidth ends 30 to 60 twips short of the screen's right edge: at 1280x720,
    // 5490 + 13680 = 19170 of 1280 * 15 = 19200.
    static constexpr BySize bigLeft = {0, 5490, 3840, 5130, 5940, 6660, 7860};
    static constexpr BySize bigWidth = {15300, 13680, 15300, 15300, 15600, 17280, 20880};
    static constexpr BySize bigHeight = {11070, 10350, 11070, 11070, 11700, 13050, 15750};
    static constexpr BySize frameTop = {480, 0, 480, 480, 660, 900, 1200};
    static constexpr BySize frameLeft = {5100, 8940, 8940, 10245, 11077, 11677, 16477};
    StudyLayoutTable& t = StudyLayout;
    const int s = index(size);
    fillFixedEntries();
    t.VokPicGif1 = {660, size == ScreenSize::S1024x768 ? 11040 : 11580, smallWidth[s], smallHeight[s], picture1,
                    0, bigLeft[s], bigWidth[s], bigHeight[s]};
    setPlace(t.FrameDaAn, frameTop[s], frameLeft[s], 10245, 10245, true);
    fillPictureRightHeader(size);
}

// Small and big picture places differ only at 1024x768 and 1280x768; at the other sizes the
// picture already has its full size. The picture is always visible in this placement, so there is
// no picture1 argument.
void fillPictureLeftShared(ScreenSize size)
{
    static constexpr BySize smallTop = {660, 450, 840, 0, 0, 0, 0};
    static constexpr BySize smallWidth = {9480, 13200, 13360, 14760, 15600, 17400, 21000};
    static constexpr BySize smallHeight = {7110, 9900, 10020, 11070, 11700, 13050, 15750};
    static constexpr BySize bigTop = {0, 450, 0, 0, 0, 0, 0};
    static constexpr BySize bigWidth = {15300, 13200, 14760, 14760, 15600, 17400, 21000};
    static constexpr BySize bigHeight = {11070, 9900, 11070, 11070, 11700, 13050, 15750};
    static constexpr BySize frameTop = {480, 0, 480, 480, 660, 900, 1200};
    static constexpr BySize frameLeft = {0, 3000, 3000, 3900, 4800, 6600, 9270};
    StudyLayoutTable& t = StudyLayout;
    const int s = index(size);
    fillFixedEntries();
    t.VokPicGif1 = {smallTop[s], 0, smallWidth[s], smallHeight[s], true,
                    bigTop[s], 0, bigWidth[s], bigHeight[s]};
    setPlace(t.FrameDaAn, frameTop[s], frameLeft[s], 10245, 10245, true);

    // These two sizes reuse the header of the picture-right layouts and must return here, because
    // the header table below starts at 1280x768 and would be read at a negative row.
    if (size == ScreenSize::S1024x768 || size == ScreenSize::S1280x720) {
        fillPictureRightHeader(size);
        if (size == ScreenSize::S1024x768)
            t.LineB = {9480, 9480, 480, 8100};   // along the picture's right edge
        return;
    }

    // From 1280x768 on the header stands in the right-hand column.
    struct Header {
        int dcButNumLeft;
        // Order: right count, slash, answer count. scoreLefts runs caption, score, unit, and
        // navLefts runs first, previous, next, last.
        int countLefts[3];
        int scoreLefts[3];
        int categoryLeft, kindLeft;
        LinePlace lineA, lineB;
        int navTop;
        int navLefts[4];
        int textJiLuLeft, labJiLuLeft;
    };
    // Rows run from 1280x768 to 1920x1080. In the first, the navigation row is at 120, above LineA
    // at 720 and the picture that begins at 840; in the others it lies low in the right-hand
    // column.
    static constexpr Header headers[] = {
        {18150, {15945, 16770, 17025}, {13590, 14310, 15030}, 13590, 16350,
         {90, 19050, 720, 720}, {13350, 13350, 60, 660}, 120, {2700, 4140, 8550, 9990}, 5640, 6750},
        {19320, {17235, 18060, 18315}, {14970, 15690, 16410}, 14970, 17640,
         {14850, 20310, 720, 720}, {14745, 14745, 120, 10950}, 10410, {14850, 15690, 18690, 19530}, 16590, 17610},
        {20400, {18335, 19160, 19415}, {15980, 16700, 17420}, 15980, 18740,
         {15660, 21410, 720, 720}, {15600, 15600, 120, 11550}, 10710, {15890, 16730, 19730, 20570}, 17630, 18650},
        {22440, {20175, 21000, 21255}, {17700, 18440, 19140}, 17700, 20700,
         {17490, 23790, 720, 720}, {17400, 17400, 120, 12930}, 12030, {17730, 18570, 21570, 22410}, 19470, 20490},
        {27840, {23775, 24600, 24855}, {21420, 22140, 22860}, 21420, 24180,
         {21090, 26850, 720, 720}, {21000, 21000, 120, 15630}, 14800, {21330, 22470, 26370, 27510}, 23670, 24990},
    };
    // The first row belongs to enumerator 2, hence the subtraction: 1440x810 reads row 4 - 2 = 2.
    const Header& h = headers[s - index(ScreenSize::S1280x768)];
    setPlace(t.dcButNum, 90, h.dcButNumLeft, 750, 540, true);
    t.CountRowTop = 90;
    t.RightCountLeft = h.countLefts[0];
    t.SlashLeft = h.countLefts[1];
    t.AnswerCountLeft = h.countLefts[2];
    t.ScoreRowTop = 90;
    t.ScoreCaptionLeft = h.scoreLefts[0];
    t.ScoreLeft = h.scoreLefts[1];
    t.ScoreUnitLeft = h.scoreLefts[2];
    t.CategoryLabelTop = 420;
    t.CategoryLabelLeft = h.categoryLeft;
    t.KindLabelTop = 420;
    t.KindLabelLeft = h.kindLeft;
    t.LineA = h.lineA;
    t.LineB = h.lineB;
    setNavigationRow(h.navTop, h.navLefts[0], h.navLefts[1], h.navLefts[2], h.navLefts[3], h.textJiLuLeft,
                     h.labJiLuLeft);
}

// ---- the answer frame ------------------------------------------------------

enum class AnswerFrame { OneColumnWith, OneColumnWithout, TwoColumnsWith, TwoColumnsWithout, TypedAnswer, PictureLeft };

void setAnswerFrame(AnswerFrame layout, ScreenSize size)
{
    struct TopLeft {
        int top, left;
    };
    // Rows follow the order of AnswerFrame and columns that of ScreenSize, so adding or moving an
    // enumerator means changing this table too. TwoColumnsWith at 1280x768 reads row 2, column 2:
    // top 6120, left 12960.
    static constexpr TopLeft frames[6][7] = {
        {{4800, 11040}, {6120, 12600}, {6120, 12960}, {7170, 13740}, {7890, 13740}, {9690, 13740}, {10020, 5100}},
        {{4800, 10800}, {6120, 14100}, {6120, 14100}, {5370, 15630}, {5370, 15630}, {5370, 15630}, {10020, 5100}},
        {{6120, 11040}, {6120, 12600}, {6120, 12960}, {7170, 13740}, {7890, 13740}, {9690, 13740}, {10020, 5100}},
        {{8820, 10800}, {8220, 14100}, {8820, 14100}, {5370, 15630}, {5370, 15630}, {5370, 15630}, {10020, 5100}},
        {{6960, 5430}, {6960, 5430}, {6960, 5430}, {6960, 5430}, {7890, 5430}, {7890, 5430}, {8100, 5100}},
        {{7200, 2685}, {6960, 4605}, {7200, 4605}, {7200, 5190}, {7500, 5740}, {8200, 6540}, {10500, 21900}},
    };
    const TopLeft& f = frames[int(layout)][index(size)];
    setPlace(StudyLayout.FrameHuiDa, f.top, f.left, 4200, 2220, true);
}

// ---- options ---------------------------------------------------------------

// An option's box, its letter at the box's Top and its mark 120 lower.
void setOptionBesideLetter(int i, int top, int boxLeft, int boxWidth, int boxHeight, int letterLeft,
                           int letterHeight, bool visible)
{
    StudyLayoutTable& t = StudyLayout;
    setPlace(t.optionBox(i), top, boxLeft, boxWidth, boxHeight, visible);
    setPlace(t.optionLetter(i), top, letterLeft, 615, letterHeight, visible);
    setPlace(t.optionMark(i), top + 120, letterLeft, 615, 525, visible);
}

// Clears only visibility; the places stay filled. It has to run after the option was placed, since
// setPlace writes Visible again.
void hideOption(int i)
{
    StudyLayout.optionBox(i).Visible = false;
    StudyLayout.optionLetter(i).Visible = false;
    StudyLayout.optionMark(i).Visible = false;
}

// Left of question and option letters in the picture-right layouts.
int leftMargin(ScreenSize size)
{
    return size == ScreenSize::S1024x768 ? 120 : 360;
}

int questionWidth(bool picture1)
{
    return picture1 ? 10860 : 15060;
}

// Width of a one-column option box; option E stays narrow at 1024x768,
// where the answer frame stands beside it.
int oneColumnOptionWidth(ScreenSize size, int i, bool picture1)
{
    if (picture1 || (size == ScreenSize::S1024x768 && i == 4))
        return 10140;
    return 14340;
}

// Lies 720 right of leftMargin, which makes room for the 615 wide letter. With a picture the
// option width is also 720 less than the question's, so both end at the same x: 1080 + 10140 = 360
// + 10860 = 11220.
int oneColumnOptionLeft(ScreenSize size)
{
    return size == ScreenSize::S1024x768 ? 840 : 1080;
}

int oneColumnQuestionTop(ScreenSize size)
{
    return isSmallScreen(size) ? 600 : 660;
}

} // namespace

// ---- the five families -------------------------------------------------------

void FillLayoutOneColumn(ScreenSize size, bool picture1)
{
    StudyLayoutTable& t = StudyLayout;
    fillPictureRightShared(size, picture1);
    setAnswerFrame(picture1 ? AnswerFrame::OneColumnWith : AnswerFrame::OneColumnWithout, size);
    setPlace(t.RichTextBox1, oneColumnQuestionTop(size), leftMargin(size), questionWidth(picture1), 3255, true);

    // The options must end above a navigation row at the bottom. At 1440x810, E starts at 4140 + 4
    // * 1290 = 9300 and ends at 10410, above the row at 10590. At 1024x768 the pitch equals the
    // box height of 1110, so the boxes touch and end at 9420, above 9990.
    int first = 4140;
    int pitch = 1290;
    if (size == ScreenSize::S1024x768) {
        first = 3870;
        pitch = 1110;
    } else if (isSmallScreen(size)) {
        first = 3960;
        pitch = 1200;
    }
    for (int i = 0; i < 5; ++i)
        setOptionBesideLetter(i, first + i * pitch, oneColumnOptionLeft(size), oneColumnOptionWidth(size, i, picture1),
                              1110, leftMargin(size), 495, true);
}

void FillLayoutTwoColumns(ScreenSize size, bool picture1)
{
    StudyLayoutTable& t = StudyLayout;
    const bool s1024 = size == ScreenSize::S1024x768;
    fillPictureRightShared(size, picture1);
    setAnswerFrame(picture1 ? AnswerFrame::TwoColumnsWith : AnswerFrame::TwoColumnsWithout, size);
    setPlace(t.RichTextBox1, 660, leftMargin(size), questionWidth(picture1), 3840, true);

    const int upperTop = s1024 ? 4800 : 4920;
    const int lowerTop = s1024 ? 6720 : 7080;
    const int leftColumn = s1024 ? 720 : 960;
    // With a picture the right column starts further left and the boxes are narrower: at 1024x768,
    // 6360 + 4680 = 11040 just meets the picture's left edge.
    const int rightColumn = picture1 ? (s1024 ? 6360 : 6600) : (s1024 ? 8520 : 8760);
    const int boxWidth = picture1 ? 4680 : 6660;
    // The order is A, B, C, D, row by row. applyKindChanges relies on A and B sharing the upper
    // row when it keeps only those two.
    const int tops[4] = {upperTop, upperTop, lowerTop, lowerTop};
    const int lefts[4] = {leftColumn, rightColumn, leftColumn, rightColumn};
    for (int i = 0; i < 4; ++i) {
        const int letterLeft = lefts[i] - 600;
        const int letterTop = (s1024 && i < 2) ? 4880 : tops[i];
        setPlace(t.optionBox(i), tops[i], lefts[i], boxWidth, 1800, true);
        setPlace(t.optionLetter(i), letterTop, letterLeft, 615, 1800, true);
        setPlace(t.optionMark(i), tops[i] + 120, letterLeft, 615, 525, true);
    }
    // Option E is not used here; it waits below, hidden.
    setOptionBesideLetter(4, s1024 ? 8880 : 9240, oneColumnOptionLeft(size), picture1 ? 10140 : 14340, 600,
                          leftMargin(size), 495, false);
}

// A to D get places but stay hidden, so it does not matter that they overlap the tall question
// box. Only E is shown, below the question: at 1024x768, 600 + 6900 = 7500 against 7680. For kinds
// 14 and 15 applyKindChanges then hides E too.
void FillLayoutTypedAnswer(ScreenSize size, bool picture1)
{
    StudyLayoutTable& t = StudyLayout;
    fillPictureRightShared(size, picture1);
    setAnswerFrame(AnswerFrame::TypedAnswer, size);
    setPlace(t.RichTextBox1, oneColumnQuestionTop(size), leftMargin(size), questionWidth(picture1), 6900, true);

    for (int i = 0; i < 4; ++i)
        setOptionBesideLetter(i, 3960 + i * 1200, oneColumnOptionLeft(size), oneColumnOptionWidth(size, i, picture1),
                              1110, leftMargin(size), 495, false);
    int eTop = 7680;
    if (size == ScreenSize::S1440x810 || size == ScreenSize::S1600x900)
        eTop = 8100;
    else if (size == ScreenSize::S1920x1080)
        eTop = 8400;
    setOptionBesideLetter(4, eTop, oneColumnOptionLeft(size), oneColumnOptionWidth(size, 4, picture1), 1110,
                          leftMargin(size), 495, true);
}

namespace {

// The picture-left layouts: the picture fills the left, the question and the
// options stand in one column at the right, each letter above its box.
void fillPictureLeftColumn(ScreenSize size, bool fiveOptions)
{
    static constexpr BySize questionLeft = {9570, 13410, 13500, 14850, 15810, 17640, 21240};
    static constexpr BySize letterLeft = {9630, 13470, 13560, 14910, 15860, 17700, 21300};
    static constexpr BySize markLeft = {10230, 14070, 14160, 15510, 16460, 18300, 21900};
    StudyLayoutTable& t = StudyLayout;
    const int s = index(size);
    const bool upper = size == ScreenSize::S1024x768 || size == ScreenSize::S1280x720;
    fillPictureLeftShared(size);
    setAnswerFrame(AnswerFrame::PictureLeft, size);
    const int width = size == ScreenSize::S1920x1080 ? 7200 : 5520;
    setPlace(t.RichTextBox1, upper ? 660 : 810, questionLeft[s], width, 1425, true);

    // At the pitch used further down, E would end at 2580 + 4 * 1620 + 1110 = 10170, past the
    // navigation row at 9990; here it ends at 2280 + 4 * 1320 + 1110 = 8670. The boxes keep the
    // question's right edge: 10200 + 4890 = 9570 + 5520.
    if (fiveOptions && size == ScreenSize::S1024x768) {
        // Five options leave no room for letters above the boxes here.
        for (int i = 0; i < 5; ++i)
            setOptionBesideLetter(i, 2280 + i * 1320, 10200, 4890, 1110, 9570, 1110, true);
        return;
    }
    const int first = upper ? 2580 : 2730;
    const int letterWidth = index(size) >= index(ScreenSize::S1600x900) ? 4600 : 3600;
    // The pitch of 1620 is 480 for the letter, 1110 for the box and a gap of 30. The first letter
    // just clears the question: 2580 - 480 = 2100 against 660 + 1425 = 2085. E is placed even with
    // four options and hidden afterwards.
    for (int i = 0; i < 5; ++i) {
        const int top = first + i * 1620;
        setPlace(t.optionBox(i), top, questionLeft[s], width, 1110, true);
        setPlace(t.optionLetter(i), top - 480, letterLeft[s], letterWidth, 495, true);
        setPlace(t.optionMark(i), top - 480, markLeft[s], 615, 525, true);
    }
    if (!fiveOptions)
        hideOption(4);
}

} // namespace

void FillLayoutPictureLeft(ScreenSize size)
{
    fillPictureLeftColumn(size, true);
}

void FillLayoutPictureLeftFour(ScreenSize size)
{
    fillPictureLeftColumn(size, false);
}

// ---- the fill routines -------------------------------------------------------

namespace {

enum class Family { OneColumn, TwoColumns, PictureLeft, PictureLeftFour, TypedAnswer };

// A kind that is not listed falls to the typed-answer layout, so a new kind needs a case here
// unless that layout suits it. The picture-left kinds ignore picture1, as runFamily does not pass
// it on.
Family familyForKind(int kind)
{
    switch (kind) {
    case 2: case 8: return Family::OneColumn;
    case 1: case 3: case 9: return Family::TwoColumns;
    case 4: case 6: case 10: case 12: return Family::PictureLeft;
    case 5: case 7: case 11: case 13: return Family::PictureLeftFour;
    default: return Family::TypedAnswer;   // 14, 15, 0 and every other value
    }
}

void runFamily(Family family, ScreenSize size, bool picture1)
{
    switch (family) {
    case Family::OneColumn: FillLayoutOneColumn(size, picture1); break;
    case Family::TwoColumns: FillLayoutTwoColumns(size, picture1); break;
    case Family::PictureLeft: FillLayoutPictureLeft(size); break;
    case Family::PictureLeftFour: FillLayoutPictureLeftFour(size); break;
    case Family::TypedAnswer: FillLayoutTypedAnswer(size, picture1); break;
    }
}

// What a kind changes after its family's procedure.
void applyKindChanges(int kind)
{
    StudyLayoutTable& t = StudyLayout;
    // Only tops and the question's height change; lefts and widths remain those of the two-column
    // layout. The question ends at 1200 + 5040 = 6240, above the boxes at 6600, with letters 80
    // and marks 120 below the boxes' tops.
    if (kind == 1) {
        // True/false: only A and B, side by side under a taller question.
        hideOption(2);
        hideOption(3);
        hideOption(4);
        t.RichTextBox1.Top = 1200;
        t.RichTextBox1.Height = 5040;
        t.RichTextBox2.Top = 6600;
        t.RichTextBox3.Top = 6600;
        t.LabA.Top = 6680;
        t.LabB.Top = 6680;
        t.LabAok.Top = 6720;
        t.LabBok.Top = 6720;
    } else if (kind == 14 || kind == 15) {
        hideOption(4);   // a typed answer needs no option at all
    }
}

void fillQuestionArea(ScreenSize size, int kind, bool picture1)
{
    runFamily(familyForKind(kind), size, picture1);
    applyKindChanges(kind);
}

} // namespace

void FillStudyLayout(int kind, bool picture1, bool /*picture2*/)
{
    ScreenSize size;
    // With a code that is not one of the seven, such as 0, the family is skipped: the table keeps
    // the places of the last fill, and only the kind changes and GifOkErr are written.
    if (ScreenSizeForCode(LayoutCode, &size))
        runFamily(familyForKind(kind), size, picture1);
    applyKindChanges(kind);

    StudyLayoutTable& t = StudyLayout;
    t.GifOkErr.Width = 6000;
    t.GifOkErr.Height = 4500;
    t.GifOkErr.Top = 1500;
    t.GifOkErr.Left = 3000;
    switch (kind) {
    case 4: case 5: case 10: case 11:
        t.GifOkErr.Top = 2000;
        // Must be read after the fill, because the question's left edge depends on the size: 9570
        // at 1024x768, 21240 at 1920x1080. Kinds 6, 7, 12 and 13 use the same layouts but keep
        // Left at 3000, over the picture.
        t.GifOkErr.Left = t.RichTextBox1.Left;
        break;
    case 6: case 7: case 12: case 13:
        t.GifOkErr.Top = 2000;
        break;
    default:
        break;
    }
}

void FillEditorLayout(int kind, bool picture1)
{
    fillQuestionArea(ScreenSize::S1024x768, kind, picture1);
}

void FillExamLayout(int kind, bool picture1)
{
    fillQuestionArea(ScreenSize::S1024x768, kind, picture1);
    StudyLayoutTable& t = StudyLayout;
    // The fill has just rewritten absolute tops, so repeated calls do not raise the area further:
    // a one-column question goes from 600 to 400 each time. Hidden options move too; the answer
    // frame, the header, the navigation row and the picture's BigTop do not.
    t.VokPicGif1.Top -= ExamRaise;
    t.RichTextBox1.Top -= ExamRaise;
    for (int i = 0; i < 5; ++i) {
        t.optionBox(i).Top -= ExamRaise;
        t.optionLetter(i).Top -= ExamRaise;
        t.optionMark(i).Top -= ExamRaise;
    }
}
