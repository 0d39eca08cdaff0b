// The answering and countdown rules without a window: kinds and typed
// positions, when ticks submit, the given answer and its verdict, when the
// explanation panel opens and from which value it counts, the countdown
// label, the panel's moved place, the answer frame's clamp and the picture
// sizes.
#include "study/StudyMarking.h"

#include <QtTest>

// Checks the study rules as plain functions, values in and values out. Each slot ending in _data
// fills a table, and Qt Test runs the slot of the same name once per row, which fetches the
// columns by name and compares. Where two functions must agree or follow one another, as with the
// tick rules or with an answer and its verdict, one row feeds both. No state is shared, so the
// tests can run in any order.
Q_DECLARE_METATYPE(TickAction)

class TestStudyMarking : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("11") << "11" << 11;
        // Halves go to the even neighbour: 3.5 becomes 4, but 2.5 becomes 2. Rounding half up
        // would give 3 for the latter.
        QTest::newRow("3.5 to even") << "3.5" << 4;
        QTest::newRow("2.5 to even") << "2.5" << 2;
        // Text without a number reads as 0, which as a kind is the same as a stored "0".
        QTest::newRow("no number") << "x" << 0;
        QTest::newRow("empty") << "" << 0;
        // Leading blanks are skipped and reading stops at the first character that is no part of a
        // number.
        QTest::newRow("number then text") << " 14题" << 14;
        QTest::newRow("negative") << "-1" << -1;
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(TypedPosition(text), number);
        // Kinds and typed positions are read by the same rule, so one table serves both functions.
        QCOMPARE(QuestionKindOf(text), number);
    }

    void tickActions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("ticks");
        // The enum can be a column because it is declared as a metatype above; addColumn and
        // QFETCH need that.
        QTest::addColumn<TickAction>("action");
        QTest::newRow("knowledge, one tick") << 0 << 1 << TickAction::Submit;
        QTest::newRow("single choice, one tick") << 7 << 1 << TickAction::Submit;
        // A second tick on a single-choice question does not submit; exactly one tick does.
        QTest::newRow("single choice, two ticks") << 2 << 2 << TickAction::Nothing;
        QTest::newRow("single choice, none") << 2 << 0 << TickAction::Nothing;
        QTest::newRow("five options, two ticks") << 8 << 2 << TickAction::ShowAnswerFrame;
        // Four ticks are short of the five options of kind 12, so the frame shows. For kind 13,
        // which has four, the same number submits.
        QTest::newRow("five options, four ticks") << 12 << 4 << TickAction::ShowAnswerFrame;
        QTest::newRow("five options, five ticks") << 10 << 5 << TickAction::Submit;
        QTest::newRow("four options, three ticks") << 9 << 3 << TickAction::ShowAnswerFrame;
        QTest::newRow("four options, four ticks") << 13 << 4 << TickAction::Submit;
        QTest::newRow("multiple choice, none") << 8 << 0 << TickAction::Nothing;
        // Kind 14 is answered by typing, so a tick does nothing.
        QTest::newRow("typed answer") << 14 << 1 << TickAction::Nothing;
        QTest::newRow("negative kind") << -1 << 1 << TickAction::Nothing;
    }
    void tickActions()
    {
        QFETCH(int, kind);
        QFETCH(int, ticks);
        QFETCH(TickAction, action);
        QCOMPARE(StudyTickAction(kind, ticks), action);
        // Holds the two functions together: ticks complete an answer exactly where the action is
        // Submit.
        QCOMPARE(TicksCompleteAnswer(kind, ticks), action == TickAction::Submit);
    }

    void answers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("right");
        // The kind picks the source. Kind 8 takes the ticks and leaves the typed text aside; kind
        // 14 below does the reverse.
        QTest::newRow("ticks, right") << 8 << "ACE" << "ignored" << "ACE" << "ACE" << true;
        QTest::newRow("stored blanks trimmed") << 2 << "C" << "" << " C " << "C" << true;
        QTest::newRow("ticks, wrong") << 8 << "ABCDE" << "" << "ACE" << "ABCDE" << false;
        QTest::newRow("no tick") << 9 << "" << "" << "AB" << "" << false;
        // Blanks and the full-width comma are dropped, so " ab，c " becomes "abc".
        QTest::newRow("typed, cleaned") << 14 << "A" << " ab，c " << "abc" << "abc" << true;
        QTest::newRow("typed, case counts") << 14 << "" << "ABC" << "abc" << "ABC" << false;
        // Full-width digits become plain ones and the blank between them goes, giving "123".
        QTest::newRow("full-width digits") << 15 << "" << "１２ ３" << "123" << "123" << true;
        // The 26 letters are cut after the 20th, "t", which is just what is stored, so the cut
        // answer counts as right.
        QTest::newRow("typed, 20 characters")
            << 14 << "" << "abcdefghijklmnopqrstuvwxyz" << "abcdefghijklmnopqrst" << "abcdefghijklmnopqrst" << true;
    }
    void answers()
    {
        QFETCH(int, kind);
        QFETCH(QString, ticked);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, given);
        QFETCH(bool, right);
        QCOMPARE(GivenAnswer(kind, ticked, typed), given);
        // Takes the expected answer from the table, so the verdict is tested apart from
        // GivenAnswer.
        QCOMPARE(StudyAnswerIsRight(given, stored), right);
    }

    void panelOpens_data()
    {
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("picture2");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("opens");
        QTest::newRow("explanation, time 5") << "解答" << "" << 5 << 2 << true;
        // An explanation is not enough: with a time of 0 the panel stays closed for kind 2.
        QTest::newRow("explanation, time 0") << "解答" << "" << 0 << 2 << false;
        QTest::newRow("picture only") << "" << "jpg" << 3 << 8 << true;
        // A single blank does not count as a picture, even with 60 seconds set.
        QTest::newRow("picture word of one blank") << "" << " " << 60 << 8 << false;
        QTest::newRow("nothing, time 60") << "" << "" << 60 << 2 << false;
        // Kinds 14 and 15 open the panel with no explanation, no picture and no time.
        QTest::newRow("typed answer, time 0") << "" << "" << 0 << 14 << true;
        QTest::newRow("free answer") << "" << "" << 0 << 15 << true;
    }
    void panelOpens()
    {
        QFETCH(QString, explanation);
        QFETCH(QString, picture2);
        QFETCH(int, seconds);
        QFETCH(int, kind);
        QFETCH(bool, opens);
        QCOMPARE(AnswerPanelOpens(explanation, picture2, seconds, kind), opens);
    }

    void countdownStarts()
    {
        // A time of 0 is replaced by a default, 10 on opening and 8 on reopening. Other values are
        // taken as they are.
        QCOMPARE(PanelCountdownStart(0), 10.0);
        QCOMPARE(PanelCountdownStart(3), 3.0);
        QCOMPARE(PanelCountdownStart(60), 60.0);
        QCOMPARE(ReopenCountdownStart(0), 8.0);
        QCOMPARE(ReopenCountdownStart(12), 12.0);
        QCOMPARE(PlainCountdownSeconds, 10.0);
    }

    void countdownText_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("5") << 5.0 << "5.0 秒";
        QTest::newRow("12") << 12.0 << "12.0 秒";
        QTest::newRow("half") << 4.5 << "4.5 秒";
        QTest::newRow("zero") << 0.0 << "0.0 秒";
        // 0.25 is exact in binary and so a true tie. Rounding to even would show 0.2.
        QTest::newRow("quarter, half away from zero") << 0.25 << "0.3 秒";
    }
    void countdownText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(CountdownText(seconds), text);
        QCOMPARE(StoppedCountdownText(), QStringLiteral("99.9 秒"));
    }

    void panelLeft_data()
    {
        QTest::addColumn<int>("formWidth");
        QTest::addColumn<int>("panelWidth");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::newRow("narrow window: edges") << 19200 << 9000 << 0.0 << 10200.0;
        // In the wide window the panel is centred on the quarter lines: 7200 - 4500 = 2700 and
        // 21600 - 4500 = 17100. In the narrow one it touches the edges, at 0 and 19200 - 9000 =
        // 10200.
        QTest::newRow("wide window: quarter lines") << 28800 << 9000 << 2700.0 << 17100.0;
        // Half of 10245 is 5122.5, so 5400 - 5122.5 = 277.5. Integer division would lose the half.
        QTest::newRow("exact halves") << 21600 << 10245 << 277.5 << 11077.5;
        QTest::newRow("just narrow") << 20999 << 10245 << 0.0 << 10754.0;
    }
    void panelLeft()
    {
        QFETCH(int, formWidth);
        QFETCH(int, panelWidth);
        QFETCH(double, left);
        QFETCH(double, right);
        QCOMPARE(PanelLeft(formWidth, panelWidth, false), left);
        QCOMPARE(PanelLeft(formWidth, panelWidth, true), right);
    }

    void keepFrameOnForm_data()
    {
        QTest::addColumn<QPoint>("dropped");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("kept");
        const QSize frame(4200, 2220);
        QTest::newRow("inside") << QPoint(4700, 3800) << frame << QPoint(4700, 3800);
        QTest::newRow("past the left and top") << QPoint(-300, -1) << frame << QPoint(0, 0);
        // The frame keeps 60 from the right edge and 600 from the bottom, so the largest left is
        // 11100 and the largest top 8700.
        QTest::newRow("past the right") << QPoint(14000, 100) << frame << QPoint(15360 - 4200 - 60, 100);
        QTest::newRow("past the bottom") << QPoint(100, 11000) << frame << QPoint(100, 11520 - 2220 - 600);
        // The upper bounds are -4700 and -1080 here, below the lower bound of 0. The upper bound
        // has to be applied last, or the result would be 0, 0.
        QTest::newRow("larger than the window: upper bound wins") << QPoint(-50, -50) << QSize(20000, 12000)
                                                                  << QPoint(15360 - 20000 - 60, 11520 - 12000 - 600);
    }
    void keepFrameOnForm()
    {
        QFETCH(QPoint, dropped);
        QFETCH(QSize, frame);
        QFETCH(QPoint, kept);
        QCOMPARE(KeepFrameOnForm(dropped, frame.width(), frame.height(), 15360, 11520), kept);
    }

    void picturePixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("small width") << 4200 << 280;
        QTest::newRow("small height") << 3150 << 210;
        QTest::newRow("big width") << 15300 << 1020;
        QTest::newRow("big height") << 11070 << 738;
        // At 15 twips to the pixel this is 890.67, which is rounded to 891 and not cut to 890.
        QTest::newRow("not a whole pixel") << 13360 << 891;
    }
    void picturePixels()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(PicturePixels(twips), pixels);
    }

    void textTests()
    {
        // The comparison is strict: text equal to the two blanks does not sort after them.
        QVERIFY(!SortsAfterTwoBlanks(QStringLiteral("  ")));
        QVERIFY(SortsAfterTwoBlanks(QStringLiteral("  a")));
        QVERIFY(SortsAfterTwoBlanks(QStringLiteral("jpg")));
        QVERIFY(!SortsAfterBackspace(QString()));
        QVERIFY(!SortsAfterBackspace(QStringLiteral("\b")));
        // The first character decides: code 1 is below backspace, code 8, however long the text
        // is. The line feed below is code 10 and sorts after it.
        QVERIFY(!SortsAfterBackspace(QStringLiteral("\x01" "text")));
        QVERIFY(SortsAfterBackspace(QStringLiteral("\n")));
    }
};

// No window is made here, so a core application without a window system is enough.
QTEST_GUILESS_MAIN(TestStudyMarking)
#include "tst_studymarking.moc"
