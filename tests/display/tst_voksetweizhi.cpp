// The layout table of the question windows: golden places for every screen
// size, the kinds' changes, and the exam and editor fills.
#include "display/VokSetWeiZhi.h"

#include <QtTest>

namespace {

using Field = QPair<QString, int>;

// Flattens one place into five named numbers. Visible goes in as 0 or 1, so a change of visibility
// shows up like a change of position, as in "LabE.Visible: 1 -> 0".
void addPlace(QList<Field>& out, const QString& name, const ControlPlace& p)
{
    out << Field{name + QLatin1String(".Top"), p.Top} << Field{name + QLatin1String(".Left"), p.Left} << Field{name + QLatin1String(".Width"), p.Width}
        << Field{name + QLatin1String(".Height"), p.Height} << Field{name + QLatin1String(".Visible"), p.Visible};
}

// Every entry of the table, by name, in order.
QList<Field> fields(const StudyLayoutTable& t)
{
    // The order of this list is a contract. The lines from differences() come out in it, and
    // examIsEditorRaised() compares two lists index by index. A member left out here can change
    // without any comparison noticing, so a new member of the table needs its entry here too.
    QList<Field> out;
    out << Field{"GifOkErr.Top", t.GifOkErr.Top} << Field{"GifOkErr.Left", t.GifOkErr.Left}
        << Field{"GifOkErr.Width", t.GifOkErr.Width} << Field{"GifOkErr.Height", t.GifOkErr.Height};
    const ControlPlace* boxes[] = {&t.RichTextBox1, &t.RichTextBox2, &t.RichTextBox3, &t.RichTextBox4,
                                   &t.RichTextBox5, &t.RichTextBox6, &t.RichTextBox7};
    // The array counts from 0 and the names from 1, so boxes[0] is reported as RichTextBox1.
    for (int i = 0; i < 7; ++i)
        addPlace(out, QStringLiteral("RichTextBox%1").arg(i + 1), *boxes[i]);
    const PicturePlace* pictures[] = {&t.VokPicGif1, &t.VokPicGif2};
    for (int i = 0; i < 2; ++i) {
        const PicturePlace& p = *pictures[i];
        const QString name = QStringLiteral("VokPicGif%1").arg(i + 1);
        // The small place of a picture is repacked as a ControlPlace so that addPlace() can name
        // it. The braces fill by position, which makes the order Top, Left, Width, Height, Visible
        // matter. The four Big values have no counterpart there and follow on their own.
        addPlace(out, name, {p.Top, p.Left, p.Width, p.Height, p.Visible});
        out << Field{name + QLatin1String(".BigTop"), p.BigTop} << Field{name + QLatin1String(".BigLeft"), p.BigLeft}
            << Field{name + QLatin1String(".BigWidth"), p.BigWidth} << Field{name + QLatin1String(".BigHeight"), p.BigHeight};
    }
    addPlace(out, "FrameDaAn", t.FrameDaAn);
    addPlace(out, "FrameHuiDa", t.FrameHuiDa);
    addPlace(out, "dcButNum", t.dcButNum);
    const QString letters = QStringLiteral("ABCDE");
    for (int i = 0; i < 5; ++i)
        addPlace(out, QStringLiteral("Lab") + letters[i], t.optionLetter(i));
    for (int i = 0; i < 5; ++i)
        addPlace(out, QStringLiteral("Lab") + letters[i] + QLatin1String("ok"), t.optionMark(i));
    // These single numbers are not part of any place, so each is listed under its own member name.
    out << Field{"CountRowTop", t.CountRowTop} << Field{"RightCountLeft", t.RightCountLeft}
        << Field{"SlashLeft", t.SlashLeft} << Field{"AnswerCountLeft", t.AnswerCountLeft}
        << Field{"ScoreRowTop", t.ScoreRowTop} << Field{"ScoreCaptionLeft", t.ScoreCaptionLeft}
        << Field{"ScoreLeft", t.ScoreLeft} << Field{"ScoreUnitLeft", t.ScoreUnitLeft}
        << Field{"CategoryLabelTop", t.CategoryLabelTop} << Field{"CategoryLabelLeft", t.CategoryLabelLeft}
        << Field{"KindLabelTop", t.KindLabelTop} << Field{"KindLabelLeft", t.KindLabelLeft};
    for (const auto& [name, line] : {std::pair{QStringLiteral("LineA"), t.LineA}, std::pair{QStringLiteral("LineB"), t.LineB}})
        out << Field{name + QLatin1String(".X1"), line.X1} << Field{name + QLatin1String(".X2"), line.X2} << Field{name + QLatin1String(".Y1"), line.Y1}
            << Field{name + QLatin1String(".Y2"), line.Y2};
    out << Field{"NavRowTop", t.NavRowTop} << Field{"cmdFirstLeft", t.cmdFirstLeft}
        << Field{"cmdPreviousLeft", t.cmdPreviousLeft} << Field{"cmdNextLeft", t.cmdNextLeft}
        << Field{"cmdLastLeft", t.cmdLastLeft} << Field{"TextJiLuTop", t.TextJiLuTop}
        << Field{"TextJiLuLeft", t.TextJiLuLeft} << Field{"LabJiLuTop", t.LabJiLuTop}
        << Field{"LabJiLuLeft", t.LabJiLuLeft};
    return out;
}

// The differences between two tables, as "name: a -> b" lines.
QStringList differences(const StudyLayoutTable& a, const StudyLayoutTable& b)
{
    // fields() adds its entries without any condition, so both lists have the same length and the
    // same name at each index. That is why the loop needs neither a lookup by name nor a check of
    // the second size.
    const QList<Field> fa = fields(a);
    const QList<Field> fb = fields(b);
    QStringList out;
    for (qsizetype i = 0; i < fa.size(); ++i) {
        if (fa[i].second != fb[i].second)
            out << QStringLiteral("%1: %2 -> %3").arg(fa[i].first).arg(fa[i].second).arg(fb[i].second);
    }
    return out;
}

// Gives the notation of the golden strings: Top, Left, Width, Height, then 1 for visible or 0 for
// hidden. "600 120 10860 3255 1" is a visible box at top 600, left 120, with width 10860 and
// height 3255.
QString placeText(const ControlPlace& p)
{
    return QStringLiteral("%1 %2 %3 %4 %5").arg(p.Top).arg(p.Left).arg(p.Width).arg(p.Height).arg(p.Visible ? 1 : 0);
}

// One entry (or a group of single values) of the table as text.
QString entry(const StudyLayoutTable& t, const QString& name)
{
    // Single spaces and no padding, because the tests compare the result with the golden text
    // character by character.
    const auto numbers = [](std::initializer_list<int> values) {
        QStringList parts;
        for (int v : values)
            parts << QString::number(v);
        return parts.join(u' ');
    };
    // Both X values come before both Y values. "9480 9480 480 8100" is therefore an upright line
    // at x 9480, running from y 480 to 8100.
    const auto line = [&](const LinePlace& l) { return numbers({l.X1, l.X2, l.Y1, l.Y2}); };
    // The small place and its visibility stand before the bar and the big place after it, so one
    // golden string pins both sizes of the picture.
    const auto picture = [&](const PicturePlace& p) {
        return placeText({p.Top, p.Left, p.Width, p.Height, p.Visible}) + QLatin1String(" | ")
            + numbers({p.BigTop, p.BigLeft, p.BigWidth, p.BigHeight});
    };
    if (name == u"GifOkErr")
        return numbers({t.GifOkErr.Top, t.GifOkErr.Left, t.GifOkErr.Width, t.GifOkErr.Height});
    if (name == u"VokPicGif1")
        return picture(t.VokPicGif1);
    if (name == u"VokPicGif2")
        return picture(t.VokPicGif2);
    if (name == u"LineA")
        return line(t.LineA);
    if (name == u"LineB")
        return line(t.LineB);
    // From here on, some names stand for a group of single values and not for a member of the
    // table. The order inside each group has to match the golden strings.
    if (name == u"count")
        return numbers({t.CountRowTop, t.RightCountLeft, t.SlashLeft, t.AnswerCountLeft});
    if (name == u"score")
        return numbers({t.ScoreRowTop, t.ScoreCaptionLeft, t.ScoreLeft, t.ScoreUnitLeft});
    if (name == u"class")
        return numbers({t.CategoryLabelTop, t.CategoryLabelLeft, t.KindLabelTop, t.KindLabelLeft});
    if (name == u"nav")
        return numbers({t.NavRowTop, t.cmdFirstLeft, t.cmdPreviousLeft, t.cmdNextLeft, t.cmdLastLeft});
    if (name == u"jilu")
        return numbers({t.TextJiLuTop, t.TextJiLuLeft, t.LabJiLuTop, t.LabJiLuLeft});
    // The map holds pointers into t, which outlives it, so no place is copied until placeText()
    // reads the one asked for.
    const QMap<QString, const ControlPlace*> places = {
        {"RichTextBox1", &t.RichTextBox1}, {"RichTextBox2", &t.RichTextBox2}, {"RichTextBox3", &t.RichTextBox3},
        {"RichTextBox4", &t.RichTextBox4}, {"RichTextBox5", &t.RichTextBox5}, {"RichTextBox6", &t.RichTextBox6},
        {"RichTextBox7", &t.RichTextBox7}, {"FrameDaAn", &t.FrameDaAn},       {"FrameHuiDa", &t.FrameHuiDa},
        {"dcButNum", &t.dcButNum},         {"LabA", &t.LabA},                 {"LabB", &t.LabB},
        {"LabC", &t.LabC},                 {"LabD", &t.LabD},                 {"LabE", &t.LabE},
        {"LabAok", &t.LabAok},             {"LabBok", &t.LabBok},             {"LabCok", &t.LabCok},
        {"LabDok", &t.LabDok},             {"LabEok", &t.LabEok},
    };
    // A misspelt name in a data row ends the run here with that name in the message. Without this
    // stop, value() would give a null pointer and the next line would dereference it.
    if (!places.contains(name))
        qFatal("no entry %s", qPrintable(name));
    return placeText(*places.value(name));
}

// Sets the global layout code, runs the fill and returns a copy of the global table. Because
// callers get their own copy, two calls can stand in one comparison without disturbing each other.
// The table is not cleared first, so whatever the fill leaves alone still has its value from the
// call before; unknownLayoutCodeKeepsEarlierPlaces() depends on that.
StudyLayoutTable studyTable(int code, int kind, bool picture1, bool picture2 = false)
{
    LayoutCode = std::uint8_t(code);
    FillStudyLayout(kind, picture1, picture2);
    return StudyLayout;
}

// answerFrame_data() pairs these codes with its seven values by index, so the order here and the
// order there must change together.
const int LayoutCodes[] = {1, 2, 3, 6, 8, 10, 12};

} // namespace

// The tests work in two ways. The data-driven ones compare single entries with golden text, while
// the others compare whole tables through differences() and so also catch entries nobody expected
// to move. They share the global table and layout code, which each test sets through studyTable()
// or directly before it fills.
class TestVokSetWeiZhi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row can
    // pass on places left by an earlier one. LayoutCode is not reset here.
    void init() { StudyLayout = {}; }

    void goldenStudyEntries_data();
    void goldenStudyEntries();
    void answerFrame_data();
    void answerFrame();
    void entriesFixedEverywhere();

    void kindsWithoutLayoutGiveTypedAnswer();
    void typedAnswerKindsHideOptionE();
    void trueFalseAtEverySize();
    void picturePlacementOnlyChangesAnimation();
    void picturesThatDoNotChangeTheTable();
    void unknownLayoutCodeKeepsEarlierPlaces();

    void editorIsStudyAt1024x768();
    void examIsEditorRaised();
    void examExamples_data();
    void examExamples();
};

// Each row names one entry, or one group of values, for a given size code, kind and picture flag,
// with the text that entry() must return for it. The column names have to agree with the QFETCH
// lines of goldenStudyEntries().
void TestVokSetWeiZhi::goldenStudyEntries_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("picture1");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // The row's tag is put together from its inputs, for example "code 1 kind 2 picture LineA", so
    // a failure tells which combination broke. The values must be streamed in the order in which
    // the columns were added.
    const auto row = [](int code, int kind, bool picture1, const char* name, const char* expected) {
        QTest::addRow("code %d kind %d%s %s", code, kind, picture1 ? " picture" : "", name)
            << code << kind << picture1 << QString::fromLatin1(name) << QString::fromLatin1(expected);
    };

    // Picture-right placement (one column with a picture) at every size.
    struct Shared { int code; const char* picture; const char* frame; const char* button; const char* count;
                    const char* score; const char* cls; const char* lineA; const char* nav; const char* jilu; };
    // One line per size code, with the strings in the notation of entry(). The last two are
    // linked: with nav starting at 9990 for code 1, the record box has top 10020 and its label
    // 10050, the offsets 30 and 60 that entriesFixedEverywhere() checks.
    const Shared right[] = {
        {1, "660 11040 4200 3150 1 | 0 0 15300 11070", "480 5100 10245 10245 1", "60 240 780 465 1",
         "120 12675 13500 13755", "120 10080 10800 11520", "120 2760 120 5640", "1200 15000 480 480",
         "9990 1320 2880 7200 8730", "10020 4380 10050 5400"},
        {2, "660 11580 7200 5400 1 | 0 5490 13680 10350", "0 8940 10245 10245 1", "0 480 780 465 1",
         "120 16875 17700 17955", "120 14280 15000 15720", "120 8760 120 11640", "1480 18600 480 480",
         "0 1890 2940 6300 7380", "30 4110 60 5130"},
        {3, "660 11580 7200 5400 1 | 0 3840 15300 11070", "480 8940 10245 10245 1", "60 480 780 465 1",
         "120 12675 13500 13755", "120 10080 10800 11520", "120 2760 120 5640", "1480 15000 480 480",
         "9990 1470 3030 7350 8880", "10020 4530 10050 5550"},
        {6, "660 11580 8520 6390 1 | 0 5130 15300 11070", "480 10245 10245 10245 1", "60 480 780 465 1",
         "120 12675 13500 13755", "120 10080 10800 11520", "120 2760 120 5640", "1480 15000 480 480",
         "9990 1470 3030 7350 8880", "10020 4530 10050 5550"},
        {8, "660 11580 9600 7200 1 | 0 5940 15600 11700", "660 11077 10245 10245 1", "60 480 780 465 1",
         "120 12675 13500 13755", "120 10080 10800 11520", "120 2760 120 5640", "1480 15000 480 480",
         "10590 1470 3030 7350 8880", "10620 4530 10650 5550"},
        {10, "660 11580 12000 9000 1 | 0 6660 17280 13050", "900 11677 10245 10245 1", "60 480 780 465 1",
         "120 12675 13500 13755", "120 10080 10800 11520", "120 2760 120 5640", "1480 15000 480 480",
         "10590 1470 3030 7350 8880", "10620 4530 10650 5550"},
        {12, "660 11580 16800 12600 1 | 0 7860 20880 15750", "1200 16477 10245 10245 1", "60 480 780 465 1",
         "120 12675 13500 13755", "120 10080 10800 11520", "120 2760 120 5640", "1480 15000 480 480",
         "12630 1470 3030 7350 8880", "12660 4530 12690 5550"},
    };
    // Kind 2 with a picture stands for this placement; picturePlacementOnlyChangesAnimation()
    // shows that kind 8 gives the same table. LineB is written out here because it does not vary
    // with the size: its x of -120 lies left of the origin at all seven codes.
    for (const Shared& s : right) {
        row(s.code, 2, true, "VokPicGif1", s.picture);
        row(s.code, 2, true, "FrameDaAn", s.frame);
        row(s.code, 2, true, "dcButNum", s.button);
        row(s.code, 2, true, "count", s.count);
        row(s.code, 2, true, "score", s.score);
        row(s.code, 2, true, "class", s.cls);
        row(s.code, 2, true, "LineA", s.lineA);
        row(s.code, 2, true, "LineB", "-120 -120 0 11520");
        row(s.code, 2, true, "nav", s.nav);
        row(s.code, 2, true, "jilu", s.jilu);
    }

    // Picture-left placement at every size.
    struct Left { int code; const char* picture; const char* frame; const char* button; const char* count;
                  const char* score; const char* cls; const char* lineA; const char* lineB; const char* nav;
                  const char* jilu; };
    // LineB has its own column here because it moves with the picture. At code 1 it stands at x
    // 9480, exactly where a picture with left 0 and width 9480 ends. Code 2 is the exception and
    // keeps the line at -120.
    const Left left[] = {
        {1, "660 0 9480 7110 1 | 0 0 15300 11070", "480 0 10245 10245 1", "60 240 780 465 1",
         "120 12675 13500 13755", "120 10080 10800 11520", "120 2760 120 5640", "1200 15000 480 480",
         "9480 9480 480 8100", "9990 1320 2880 7200 8730", "10020 4380 10050 5400"},
        {2, "450 0 13200 9900 1 | 450 0 13200 9900", "0 3000 10245 10245 1", "0 480 780 465 1",
         "120 16875 17700 17955", "120 14280 15000 15720", "120 8760 120 11640", "1480 18600 480 480",
         "-120 -120 0 11520", "0 1890 2940 6300 7380", "30 4110 60 5130"},
        {3, "840 0 13360 10020 1 | 0 0 14760 11070", "480 3000 10245 10245 1", "90 18150 750 540 1",
         "90 15945 16770 17025", "90 13590 14310 15030", "420 13590 420 16350", "90 19050 720 720",
         "13350 13350 60 660", "120 2700 4140 8550 9990", "150 5640 180 6750"},
        {6, "0 0 14760 11070 1 | 0 0 14760 11070", "480 3900 10245 10245 1", "90 19320 750 540 1",
         "90 17235 18060 18315", "90 14970 15690 16410", "420 14970 420 17640", "14850 20310 720 720",
         "14745 14745 120 10950", "10410 14850 15690 18690 19530", "10440 16590 10470 17610"},
        {8, "0 0 15600 11700 1 | 0 0 15600 11700", "660 4800 10245 10245 1", "90 20400 750 540 1",
         "90 18335 19160 19415", "90 15980 16700 17420", "420 15980 420 18740", "15660 21410 720 720",
         "15600 15600 120 11550", "10710 15890 16730 19730 20570", "10740 17630 10770 18650"},
        {10, "0 0 17400 13050 1 | 0 0 17400 13050", "900 6600 10245 10245 1", "90 22440 750 540 1",
         "90 20175 21000 21255", "90 17700 18440 19140", "420 17700 420 20700", "17490 23790 720 720",
         "17400 17400 120 12930", "12030 17730 18570 21570 22410", "12060 19470 12090 20490"},
        {12, "0 0 21000 15750 1 | 0 0 21000 15750", "1200 9270 10245 10245 1", "90 27840 750 540 1",
         "90 23775 24600 24855", "90 21420 22140 22860", "420 21420 420 24180", "21090 26850 720 720",
         "21000 21000 120 15630", "14800 21330 22470 26370 27510", "14830 23670 14860 24990"},
    };
    // Kinds 4 and 7 differ in how the options lie at code 1 and in where the animation goes, yet
    // the entries below must be equal for both. The picture flag is false, but the picture is
    // expected to be visible, since these kinds show it regardless of the flag.
    for (const Left& s : left) {
        for (int kind : {4, 7}) {
            row(s.code, kind, false, "VokPicGif1", s.picture);
            row(s.code, kind, false, "FrameDaAn", s.frame);
            row(s.code, kind, false, "dcButNum", s.button);
            row(s.code, kind, false, "count", s.count);
            row(s.code, kind, false, "score", s.score);
            row(s.code, kind, false, "class", s.cls);
            row(s.code, kind, false, "LineA", s.lineA);
            row(s.code, kind, false, "LineB", s.lineB);
            row(s.code, kind, false, "nav", s.nav);
            row(s.code, kind, false, "jilu", s.jilu);
        }
    }

    // One column.
    row(1, 2, true, "RichTextBox1", "600 120 10860 3255 1");
    // At code 1 the options follow each other in steps of 1110, which is also the height of a box.
    // The first is at 3870, so the fifth is at 3870 + 4 * 1110 = 8310, as the next row expects.
    row(1, 2, true, "RichTextBox2", "3870 840 10140 1110 1");
    row(1, 2, true, "RichTextBox6", "8310 840 10140 1110 1");
    row(1, 2, true, "LabE", "8310 120 615 495 1");
    // The mark sits 120 below the top of its letter, 8310 + 120 = 8430, and shares its left edge
    // and width.
    row(1, 2, true, "LabEok", "8430 120 615 525 1");
    row(1, 2, true, "GifOkErr", "1500 3000 6000 4500");
    // Without a picture the text takes over its room: 15060 is 10860 plus the picture's width of
    // 4200, and the option width grows likewise from 10140 to 14340.
    row(1, 2, false, "RichTextBox1", "600 120 15060 3255 1");
    row(1, 2, false, "RichTextBox5", "7200 840 14340 1110 1");
    // The fifth option has width 10140 here even without a picture, whereas the code 2 row below
    // has 14340. Both numbers are pinned as they are.
    row(1, 2, false, "RichTextBox6", "8310 840 10140 1110 1");
    // A picture that is not shown loses only its visibility. Its places stay filled in.
    row(1, 2, false, "VokPicGif1", "660 11040 4200 3150 0 | 0 0 15300 11070");
    row(2, 8, false, "RichTextBox1", "600 360 15060 3255 1");
    row(2, 8, false, "RichTextBox6", "8760 1080 14340 1110 1");
    row(6, 8, true, "RichTextBox4", "6360 1080 10140 1110 1");
    row(8, 2, true, "RichTextBox1", "660 360 10860 3255 1");
    row(12, 2, true, "RichTextBox3", "5430 1080 10140 1110 1");
    row(12, 2, true, "LabB", "5430 360 615 495 1");
    row(12, 2, true, "LabBok", "5550 360 615 525 1");

    // Two columns.
    row(1, 3, true, "RichTextBox1", "660 120 10860 3840 1");
    // Options A and B share the top 4800, and C starts the second row 1920 lower at 6720. In each
    // column the box begins 600 to the right of its letter: 120 and 720 on the left, 5760 and 6360
    // on the right.
    row(1, 3, true, "RichTextBox2", "4800 720 4680 1800 1");
    row(1, 3, true, "RichTextBox3", "4800 6360 4680 1800 1");
    row(1, 3, true, "RichTextBox4", "6720 720 4680 1800 1");
    // In the upper row the letter is 80 and the mark 120 below the top of the box, which gives
    // 4880 and 4920 against 4800.
    row(1, 3, true, "LabA", "4880 120 615 1800 1");
    row(1, 3, true, "LabB", "4880 5760 615 1800 1");
    row(1, 3, true, "LabC", "6720 120 615 1800 1");
    row(1, 3, true, "LabAok", "4920 120 615 525 1");
    // This layout has room for four options, so the fifth box, its letter and its mark are hidden
    // but still have places.
    row(1, 3, true, "RichTextBox6", "8880 840 10140 600 0");
    row(1, 3, true, "LabE", "8880 120 615 495 0");
    row(1, 3, true, "LabEok", "9000 120 615 525 0");
    // With no picture on the right, the second column moves from 6360 to 8520 and its boxes widen
    // from 4680 to 6660.
    row(1, 9, false, "RichTextBox3", "4800 8520 6660 1800 1");
    row(6, 9, false, "RichTextBox3", "4920 8760 6660 1800 1");
    row(6, 9, false, "LabD", "7080 8160 615 1800 1");
    row(6, 9, false, "RichTextBox6", "9240 1080 14340 600 0");
    row(10, 3, true, "RichTextBox5", "7080 6600 4680 1800 1");
    row(10, 3, true, "LabA", "4920 360 615 1800 1");

    // True/false.
    row(1, 1, false, "RichTextBox1", "1200 120 15060 5040 1");
    // The question ends at 1200 + 5040 = 6240, which leaves a gap above the two answers at 6600.
    row(1, 1, false, "RichTextBox2", "6600 720 6660 1800 1");
    row(1, 1, false, "RichTextBox3", "6600 8520 6660 1800 1");
    row(1, 1, false, "LabA", "6680 120 615 1800 1");
    row(1, 1, false, "LabBok", "6720 7920 615 525 1");
    // Options C and D keep their two-column places and are only hidden, so a check of position
    // alone would not tell the two layouts apart.
    row(1, 1, false, "RichTextBox4", "6720 720 6660 1800 0");
    row(1, 1, false, "LabCok", "6840 120 615 525 0");
    row(12, 1, true, "RichTextBox1", "1200 360 10860 5040 1");
    row(12, 1, true, "RichTextBox3", "6600 6600 4680 1800 1");
    row(12, 1, true, "LabB", "6680 6000 615 1800 1");

    // Typed answer.
    row(1, 14, true, "RichTextBox1", "600 120 10860 6900 1");
    // Kind 14 hides the option boxes altogether, while kind 0 further down keeps RichTextBox6
    // visible. The tall question ends at 600 + 6900 = 7500, just above that box at 7680.
    row(1, 14, true, "RichTextBox2", "3960 840 10140 1110 0");
    row(1, 14, true, "RichTextBox5", "7560 840 10140 1110 0");
    row(1, 14, true, "RichTextBox6", "7680 840 10140 1110 0");
    row(1, 0, false, "RichTextBox2", "3960 840 14340 1110 0");
    row(1, 0, false, "RichTextBox6", "7680 840 10140 1110 1");
    row(1, 0, false, "LabE", "7680 120 615 495 1");
    row(1, 0, false, "LabEok", "7800 120 615 525 1");
    row(3, 0, false, "RichTextBox6", "7680 1080 14340 1110 1");
    row(8, 0, false, "RichTextBox1", "660 360 15060 6900 1");
    row(8, 0, false, "RichTextBox6", "8100 1080 14340 1110 1");
    row(12, 15, true, "RichTextBox6", "8400 1080 10140 1110 0");

    // Picture left.
    row(1, 4, false, "RichTextBox1", "660 9570 5520 1425 1");
    // At code 1, kind 4 puts the letter beside its box: the letter starts at 9570 like the
    // question, the box at 10200. The box ends at 10200 + 4890 = 15090, the same right edge as the
    // question, 9570 + 5520.
    row(1, 4, false, "RichTextBox2", "2280 10200 4890 1110 1");
    row(1, 4, false, "RichTextBox6", "7560 10200 4890 1110 1");
    row(1, 4, false, "LabA", "2280 9570 615 1110 1");
    row(1, 4, false, "LabAok", "2400 9570 615 525 1");
    // For kinds 4, 5, 10 and 11 the animation starts at the left edge of the question, here 9570.
    // For kinds 6, 7, 12 and 13 it stays at 3000, as the next row shows.
    row(1, 4, false, "GifOkErr", "2000 9570 6000 4500");
    row(1, 6, false, "GifOkErr", "2000 3000 6000 4500");
    // Kind 5 puts letter and mark on a line above the box, at top 2100 against 2580, with the mark
    // 600 to the right of the letter. The box can then use the full width of the question.
    row(1, 5, false, "RichTextBox2", "2580 9570 5520 1110 1");
    row(1, 5, false, "LabA", "2100 9630 3600 495 1");
    row(1, 5, false, "LabAok", "2100 10230 615 525 1");
    row(1, 5, false, "RichTextBox6", "9060 9570 5520 1110 0");
    row(1, 5, false, "LabE", "8580 9630 3600 495 0");
    row(1, 11, false, "GifOkErr", "2000 9570 6000 4500");
    // From code 2 on, kind 4 also has its letters above the boxes. The arrangement with the letter
    // at the side belongs to code 1.
    row(2, 4, false, "RichTextBox1", "660 13410 5520 1425 1");
    row(2, 4, false, "RichTextBox2", "2580 13410 5520 1110 1");
    row(2, 4, false, "LabA", "2100 13470 3600 495 1");
    row(2, 4, false, "LabAok", "2100 14070 615 525 1");
    row(3, 12, false, "RichTextBox1", "810 13500 5520 1425 1");
    row(3, 12, false, "RichTextBox6", "9210 13500 5520 1110 1");
    row(3, 12, false, "GifOkErr", "2000 3000 6000 4500");
    row(6, 10, true, "LabD", "7110 14910 3600 495 1");
    row(8, 5, false, "LabBok", "3870 16460 615 525 1");
    row(10, 6, false, "LabC", "5490 17700 4600 495 1");
    row(10, 6, false, "LabCok", "5490 18300 615 525 1");
    row(12, 13, false, "RichTextBox1", "810 21240 7200 1425 1");
    row(12, 13, false, "RichTextBox5", "7590 21240 7200 1110 1");
    row(12, 13, false, "LabE", "8730 21300 4600 495 0");
    row(12, 10, false, "GifOkErr", "2000 21240 6000 4500");
}

// Each row fills a table that init() has just cleared, so an entry the fill fails to write would
// show up as zeros and not as a leftover.
void TestVokSetWeiZhi::goldenStudyEntries()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QFETCH(bool, picture1);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(entry(studyTable(code, kind, picture1), name), expected);
}

// The answer frame changes only its top and left between sizes and layouts, so the table below
// holds just those two numbers for each of the seven codes.
void TestVokSetWeiZhi::answerFrame_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("picture1");
    QTest::addColumn<QString>("expected");

    struct Layout { const char* name; int kind; bool picture1; const char* values[7]; };
    // The seven strings follow the order of LayoutCodes. In the first layout "6120 12600" belongs
    // to code 2 and "10020 5100" to code 12.
    const Layout layouts[] = {
        {"one column, with picture", 2, true,
         {"4800 11040", "6120 12600", "6120 12960", "7170 13740", "7890 13740", "9690 13740", "10020 5100"}},
        {"one column, without", 8, false,
         {"4800 10800", "6120 14100", "6120 14100", "5370 15630", "5370 15630", "5370 15630", "10020 5100"}},
        {"two columns, with picture", 3, true,
         {"6120 11040", "6120 12600", "6120 12960", "7170 13740", "7890 13740", "9690 13740", "10020 5100"}},
        {"two columns, without", 9, false,
         {"8820 10800", "8220 14100", "8820 14100", "5370 15630", "5370 15630", "5370 15630", "10020 5100"}},
        {"typed answer", 14, true,
         {"6960 5430", "6960 5430", "6960 5430", "6960 5430", "7890 5430", "7890 5430", "8100 5100"}},
        {"picture left", 5, true,
         {"7200 2685", "6960 4605", "7200 4605", "7200 5190", "7500 5740", "8200 6540", "10500 21900"}},
    };
    for (const Layout& layout : layouts) {
        for (int i = 0; i < 7; ++i) {
            // The size and visibility, the same for all rows, are appended here: "4800 11040"
            // becomes "4800 11040 4200 2220 1", the form entry() returns.
            QTest::addRow("%s, code %d", layout.name, LayoutCodes[i])
                << LayoutCodes[i] << layout.kind << layout.picture1
                << QString::fromLatin1(layout.values[i]) + QStringLiteral(" 4200 2220 1");
        }
    }
}

void TestVokSetWeiZhi::answerFrame()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QFETCH(bool, picture1);
    QFETCH(QString, expected);
    QCOMPARE(entry(studyTable(code, kind, picture1), QStringLiteral("FrameHuiDa")), expected);
}

void TestVokSetWeiZhi::entriesFixedEverywhere()
{
    for (int code : LayoutCodes) {
        // The range goes one step past the kinds 0 to 15 on both sides, so numbers without a
        // layout of their own are covered too. The picture flag follows the parity of the kind:
        // even kinds have a picture, and -1 counts as odd because -1 % 2 is -1.
        for (int kind = -1; kind <= 16; ++kind) {
            const StudyLayoutTable t = studyTable(code, kind, kind % 2 == 0);
            const QByteArray where = QByteArray("code ") + QByteArray::number(code) + " kind " + QByteArray::number(kind);
            QVERIFY2(entry(t, "RichTextBox7") == u"4110 360 9495 4740 1", where);
            QVERIFY2(entry(t, "VokPicGif2") == u"840 360 4200 3150 1 | 0 0 10260 7695", where);
            QVERIFY2(t.FrameDaAn.Width == 10245 && t.FrameDaAn.Height == 10245 && t.FrameDaAn.Visible, where);
            QVERIFY2(t.FrameHuiDa.Width == 4200 && t.FrameHuiDa.Height == 2220 && t.FrameHuiDa.Visible, where);
            QVERIFY2(t.RichTextBox1.Visible && t.dcButNum.Visible, where);
            // The record box and its label have no height of their own to choose: they hang 30 and
            // 60 below the top of the navigation row, at the foot of the window or at its top
            // alike.
            QVERIFY2(t.TextJiLuTop == t.NavRowTop + 30 && t.LabJiLuTop == t.NavRowTop + 60, where);
            // An option's letter, box and mark must appear and vanish together. Hiding one of the
            // three alone would fail here.
            for (int i = 0; i < 5; ++i) {
                QVERIFY2(t.optionLetter(i).Visible == t.optionBox(i).Visible, where);
                QVERIFY2(t.optionMark(i).Visible == t.optionBox(i).Visible, where);
            }
        }
    }
}

void TestVokSetWeiZhi::kindsWithoutLayoutGiveTypedAnswer()
{
    for (int code : LayoutCodes) {
        for (bool picture1 : {false, true}) {
            // Kind 0 serves as the reference. Its own shape is checked first, so that the
            // comparisons below cannot agree on a wrong table.
            const StudyLayoutTable knowledge = studyTable(code, 0, picture1);
            for (int i = 0; i < 4; ++i)
                QVERIFY(!knowledge.optionBox(i).Visible);
            QVERIFY(knowledge.RichTextBox6.Visible);
            QCOMPARE(knowledge.RichTextBox1.Height, 6900);
            // Numbers just outside the range and far outside it, negative ones included, must give
            // exactly the table of kind 0.
            for (int kind : {-1, 16, 255, -32768})
                QCOMPARE(differences(studyTable(code, kind, picture1), knowledge), QStringList());
        }
    }
}

void TestVokSetWeiZhi::typedAnswerKindsHideOptionE()
{
    for (int code : LayoutCodes) {
        for (int kind : {14, 15}) {
            const StudyLayoutTable typed = studyTable(code, kind, true);
            const StudyLayoutTable knowledge = studyTable(code, 0, true);
            // The three expected lines stand in the order of fields(): the boxes come before the
            // letters, and the letters before the marks. Any further difference between the kinds
            // would lengthen the list and fail.
            QCOMPARE(differences(knowledge, typed),
                     QStringList({"RichTextBox6.Visible: 1 -> 0", "LabE.Visible: 1 -> 0", "LabEok.Visible: 1 -> 0"}));
        }
    }
}

void TestVokSetWeiZhi::trueFalseAtEverySize()
{
    for (int code : LayoutCodes) {
        for (bool picture1 : {false, true}) {
            const StudyLayoutTable t = studyTable(code, 1, picture1);
            // The tops are the same literals for each code, although the two-column layout that
            // kind 1 builds on shifts with the size, for instance from 4800 at code 1 to 4920 at
            // code 6.
            QCOMPARE(t.RichTextBox1.Top, 1200);
            QCOMPARE(t.RichTextBox1.Height, 5040);
            QCOMPARE(t.RichTextBox2.Top, 6600);
            QCOMPARE(t.RichTextBox3.Top, 6600);
            QCOMPARE(t.LabA.Top, 6680);
            QCOMPARE(t.LabB.Top, 6680);
            QCOMPARE(t.LabAok.Top, 6720);
            QCOMPARE(t.LabBok.Top, 6720);
            for (int i = 0; i < 5; ++i)
                QCOMPARE(t.optionBox(i).Visible, i < 2);
            // Everything else is the two-column layout.
            const QStringList changed = differences(studyTable(code, 3, picture1), t);
            // The eight are the question's top and height plus the tops of two boxes, two letters
            // and two marks. The six are the visibility of box, letter and mark for C and D.
            // Option E adds nothing, since the two-column layout already hides it.
            QCOMPARE(changed.size(), 8 + 6);   // eight places, C and D hidden
        }
    }
}

void TestVokSetWeiZhi::picturePlacementOnlyChangesAnimation()
{
    for (int code : LayoutCodes) {
        // Each pair shares one layout and differs in the animation alone. The first kind of a pair
        // aligns it with the question, the second puts it at 3000; at code 1 the one expected line
        // is "GifOkErr.Left: 9570 -> 3000".
        for (auto [a, b] : {std::pair{4, 6}, std::pair{5, 7}, std::pair{10, 12}, std::pair{11, 13}}) {
            const QStringList changed = differences(studyTable(code, a, false), studyTable(code, b, false));
            const QStringList expected = {
                QStringLiteral("GifOkErr.Left: %1 -> 3000").arg(studyTable(code, a, false).RichTextBox1.Left)};
            QCOMPARE(changed, expected);
        }
        // The kinds 6 higher repeat the same layouts, here 4 and 10, 2 and 8, 3 and 9, so these
        // tables must not differ at all.
        QCOMPARE(differences(studyTable(code, 4, false), studyTable(code, 10, false)), QStringList());
        QCOMPARE(differences(studyTable(code, 2, true), studyTable(code, 8, true)), QStringList());
        QCOMPARE(differences(studyTable(code, 3, true), studyTable(code, 9, true)), QStringList());
    }
}

void TestVokSetWeiZhi::picturesThatDoNotChangeTheTable()
{
    for (int code : LayoutCodes) {
        // The second picture's flag must have no effect on the table, whatever the kind or the
        // first picture.
        for (int kind = -1; kind <= 16; ++kind) {
            for (bool picture1 : {false, true})
                QCOMPARE(differences(studyTable(code, kind, picture1, false), studyTable(code, kind, picture1, true)),
                         QStringList());
        }
        // These kinds are built around the picture on the left, so they show it and place
        // everything alike even when the flag says there is none.
        for (int kind : {4, 5, 6, 7, 10, 11, 12, 13}) {
            const StudyLayoutTable t = studyTable(code, kind, false);
            QCOMPARE(differences(t, studyTable(code, kind, true)), QStringList());
            QVERIFY(t.VokPicGif1.Visible);
        }
        // For these kinds the visibility of the first picture follows the flag.
        for (int kind : {0, 1, 2, 3, 14}) {
            QVERIFY(!studyTable(code, kind, false).VokPicGif1.Visible);
            QVERIFY(studyTable(code, kind, true).VokPicGif1.Visible);
        }
    }
}

void TestVokSetWeiZhi::unknownLayoutCodeKeepsEarlierPlaces()
{
    // This call also leaves its table in the global StudyLayout, and the fill with code 5 below
    // starts from it. Another studyTable() call between the two would change the starting point
    // and break the comparison.
    StudyLayoutTable expected = studyTable(6, 2, true);
    expected.RichTextBox1.Top = 1200;   // the true/false changes
    expected.RichTextBox1.Height = 5040;
    expected.RichTextBox2.Top = expected.RichTextBox3.Top = 6600;
    expected.LabA.Top = expected.LabB.Top = 6680;
    expected.LabAok.Top = expected.LabBok.Top = 6720;
    expected.RichTextBox4.Visible = expected.LabC.Visible = expected.LabCok.Visible = false;
    expected.RichTextBox5.Visible = expected.LabD.Visible = expected.LabDok.Visible = false;
    // Option E has to be hidden explicitly here because the starting table is the one-column
    // layout, which shows it.
    expected.RichTextBox6.Visible = expected.LabE.Visible = expected.LabEok.Visible = false;
    // Code 5 has no places of its own, so only the true/false changes are laid over the code 6
    // table. The first picture even stays visible, although this call passes false for it.
    QCOMPARE(differences(expected, studyTable(5, 1, false)), QStringList());

    const StudyLayoutTable before = studyTable(1, 4, false);
    // The same with code 0: the places of code 1 remain, and just the animation's left edge, which
    // kind 6 sets for itself, moves.
    QCOMPARE(differences(before, studyTable(0, 6, false)), QStringList({"GifOkErr.Left: 9570 -> 3000"}));
}

void TestVokSetWeiZhi::editorIsStudyAt1024x768()
{
    for (int kind = -1; kind <= 16; ++kind) {
        for (bool picture1 : {false, true}) {
            StudyLayoutTable study = studyTable(1, kind, picture1);
            // The editor fill must give the code 1 table whatever LayoutCode says, so it is tried
            // with a large size and with two codes that have no layout.
            for (int code : {12, 5, 0}) {
                LayoutCode = std::uint8_t(code);
                // The numbers 1 to 4 are markers. The editor fill is expected to leave the
                // animation's place alone, so the markers must survive it; the same ones go into
                // the expected table to keep the comparison even.
                StudyLayout.GifOkErr = {1, 2, 3, 4};
                FillEditorLayout(kind, picture1);
                study.GifOkErr = {1, 2, 3, 4};
                QCOMPARE(differences(study, StudyLayout), QStringList());
            }
        }
    }
}

void TestVokSetWeiZhi::examIsEditorRaised()
{
    // Only these tops move in the exam window. The frames, the lines, the rows of counts and
    // buttons, RichTextBox7, the second picture and the big place of the first keep the editor's
    // numbers.
    const QStringList raised = {"VokPicGif1.Top", "RichTextBox1.Top", "RichTextBox2.Top", "RichTextBox3.Top",
                                "RichTextBox4.Top", "RichTextBox5.Top", "RichTextBox6.Top", "LabA.Top",
                                "LabB.Top", "LabC.Top", "LabD.Top", "LabE.Top", "LabAok.Top", "LabBok.Top",
                                "LabCok.Top", "LabDok.Top", "LabEok.Top"};
    for (int kind = -1; kind <= 16; ++kind) {
        for (bool picture1 : {false, true}) {
            for (int code : {1, 12, 7}) {
                LayoutCode = std::uint8_t(code);
                StudyLayout.GifOkErr = {5, 6, 7, 8};
                // The editor fill runs anew for each combination, so its list is the unraised
                // baseline and the lift of 200 cannot add up from one pass to the next.
                FillEditorLayout(kind, picture1);
                const QList<Field> editor = fields(StudyLayout);
                FillExamLayout(kind, picture1);
                const QList<Field> exam = fields(StudyLayout);
                for (qsizetype i = 0; i < exam.size(); ++i) {
                    // A raised entry must be exactly 200 smaller, for example 400 where the editor
                    // has 600, and an entry not in the list must be equal.
                    const int lift = raised.contains(exam[i].first) ? 200 : 0;
                    QVERIFY2(exam[i].second == editor[i].second - lift,
                             qPrintable(QStringLiteral("kind %1: %2").arg(kind).arg(exam[i].first)));
                }
                // The markers set above must come through both fills, which shows that neither of
                // them writes the animation's place.
                QCOMPARE(entry(StudyLayout, "GifOkErr"), QStringLiteral("5 6 7 8"));
            }
        }
    }
}

// Written-out numbers for the exam window, so that the rule of 200 is also checked against fixed
// values. The question at 400 is 600 - 200, and option C of kind 4 is at 2280 + 2 * 1320 - 200 =
// 4720.
void TestVokSetWeiZhi::examExamples_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("picture1");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one column: question") << 2 << true << "RichTextBox1" << "400 120 10860 3255 1";
    QTest::newRow("one column: A") << 2 << true << "RichTextBox2" << "3670 840 10140 1110 1";
    QTest::newRow("one column: E") << 2 << true << "RichTextBox6" << "8110 840 10140 1110 1";
    QTest::newRow("one column: picture") << 2 << true << "VokPicGif1" << "460 11040 4200 3150 1 | 0 0 15300 11070";
    QTest::newRow("true/false: question") << 1 << false << "RichTextBox1" << "1000 120 15060 5040 1";
    QTest::newRow("true/false: B") << 1 << false << "RichTextBox3" << "6400 8520 6660 1800 1";
    QTest::newRow("true/false: letter A") << 1 << false << "LabA" << "6480 120 615 1800 1";
    QTest::newRow("true/false: mark B") << 1 << false << "LabBok" << "6520 7920 615 525 1";
    QTest::newRow("picture left: C") << 4 << false << "RichTextBox4" << "4720 10200 4890 1110 1";
    QTest::newRow("picture left: picture") << 6 << false << "VokPicGif1" << "460 0 9480 7110 1 | 0 0 15300 11070";
    // The line keeps the study numbers of code 1, because lines are not raised.
    QTest::newRow("picture left: line") << 6 << false << "LineB" << "9480 9480 480 8100";
    QTest::newRow("knowledge: question") << 0 << false << "RichTextBox1" << "400 120 15060 6900 1";
    QTest::newRow("knowledge: E") << 0 << false << "RichTextBox6" << "7480 840 10140 1110 1";
    QTest::newRow("knowledge: A hidden") << 0 << false << "RichTextBox2" << "3760 840 14340 1110 0";
    QTest::newRow("typed: E hidden") << 15 << false << "RichTextBox6" << "7480 840 10140 1110 0";
}

void TestVokSetWeiZhi::examExamples()
{
    QFETCH(int, kind);
    QFETCH(bool, picture1);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The code for the largest size is set on purpose, while the expected numbers derive from code
    // 1. A fill that looked at LayoutCode would fail these rows.
    LayoutCode = 12;
    FillExamLayout(kind, picture1);
    QCOMPARE(entry(StudyLayout, name), expected);
}

// The tests compare numbers and open no window, so the main function without a GUI application is
// enough and no display is needed.
QTEST_GUILESS_MAIN(TestVokSetWeiZhi)
#include "tst_voksetweizhi.moc"
