// The online exam window on a central bank of its own, driven by objectName:
// opening in exam and review mode and its empty states, the layout per kind
// and mode, the moves by buttons, keys and grid with the re-read of changed
// questions, the picture, and answering on the server.
#include "ExamWindowFixture.h"
#include "RemoteUserFixture.h"

#include "display/VokPicGif.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/media/ImageBox.h"
#include "platform/ui/Twips.h"

#include <QGroupBox>
#include <QKeyEvent>

using namespace exams_test;

namespace {

// The colour the picture control shows, near enough for a decoded jpg.
bool shows(const VokPicGif* picture, const QColor& colour)
{
    // One point is enough for a picture of a single colour, provided it is at least 11 pixels wide
    // and high. Each channel may be off by up to 7: for red, 248 passes and 247 does not.
    const QColor c = picture->Image1()->picture().pixelColor(10, 10);
    return qAbs(c.red() - colour.red()) < 8 && qAbs(c.green() - colour.green()) < 8 && qAbs(c.blue() - colour.blue()) < 8;
}

} // namespace

// Most tests store smallSet(), ten questions of examinee e1, change rows by SQL, open the window
// and compare what it shows with what the server holds. Positions 1 to 8 have the kinds 0, 1, 2,
// 8, 9, 10, 14 and 16; the right answers used here are E, A, C, ABCDE, ABCD, ACE and ab for
// positions 1 to 7. SQL that the opening should see must run before openExam(): the window keeps
// the set in memory and reads it again only under the conditions shown in gridAndChangedQuestions.
class TestFrmKsKaoShi : public ExamWindowTest {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // opening
    void examModeOpening();
    void reviewModeOpening();
    void setLimitedByTotal();
    void emptyStates_data();
    void emptyStates();
    void minutesOverAtOpening();
    void closesOnlyThroughItsButton();

    // layout
    void layout_data();
    void layout();
    void pictureSizes();

    // moves
    void nextAtTheEnd();
    void previousAtTheStart();
    void keys_data();
    void keys();
    void gridAndChangedQuestions();
    void failedPictureShowsNone();
    void identifiersAndHiddenFrame();
    void captionsGiveTheFocusBack_data();
    void captionsGiveTheFocusBack();
    void rightAnswerForAProvenAdministrator_data();
    void rightAnswerForAProvenAdministrator();

    // answering
    void ticksPerKind_data();
    void ticksPerKind();
    void ticksInAnyOrder();
    void typedAnswer();
    void anotherExamineesRow();
    void rowDeletedMeanwhile();
    void reviewStoresNothing();

    void screenshots();
};

void TestFrmKsKaoShi::init()
{
    // Runs before each data row too, so no row sees the answers stored by the one before.
    setUpExam();
}

void TestFrmKsKaoShi::cleanup()
{
    tearDownExam();
}

// ---- opening --------------------------------------------------------------------------------

void TestFrmKsKaoShi::examModeOpening()
{
    addSet(smallSet());
    // The two updates overlap at position 3, which is both answered and marked. Position 2 is
    // answered only, 4 is marked only, and 1 and 5 are untouched.
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'A' WHERE 顺序号 IN (2, 3)"));
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 标记人 = 'x' WHERE 顺序号 IN (3, 4)"));
    openExam();

    QCOMPARE(m_window->windowTitle(), QStringLiteral("澜舟智苑 -- 考号：e1     姓名：张三"));
    // The row of the examinee is not flagged as finished, so the window opens for answering;
    // reviewModeOpening sets that flag.
    QVERIFY(m_window->examMode());
    QCOMPARE(button(QStringLiteral("dcButTiJiao"))->caption(), QStringLiteral("提交试卷"));
    QCOMPARE(button(QStringLiteral("dcButMyExit"))->caption(), QStringLiteral("封卷再考"));
    QVERIFY(m_window->stayOnTop());
    QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Without the close button the window is left through dcButMyExit; closesOnlyThroughItsButton
    // tries the other ways.
    QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(m_window->size(), QSize(1018, 735));
    QVERIFY(control<ui::Timer>(QStringLiteral("MyTimer"))->isActive());
    QCOMPARE(m_window->questionCount(), 10);

    // Answered, marked (whatever the answer), untouched, no question.
    const QList<unsigned> colours = {Unanswered, Answered, Marked, Marked, Unanswered};
    // Grid positions count from 1 and the list from 0.
    for (int n = 1; n <= colours.size(); ++n)
        QCOMPARE(gridColour(n), colours[n - 1]);
    // The set ends at 10: that button works, while 11 has the colour for no question and is
    // disabled.
    QVERIFY(button(QStringLiteral("dcButton1(10)"))->isEnabled());
    QCOMPARE(gridColour(11), NoQuestion);
    QVERIFY(!button(QStringLiteral("dcButton1(11)"))->isEnabled());
    QVERIFY(!button(QStringLiteral("dcButColor(5)"))->isEnabled());

    // No minute is used yet, so the minutes left equal the 90 allowed; minutesOverAtOpening tells
    // the two labels apart.
    QCOMPARE(control<QLabel>(QStringLiteral("labTime1"))->text(), QStringLiteral("90"));
    QCOMPARE(control<QLabel>(QStringLiteral("labTime2"))->text(), QStringLiteral("90"));
    QCOMPARE(shownPosition(), 1);
    QCOMPARE(label(11)->text(), QStringLiteral("1"));
    QCOMPARE(label(22)->text(), QStringLiteral("0.5"));
    QCOMPARE(button(QStringLiteral("CmdBiaoJi"))->caption(), QStringLiteral("标记 1"));
    QCOMPARE(control<RichTextBox>(QStringLiteral("RichTextBox1"))->Text(), QStringLiteral("第 1 题：0 类的问题"));
    QVERIFY(label(18)->text().isEmpty());   // no right answer while the exam is open
    QCOMPARE(m_messages->count(), 0);
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmKsKaoShi::reviewModeOpening()
{
    addSet(smallSet());
    // This flag on the examinee's row is what turns the window into review mode.
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 考毕否 = 1"));
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'BC' WHERE 顺序号 = 6"));    // 答案 ACE
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'A' WHERE 顺序号 = 2"));     // right
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'AB' WHERE 顺序号 = 7"));    // 答案 ab
    openExam();

    QVERIFY(!m_window->examMode());
    QCOMPARE(button(QStringLiteral("dcButTiJiao"))->caption(), QStringLiteral("查看成绩"));
    QCOMPARE(button(QStringLiteral("dcButMyExit"))->caption(), QStringLiteral("退出"));
    // Position 2 is the one right answer. 6 has the wrong letters, 7 differs from ab in case only,
    // and the others have no answer, which counts as wrong.
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(gridColour(n), n == 2 ? RightColour : WrongColour);   // unanswered ones wrong
    QVERIFY(control<QWidget>(QStringLiteral("cmdNext"))->isHidden());
    QVERIFY(control<QWidget>(QStringLiteral("CmdBiaoJi"))->isHidden());

    goTo(6);
    // The right answer is ACE and the given one BC. Each right letter gets the tick, whether it
    // was chosen or not, and the wrongly chosen B gets the cross, written as a Greek capital chi.
    // D is neither and stays bare.
    QCOMPARE(shownTicks(), QStringLiteral("A√B\u03A7C√E√"));
    goTo(7);
    // A typed kind has no letters to tick: the given answer stands in the label and the right one
    // in the button's caption.
    QCOMPARE(label(14)->text(), QStringLiteral("AB"));
    QCOMPARE(shownTicks(), QString());
    QCOMPARE(button(QStringLiteral("ButHuiDa"))->caption(), QStringLiteral("[ab]  下一题"));
    QCOMPARE(m_messages->count(), 0);
}

void TestFrmKsKaoShi::setLimitedByTotal()
{
    m_db->addQuestions(QStringLiteral("Q"), 60);
    // Numbers the questions backwards, so Q001 gets 60 and Q060 gets 1. If the window sorted by
    // the question's identifier instead of 顺序号, the first question would be Q001.
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 顺序号)"
                              " SELECT 'K', 'e1', 发表号, 61 - row_number() OVER (ORDER BY 发表号) FROM 总题库"));
    // Fewer than the 60 rows stored: the examinee's total decides how many are used.
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 总题数 = 50"));
    openExam();
    QCOMPARE(m_window->questionCount(), 50);
    QCOMPARE(label(9)->text(), QStringLiteral("Q060"));   // 顺序号 1
    // The last position inside the total, the first beyond it, and one far beyond.
    for (int n : {50, 51, 120}) {
        QCOMPARE(gridColour(n), n <= 50 ? Unanswered : NoQuestion);
        QCOMPARE(button(ui::arrayName(QStringLiteral("dcButton1"), n))->isEnabled(), n <= 50);
    }
}

void TestFrmKsKaoShi::emptyStates_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("messages");
    // The two titles differ in their dashes as well, two against four, so the expected texts
    // cannot be shared.
    QTest::newRow("no question") << true << QStringLiteral("澜舟智苑 -- 考号：e1     姓名：张三")
                                 << QStringList{QStringLiteral("此考生的远程【考题库】中无相关试题，请通知管理员，重新设置考生数据！")};
    QTest::newRow("not logged in") << false << QStringLiteral("澜舟智苑 ---- 考号：e1     姓名：张三") << QStringList();
}

void TestFrmKsKaoShi::emptyStates()
{
    QFETCH(bool, loggedIn);
    QFETCH(QString, title);
    QFETCH(QStringList, messages);
    // No set is added in this test, and the total is 0 too.
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 总题数 = 0"));
    logIn();
    // logIn() and open() are called separately so that the flag can be taken back in between. The
    // examinee's number and name stay, and the title still shows them.
    CurrentExaminee.LoggedIn = loggedIn;
    open();

    QCOMPARE(m_window->windowTitle(), title);
    QCOMPARE(m_messages->texts(), messages);
    QVERIFY(!button(QStringLiteral("dcButTiJiao"))->isEnabled());
    // With nothing to hand in or to resume, the button offers a plain exit.
    QCOMPARE(button(QStringLiteral("dcButMyExit"))->caption(), QStringLiteral("退出"));
    for (const char* name : {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast", "CmdBiaoJi", "ButHuiDa"})
        QVERIFY2(!control<QWidget>(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(!control<ui::Timer>(QStringLiteral("MyTimer"))->isActive());
    // The grid's colours are compared only for the logged-in case.
    if (loggedIn) {
        for (int n : {1, 120}) {
            QCOMPARE(gridColour(n), NoQuestion);
            QVERIFY(!button(ui::arrayName(QStringLiteral("dcButton1"), n))->isEnabled());
        }
    }
    // The keys still run the moves, which find nothing to do.
    QTest::keyClick(m_window.get(), Qt::Key_PageDown);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    // Same texts as right after the opening: the two keys add no message.
    QCOMPARE(m_messages->texts(), messages);
    QVERIFY(!ui::busyPointerOn());

    click(QStringLiteral("dcButMyExit"));
    // The exit works at once, without a question.
    QVERIFY(m_window->isHidden());
}

void TestFrmKsKaoShi::minutesOverAtOpening()
{
    addSet(smallSet());
    // Five minutes more than the 90 allowed. The rest is shown as 90 - 95 = -5 and is not held at
    // 0.
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 已用分钟 = 95"));
    openExam();
    QCOMPARE(control<QLabel>(QStringLiteral("labTime1"))->text(), QStringLiteral("-5"));
    QCOMPARE(control<QLabel>(QStringLiteral("labTime2"))->text(), QStringLiteral("90"));
}

void TestFrmKsKaoShi::closesOnlyThroughItsButton()
{
    addSet(smallSet());
    openExam();
    // close() returns false when the window refuses the close event.
    QVERIFY(!m_window->close());   // Alt+F4 and the window system's close
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTest::keyClick(m_window.get(), Qt::Key_F4, Qt::AltModifier);
    QVERIFY(m_window->isVisible());
    // The refusals are silent: neither a question nor a warning.
    QCOMPARE(m_messages->count(), 0);
}

// ---- layout ---------------------------------------------------------------------------------------

void TestFrmKsKaoShi::layout_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("review");
    QTest::addColumn<QString>("options");     // letters shown
    QTest::addColumn<bool>("typed");          // TextHuiDa shown
    QTest::addColumn<QString>("answerButton"); // caption; empty: hidden
    QTest::addColumn<unsigned>("buttonColour");
    QTest::addColumn<QPoint>("buttonAt");      // pixels

    // Pixel position of the answer button for the kinds answered by letters.
    const QPoint choice(792, 552);
    // Kinds 0, 1 and 2 have no answer button, since one tick stores the answer. The colour 0 in
    // these rows is not compared, but the position is, even though the button is hidden.
    QTest::newRow("kind 0") << 1 << false << "E" << false << QString() << 0u << choice;
    QTest::newRow("kind 1") << 2 << false << "AB" << false << QString() << 0u << choice;
    QTest::newRow("kind 2") << 3 << false << "ABCDE" << false << QString() << 0u << choice;
    QTest::newRow("kind 8") << 4 << false << "ABCDE" << false << QStringLiteral("提交此回答") << 16776960u << choice;
    QTest::newRow("kind 9") << 5 << false << "ABCD" << false << QStringLiteral("提交此回答") << 16776960u << choice;
    QTest::newRow("kind 10") << 6 << false << "ABCDE" << false << QStringLiteral("提交此回答") << 16776960u << choice;
    // The typed kinds move the button to the left, next to the text box at x 120.
    QTest::newRow("kind 14") << 7 << false << "" << true << QStringLiteral("提交此回答") << 16776960u << QPoint(344, 552);
    QTest::newRow("kind 16") << 8 << false << "E" << true << QStringLiteral("提交此回答") << 16776960u << QPoint(344, 552);
    // In review the button sits 20 pixels lower, at 572 instead of 552, and its caption and colour
    // give the verdict for the stored answer.
    QTest::newRow("review right") << 4 << true << "ABCDE" << false << QStringLiteral("OK! ==> 下一题") << RightColour
                                  << QPoint(792, 572);
    QTest::newRow("review wrong") << 5 << true << "ABCD" << false << QStringLiteral("[ABCD]  下一题") << WrongColour
                                  << QPoint(792, 572);
}

void TestFrmKsKaoShi::layout()
{
    QFETCH(int, position);
    QFETCH(bool, review);
    QFETCH(QString, options);
    QFETCH(bool, typed);
    QFETCH(QString, answerButton);
    QFETCH(unsigned, buttonColour);
    QFETCH(QPoint, buttonAt);
    addSet(smallSet());
    // Gives the two review rows a right and a wrong answer. The exam rows at positions 4 and 5
    // carry them too and still expect the normal caption, so nothing is judged while the exam
    // runs.
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'ABCDE' WHERE 顺序号 = 4"));
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'A' WHERE 顺序号 = 5"));
    if (review)
        m_db->exec(QStringLiteral("UPDATE 考生表 SET 考毕否 = 1"));
    openExam();
    goTo(position);

    QString shown;
    for (const char* letter : {"A", "B", "C", "D", "E"}) {
        const bool letterShown = !control<QLabel>(QStringLiteral("Lab%1").arg(QLatin1String(letter)))->isHidden();
        // The options' text boxes follow the question's RichTextBox1: A is box 2, and E is 2 + 4 =
        // 6. Letter and text must be shown or hidden together.
        const int box = 2 + (letter[0] - 'A');
        QCOMPARE(!control<QWidget>(QStringLiteral("RichTextBox%1").arg(box))->isHidden(), letterShown);
        if (letterShown)
            shown += QLatin1String(letter);
    }
    // The letters were collected from A to E, so the expected string has to be in that order.
    QCOMPARE(shown, options);
    auto* text = control<QLineEdit>(QStringLiteral("TextHuiDa"));
    QCOMPARE(!text->isHidden(), typed);
    // Checked for each kind, even while hidden: the text box has one fixed place.
    QCOMPARE(text->pos(), QPoint(120, 552));
    QCOMPARE(text->maxLength(), 20);
    auto* answer = button(QStringLiteral("ButHuiDa"));
    QCOMPARE(!answer->isHidden(), !answerButton.isEmpty());
    QCOMPARE(answer->pos(), buttonAt);
    // Caption and colour have no expected value for a hidden button.
    if (!answerButton.isEmpty()) {
        QCOMPARE(answer->caption(), answerButton);
        QCOMPARE(ui::backColour(answer), buttonColour);
    }
    QCOMPARE(control<QWidget>(QStringLiteral("cmdNext"))->isHidden(), review);
    QCOMPARE(control<QWidget>(QStringLiteral("CmdBiaoJi"))->isHidden(), review);
    // The question box at its place of the exam layout, raised by 200 twips.
    const QRect box = ui::twipsGeometry(control<QWidget>(QStringLiteral("RichTextBox1")));
    QCOMPARE(box.top(), StudyLayout.RichTextBox1.Top);
    QVERIFY(box.top() < 1200);
}

void TestFrmKsKaoShi::pictureSizes()
{
    addSet(smallSet());
    openExam();
    goTo(3);   // kind 2 with a picture: at the right of a narrowed question box
    auto* picture = control<VokPicGif>(QStringLiteral("VokPicGif1"));
    QVERIFY(!picture->isHidden());
    QCOMPARE(picture->BrxWidth(), 280);
    QCOMPARE(picture->BrxHeight(), 210);
    // Each picture of the set is written to this one path, which is why failedPictureShowsNone
    // looks at the pixels and not just at the file name.
    QCOMPARE(picture->BrxPicFile(), ExamPicFolder + QStringLiteral("MyTempTu.jpg"));
    QVERIFY(shows(picture, Qt::red));

    // Big on F12, small again on Esc; the place follows.
    QTest::keyClick(m_window.get(), Qt::Key_F12);
    QCOMPARE(picture->Gfd(), int(VokPicGif::Big));
    // The big picture starts in the window's corner; the small one returns to its place in the
    // layout, which is kept in twips.
    QCOMPARE(picture->pos(), QPoint(0, 0));
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QCOMPARE(picture->Gfd(), int(VokPicGif::Small));
    QCOMPARE(ui::twipsGeometry(picture).topLeft(), QPoint(StudyLayout.VokPicGif1.Left, StudyLayout.VokPicGif1.Top));
    // Esc makes the picture small and must not close the window as well.
    QVERIFY(m_window->isVisible());

    goTo(4);   // no picture: hidden, and the keys leave it so
    QVERIFY(picture->isHidden());
    QCOMPARE(picture->BrxPicFile(), QString());
    QTest::keyClick(m_window.get(), Qt::Key_F12);
    QVERIFY(picture->isHidden());
}

// ---- moves ----------------------------------------------------------------------------------------

void TestFrmKsKaoShi::nextAtTheEnd()
{
    addSet(smallSet());
    openExam();
    goTo(10);
    click(QStringLiteral("cmdNext"));
    QCOMPARE(m_beeps->count(), 1);
    // Next at the last question beeps, tells the examinee and then wraps round to the first.
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("已经到达了数据库尾部！将自动跳转到第一题。")});
    QCOMPARE(shownPosition(), 1);
    // The label belongs to the displayed question; it proves that the question changed along with
    // the position.
    QCOMPARE(label(11)->text(), QStringLiteral("1"));
}

void TestFrmKsKaoShi::previousAtTheStart()
{
    addSet(smallSet());
    openExam();
    click(QStringLiteral("cmdPrevious"));
    // Unlike Next at the end, Previous at the start beeps without a message and stays where it is.
    QCOMPARE(m_beeps->count(), 1);
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(shownPosition(), 1);
    click(QStringLiteral("cmdLast"));
    click(QStringLiteral("cmdPrevious"));
    // From the last position, 10, one step back gives 9, so the button does work away from the
    // start.
    QCOMPARE(shownPosition(), 9);
}

void TestFrmKsKaoShi::keys_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("answered");   // the position whose empty answer Enter stored
    QTest::newRow("PageDown") << 4 << int(Qt::Key_PageDown) << 0 << 5 << 0;
    // Ctrl makes PageDown jump to the end only when held alone. With Shift added, the key is back
    // to a single step.
    QTest::newRow("Ctrl+PageDown") << 4 << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << 10 << 0;
    QTest::newRow("Shift+PageDown") << 4 << int(Qt::Key_PageDown) << int(Qt::ShiftModifier) << 5 << 0;
    QTest::newRow("Ctrl+Shift+PageDown") << 4 << int(Qt::Key_PageDown) << int(Qt::ControlModifier | Qt::ShiftModifier) << 5 << 0;
    QTest::newRow("PageUp") << 4 << int(Qt::Key_PageUp) << 0 << 3 << 0;
    QTest::newRow("Ctrl+PageUp") << 4 << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << 1 << 0;
    QTest::newRow("Home") << 4 << int(Qt::Key_Home) << 0 << 1 << 0;
    QTest::newRow("End") << 4 << int(Qt::Key_End) << 0 << 10 << 0;
    // At a kind with an answer button Enter acts as that button: with nothing ticked it stores an
    // empty answer and moves on. At kind 2, in the next row, it only moves.
    QTest::newRow("Enter with the answer button") << 4 << int(Qt::Key_Return) << 0 << 5 << 4;   // kind 8
    QTest::newRow("Enter on kind 2") << 3 << int(Qt::Key_Enter) << 0 << 4 << 0;
}

void TestFrmKsKaoShi::keys()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);
    QFETCH(int, answered);
    addSet(smallSet());
    openExam();
    goTo(from);
    QTest::keyClick(m_window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(shownPosition(), to);
    QCOMPARE(label(11)->text(), QString::number(to));
    // An empty answer is not null, so this finds the one row that Enter wrote. With answered at 0
    // no position matches, and each of the ten rows must still be null.
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(stored(n).isNull(), n != answered);
    QCOMPARE(m_messages->count(), 0);
}

void TestFrmKsKaoShi::gridAndChangedQuestions()
{
    addSet(smallSet());
    openExam();
    goTo(3);
    clickOption(u'C');   // kind 2: one tick stores it and moves on
    QCOMPARE(shownPosition(), 4);
    // Storing an answer flags the question, so that it is read from the server again before it is
    // next shown.
    QVERIFY(m_window->requeryFlag(3));

    // Changed on the server since: read again before it shows.
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'B' WHERE 顺序号 = 3"));
    // Position 9 is changed as well but has no flag; it serves to show how much the coming re-read
    // covers.
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'D' WHERE 顺序号 = 9"));
    goTo(3);
    QCOMPARE(shownTicks(), QStringLiteral("B√"));
    // The re-read clears the flag.
    QVERIFY(!m_window->requeryFlag(3));
    goTo(9);   // the whole set was read again
    QCOMPARE(shownTicks(), QStringLiteral("D√"));
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'A' WHERE 顺序号 = 9"));
    // Moves away and back. The server now has A for position 9, but no flag is set, so the D in
    // memory is still what shows.
    goTo(1);
    goTo(9);   // no flag: nothing read but the picture
    QCOMPARE(shownTicks(), QStringLiteral("D√"));
    QCOMPARE(m_messages->count(), 0);
}

void TestFrmKsKaoShi::failedPictureShowsNone()
{
    addSet(smallSet());
    openExam();
    auto* picture = control<VokPicGif>(QStringLiteral("VokPicGif1"));
    // The set has a red jpg at position 3, a green one at 9 and a jpg without bytes at 10. They
    // are visited in this order so that each could be mistaken for the one before.
    goTo(3);
    QVERIFY(shows(picture, Qt::red));
    goTo(9);   // another jpg at the same path: its own bytes
    QVERIFY(!picture->isHidden());
    QVERIFY(shows(picture, Qt::green));
    goTo(10);  // a jpg without bytes: no picture, not the one before
    QVERIFY(picture->isHidden());
    QCOMPARE(picture->BrxPicFile(), QString());
    QCOMPARE(m_messages->count(), 0);
}

void TestFrmKsKaoShi::identifiersAndHiddenFrame()
{
    addSet(smallSet());
    // The identifiers and the hidden frame need level 8, so 7 is the highest level that must not
    // get them.
    m_db->beUser(QStringLiteral("user7"), 7);
    openExam();
    auto* frame = control<QGroupBox>(QStringLiteral("FrameYC"));
    QVERIFY(label(9)->isHidden());
    QVERIFY(label(10)->isHidden());
    // The label is hidden, so its handler is called directly. The handler has to check the level
    // itself and not rely on the label being out of reach.
    m_window->lblLabels_Click(9);
    QVERIFY(frame->isHidden());
    closeWindow();

    // The login of the examinee still holds; only the user changes, and that happens before the
    // new window opens.
    m_db->beUser(QStringLiteral("user8"), 8);
    open();
    // Looked up again, because the earlier pointer belonged to the closed window.
    frame = control<QGroupBox>(QStringLiteral("FrameYC"));
    QVERIFY(!label(9)->isHidden());
    QCOMPARE(label(9)->text(), QStringLiteral("X0"));
    QCOMPARE(label(10)->text(), QStringLiteral("PAPER1"));
    click(label(9));
    QVERIFY(!frame->isHidden());
    QCOMPARE(control<QLineEdit>(QStringLiteral("txtFields(6)"))->text(), QStringLiteral("0"));
    // Each click on the label switches the frame, so the second hides it again.
    click(label(9));
    QVERIFY(frame->isHidden());
}

void TestFrmKsKaoShi::captionsGiveTheFocusBack_data()
{
    QTest::addColumn<QString>("caption");
    // The widget's name serves as both the row's name and its data. fromUtf8() is needed for the
    // Chinese ones.
    for (const char* name : {"Label本题", "Label分数", "LabFen", "labTime1", "labTime2", "LabelTs1", "lblLabels(4)"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

// A click on a caption without a command of its own puts the focus back on
// the button that moves on.
void TestFrmKsKaoShi::captionsGiveTheFocusBack()
{
    QFETCH(QString, caption);
    addSet(smallSet());
    openExam();
    // Puts the focus on another button first; otherwise the last check could pass without the
    // click doing anything.
    button(QStringLiteral("dcButTiJiao"))->setFocus();
    QCOMPARE(m_window->focusWidget(), button(QStringLiteral("dcButTiJiao")));
    click(caption);
    QCOMPARE(m_window->focusWidget(), button(QStringLiteral("cmdNext")));
}

void TestFrmKsKaoShi::rightAnswerForAProvenAdministrator_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("password"); // the one the program holds
    QTest::addColumn<QString>("shown");    // at question 3, in the hidden frame
    // Rank and password each fail when alone: user8 has the level and the password but not an
    // administrator's account, and the fourth column is empty for it as it is for the wrong
    // password.
    QTest::newRow("first administrator") << AdminAccount1() << 9 << AdminPassword << "C";
    QTest::newRow("second administrator, level 8") << AdminAccount2() << 8 << AdminPassword << "C";
    QTest::newRow("administrator, wrong password") << AdminAccount1() << 9 << "wrong"
                                                   << "";
    QTest::newRow("level 8, no administrator") << "user8" << 8 << AdminPassword << "";
    QTest::newRow("an examinee") << "user1" << 1 << AdminPassword << "";
}

// The hidden frame's right answer during the exam: for an administrator the
// server has proven, never for anybody else before the hand-in.
void TestFrmKsKaoShi::rightAnswerForAProvenAdministrator()
{
    QFETCH(QString, account);
    QFETCH(int, level);
    QFETCH(QString, password);
    QFETCH(QString, shown);
    addSet(smallSet());
    m_db->beUser(account, level);
    // Set after beUser(), so that the password held by the program can differ from the account's
    // real one, and before the window opens.
    CurrentUser.密码 = password;
    openExam();
    goTo(3);
    // The label stays empty for those without the right, in the same way as examModeOpening
    // expects it.
    QCOMPARE(label(18)->text(), shown);
    QVERIFY(m_window->examMode());
    // The answer shows; it judges nothing: the answer is stored as given.
    clickOption(u'B');
    QCOMPARE(stored(3).toString(), QStringLiteral("B"));
    QCOMPARE(gridColour(3), Answered);
    QCOMPARE(m_messages->count(), 0);
}

// ---- answering ------------------------------------------------------------------------------------

void TestFrmKsKaoShi::ticksPerKind_data()
{
    QTest::addColumn<int>("position");
    // The letters are clicked in reverse where there are several, so that the stored ABCDE proves
    // they are put in order.
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("storedAfterLast");   // "-": nothing stored
    QTest::addColumn<float>("score");
    // Expected points: half a point for the right answer at kind 0, a full one at kind 2, two at
    // kinds 8 and 9, and none for the wrong B at kind 1.
    QTest::newRow("kind 0, one tick") << 1 << "E" << "E" << 0.5f;
    QTest::newRow("kind 1, one tick") << 2 << "B" << "B" << 0.0f;
    QTest::newRow("kind 2, one tick") << 3 << "C" << "C" << 1.0f;
    // Kinds 8 and 9 store by themselves once each of their options is ticked, which takes five
    // ticks and four.
    QTest::newRow("kind 8, five ticks") << 4 << "EDCBA" << "ABCDE" << 2.0f;
    QTest::newRow("kind 9, four ticks") << 5 << "DCBA" << "ABCD" << 2.0f;
    // Kind 16 shows the option E beside its text box, but a tick there does not store anything.
    QTest::newRow("kind 16 never") << 8 << "E" << "-" << 0.0f;
}

void TestFrmKsKaoShi::ticksPerKind()
{
    QFETCH(int, position);
    QFETCH(QString, clicks);
    QFETCH(QString, storedAfterLast);
    QFETCH(float, score);
    addSet(smallSet());
    // Marked beforehand, so that the test can see the answer taking the mark away, both in the row
    // and in the grid's colour.
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 标记人 = 'x' WHERE 顺序号 = ?"), {position});
    openExam();
    goTo(position);
    // Stops one short of the last letter: up to there nothing may be stored and the position may
    // not change. With a single letter the loop does not run, and the two checks describe the
    // start.
    for (int i = 0; i < clicks.size() - 1; ++i)
        clickOption(clicks.at(i));
    QCOMPARE(shownPosition(), position);
    QVERIFY(stored(position).isNull());
    clickOption(clicks.back());
    if (storedAfterLast == QLatin1String("-")) {
        QVERIFY(stored(position).isNull());
        QCOMPARE(shownPosition(), position);
        return;
    }
    QCOMPARE(stored(position).toString(), storedAfterLast);
    QCOMPARE(stored(position, QStringLiteral("考试得分")).toFloat(), score);
    // Equality with Now() needs a clock that gives the same value here as at the moment of
    // storing.
    QCOMPARE(stored(position, QStringLiteral("考试时间")).toDateTime(), Now());
    QCOMPARE(stored(position, QStringLiteral("标记人")).toString(), QString());
    QCOMPARE(gridColour(position), Answered);
    QCOMPARE(shownPosition(), position + 1);   // on to the next question
    QCOMPARE(m_messages->count(), 0);
}

void TestFrmKsKaoShi::ticksInAnyOrder()
{
    addSet(smallSet());
    openExam();
    goTo(6);   // kind 10
    // Three ticks at kind 10 leave the question open; here it takes the button or Enter to store.
    for (QChar letter : {u'C', u'A', u'E'})
        clickOption(letter);
    QCOMPARE(shownTicks(), QStringLiteral("A√C√E√"));
    click(QStringLiteral("ButHuiDa"));
    // Clicked as C, A, E and stored as ACE, which earns the full 2 points.
    QCOMPARE(stored(6).toString(), QStringLiteral("ACE"));
    QCOMPARE(stored(6, QStringLiteral("考试得分")).toFloat(), 2.0f);

    // Back to it: read again, the stored ticks shown; a second answer stores too.
    goTo(6);
    QCOMPARE(shownTicks(), QStringLiteral("A√C√E√"));
    // A click on a ticked letter takes the tick away, so ACE becomes AC.
    clickOption(u'E');
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCOMPARE(stored(6).toString(), QStringLiteral("AC"));
    // An incomplete answer earns nothing; there are no part points, and the 2 points of the first
    // answer are replaced.
    QCOMPARE(stored(6, QStringLiteral("考试得分")).toFloat(), 0.0f);
    QCOMPARE(shownPosition(), 7);

    // The answer button with nothing ticked stores the empty answer.
    goTo(4);
    click(QStringLiteral("ButHuiDa"));
    QCOMPARE(stored(4).toString(), QString());
    // toString() gives an empty text for null as well, so this second check is what proves that an
    // answer was written.
    QVERIFY(!stored(4).isNull());
    QCOMPARE(m_messages->count(), 0);
}

void TestFrmKsKaoShi::typedAnswer()
{
    addSet(smallSet());
    openExam();
    goTo(7);   // kind 14, 答案 ab
    auto* text = control<QLineEdit>(QStringLiteral("TextHuiDa"));
    // The blank is taken out before storing and judging: "a b" becomes "ab", which is the right
    // answer.
    text->setText(QStringLiteral("a b"));
    click(QStringLiteral("ButHuiDa"));
    QCOMPARE(stored(7).toString(), QStringLiteral("ab"));
    QCOMPARE(stored(7, QStringLiteral("考试得分")).toFloat(), 2.0f);

    goTo(7);
    // Shown as it was stored, without the blank.
    QCOMPARE(text->text(), QStringLiteral("ab"));
    text->setText(QStringLiteral("A B"));
    click(QStringLiteral("ButHuiDa"));
    QCOMPARE(stored(7).toString(), QStringLiteral("AB"));
    QCOMPARE(stored(7, QStringLiteral("考试得分")).toFloat(), 0.0f);   // case counts
}

void TestFrmKsKaoShi::anotherExamineesRow()
{
    addSet(smallSet());
    openExam();
    goTo(3);
    // Changed after the opening, so the window still holds the questions of e1 while the program's
    // examinee is now e2.
    CurrentExaminee.考试人 = QStringLiteral("e2");
    clickOption(u'C');
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("你不能回答{其它考生}的测试题！")});
    QVERIFY(stored(3).isNull());
    // A refused answer leaves the examinee at the question, with its grid button still unanswered.
    QCOMPARE(shownPosition(), 3);
    QCOMPARE(gridColour(3), Unanswered);
}

void TestFrmKsKaoShi::rowDeletedMeanwhile()
{
    addSet(smallSet());
    openExam();
    goTo(3);
    // Deleted after the opening: the window still shows the question, and the loss comes to light
    // when the answer is stored.
    m_db->exec(QStringLiteral("DELETE FROM 考题库 WHERE 顺序号 = 3"));
    clickOption(u'C');
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().text,
             QStringLiteral("考试过程中，因多次修改同一道试题的数据，现需要重新提取远程数据！"));
    QCOMPARE(m_messages->last().title, QStringLiteral("重新提取数据"));
    // The answer must not end up in the row that moves up to third place.
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考题库 WHERE 考试回答 IS NOT NULL")), 0);
    QCOMPARE(gridColour(3), Unanswered);
    // Read again and shown at the same place: the question that is third now.
    QCOMPARE(shownPosition(), 3);
    // X8 was the fourth question. With the third gone, position 3 now shows it.
    QCOMPARE(label(9)->text(), QStringLiteral("X8"));
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmKsKaoShi::reviewStoresNothing()
{
    addSet(smallSet());
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 考毕否 = 1"));
    openExam();
    goTo(3);
    // A is not the right answer, so a tick taken over by mistake would show up in the next line.
    clickOption(u'A');
    // Nothing was answered here; the tick on C is the right answer that review mode displays.
    QCOMPARE(shownTicks(), QStringLiteral("C√"));
    QCOMPARE(shownPosition(), 3);
    click(QStringLiteral("ButHuiDa"));   // only moves on
    QCOMPARE(shownPosition(), 4);
    // IS NOT NULL would also count an empty answer, so the answer button really stored nothing in
    // review.
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考题库 WHERE 考试回答 IS NOT NULL")), 0);
    click(QStringLiteral("CmdBiaoJi"));
    QVERIFY(!button(QStringLiteral("CmdBiaoJi"))->isEnabled());
}

// With BRX_SCREENSHOT_DIR set: exam mode on a choice question with a picture
// and on a typed one, and review mode.
void TestFrmKsKaoShi::screenshots()
{
    if (qEnvironmentVariableIsEmpty("BRX_SCREENSHOT_DIR"))
        QSKIP("BRX_SCREENSHOT_DIR not set");
    // The answered and marked rows are there to give the grid its different colours in the
    // pictures.
    addSet(smallSet());
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'A' WHERE 顺序号 IN (1, 2)"));
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 标记人 = 'x' WHERE 顺序号 = 5"));
    openExam();
    goTo(3);
    clickOption(u'B');
    // The answer moved the window on to position 4, so it goes back to show the question with its
    // tick.
    goTo(3);
    saveScreenshot(m_window.get(), QStringLiteral("FrmKsKaoShi-exam-choice.png"));
    goTo(7);
    // Typed but not submitted, so the blank is still to be seen.
    control<QLineEdit>(QStringLiteral("TextHuiDa"))->setText(QStringLiteral("a b"));
    saveScreenshot(m_window.get(), QStringLiteral("FrmKsKaoShi-exam-typed.png"));
    closeWindow();
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 考毕否 = 1"));
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'AC' WHERE 顺序号 = 6"));
    openExam();
    goTo(6);
    saveScreenshot(m_window.get(), QStringLiteral("FrmKsKaoShi-review.png"));

    // Handed in, the marking refused: the questions to look through, nothing
    // to answer.
    closeWindow();
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 考毕否 = 0"));
    // Must be in place before the hand-in below; the flag for finished is first taken back so that
    // the window opens in exam mode again.
    refuseMarking();
    openExam();
    // Handing in asks for a confirmation, and the answer has to be waiting before the click.
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("dcButTiJiao"));
    goTo(3);
    saveScreenshot(m_window.get(), QStringLiteral("FrmKsKaoShi-handed-in.png"));
}

// The moc output is included after this line because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFrmKsKaoShi)
#include "tst_frmkskaoshi.moc"
