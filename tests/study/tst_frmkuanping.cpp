// The study window on a small bank, driven by objectName: display and layout
// by kind, moves and keys, answering and counting, the explanation panel and
// its countdown on the manual clock, the panel's buttons, the movable answer
// frame, the edit button and the faults mended on the way.
#include "StudyFixture.h"
#include "display/VokPicGif.h"
#include "platform/media/AnimatedPicture.h"
#include "platform/media/ImageBox.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/LineShape.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "study/FrmKuanPing.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace study_test;

namespace {

// The tests compare this text as the whole list of recorded messages, so a second end message
// fails them as surely as a missing one.
const QString EndText = QStringLiteral("已经到达了数据库尾部！将自动跳转到第一题。");
const QString RightVerdict = QStringLiteral("你真棒！ =>  下一题");
const QString WrongVerdict = QStringLiteral("回答错误！ ==>  下一题");
const QString Tick = QStringLiteral("√");
// This is the Greek capital chi, U+03A7, not the Latin letter X that it resembles. Typing a Latin
// X here would make the comparisons of shown marks fail although the output looks the same.
const QString Wrong = QStringLiteral("\u03A7");

// Builds the objectName of one element of the label array, in the form lblLabels(5) that
// dropAnswerFrame spells out by hand.
QString lbl(int i)
{
    return ui::arrayName(QStringLiteral("lblLabels"), i);
}

} // namespace

// Qt Test runs init and cleanup around each row of a test, and a slot ending in _data supplies the
// rows of the test of the same name. The window and the message recorder, m_window and m_messages,
// come from the WindowTest base, while the bank and the doubles are held here.
class TestFrmKuanPing : public QObject, public testsupport::WindowTest<FrmKuanPing> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // display
    void opensOnFirstRow();
    void optionsByKind_data();
    void optionsByKind();
    void answerFrameByKind_data();
    void answerFrameByKind();
    void pictureSizes_data();
    void pictureSizes();
    void questionPicture();
    void pictureTypeThatNamesNoFile();
    void failedExtractionShowsNoPicture();
    void editButton_data();
    void editButton();
    void identifierLabels_data();
    void identifierLabels();
    void openingFailures_data();
    void openingFailures();

    // moves and keys
    void typedPosition_data();
    void typedPosition();
    void endOfListWrapsOnce_data();
    void endOfListWrapsOnce();
    void pageDownReleasedUnderTheEndMessage_data();
    void pageDownReleasedUnderTheEndMessage();
    void backOnFirstRowBeepsOnly();
    void navigationKeys();
    void enterSubmitsWhileFrameShows();

    // answers
    void singleChoice_data();
    void singleChoice();
    void multipleChoice();
    void multipleChoiceAllTicked();
    void typedAnswer_data();
    void typedAnswer();
    void clicksAfterMarkingReopenPanel();

    // countdown
    void plainCountdownWithoutPanel();
    void missingAnimationIsSkipped();
    void panelCountsDownDisplayTime();
    void typedAnswerCountsTen();
    void reopenedPanelCountsEight();
    void secondsLabelStopsCountdown();
    void enlargedExplanationPicturePauses();
    void escapeHidesPanelCountdownGoesOn();

    // panel buttons
    void panelMoves_data();
    void panelMoves();
    void hideShowsDisplayTime_data();
    void hideShowsDisplayTime();
    void editNeedsLargeScreen();
    void editHandsOverToEditor();

    // answer frame
    void dropAnswerFrame();
    void dragAnswerFrameWithMouse();
    void dropOnALineChangesNothing_data();
    void dropOnALineChangesNothing();

    // faults mended
    void explanationPictureResizeBeforeAnswer();
    void countdownEndingUnderEndMessage();

private:
    // Opens the window for a test that expects its rows to load. A test that wants loading to fail
    // calls create() directly instead.
    void makeWindow();
    QString text(const QString& label) const { return control<QLabel>(label)->text(); }
    // Reads the control's own hidden flag, not whether it can be seen on the screen. A control
    // inside a hidden frame can therefore still count as shown, which is why frames and the
    // controls in them are checked separately.
    bool shown(const QString& name) const { return !control(name)->isHidden(); }
    // The click goes to the viewport because that child covers the text area of a scrolling box
    // and is what receives a person's mouse press there.
    void clickBox(const QString& name)
    {
        click(control<RichTextBox>(name)->viewport());
    }
    // Sends a press and a release to the named control. The default, cmdNext, is the control that
    // has the focus when the window opens; other names show that the window's keys work from
    // elsewhere too.
    void key(int qtKey, Qt::KeyboardModifiers modifiers = {}, const QString& at = QStringLiteral("cmdNext"))
    {
        QTest::keyClick(control(at), Qt::Key(qtKey), modifiers);
    }
    // One tick is half a second on the manual clock, so ticks(10) advances 5000 ms at once without
    // waiting. A ten-second countdown ends on its 20th tick.
    void ticks(int count) { m_doubles->clock.advance(qint64(count) * 500); }
    // Positions count from 1, so on a bank of three questions the last row is 3.
    int position() const { return m_window->rows().AbsolutePosition(); }
    QString shownTicks() const { return study_test::shownTicks(m_window.get()); }
    bool timerRunning() const { return control<ui::Timer>(QStringLiteral("TimerMiao"))->isActive(); }
    // Gives a control's place in twips, the unit of the study layout. 15 twips make one pixel
    // here, so the pixel point (20, 10) is (300, 150) in twips.
    QRect place(const QString& name) const { return ui::twipsGeometry(control(name)); }

    std::unique_ptr<StudyBank> m_bank;
    std::unique_ptr<WindowDoubles> m_doubles;
};

// Each test row starts on a fresh bank, clock, beep counter and message recorder, so counts begin
// at zero. CurrentUser is shared by the whole program and some tests change it, hence the reset.
// At level 1 the edit button shows on other users' questions too, while the identifier labels,
// which need level 8, stay hidden.
void TestFrmKuanPing::init()
{
    m_bank = std::make_unique<StudyBank>();
    m_doubles = std::make_unique<WindowDoubles>();
    m_messages = std::make_unique<ui::MessageRecorder>();
    CurrentUser.用户号 = SingleMachineUser;
    CurrentUser.信誉度 = 1;
}

// Tears down in the reverse order of init. The window goes first because its timer runs on the
// clock in m_doubles and its rows are read from the bank.
void TestFrmKuanPing::cleanup()
{
    closeWindow();
    m_messages.reset();
    m_doubles.reset();
    m_bank.reset();
}

void TestFrmKuanPing::makeWindow()
{
    open();
    QVERIFY(m_window->loaded());
}

// ---- display ------------------------------------------------------------------------

void TestFrmKuanPing::opensOnFirstRow()
{
    // Ten questions of kind 2 with the answer C and a score of 0.5. The expectations below rest on
    // these values and on the identifiers q01, q02 and so on.
    addQuestions(10, QStringLiteral("2"), QStringLiteral("C"), {{QStringLiteral("得分数"), 0.5}});
    makeWindow();

    QCOMPARE(m_window->objectName(), QStringLiteral("FrmKuanPing"));
    QCOMPARE(m_window->windowTitle(), StudyCaption);
    // The default layout is 15360 by 11520 twips, which is 1024 by 768 pixels. Taking off 90 and
    // 510 twips leaves a window of 1018 by 734 pixels.
    QCOMPARE(m_window->size(), QSize((15360 - 90) / 15, (11520 - 510) / 15));
    // The position is shown in three places, the input box, label 11 and the number button, and
    // they have to agree.
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextJiLu"))->text(), QStringLiteral("1"));
    QCOMPARE(text(lbl(11)), QStringLiteral("1"));
    QCOMPARE(control<QPushButton>(QStringLiteral("dcButNum"))->text(), QStringLiteral("1"));
    QCOMPARE(text(QStringLiteral("LabJiLu")), QStringLiteral("/10"));
    QCOMPARE(control<RichTextBox>(QStringLiteral("RichTextBox1"))->Text(), QStringLiteral("题目 q01"));
    // Options A to E sit in RichTextBox2 to RichTextBox6, so RichTextBox4 holds the text of option
    // C.
    QCOMPARE(control<RichTextBox>(QStringLiteral("RichTextBox4"))->Text(), QStringLiteral("丙"));
    QCOMPARE(text(lbl(6)), QStringLiteral("单选1"));
    QCOMPARE(text(lbl(14)), QStringLiteral("0.5"));
    QCOMPARE(text(lbl(9)), QStringLiteral("q01"));
    // This is the label's text before a countdown has written to it. A countdown writes one
    // decimal, as in 5.0 秒, so a value without one shows that no countdown has touched the label.
    QCOMPARE(text(QStringLiteral("LabelMiaoShu")), QStringLiteral("30 秒"));
    QVERIFY(!shown(QStringLiteral("FrameDaAn")));
    QVERIFY(!shown(QStringLiteral("GifOkErr")));
    QVERIFY(!timerRunning());
    QCOMPARE(shownTicks(), QString());
    QCOMPARE(m_window->focusWidget(), control(QStringLiteral("cmdNext")));
}

void TestFrmKuanPing::optionsByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("emptyCToE");
    QTest::addColumn<QString>("letters");
    // The index is the kind. Kind 0 shows option E alone and kind 1 shows A and B. From 2 to 13
    // even kinds show five options and odd kinds four, and the typed kinds 14 and 15 show none.
    const char* filled[16] = {"E",     "AB",   "ABCDE", "ABCD", "ABCDE", "ABCD", "ABCDE", "ABCD",
                              "ABCDE", "ABCD", "ABCDE", "ABCD", "ABCDE", "ABCD", "",      ""};
    for (int kind = 0; kind < 16; ++kind) {
        // Kinds 2 to 13 hide options C to E without text; the others keep
        // what their layout shows.
        const bool choice = kind >= 2 && kind <= 13;
        QTest::addRow("kind %d, options filled", kind) << kind << false << filled[kind];
        // With C to E empty, kind 2 drops from ABCDE to AB, but kind 0 still shows its E, because
        // hiding by empty text applies to kinds 2 to 13. The 16 kinds and two fillings give 32
        // rows.
        QTest::addRow("kind %d, C to E empty", kind) << kind << true << (choice ? "AB" : filled[kind]);
    }
}

void TestFrmKuanPing::optionsByKind()
{
    QFETCH(int, kind);
    QFETCH(bool, emptyCToE);
    QFETCH(QString, letters);
    Row extra;
    if (emptyCToE) {
        // Empty, and as the editor leaves an emptied box: a lone control character.
        extra = {{QStringLiteral("选C"), QString()}, {QStringLiteral("选D"), QStringLiteral("\b")},
                 {QStringLiteral("选E"), QVariant()}};
    }
    addQuestion(QStringLiteral("q1"), 10, QString::number(kind), QStringLiteral("A"), extra);
    makeWindow();

    QString shownLetters;
    for (int i = 0; i < 5; ++i) {
        const QString letter = QString(QChar(u'A' + i));
        const bool letterShown = shown(QStringLiteral("Lab") + letter);
        // An option's letter and its text box have to be shown or hidden together: LabA goes with
        // RichTextBox2 and LabE with RichTextBox6. A letter without its box fails here, before the
        // letters are compared.
        QCOMPARE(shown(QStringLiteral("RichTextBox%1").arg(i + 2)), letterShown);
        if (letterShown)
            shownLetters += letter;
    }
    QCOMPARE(shownLetters, letters);
}

void TestFrmKuanPing::answerFrameByKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("frameShown");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("buttonTop");
    const QString choice = QStringLiteral(" 选择多个选项后，提交答案 ");
    const QString typed = QStringLiteral(" 请在文本框中输入你的回答 ");
    // Kinds below 14, the negative one included, take the choice caption and keep the frame hidden
    // at opening. From 14 up, 16 included, the frame shows at once. It is then 360 twips taller
    // and its button stands 660 twips lower, which makes room for the text box.
    QTest::newRow("knowledge") << "0" << false << choice << 1860 << 720;
    QTest::newRow("true/false") << "1" << false << choice << 1860 << 720;
    QTest::newRow("multiple choice") << "8" << false << choice << 1860 << 720;
    QTest::newRow("last choice kind") << "13" << false << choice << 1860 << 720;
    QTest::newRow("negative kind") << "-1" << false << choice << 1860 << 720;
    QTest::newRow("fill-in") << "14" << true << typed << 2220 << 1380;
    QTest::newRow("free answer") << "15" << true << typed << 2220 << 1380;
    QTest::newRow("above 15") << "16" << true << typed << 2220 << 1380;
}

void TestFrmKuanPing::answerFrameByKind()
{
    QFETCH(QString, kind);
    QFETCH(bool, frameShown);
    QFETCH(QString, caption);
    QFETCH(int, height);
    QFETCH(int, buttonTop);
    addQuestion(QStringLiteral("q1"), 10, kind, QStringLiteral("A"));
    makeWindow();

    auto* frame = control<QGroupBox>(QStringLiteral("FrameHuiDa"));
    QCOMPARE(!frame->isHidden(), frameShown);
    QCOMPARE(frame->title(), caption);
    QCOMPARE(place(QStringLiteral("FrameHuiDa")).height(), height);
    QCOMPARE(place(QStringLiteral("dcButHuiDa")).y(), buttonTop);
    QCOMPARE(shown(QStringLiteral("TextHuiDa")), frameShown);
}

void TestFrmKuanPing::pictureSizes_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("small");
    QTest::addColumn<QSize>("big");
    // Sizes are in pixels. The first layout's big picture fills 1020 by 738, while the second
    // keeps the 4:3 shape, 738 * 4 / 3 = 984.
    QTest::newRow("1024 x 768, picture right") << 1 << "2" << QSize(280, 210) << QSize(1020, 738);
    QTest::newRow("1280 x 768, picture left") << 3 << "4" << QSize(891, 668) << QSize(984, 738);
}

void TestFrmKuanPing::pictureSizes()
{
    QFETCH(int, layout);
    QFETCH(QString, kind);
    QFETCH(QSize, small);
    QFETCH(QSize, big);
    StudyBank::useLayout(layout);
    addQuestion(QStringLiteral("q1"), 10, kind, QStringLiteral("A"),
                {{QStringLiteral("图片"), QStringLiteral("jpg")}, {QStringLiteral("位图"), pictureBytes("JPG")}});
    makeWindow();

    auto* picture = control<VokPicGif>(QStringLiteral("VokPicGif1"));
    QCOMPARE(QSize(picture->BrxWidth(), picture->BrxHeight()), small);
    QCOMPARE(QSize(picture->BrxWidth9(), picture->BrxHeight9()), big);
    // A picture opens at its small size, so the control's real size has to match the small
    // measures and not the big ones.
    QCOMPARE(picture->size(), small);
    // The explanation picture's small place is the same everywhere.
    auto* explanation = control<VokPicGif>(QStringLiteral("VokPicGif2"));
    QCOMPARE(QSize(explanation->BrxWidth(), explanation->BrxHeight()), QSize(280, 210));
}

// Follows a stored picture from the bank to the temporary file and the control, through both
// sizes, and then on to a question without a picture.
void TestFrmKuanPing::questionPicture()
{
    const QByteArray bytes = pictureBytes("JPG");
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("2"), QStringLiteral("A"),
                {{QStringLiteral("图片"), QStringLiteral("jpg")}, {QStringLiteral("位图"), bytes}});
    addQuestion(QStringLiteral("q2"), 20, QStringLiteral("2"), QStringLiteral("A"));
    makeWindow();

    auto* picture = control<VokPicGif>(QStringLiteral("VokPicGif1"));
    const QString file = TempPicBase1 + QStringLiteral(".jpg");
    QVERIFY(!picture->isHidden());
    QCOMPARE(picture->BrxPicFile(), file);
    QCOMPARE(picture->Gfd(), int(VokPicGif::Small));
    QVERIFY(!picture->Image1()->isHidden());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The stored bytes have to reach the file unchanged. The picture type gives the file its
    // extension and takes no part in converting the content.
    QCOMPARE(written.readAll(), bytes);

    // F12 enlarges it to its big place, Esc brings it back.
    key(Qt::Key_F12);
    QCOMPARE(picture->Gfd(), int(VokPicGif::Big));
    QCOMPARE(ui::twipsGeometry(picture).topLeft(),
             QPoint(StudyLayout.VokPicGif1.BigLeft, StudyLayout.VokPicGif1.BigTop));
    key(Qt::Key_Escape);
    QCOMPARE(picture->Gfd(), int(VokPicGif::Small));
    QCOMPARE(ui::twipsGeometry(picture).topLeft(), QPoint(StudyLayout.VokPicGif1.Left, StudyLayout.VokPicGif1.Top));

    // The second question has no picture, so the control hides and also drops its file name. A
    // name left behind would still point at the first question's file.
    key(Qt::Key_PageDown);
    QVERIFY(picture->isHidden());
    QCOMPARE(picture->BrxPicFile(), QString());
}

void TestFrmKuanPing::pictureTypeThatNamesNoFile()
{
    // The type word comes from the bank (and from the server before it): only
    // picture types may become part of a path.
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("2"), QStringLiteral("A"),
                {{QStringLiteral("图片"), QStringLiteral("/..")}, {QStringLiteral("位图"), pictureBytes("JPG")}});
    makeWindow();

    auto* picture = control<VokPicGif>(QStringLiteral("VokPicGif1"));
    QVERIFY(picture->isHidden());
    QCOMPARE(picture->BrxPicFile(), QString());
    // A hidden picture does not prove that nothing was written. The folder is therefore searched
    // for files that begin with the temporary name.
    QCOMPARE(QDir(m_bank->folder().picFolder()).entryList({QStringLiteral("MyTempTu*")}, QDir::Files), QStringList());
}

void TestFrmKuanPing::failedExtractionShowsNoPicture()
{
    // The second question names a picture but stores no bytes: the first
    // question's picture must not show again from the same temporary file.
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("2"), QStringLiteral("A"),
                {{QStringLiteral("图片"), QStringLiteral("jpg")}, {QStringLiteral("位图"), pictureBytes("JPG")}});
    addQuestion(QStringLiteral("q2"), 20, QStringLiteral("2"), QStringLiteral("A"),
                {{QStringLiteral("图片"), QStringLiteral("jpg")}});
    makeWindow();
    key(Qt::Key_PageDown);

    auto* picture = control<VokPicGif>(QStringLiteral("VokPicGif1"));
    // The row names a picture type, so the control stays visible and keeps the file name, unlike
    // for a question without a picture. The old file has to be gone, and Label1 stands in for the
    // image.
    QVERIFY(!picture->isHidden());
    QCOMPARE(picture->BrxPicFile(), TempPicBase1 + QStringLiteral(".jpg"));
    QVERIFY(!QFile::exists(TempPicBase1 + QStringLiteral(".jpg")));
    QVERIFY(picture->Image1()->isHidden());
    QVERIFY(!picture->Label1()->isHidden());
}

// The button shows for the question's owner at level 0 already, and for other users from level 1.
void TestFrmKuanPing::editButton_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("visible");
    QTest::newRow("owner at level 0") << SingleMachineUser << 0 << true;
    QTest::newRow("another user's question at level 0") << "zhang" << 0 << false;
    QTest::newRow("another user's question at level 1") << "zhang" << 1 << true;
}

void TestFrmKuanPing::editButton()
{
    QFETCH(QString, owner);
    QFETCH(int, level);
    QFETCH(bool, visible);
    CurrentUser.信誉度 = std::uint8_t(level);
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("2"), QStringLiteral("A"), {{QStringLiteral("用户号"), owner}});
    makeWindow();
    QCOMPARE(shown(QStringLiteral("dcButEdit")), visible);

    // A repaint decides again, by the same rule.
    CurrentUser.信誉度 = visible ? 0 : 1;
    // The level is flipped against the first result: to 0 where the button showed, to 1 where it
    // did not. The owner still sees it at level 0, the second row gains it at level 1, and the
    // third row loses it at level 0.
    const bool nowVisible = owner == SingleMachineUser || !visible;
    m_window->repaint();
    // QTRY_COMPARE keeps the event loop running until the value matches or time runs out, so the
    // check also holds when the change arrives through a later event.
    QTRY_COMPARE(shown(QStringLiteral("dcButEdit")), nowVisible);
}

// Two ways lead to the identifiers: a level of at least 8, or an administrator account, for which
// level 0 is enough. Levels 7 and 8 stand on both sides of the limit.
void TestFrmKuanPing::identifierLabels_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("visible");
    QTest::newRow("level 7") << SingleMachineUser << 7 << false;
    QTest::newRow("level 8") << SingleMachineUser << 8 << true;
    QTest::newRow("administrator at level 0") << AdminAccount1() << 0 << true;
}

void TestFrmKuanPing::identifierLabels()
{
    QFETCH(QString, user);
    QFETCH(int, level);
    QFETCH(bool, visible);
    CurrentUser.用户号 = user;
    CurrentUser.信誉度 = std::uint8_t(level);
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("2"), QStringLiteral("A"),
                {{QStringLiteral("试卷号"), QStringLiteral("P1")}});
    makeWindow();
    // Label 9 holds the question's identifier and label 10 that of its paper. Label 0 shows and
    // hides with them.
    for (const int i : {0, 9, 10})
        QCOMPARE(shown(lbl(i)), visible);
    // Checked in all three rows: the text is filled in even where the label is hidden, so
    // visibility alone decides what the user sees.
    QCOMPARE(text(lbl(10)), QStringLiteral("P1"));
}

void TestFrmKuanPing::openingFailures_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    // The first query names a table that does not exist, so the database refuses it. The second is
    // a valid query that matches no row. The two failures have different messages.
    QTest::newRow("query fails") << "Select 问题 from 无此表" << "读取学习试题时出错，无法打开学习窗口！";
    QTest::newRow("no row") << StudyColumns + " WHERE 试卷号 = 'none'" << "按当前的学习条件，没有找到可以学习的试题！";
}

void TestFrmKuanPing::openingFailures()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    addQuestions(1);
    // Replaced after a question has been stored, so the bank itself is usable and the failure
    // comes from the query alone.
    StudySql = sql;
    create();
    QVERIFY(!m_window->loaded());
    QCOMPARE(m_messages->count(), 1);
    // The message may go on after the expected words, so the test compares its beginning. The next
    // check makes sure that the local database password appears nowhere in the whole text.
    QVERIFY(m_messages->last().text.startsWith(message));
    QVERIFY(!m_messages->last().text.contains(LocalDbPassword));
    // The window closes without showing.
    QCOMPARE(m_window->exec(), int(QDialog::Rejected));
    QVERIFY(!m_window->isVisible());
}

// ---- moves and keys -------------------------------------------------------------------

void TestFrmKuanPing::typedPosition_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row");
    // The window opens on row 1 of 10, so an entry that means next ends on row 2. That happens for
    // 0 and 11, which lie outside 1 to 10, for 1, which is the current row, and for x, which is no
    // number.
    QTest::newRow("7") << "7" << 7;
    QTest::newRow("0: next") << "0" << 2;
    QTest::newRow("past the end: next") << "11" << 2;
    QTest::newRow("current: next") << "1" << 2;
    // Fractions are rounded with halves going to the even number: 3.5 becomes 4 and 2.5 becomes 2.
    // Rounding halves up would send 2.5 to row 3.
    QTest::newRow("3.5 to even") << "3.5" << 4;
    QTest::newRow("2.5 to even") << "2.5" << 2;
    QTest::newRow("not a number: next") << "x" << 2;
}

void TestFrmKuanPing::typedPosition()
{
    QFETCH(QString, typed);
    QFETCH(int, row);
    addQuestions(10);
    makeWindow();
    auto* box = control<QLineEdit>(QStringLiteral("TextJiLu"));
    box->setText(typed);
    key(Qt::Key_Return, {}, QStringLiteral("TextJiLu"));

    QCOMPARE(position(), row);
    QCOMPARE(box->text(), QString::number(row));
    // The identifier is padded to two digits, so row 7 expects q07. This shows that the question
    // itself has changed and not just the number in the box.
    QCOMPARE(text(lbl(9)), QStringLiteral("q%1").arg(row, 2, 10, QLatin1Char('0')));
    // An unusable entry moves on silently; the user gets no message about it.
    QCOMPARE(m_messages->count(), 0);
}

void TestFrmKuanPing::endOfListWrapsOnce_data()
{
    QTest::addColumn<QString>("trigger");
    // Three controls and two keys can step past the last row, and all five have to behave alike
    // there.
    for (const char* trigger : {"cmdNext", "PageDown", "Enter", "dcButNum", "LabJiLu"})
        QTest::newRow(trigger) << QString::fromLatin1(trigger);
}

void TestFrmKuanPing::endOfListWrapsOnce()
{
    QFETCH(QString, trigger);
    addQuestions(3);
    makeWindow();
    click(QStringLiteral("cmdLast"));
    QCOMPARE(position(), 3);

    if (trigger == u"PageDown")
        key(Qt::Key_PageDown);
    else if (trigger == u"Enter")
        key(Qt::Key_Enter);
    else
        click(trigger);

    QCOMPARE(m_messages->texts(), QStringList{EndText});
    QCOMPARE(m_messages->last().title, QString());
    // One step past the end gives one message, one beep and one jump to the first row. Handling
    // the same step twice would raise these counts or end on row 2.
    QCOMPARE(m_doubles->beeps.count(), 1);
    QCOMPARE(position(), 1);
    QCOMPARE(text(lbl(9)), QStringLiteral("q01"));
}

void TestFrmKuanPing::pageDownReleasedUnderTheEndMessage_data()
{
    QTest::addColumn<int>("rows");
    // The small banks bring out a step handled twice. With one row it would reach the end again
    // and show a second message; with two or three rows it would leave the window on row 2.
    for (int rows : {1, 2, 3})
        QTest::newRow(qPrintable(QStringLiteral("%1 rows").arg(rows))) << rows;
}

void TestFrmKuanPing::pageDownReleasedUnderTheEndMessage()
{
    // A person lets PageDown go while the end message is open: the press is
    // handled once all the same.
    QFETCH(int, rows);
    addQuestions(rows);
    makeWindow();
    click(QStringLiteral("cmdLast"));
    // The recorder calls this while the message is showing, so the key is released in the middle
    // of handling its own press.
    m_messages->setOnShow(
        [this](const ui::MessageRequest&) { QTest::keyRelease(control(QStringLiteral("cmdNext")), Qt::Key_PageDown); });
    // The press is sent alone, without QTest::keyClick, because the release comes from the
    // callback above. A keyClick would send a second release afterwards.
    QTest::keyPress(control(QStringLiteral("cmdNext")), Qt::Key_PageDown);

    QCOMPARE(m_messages->texts(), QStringList{EndText});
    QCOMPARE(m_doubles->beeps.count(), 1);
    QCOMPARE(position(), 1);
    QCOMPARE(text(lbl(9)), QStringLiteral("q01"));
}

// Moving back from the first row does not wrap to the last one and gives no message, just a beep.
void TestFrmKuanPing::backOnFirstRowBeepsOnly()
{
    addQuestions(3);
    makeWindow();
    key(Qt::Key_PageUp);
    QCOMPARE(position(), 1);
    QCOMPARE(m_doubles->beeps.count(), 1);
    QCOMPARE(m_messages->count(), 0);

    click(QStringLiteral("cmdNext"));
    click(QStringLiteral("cmdPrevious"));
    QCOMPARE(position(), 1);
    // Still the one beep from before: returning from row 2 to row 1 is an ordinary move, and the
    // beep belongs to a step that cannot be made.
    QCOMPARE(m_doubles->beeps.count(), 1);
}

void TestFrmKuanPing::navigationKeys()
{
    addQuestions(5);
    makeWindow();
    key(Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(position(), 5);
    key(Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(position(), 1);
    // With Shift added to Ctrl the key no longer jumps to the last row but moves one row on, from
    // 1 to 2.
    key(Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(position(), 2);
    key(Qt::Key_End);
    QCOMPARE(position(), 5);
    key(Qt::Key_Home);
    QCOMPARE(position(), 1);
    // Whatever has the focus, the typed-answer box included.
    key(Qt::Key_PageDown, {}, QStringLiteral("TextHuiDa"));
    QCOMPARE(position(), 2);
    QCOMPARE(m_doubles->beeps.count(), 0);
}

void TestFrmKuanPing::enterSubmitsWhileFrameShows()
{
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("14"), QStringLiteral("abc"));
    addQuestion(QStringLiteral("q2"), 20, QStringLiteral("14"), QStringLiteral("abc"));
    makeWindow();
    auto* box = control<QLineEdit>(QStringLiteral("TextHuiDa"));
    // Typing 26 letters leaves 20 in the box, which shows its length limit. The text is then
    // replaced by the right answer for the rest of the test.
    QTest::keyClicks(box, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    QCOMPARE(box->text().size(), 20);
    box->setText(QStringLiteral("abc"));

    // Enter has two meanings, and the visible answer frame decides between them: while it shows,
    // Enter submits the answer and the window stays on its row.
    key(Qt::Key_Return, {}, QStringLiteral("TextHuiDa"));
    QVERIFY(m_window->questionAnswered());
    QCOMPARE(position(), 1);
    QVERIFY(!shown(QStringLiteral("FrameHuiDa")));
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 1);
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答对数")), 1);

    // The frame is gone: Enter now moves on, and nothing is counted twice.
    key(Qt::Key_Return);
    QCOMPARE(position(), 2);
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 1);
}

// ---- answers --------------------------------------------------------------------------

void TestFrmKuanPing::singleChoice_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("marks");
    QTest::newRow("right") << "C" << true << "C" + Tick;
    // After a wrong choice both options are marked: the chosen B as wrong and the right answer C
    // with a tick. After a right choice the one tick is enough.
    QTest::newRow("wrong") << "B" << false << "B" + Wrong + "C" + Tick;
}

void TestFrmKuanPing::singleChoice()
{
    QFETCH(QString, option);
    QFETCH(bool, right);
    QFETCH(QString, marks);
    // A display time of 5 together with an explanation makes the panel open after a choice
    // question. Without a display time the answer is followed by a plain countdown, as
    // plainCountdownWithoutPanel shows.
    AnswerShowSeconds = 5;
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("2"), QStringLiteral("C"),
                {{QStringLiteral("解答"), QStringLiteral("因为丙是对的。")}});
    makeWindow();
    click(QStringLiteral("Lab") + option);

    QVERIFY(m_window->questionAnswered());
    QCOMPARE(shownTicks(), marks);
    auto* verdict = control<ui::DcButton>(QStringLiteral("dcButNext"));
    QCOMPARE(verdict->text(), right ? RightVerdict : WrongVerdict);
    QCOMPARE(ui::backColour(verdict), right ? 0x40FF40u : 0x8080FFu);
    QVERIFY(shown(QStringLiteral("FrameDaAn")));
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 1);
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答对数")), right ? 1 : 0);
    // The window shows the counters it read when it opened.
    QCOMPARE(text(lbl(12)), QStringLiteral("0"));
    QCOMPARE(text(lbl(13)), QStringLiteral("0"));
    // The animation plays in the panel's picture place.
    auto* picture = control<VokPicGif>(QStringLiteral("VokPicGif2"));
    QVERIFY(!picture->isHidden());
    // This question has no explanation picture, so its place in the panel is free for the
    // animation. With such a picture the animation gives way, as enlargedExplanationPicturePauses
    // checks.
    QCOMPARE(picture->BrxPicFile(), QuestionPicFolder + (right ? "BrxOk.gif" : "BrxErr.gif"));
}

// In a multiple choice a click ticks an option without answering. The first ticks bring up the
// answer frame, and its button submits them together.
void TestFrmKuanPing::multipleChoice()
{
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("8"), QStringLiteral("ACE"));
    makeWindow();
    click(QStringLiteral("LabA"));
    click(QStringLiteral("LabC"));
    QVERIFY(!m_window->questionAnswered());
    QVERIFY(shown(QStringLiteral("FrameHuiDa")));
    QCOMPARE(shownTicks(), "A" + Tick + "C" + Tick);

    click(QStringLiteral("dcButHuiDa"));
    QVERIFY(m_window->questionAnswered());
    QVERIFY(!shown(QStringLiteral("FrameHuiDa")));
    // Marking also ticks E, which belongs to the answer but was not chosen. The marks alone
    // therefore look like a right answer, and the verdict and the counters have to tell that it
    // was wrong.
    QCOMPARE(shownTicks(), "A" + Tick + "C" + Tick + "E" + Tick);
    QCOMPARE(control<QPushButton>(QStringLiteral("dcButNext"))->text(), WrongVerdict);
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 1);
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答对数")), 0);
}

void TestFrmKuanPing::multipleChoiceAllTicked()
{
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("8"), QStringLiteral("ACE"));
    makeWindow();
    for (const char* letter : {"A", "B", "C", "D"})
        click(QStringLiteral("Lab") + QLatin1String(letter));
    QVERIFY(!m_window->questionAnswered());
    clickBox(QStringLiteral("RichTextBox6"));   // the fifth option's box ticks too
    // The fifth tick submits by itself, without the frame's button, because no option is left to
    // add. The answer ACE makes B and D wrong, and the question is still counted once.
    QVERIFY(m_window->questionAnswered());
    QCOMPARE(shownTicks(), "A" + Tick + "B" + Wrong + "C" + Tick + "D" + Wrong + "E" + Tick);
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 1);
}

void TestFrmKuanPing::typedAnswer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    // Blanks and the full-width comma are taken out before comparing, so the typed text becomes
    // abc. The stored answer has blanks around it too, and they do not count either.
    QTest::newRow("blanks and comma removed") << " ab，c " << true;
    QTest::newRow("case counts") << "ABC" << false;
}

void TestFrmKuanPing::typedAnswer()
{
    QFETCH(QString, typed);
    QFETCH(bool, right);
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("14"), QStringLiteral(" abc "));
    makeWindow();
    control<QLineEdit>(QStringLiteral("TextHuiDa"))->setText(typed);
    click(QStringLiteral("dcButHuiDa"));

    QCOMPARE(control<QPushButton>(QStringLiteral("dcButNext"))->text(), right ? RightVerdict : WrongVerdict);
    // A typed question has no options to mark, so its result appears in the verdict and the
    // counters alone.
    QCOMPARE(shownTicks(), QString());
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答对数")), right ? 1 : 0);
    // The comparison ignores the blanks, but the label shows the stored answer with them, just as
    // the bank holds it.
    QCOMPARE(text(lbl(18)), QStringLiteral(" abc "));
}

void TestFrmKuanPing::clicksAfterMarkingReopenPanel()
{
    AnswerShowSeconds = 5;
    addQuestions(2, QStringLiteral("2"), QStringLiteral("C"), {{QStringLiteral("解答"), QStringLiteral("解释")}});
    makeWindow();
    click(QStringLiteral("LabC"));
    click(QStringLiteral("dcButClose"));
    QVERIFY(!shown(QStringLiteral("FrameDaAn")));

    // These 1.5 seconds pass while the panel is closed and must not shorten its next showing. It
    // opens again at the full 5.0, not at 3.5.
    ticks(3);
    click(QStringLiteral("LabB"));
    QVERIFY(shown(QStringLiteral("FrameDaAn")));
    QCOMPARE(text(QStringLiteral("LabelMiaoShu")), QStringLiteral("5.0 秒"));
    // After marking, a click on an option reopens the panel but no longer ticks anything. Neither
    // B nor A gains a mark, and the answer is not counted again.
    QCOMPARE(shownTicks(), "C" + Tick);
    clickBox(QStringLiteral("RichTextBox2"));
    QCOMPARE(shownTicks(), "C" + Tick);
    QCOMPARE(countOf(QStringLiteral("q01"), QStringLiteral("答题数")), 1);

    // The next question starts a fresh answer: a click ticks again.
    key(Qt::Key_PageDown);
    QVERIFY(!m_window->questionAnswered());
    click(QStringLiteral("LabA"));
    QCOMPARE(countOf(QStringLiteral("q02"), QStringLiteral("答题数")), 1);
}

// ---- countdown --------------------------------------------------------------------------

void TestFrmKuanPing::plainCountdownWithoutPanel()
{
    addQuestions(2, QStringLiteral("2"), QStringLiteral("C"), {{QStringLiteral("解答"), QStringLiteral("解释")}});
    makeWindow();
    click(QStringLiteral("LabC"));
    QVERIFY(!shown(QStringLiteral("FrameDaAn")));
    QVERIFY(shown(QStringLiteral("GifOkErr")));
    QCOMPARE(control<media::AnimatedPicture>(QStringLiteral("GifOkErr"))->fileName(),
             QuestionPicFolder + QStringLiteral("BrxOk.gif"));
    QVERIFY(timerRunning());

    // The animation shows: a click on the question does not bring the panel.
    clickBox(QStringLiteral("RichTextBox1"));
    QVERIFY(!shown(QStringLiteral("FrameDaAn")));

    // Ten seconds are 20 ticks: after 19 the window is still on the first row, and the 20th moves
    // it. The check before the last tick catches a countdown that ends early.
    ticks(19);
    QCOMPARE(position(), 1);
    ticks(1);
    QCOMPARE(position(), 2);
    QVERIFY(!shown(QStringLiteral("GifOkErr")));
    // The timer stops with the move and waits for the next answer. If it ran on, the second
    // question would be skipped unanswered.
    QVERIFY(!timerRunning());
}

void TestFrmKuanPing::missingAnimationIsSkipped()
{
    // The removal itself is checked, for if the file had not been there the test would prove
    // nothing. A missing animation must not keep the answer from being marked, counted and
    // followed by the countdown.
    QVERIFY(QFile::remove(QuestionPicFolder + QStringLiteral("BrxOk.gif")));
    addQuestions(2);
    makeWindow();
    click(QStringLiteral("LabC"));
    QCOMPARE(control<media::AnimatedPicture>(QStringLiteral("GifOkErr"))->fileName(), QString());
    QCOMPARE(control<QPushButton>(QStringLiteral("dcButNext"))->text(), RightVerdict);
    QCOMPARE(countOf(QStringLiteral("q01"), QStringLiteral("答对数")), 1);
    ticks(20);
    QCOMPARE(position(), 2);
}

void TestFrmKuanPing::panelCountsDownDisplayTime()
{
    AnswerShowSeconds = 5;
    addQuestions(2, QStringLiteral("2"), QStringLiteral("C"), {{QStringLiteral("解答"), QStringLiteral("解释")}});
    makeWindow();
    click(QStringLiteral("LabC"));
    QVERIFY(shown(QStringLiteral("FrameDaAn")));
    QVERIFY(shown(QStringLiteral("RichTextBox7")));
    QCOMPARE(text(QStringLiteral("LabelMiaoShu")), QStringLiteral("5.0 秒"));
    // The label falls by half a second with each tick: 5.0 at the start, 4.5 after one and 0.5
    // after nine. The tenth tick moves on and closes the panel.
    ticks(1);
    QCOMPARE(text(QStringLiteral("LabelMiaoShu")), QStringLiteral("4.5 秒"));
    ticks(8);
    QCOMPARE(text(QStringLiteral("LabelMiaoShu")), QStringLiteral("0.5 秒"));
    QCOMPARE(position(), 1);
    ticks(1);
    QCOMPARE(position(), 2);
    QVERIFY(!shown(QStringLiteral("FrameDaAn")));
}

// A typed question opens the panel without an explanation or a display time set here, and then
// counts ten seconds. The box is left empty, so this also shows that an empty answer can be
// submitted.
void TestFrmKuanPing::typedAnswerCountsTen()
{
    addQuestions(2, QStringLiteral("14"), QStringLiteral("abc"));
    makeWindow();
    click(QStringLiteral("dcButHuiDa"));
    QVERIFY(shown(QStringLiteral("FrameDaAn")));
    QCOMPARE(text(QStringLiteral("LabelMiaoShu")), QStringLiteral("10.0 秒"));
    // No explanation: its box stays hidden.
    QVERIFY(!shown(QStringLiteral("RichTextBox7")));
    ticks(19);
    QCOMPARE(position(), 1);
    ticks(1);
    QCOMPARE(position(), 2);
}

// Closing the panel stops its countdown, and a click on the question brings the panel back with
// eight seconds, which are 16 ticks. With a display time set it comes back with that time instead,
// as in clicksAfterMarkingReopenPanel.
void TestFrmKuanPing::reopenedPanelCountsEight()
{
    addQuestions(2, QStringLiteral("14"), QStringLiteral("abc"));
    makeWindow();
    const int layoutLeft = place(QStringLiteral("FrameDaAn")).x();
    click(QStringLiteral("dcButHuiDa"));
    // The panel is moved first so that reopening has something to undo: it has to return to its
    // layout place and not stay where the user put it.
    click(QStringLiteral("dcButRight"));
    QVERIFY(place(QStringLiteral("FrameDaAn")).x() != layoutLeft);
    click(QStringLiteral("dcButClose"));
    QCOMPARE(text(QStringLiteral("LabelMiaoShu")), QStringLiteral("0.0 秒"));

    clickBox(QStringLiteral("RichTextBox1"));
    QVERIFY(shown(QStringLiteral("FrameDaAn")));
    QCOMPARE(place(QStringLiteral("FrameDaAn")).x(), layoutLeft);
    QCOMPARE(text(QStringLiteral("LabelMiaoShu")), QStringLiteral("8.0 秒"));
    ticks(15);
    QCOMPARE(position(), 1);
    ticks(1);
    QCOMPARE(position(), 2);
}

void TestFrmKuanPing::secondsLabelStopsCountdown()
{
    AnswerShowSeconds = 5;
    addQuestions(2, QStringLiteral("2"), QStringLiteral("C"), {{QStringLiteral("解答"), QStringLiteral("解释")}});
    makeWindow();
    click(QStringLiteral("LabC"));
    click(QStringLiteral("LabelMiaoShu"));
    QCOMPARE(text(QStringLiteral("LabelMiaoShu")), QStringLiteral("99.9 秒"));
    QVERIFY(!timerRunning());
    // 200 ticks are 100 seconds, longer than the 99.9 on the label. A countdown that was still
    // running from that value would have ended and moved the window on.
    ticks(200);
    QCOMPARE(position(), 1);
    QVERIFY(shown(QStringLiteral("FrameDaAn")));
}

void TestFrmKuanPing::enlargedExplanationPicturePauses()
{
    AnswerShowSeconds = 5;
    addQuestions(2, QStringLiteral("2"), QStringLiteral("C"),
                 {{QStringLiteral("图片2"), QStringLiteral("png")}, {QStringLiteral("位图2"), pictureBytes("PNG")}});
    makeWindow();
    click(QStringLiteral("LabC"));
    auto* picture = control<VokPicGif>(QStringLiteral("VokPicGif2"));
    QVERIFY(shown(QStringLiteral("FrameDaAn")));
    QVERIFY(!picture->isHidden());
    QVERIFY(picture->BrxBianDa());
    // The explanation picture stands where the animation would play.
    QCOMPARE(picture->BrxPicFile(), TempPicBase2 + QStringLiteral(".png"));
    // Half a second goes by before the picture is enlarged, which leaves 4.5. The pause has to
    // keep that rest and neither clear it nor start again from 5.
    ticks(1);

    key(Qt::Key_F11);
    QCOMPARE(picture->Gfd(), int(VokPicGif::Big));
    QVERIFY(!timerRunning());
    ticks(40);
    QCOMPARE(position(), 1);
    // Read from the window itself and not from the label: 20 seconds went by on the clock, but the
    // remaining time has not changed.
    QCOMPARE(m_window->countdownSeconds(), 4.5);

    picture->BrxBegin();   // back to its small size: the countdown runs on
    QVERIFY(timerRunning());
    // The remaining 4.5 seconds are nine ticks, so the window stays through eight and moves on the
    // ninth.
    ticks(8);
    QCOMPARE(position(), 1);
    ticks(1);
    QCOMPARE(position(), 2);
}

// Esc hides the panel and leaves the countdown running, unlike dcButClose, which stops it. The
// window still moves after the full five seconds, in ticks 4 + 6 = 10.
void TestFrmKuanPing::escapeHidesPanelCountdownGoesOn()
{
    AnswerShowSeconds = 5;
    addQuestions(2, QStringLiteral("2"), QStringLiteral("C"), {{QStringLiteral("解答"), QStringLiteral("解释")}});
    makeWindow();
    click(QStringLiteral("LabC"));
    key(Qt::Key_Escape);
    QVERIFY(!shown(QStringLiteral("FrameDaAn")));
    QVERIFY(timerRunning());
    ticks(4);
    QCOMPARE(text(QStringLiteral("LabelMiaoShu")), QStringLiteral("5.0 秒"));   // not updated while hidden
    ticks(6);
    QCOMPARE(position(), 2);
}

// ---- panel buttons ------------------------------------------------------------------------

void TestFrmKuanPing::panelMoves_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // The panel is 10245 twips wide. On the 19200 twips of a 1280-pixel screen it goes flush to
    // the edges, so its left side stands at 0 or at 8955. On the wider screen its centre goes to a
    // quarter of the width from either side.
    QTest::newRow("1280 x 720: edges") << 2 << 0 << 19200 - 10245;
    // 28800 / 4 - 10245 / 2 = 2077.5 and 16477.5: whole twips, halves to even.
    QTest::newRow("1920 x 1080: quarter lines") << 12 << 2078 << 16478;
}

void TestFrmKuanPing::panelMoves()
{
    QFETCH(int, layout);
    QFETCH(int, left);
    QFETCH(int, right);
    StudyBank::useLayout(layout);
    addQuestions(1, QStringLiteral("14"), QStringLiteral("abc"));
    makeWindow();
    click(QStringLiteral("dcButHuiDa"));
    // The buttons move the panel sideways only, so the top read here has to hold after both moves.
    const int top = place(QStringLiteral("FrameDaAn")).y();

    click(QStringLiteral("dcButLeft"));
    QCOMPARE(place(QStringLiteral("FrameDaAn")).topLeft(), QPoint(left, top));
    // Moving the panel also stops the countdown, as clicking the seconds label does. The user then
    // has as long as needed to read it.
    QCOMPARE(text(QStringLiteral("LabelMiaoShu")), QStringLiteral("99.9 秒"));
    QVERIFY(!timerRunning());
    click(QStringLiteral("dcButRight"));
    QCOMPARE(place(QStringLiteral("FrameDaAn")).topLeft(), QPoint(right, top));
}

void TestFrmKuanPing::hideShowsDisplayTime_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << 0 << "0.0 秒";
    QTest::newRow("12") << 12 << "12.0 秒";
}

// Closing writes the configured display time into the label, not the seconds that were left, and
// it stops the timer. With 0 configured the label reads 0.0, although the countdown of a typed
// answer starts at ten seconds.
void TestFrmKuanPing::hideShowsDisplayTime()
{
    QFETCH(int, seconds);
    QFETCH(QString, label);
    AnswerShowSeconds = seconds;
    addQuestions(1, QStringLiteral("14"), QStringLiteral("abc"));
    makeWindow();
    click(QStringLiteral("dcButHuiDa"));
    click(QStringLiteral("dcButClose"));
    QCOMPARE(text(QStringLiteral("LabelMiaoShu")), label);
    QVERIFY(!shown(QStringLiteral("FrameDaAn")));
    QVERIFY(!timerRunning());
}

void TestFrmKuanPing::editNeedsLargeScreen()
{
    // The size is given in twips, 1024 by 768 pixels at 15 twips each, and is set before the
    // window opens. It is narrower than the message asks for.
    m_doubles->screen.setSize(QSize(1024 * 15, 768 * 15));
    addQuestions(2, QStringLiteral("14"), QStringLiteral("abc"));
    makeWindow();
    click(QStringLiteral("dcButHuiDa"));
    click(QStringLiteral("dcButEdit"));

    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("编辑试题时，屏幕分辨率需大于1240*720。请调整屏幕分辨率！")});
    QCOMPARE(m_messages->last().title, QStringLiteral("注意屏幕分辨率："));
    QCOMPARE(text(QStringLiteral("LabelMiaoShu")), QStringLiteral("99.9 秒"));
    QVERIFY(!control(QStringLiteral("dcButEdit"))->isEnabled());
    // A refusal leaves the user where he was: the window stays open and asks for no other window,
    // but the countdown is stopped and the button disabled.
    QVERIFY(m_window->isVisible());
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QString());

    // Disabled for the rest of the window's life.
    key(Qt::Key_PageDown);
    QVERIFY(!control(QStringLiteral("dcButEdit"))->isEnabled());
}

void TestFrmKuanPing::editHandsOverToEditor()
{
    // The identifier is shared by the program, so it is cleared first; otherwise a value from an
    // earlier test could satisfy the check.
    EditQuestionId.clear();
    addQuestions(2, QStringLiteral("14"), QStringLiteral("abc"));
    makeWindow();
    // Moving to the second question shows that the editor gets the question on display and not
    // simply the first row.
    key(Qt::Key_PageDown);
    click(QStringLiteral("dcButHuiDa"));
    click(QStringLiteral("dcButEdit"));

    QCOMPARE(EditQuestionId, QStringLiteral("q02"));
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QStringLiteral("FrmTianJia"));
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Rejected));
    // The window gives up its rows before the editor named in the request takes over.
    QVERIFY(!m_window->rows().isOpen());
}

// ---- answer frame ------------------------------------------------------------------------

void TestFrmKuanPing::dropAnswerFrame()
{
    addQuestions(2, QStringLiteral("14"), QStringLiteral("abc"));
    makeWindow();
    const QRect layoutPlace = place(QStringLiteral("FrameHuiDa"));
    // The frame is grabbed 300 by 200 twips from its corner. Each drop takes this offset off, so a
    // drop at (5000, 4000) puts the corner at (4700, 3800).
    m_window->FrameHuiDa_MouseDown(300, 200);

    m_window->AnswerFrameDropped(m_window.get(), 5000, 4000);
    QCOMPARE(place(QStringLiteral("FrameHuiDa")).topLeft(), QPoint(4700, 3800));

    // On a control: its place plus the point inside it.
    const QRect question = place(QStringLiteral("RichTextBox1"));
    m_window->AnswerFrameDropped(control(QStringLiteral("RichTextBox1")), 1000, 700);
    QCOMPARE(place(QStringLiteral("FrameHuiDa")).topLeft(), question.topLeft() + QPoint(700, 500));

    // Kept on the window.
    m_window->AnswerFrameDropped(m_window.get(), 100, 100);
    // Taking the offset off (100, 100) gives (-200, -100), which would lie outside the window, so
    // both values are raised to 0.
    QCOMPARE(place(QStringLiteral("FrameHuiDa")).topLeft(), QPoint(0, 0));
    m_window->AnswerFrameDropped(m_window.get(), 20000, 20000);
    // The far limit leaves a margin of 60 twips on the right and 600 at the bottom of a frame 4200
    // wide and 2220 high. The corner can go no further than (11100, 8700).
    QCOMPARE(place(QStringLiteral("FrameHuiDa")).topLeft(), QPoint(15360 - 4200 - 60, 11520 - 2220 - 600));

    // Not drop targets.
    const QPoint before = place(QStringLiteral("FrameHuiDa")).topLeft();
    // The frame's own button is among these names: a drop on it would otherwise place the frame
    // relative to itself. The number box and a label refuse the drop too.
    for (const char* name : {"FrameDaAn", "cmdNext", "GifOkErr", "dcButHuiDa", "TextJiLu", "lblLabels(5)"}) {
        m_window->AnswerFrameDropped(control(QString::fromLatin1(name)), 500, 500);
        QCOMPARE(place(QStringLiteral("FrameHuiDa")).topLeft(), before);
    }

    // The next question puts it back.
    key(Qt::Key_PageDown);
    QCOMPARE(place(QStringLiteral("FrameHuiDa")), layoutPlace);
    // The move resets the frame's place but not the grab offset, which stays until the next press
    // sets a new one.
    QCOMPARE(m_window->grabX(), 300);
}

void TestFrmKuanPing::dragAnswerFrameWithMouse()
{
    addQuestions(1, QStringLiteral("14"), QStringLiteral("abc"));
    makeWindow();
    auto* frame = control<QGroupBox>(QStringLiteral("FrameHuiDa"));
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(m_window->grabX(), 300);
    QCOMPARE(m_window->grabY(), 150);
    QCOMPARE(frame->pos(), ui::twipsRect(5430, 6960, 0, 0).topLeft());   // nothing moves before the drop

    // Released over the window's bare surface under the navigation row.
    const QPoint windowPoint(200, 720);
    // The positions are given relative to the frame although they lie outside it, because the
    // events go to the widget where the press happened. mapFrom turns a point of the window into
    // such a position.
    QTest::mouseMove(frame, frame->mapFrom(m_window.get(), QPoint(150, 600)));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, frame->mapFrom(m_window.get(), windowPoint));
    // The drop at pixel (200, 720) is (3000, 10800) in twips. Less the grab offset it would be
    // (2700, 10650), but the height is held at the lower limit of 8700.
    QCOMPARE(place(QStringLiteral("FrameHuiDa")).topLeft(), QPoint(3000 - 300, 11520 - 2220 - 600));

    // Released over the question box: the grabbed point lands on the drop point.
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, frame->mapFrom(m_window.get(), QPoint(400, 300)));
    QCOMPARE(place(QStringLiteral("FrameHuiDa")).topLeft(), QPoint(400 * 15 - 300, 300 * 15 - 150));
}

void TestFrmKuanPing::dropOnALineChangesNothing_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("answer");
    // The two lines are tried with different kinds because each row needs its line partly
    // uncovered and the answer frame on show.
    QTest::newRow("LineA, fill-in") << "LineA" << "14" << "abc";
    QTest::newRow("LineB, multiple choice with a picture") << "LineB" << "10" << "AB";
}

void TestFrmKuanPing::dropOnALineChangesNothing()
{
    QFETCH(QString, line);
    QFETCH(QString, kind);
    QFETCH(QString, answer);
    addQuestions(1, kind, answer);
    makeWindow();
    auto* frame = control<QGroupBox>(QStringLiteral("FrameHuiDa"));
    if (kind != u"14")
        click(QStringLiteral("LabA"));   // a multiple choice shows it from the first tick
    QVERIFY(!frame->isHidden());
    const QPoint before = frame->pos();
    // A point of the drawn line on the window where no control covers it.
    auto* shape = control<ui::LineShape>(line);
    const QPoint from(ui::twipsToPixels(shape->X1()), ui::twipsToPixels(shape->Y1()));
    const QPoint to(ui::twipsToPixels(shape->X2()), ui::twipsToPixels(shape->Y2()));
    QPoint onLine;
    // Tries 19 points along the line and takes the first that lies inside the window with no
    // control on it. A null point means that none has been found yet.
    for (int step = 1; step < 20 && onLine.isNull(); ++step) {
        const QPoint candidate = from + (to - from) * step / 20;
        if (m_window->rect().contains(candidate) && !m_window->childAt(candidate))
            onLine = candidate;
    }
    QVERIFY2(!onLine.isNull(), "no bare point of the line on the window");

    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, frame->mapFrom(m_window.get(), onLine));
    QCOMPARE(frame->pos(), before);

    // Beside the line it is the window's surface.
    const QPoint beside = onLine + (from.y() == to.y() ? QPoint(0, 2) : QPoint(2, 0));
    QVERIFY(!m_window->childAt(beside));
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, frame->mapFrom(m_window.get(), beside));
    // The same drag works two pixels away, so the drop before it was refused because of the line
    // and not because the dragging itself had failed.
    QVERIFY(frame->pos() != before);
}

// ---- faults mended -------------------------------------------------------------------------

void TestFrmKuanPing::explanationPictureResizeBeforeAnswer()
{
    addQuestions(2);
    makeWindow();
    auto* picture = control<VokPicGif>(QStringLiteral("VokPicGif2"));
    // 4200 by 3150 twips are the small size, 280 by 210 pixels. The signal that otherwise resumes
    // a paused countdown is raised at this size.
    QCOMPARE(QSize(picture->widthTwips(), picture->heightTwips()), QSize(4200, 3150));

    // A resize before any answer raises BrxShowOk at the small size; it must
    // not start a countdown that jumps to the next question.
    picture->BrxBegin();
    picture->setBrxWidth(300);
    QVERIFY(!timerRunning());
    // 50 seconds are five times the plain countdown, so one started by mistake would have moved
    // the window by now.
    ticks(100);
    QCOMPARE(position(), 1);
}

void TestFrmKuanPing::countdownEndingUnderEndMessage()
{
    addQuestions(2);
    makeWindow();
    click(QStringLiteral("cmdLast"));
    click(QStringLiteral("LabC"));   // the plain ten-second countdown runs
    QVERIFY(timerRunning());

    // The end message waits long enough for the countdown to end under it;
    // nothing may move while it shows.
    bool countingUnderMessage = true;
    bool movedUnderMessage = true;
    m_messages->setOnShow([&](const ui::MessageRequest&) {
        countingUnderMessage = timerRunning();
        // 20 seconds at once, twice the length of the countdown, while the window is still inside
        // its step past the end.
        m_doubles->clock.advance(20000);
        // While the message shows, the rows stand past the last one. If they no longer do,
        // something has moved them under the message.
        movedUnderMessage = !m_window->rows().isEOF();
    });
    key(Qt::Key_PageDown);

    QVERIFY(!countingUnderMessage);
    QVERIFY(!movedUnderMessage);
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_doubles->beeps.count(), 1);
    QCOMPARE(position(), 1);
    // Closing the message must not bring the old countdown back. It belonged to the answer on the
    // last row, and after the wrap it would push the user off the first question.
    ticks(40);
    QCOMPARE(position(), 1);
}

// Supplies main() with the application object that widgets need. The generated file included below
// is necessary because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFrmKuanPing)
#include "tst_frmkuanping.moc"
