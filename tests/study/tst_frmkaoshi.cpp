// The mock-test window on tests built by BuildMockTest from a small bank,
// driven by objectName: the grid's colours, showing and reviewing questions,
// answering and marking, the minute timer on the manual clock, sealing,
// handing in and the result, rights, moves and keys, and the faults mended
// on the way.
#include "StudyFixture.h"
#include "core/VokLocal.h"
#include "core/VokStudyScope.h"
#include "display/VokPicGif.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "study/FrmKaoShi.h"
#include "brx_settings.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace study_test;

namespace {

const QString EndText = QStringLiteral("已经到达了数据库尾部！将自动跳转到第一题。");
const QString TimeUpText = QStringLiteral("考试时间已用完，已完成强制交卷！");
const QString HandInAsk = QStringLiteral("请确认是否【提交所有回案】，完成本次模拟测试？");
const QString SealAsk = QStringLiteral("确认是否要封卷，等有时间再测试？");
const QString ResultTitle = QStringLiteral("考试成绩");
const QString Tick = QStringLiteral("√");
const QString Wrong = QStringLiteral("\u03A7");

// The legend's colours, &HBBGGRR.
constexpr unsigned LightBlue = 16751432;
constexpr unsigned Pink = 16744703;
constexpr unsigned Blue = 16711680;
constexpr unsigned Green = 65280;
constexpr unsigned Red = 255;
constexpr unsigned Grey = 8421504;

QString lbl(int i)
{
    return ui::arrayName(QStringLiteral("lblLabels"), i);
}

QString button(int n)
{
    return ui::arrayName(QStringLiteral("dcButton1"), n);
}

QString bankText(const QString& sql, const QVariantList& values = {})
{
    return local().scalar(sql, QVector<QVariant>(values.begin(), values.end())).toString();
}

QString storedAnswer(const QString& id)
{
    return bankText(QStringLiteral("SELECT 考试回答 FROM 考题库 WHERE 发表号 = ?"), {id});
}

QString storedMarker()
{
    return bankText(QStringLiteral("SELECT 考题号 FROM 用户表 WHERE 用户号 = ?"), {CurrentUser.用户号});
}

} // namespace

class TestFrmKaoShi : public QObject, public testsupport::WindowTest<FrmKaoShi> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // opening and the grid
    void opensOnSevenRows();
    void caption_data();
    void caption();
    void storedAnswersAndMarks();
    void reviewColoursAndMarks_data();
    void reviewColoursAndMarks();
    void emptyTest();
    void choiceWithPictureAndEmptyOption();

    // answering
    void autoAnswer_data();
    void autoAnswer();
    void removingOneOfTwoTicks();
    void singleChoiceAnswered_data();
    void singleChoiceAnswered();
    void multipleChoiceByButtonThenAllTicks();
    void typedAnswer_data();
    void typedAnswer();
    void noTickAnswerIsPinkUntilReopened();
    void answeringMarkedQuestion();
    void otherUsersRowRefused();
    void failedAnswerKeepsEverything();
    void reviewAnswersNothing();

    // timer, seal, hand-in and result
    void timeRunsOut();
    void usedMinutesAboveAllowed();
    void seal_data();
    void seal();
    void handInNo();
    void handInAndResult();
    void resultAgainInReview();

    // rights, screen, moves and keys
    void rights_data();
    void rights();
    void topOnLowScreens_data();
    void topOnLowScreens();
    void movesAndKeys();
    void pageDownReleasedUnderTheEndMessage_data();
    void pageDownReleasedUnderTheEndMessage();
    void titleBarCannotClose();
    void editHandsOverToEditor();

    // faults mended
    void handInStoreFailure_data();
    void handInStoreFailure();
    void timerHandsInOnceUnderBoxes_data();
    void timerHandsInOnceUnderBoxes();
    void deletedQuestion();

private:
    void buildTest(int size = 120);
    QString text(const QString& label) const { return control<QLabel>(label)->text(); }
    QString caption(const QString& name) const { return control<QPushButton>(name)->text(); }
    bool shown(const QString& name) const { return !control(name)->isHidden(); }
    unsigned colour(const QString& name) const { return ui::bgrNumber(control<ui::DcButton>(name)->backColor()); }
    void clickOption(QChar letter) { click(QStringLiteral("Lab") + letter); }
    void key(int qtKey, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(control(QStringLiteral("TextHuiDa")), Qt::Key(qtKey), modifiers);
    }
    int position() const { return m_window->rows().records().AbsolutePosition(); }
    // Shows the row of the question by its button.
    void showQuestion(const QString& id);
    QString shownTicks() const { return study_test::shownTicks(m_window.get()); }
    int resultBoxes() const;

    std::unique_ptr<StudyBank> m_bank;
    std::unique_ptr<WindowDoubles> m_doubles;
};

void TestFrmKaoShi::init()
{
    m_bank = std::make_unique<StudyBank>();
    m_doubles = std::make_unique<WindowDoubles>();
    m_messages = std::make_unique<ui::MessageRecorder>();
    CurrentUser.用户号 = SingleMachineUser;
    CurrentUser.信誉度 = 0;
    CurrentUser.试卷号.clear();
    CurrentUser.考试分钟 = 60;
}

void TestFrmKaoShi::cleanup()
{
    closeWindow();
    m_messages.reset();
    m_doubles.reset();
    m_bank.reset();
}

void TestFrmKaoShi::buildTest(int size)
{
    QVERIFY(BuildMockTest(ScopeClause{}, size));
}

void TestFrmKaoShi::showQuestion(const QString& id)
{
    for (int n = 1; n <= m_window->testRowCount(); ++n) {
        click(button(n));
        if (text(lbl(9)) == id)
            return;
    }
    QFAIL(qPrintable(QStringLiteral("no row for ") + id));
}

int TestFrmKaoShi::resultBoxes() const
{
    int n = 0;
    for (const ui::RecordedMessage& m : m_messages->messages())
        n += m.request.title == ResultTitle ? 1 : 0;
    return n;
}

// ---- opening and the grid ------------------------------------------------------------------

void TestFrmKaoShi::opensOnSevenRows()
{
    addQuestions(7);
    buildTest();
    open();

    QCOMPARE(m_window->objectName(), QStringLiteral("FrmKaoShi"));
    QCOMPARE(m_window->size(), QSize(1018, 735));
    QVERIFY(!(m_window->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(m_window->keyPreview());
    QCOMPARE(m_window->mode(), FrmKaoShi::Mode::Test);
    QCOMPARE(m_window->testRowCount(), 7);
    QCOMPARE(caption(QStringLiteral("dcButTiJiao")), QStringLiteral("提交试卷"));
    QCOMPARE(caption(QStringLiteral("dcButMyExit")), QStringLiteral("封卷再考"));
    QCOMPARE(text(QStringLiteral("labTime1")), QStringLiteral("60"));
    QCOMPARE(text(QStringLiteral("labTime2")), QStringLiteral("60"));
    QCOMPARE(text(lbl(11)), QStringLiteral("1"));
    QCOMPARE(caption(QStringLiteral("CmdBiaoJi")), QStringLiteral("标记 1"));
    const auto* timer = control<ui::Timer>(QStringLiteral("MyTimer"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QCOMPARE(m_messages->count(), 0);

    for (int n = 1; n <= 120; ++n) {
        const auto* b = control<ui::DcButton>(button(n));
        QCOMPARE(b->caption(), QString::number(n));
        QCOMPARE(ui::bgrNumber(b->backColor()), n <= 7 ? LightBlue : Grey);
        QCOMPARE(b->isEnabled(), n <= 7);
    }
    QCOMPARE(ui::twipsGeometry(control(button(31))), QRect(120, 440, 495, 315));
    QCOMPARE(ui::twipsGeometry(control(button(120))), QRect(120 + 480 * 29, 1160, 495, 315));
    const QStringList legend = {"未答题", "已答题", "标记题", "正确题", "错误题", "无题"};
    const unsigned legendColours[] = {LightBlue, Pink, Blue, Green, Red, Grey};
    for (int k = 0; k < 6; ++k) {
        QCOMPARE(text(ui::arrayName(QStringLiteral("LabTuLi"), k)), legend.at(k));
        QCOMPARE(colour(ui::arrayName(QStringLiteral("dcButColor"), k)), legendColours[k]);
    }
    QVERIFY(!control(QStringLiteral("dcButColor(5)"))->isEnabled());

    // Button 5 shows row 5.
    db::Recordset rows = local().query(MockTestRows::Query(), {SingleMachineUser});
    rows.setAbsolutePosition(5);
    const QString fifth = rows.text(QStringLiteral("发表号"));
    click(button(5));
    QCOMPARE(position(), 5);
    QCOMPARE(text(lbl(11)), QStringLiteral("5"));
    QCOMPARE(text(lbl(9)), fifth);
    QCOMPARE(control<RichTextBox>(QStringLiteral("RichTextBox1"))->Text(), QStringLiteral("题目 ") + fifth);
    QCOMPARE(caption(QStringLiteral("CmdBiaoJi")), QStringLiteral("标记 5"));
}

void TestFrmKaoShi::caption_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("title");
    QTest::newRow("no current paper") << " " << "澜舟智苑 --- 根据用户自定义的选择条件进行模拟测试";
    QTest::newRow("current paper") << "P1" << "澜舟智苑 --- 当前试卷集 ：《 语文一 》";
}

void TestFrmKaoShi::caption()
{
    QFETCH(QString, paper);
    QFETCH(QString, title);
    addQuestions(1);
    buildTest();
    CurrentUser.试卷号 = paper;
    CurrentPaper.名称 = QStringLiteral("语文一");
    open();
    QCOMPARE(m_window->windowTitle(), title);
}

void TestFrmKaoShi::storedAnswersAndMarks()
{
    // A sealed test: rows 2 and 4 answered, row 4 marked afterwards.
    addQuestions(6);
    buildTest();
    open();
    click(button(2));
    clickOption(u'A');
    click(button(4));
    clickOption(u'C');
    click(button(4));
    click(QStringLiteral("CmdBiaoJi"));
    QCOMPARE(colour(button(2)), Pink);
    QCOMPARE(colour(button(4)), Blue);
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("dcButMyExit"));
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_messages->last().title, QStringLiteral("封卷："));

    CurrentUser.已用分钟 = 7;
    open();
    QCOMPARE(m_window->mode(), FrmKaoShi::Mode::Test);
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(colour(button(n)), n == 2 ? Pink : n == 4 ? Blue : LightBlue);
    QCOMPARE(text(QStringLiteral("labTime1")), QStringLiteral("53"));
    // The answer given shows again as ticks.
    click(button(2));
    QCOMPARE(shownTicks(), QStringLiteral("A√"));
    QCOMPARE(text(lbl(14)), QStringLiteral("A"));
}

void TestFrmKaoShi::reviewColoursAndMarks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("right");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<unsigned>("colour");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("verdict");
    const QVariant none;
    QTest::newRow("right") << "8" << QVariant("AC") << QVariant("AC") << Green << "A√C√" << "OK! ==> 下一题";
    QTest::newRow("wrong") << "8" << QVariant("AC") << QVariant("AB") << Red << "A√BΧC√" << "[AC]  下一题";
    QTest::newRow("not answered") << "2" << QVariant("B") << QVariant("") << Red << "B√" << "[B]  下一题";
    QTest::newRow("no answer value") << "2" << QVariant("B") << none << Red << "B√" << "[B]  下一题";
    QTest::newRow("no values at all") << "2" << none << none << Red << "" << "[]  下一题";
    QTest::newRow("stored blank") << "9" << QVariant("AB ") << QVariant("AB") << Red << "A√B√" << "[AB ]  下一题";
    QTest::newRow("typed right") << "14" << QVariant("123") << QVariant("123") << Green << "" << "OK! ==> 下一题";
}

void TestFrmKaoShi::reviewColoursAndMarks()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, right);
    QFETCH(QVariant, given);
    QFETCH(unsigned, colour);
    QFETCH(QString, ticks);
    QFETCH(QString, verdict);
    addQuestion(QStringLiteral("q1"), 10, kind, QString());
    local().execute(QStringLiteral("UPDATE 总题库 SET 答案 = ?"), {right});
    buildTest();
    local().execute(QStringLiteral("UPDATE 考题库 SET 考试回答 = ?"), {given});
    QVERIFY(HandInMockTest());
    open();

    QCOMPARE(m_window->mode(), FrmKaoShi::Mode::Review);
    QCOMPARE(caption(QStringLiteral("dcButTiJiao")), QStringLiteral("查看成绩"));
    QCOMPARE(caption(QStringLiteral("dcButMyExit")), QStringLiteral("退出"));
    QCOMPARE(this->colour(button(1)), colour);
    QCOMPARE(shownTicks(), ticks);
    QCOMPARE(caption(QStringLiteral("ButHuiDa")), verdict);
    QCOMPARE(this->colour(QStringLiteral("ButHuiDa")), colour);
    QVERIFY(shown(QStringLiteral("ButHuiDa")));
    QCOMPARE(ui::twipsGeometry(control(QStringLiteral("ButHuiDa"))).topLeft(), QPoint(11880, 8580));
    QVERIFY(!shown(QStringLiteral("CmdBiaoJi")));
    QVERIFY(!shown(QStringLiteral("cmdNext")));
    QVERIFY(!shown(QStringLiteral("TextHuiDa")));
    QVERIFY(!m_messages->count());
}

void TestFrmKaoShi::emptyTest()
{
    buildTest();
    open();
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral("根据您设置的条件，【考题库】中无相关试题，请重新设置测试条件！")});
    QCOMPARE(m_window->testRowCount(), 0);
    for (int n = 1; n <= 120; ++n) {
        QCOMPARE(colour(button(n)), Grey);
        QVERIFY(!control(button(n))->isEnabled());
    }
    QVERIFY(!control(QStringLiteral("dcButTiJiao"))->isEnabled());
    QCOMPARE(caption(QStringLiteral("dcButMyExit")), QStringLiteral("退出"));
    QVERIFY(!shown(QStringLiteral("cmdNext")));
    QVERIFY(!shown(QStringLiteral("CmdBiaoJi")));
    QVERIFY(!control(QStringLiteral("ButHuiDa"))->isEnabled());
    QVERIFY(!control(QStringLiteral("dcButEdit"))->isEnabled());
    QVERIFY(!control<ui::Timer>(QStringLiteral("MyTimer"))->isActive());

    // Keys and the hidden moves do nothing; only "退出" is left.
    key(Qt::Key_PageDown);
    key(Qt::Key_Enter);
    m_window->cmdLast_Click();
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_doubles->beeps.count(), 0);
    click(QStringLiteral("dcButMyExit"));
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_messages->count(), 1);
}

void TestFrmKaoShi::choiceWithPictureAndEmptyOption()
{
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("4"), QStringLiteral("A"),
                {{QStringLiteral("选E"), QString()}, {QStringLiteral("图片"), QStringLiteral("png")},
                 {QStringLiteral("位图"), pictureBytes("PNG")}});
    buildTest();
    open();

    for (int i = 0; i < 4; ++i) {
        QVERIFY(shown(QStringLiteral("Lab") + QChar(u'A' + i)));
        QVERIFY(shown(QStringLiteral("RichTextBox%1").arg(i + 2)));
    }
    QVERIFY(!shown(QStringLiteral("LabE")));
    QVERIFY(!shown(QStringLiteral("RichTextBox6")));
    QVERIFY(!shown(QStringLiteral("ButHuiDa")));
    QVERIFY(shown(QStringLiteral("cmdNext")));
    QVERIFY(shown(QStringLiteral("CmdBiaoJi")));
    QCOMPARE(control<RichTextBox>(QStringLiteral("RichTextBox2"))->toolTip(), QStringLiteral("点击选择此条目"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabAok"))->font().pointSizeF(), 21.75);

    auto* picture = control<VokPicGif>(QStringLiteral("VokPicGif1"));
    QVERIFY(shown(QStringLiteral("VokPicGif1")));
    QCOMPARE(picture->BrxPicFile(), TempPicBase1 + QStringLiteral(".png"));
    QVERIFY(QFile::exists(picture->BrxPicFile()));
    // F12 shows it big in the window's corner, Esc small at its place again.
    const QRect small = ui::twipsGeometry(picture);
    key(Qt::Key_F12);
    QCOMPARE(picture->Gfd(), int(VokPicGif::Big));
    QCOMPARE(ui::twipsGeometry(picture).topLeft(), QPoint(0, 0));
    key(Qt::Key_Escape);
    QCOMPARE(picture->Gfd(), int(VokPicGif::Small));
    QCOMPARE(ui::twipsGeometry(picture).topLeft(), small.topLeft());
    QVERIFY(m_window->isVisible());
}

// ---- answering ---------------------------------------------------------------------------------

void TestFrmKaoShi::autoAnswer_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("stored");   // what 考试回答 holds afterwards
    QTest::newRow("knowledge, one tick") << "0" << "E" << "E";
    QTest::newRow("true/false, one tick") << "1" << "B" << "B";
    QTest::newRow("single choice, one tick") << "7" << "C" << "C";
    QTest::newRow("five options, four ticks") << "8" << "ABCD" << "";
    QTest::newRow("five options, five ticks") << "12" << "EDCBA" << "ABCDE";
    QTest::newRow("four options, three ticks") << "9" << "ABC" << "";
    QTest::newRow("four options, fourth tick") << "11" << "DCBA" << "ABCD";
    QTest::newRow("fill-in never") << "14" << "" << "";
}

void TestFrmKaoShi::autoAnswer()
{
    QFETCH(QString, kind);
    QFETCH(QString, ticks);
    QFETCH(QString, stored);
    addQuestion(QStringLiteral("q1"), 10, kind, QStringLiteral("A"));
    buildTest();
    open();
    for (const QChar letter : ticks)
        clickOption(letter);
    QCOMPARE(storedAnswer(QStringLiteral("q1")), stored);
    QCOMPARE(colour(button(1)), stored.isEmpty() ? LightBlue : Pink);
}

void TestFrmKaoShi::removingOneOfTwoTicks()
{
    // A single-choice row that holds two letters shows two ticks; taking
    // one away answers with the other.
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("2"), QStringLiteral("B"));
    buildTest();
    local().execute(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'AB'"));
    open();
    QCOMPARE(shownTicks(), QStringLiteral("A√B√"));
    click(QStringLiteral("LabBok"));
    QCOMPARE(storedAnswer(QStringLiteral("q1")), QStringLiteral("A"));
}

void TestFrmKaoShi::singleChoiceAnswered_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<bool>("right");
    QTest::newRow("right") << QChar(u'B') << true;
    QTest::newRow("wrong") << QChar(u'D') << false;
}

void TestFrmKaoShi::singleChoiceAnswered()
{
    QFETCH(QChar, letter);
    QFETCH(bool, right);
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("2"), QStringLiteral("B"),
                {{QStringLiteral("得分数"), 1.5}, {QStringLiteral("答题数"), 3}, {QStringLiteral("答对数"), 1}});
    addQuestion(QStringLiteral("q2"), 20, QStringLiteral("8"), QStringLiteral("AB"));
    buildTest();
    open();
    QCOMPARE(text(lbl(12)), QStringLiteral("1.5"));

    // A click on the option's text ticks it as its letter does.
    click(control<RichTextBox>(QStringLiteral("RichTextBox%1").arg(letter.unicode() - 'A' + 2))->viewport());
    QCOMPARE(storedAnswer(QStringLiteral("q1")), QString(letter));
    QCOMPARE(bankText(QStringLiteral("SELECT 考试得分 FROM 考题库 WHERE 发表号 = 'q1'")).toDouble(), right ? 1.5 : 0.0);
    QCOMPARE(bankText(QStringLiteral("SELECT 考试时间 FROM 考题库 WHERE 发表号 = 'q1'")),
             QStringLiteral("2024-03-01 08:00:00"));
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 4);
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答对数")), right ? 2 : 1);
    QCOMPARE(colour(button(1)), Pink);
    // The next question follows.
    QCOMPARE(position(), 2);
    QCOMPARE(text(lbl(9)), QStringLiteral("q2"));
    QCOMPARE(m_messages->count(), 0);
}

void TestFrmKaoShi::multipleChoiceByButtonThenAllTicks()
{
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("8"), QStringLiteral("AC"));
    buildTest();
    open();
    QVERIFY(shown(QStringLiteral("ButHuiDa")));
    QCOMPARE(caption(QStringLiteral("ButHuiDa")), QStringLiteral("提交此回答"));
    QCOMPARE(colour(QStringLiteral("ButHuiDa")), colour(QStringLiteral("cmdNext")));
    QCOMPARE(ui::twipsGeometry(control(QStringLiteral("ButHuiDa"))).topLeft(), QPoint(11880, 8280));

    clickOption(u'A');
    clickOption(u'C');
    QCOMPARE(shownTicks(), QStringLiteral("A√C√"));
    QCOMPARE(storedAnswer(QStringLiteral("q1")), QString());
    click(QStringLiteral("ButHuiDa"));
    QCOMPARE(storedAnswer(QStringLiteral("q1")), QStringLiteral("AC"));
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答对数")), 1);
    // One question: the answer goes round to it again, showing its ticks.
    QCOMPARE(m_messages->texts(), QStringList{EndText});
    QCOMPARE(shownTicks(), QStringLiteral("A√C√"));

    clickOption(u'B');
    clickOption(u'D');
    QCOMPARE(storedAnswer(QStringLiteral("q1")), QStringLiteral("AC"));
    clickOption(u'E');
    QCOMPARE(storedAnswer(QStringLiteral("q1")), QStringLiteral("ABCDE"));
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 2);
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答对数")), 1);
}

void TestFrmKaoShi::typedAnswer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("right");
    QTest::newRow("full-width digits and blank") << "１２ ３" << "123" << true;
    QTest::newRow("over twenty keeps twenty") << "12345678901234567890ABCDE" << "12345678901234567890" << false;
    QTest::newRow("case counts") << "ABC" << "ABC" << false;
}

void TestFrmKaoShi::typedAnswer()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, right);
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("14"), QStringLiteral("123"), {{QStringLiteral("得分数"), 2}});
    addQuestion(QStringLiteral("q2"), 20, QStringLiteral("15"), QStringLiteral("abc"));
    buildTest();
    open();
    QVERIFY(shown(QStringLiteral("TextHuiDa")));
    QCOMPARE(ui::twipsGeometry(control(QStringLiteral("TextHuiDa"))).topLeft(), QPoint(1800, 8280));
    QCOMPARE(ui::twipsGeometry(control(QStringLiteral("ButHuiDa"))).topLeft(), QPoint(5160, 8280));
    QVERIFY(shown(QStringLiteral("ButHuiDa")));
    QVERIFY(!shown(QStringLiteral("LabE")));

    auto* box = control<QLineEdit>(QStringLiteral("TextHuiDa"));
    box->setFocus();
    box->insert(typed);   // as typed: the box takes 20 characters at most
    key(Qt::Key_Return);
    QCOMPARE(storedAnswer(QStringLiteral("q1")), stored);
    QCOMPARE(bankText(QStringLiteral("SELECT 考试得分 FROM 考题库 WHERE 发表号 = 'q1'")).toDouble(), right ? 2.0 : 0.0);
    QCOMPARE(text(lbl(9)), QStringLiteral("q2"));
    QCOMPARE(box->text(), QString());

    // Back on it, the box holds the answer given.
    key(Qt::Key_PageUp);
    QCOMPARE(box->text(), stored);
}

void TestFrmKaoShi::noTickAnswerIsPinkUntilReopened()
{
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("9"), QStringLiteral("AB"), {{QStringLiteral("答题数"), 2}});
    buildTest();
    open();
    click(QStringLiteral("ButHuiDa"));
    QCOMPARE(storedAnswer(QStringLiteral("q1")), QString());
    QCOMPARE(bankText(QStringLiteral("SELECT 考试得分 FROM 考题库")).toDouble(), 0.0);
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 3);
    QCOMPARE(colour(button(1)), Pink);

    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("dcButMyExit"));
    open();
    QCOMPARE(colour(button(1)), LightBlue);
}

void TestFrmKaoShi::answeringMarkedQuestion()
{
    addQuestions(3);
    buildTest();
    open();
    click(QStringLiteral("CmdBiaoJi"));
    QCOMPARE(colour(button(1)), Blue);
    QCOMPARE(bankText(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 标记人 = '单机用户'")), QStringLiteral("1"));
    QCOMPARE(position(), 1);

    clickOption(u'C');
    QCOMPARE(colour(button(1)), Pink);
    QCOMPARE(bankText(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 标记人 = ''")), QStringLiteral("3"));
}

void TestFrmKaoShi::otherUsersRowRefused()
{
    addQuestions(2);
    buildTest();
    open();
    CurrentUser.用户号 = QStringLiteral("other");
    clickOption(u'C');
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("你不能回答{其它用户}保存的测试题！")});
    QCOMPARE(bankText(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 考试回答 <> ''")), QStringLiteral("0"));
    QCOMPARE(countOf(QStringLiteral("q01"), QStringLiteral("答题数")) + countOf(QStringLiteral("q02"), QStringLiteral("答题数")), 0);
    QCOMPARE(colour(button(1)), LightBlue);
    QCOMPARE(position(), 1);
}

void TestFrmKaoShi::failedAnswerKeepsEverything()
{
    addQuestions(2);
    buildTest();
    open();
    // The answer counts are written in the table of 总题库 that holds them.
    local().execute(QStringLiteral("CREATE TRIGGER brx_fail BEFORE UPDATE ON 总题库_答题 BEGIN SELECT RAISE(ABORT, 'no'); END"));
    QString description;
    try {
        local().execute(QStringLiteral("UPDATE 总题库 SET 答题数 = 1"));
    } catch (const db::Error& e) {
        description = e.description();
    }
    QVERIFY(!description.isEmpty());
    clickOption(u'C');

    // The error's description, and nothing of the answer in either table.
    QCOMPARE(m_messages->texts(), QStringList{description});
    QCOMPARE(countOf(QStringLiteral("q01"), QStringLiteral("答题数")) + countOf(QStringLiteral("q02"), QStringLiteral("答题数")), 0);
    QCOMPARE(bankText(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 考试回答 <> ''")), QStringLiteral("0"));
    QCOMPARE(colour(button(1)), LightBlue);
    QCOMPARE(text(lbl(14)), QString());
    QCOMPARE(position(), 1);
}

void TestFrmKaoShi::reviewAnswersNothing()
{
    addQuestions(2);
    buildTest();
    QVERIFY(HandInMockTest());
    open();
    clickOption(u'C');
    QCOMPARE(shownTicks(), QStringLiteral("C√"));   // the right answer only
    click(QStringLiteral("CmdBiaoJi"));
    QCOMPARE(position(), 1);
    // The answer button moves on.
    key(Qt::Key_Enter);
    QCOMPARE(position(), 2);
    QCOMPARE(bankText(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 考试回答 <> '' OR 标记人 <> ''")), QStringLiteral("0"));
}

// ---- timer, seal, hand-in and result ----------------------------------------------------------

void TestFrmKaoShi::timeRunsOut()
{
    addQuestions(3);
    buildTest();
    CurrentUser.考试分钟 = 15;
    CurrentUser.已用分钟 = 14;
    QVERIFY(SaveUsedMinutes(14));
    open();
    QCOMPARE(text(QStringLiteral("labTime1")), QStringLiteral("1"));
    QStringList shownWhenTimeUp;
    m_messages->setOnShow([&](const ui::MessageRequest& r) {
        if (r.text == TimeUpText)
            shownWhenTimeUp = m_messages->texts();
    });

    m_doubles->clock.advanceSeconds(59);
    QCOMPARE(m_window->testTickCount(), 59);
    QCOMPARE(m_messages->count(), 0);
    m_doubles->clock.advanceSeconds(1);
    QCOMPARE(m_window->testTickCount(), 0);

    QCOMPARE(m_messages->count(), 2);
    QCOMPARE(m_messages->messages().at(0).request.title, ResultTitle);
    QCOMPARE(m_messages->texts().at(1), TimeUpText);
    QCOMPARE(shownWhenTimeUp.size(), 1);   // the result came first
    QVERIFY(!control<ui::Timer>(QStringLiteral("MyTimer"))->isActive());
    QCOMPARE(m_window->mode(), FrmKaoShi::Mode::Review);
    QCOMPARE(storedMarker(), QString());
    QCOMPARE(CurrentUser.考题号, QString());
    QCOMPARE(CurrentUser.已用分钟, 15);
    QCOMPARE(bankText(QStringLiteral("SELECT 已用分钟 FROM 用户表 WHERE 用户号 = ?"), {SingleMachineUser}), QStringLiteral("15"));
    QCOMPARE(text(QStringLiteral("labTime1")), QStringLiteral("0"));
    QCOMPARE(caption(QStringLiteral("dcButTiJiao")), QStringLiteral("查看成绩"));
    QCOMPARE(position(), 3);
}

void TestFrmKaoShi::usedMinutesAboveAllowed()
{
    addQuestions(2);
    buildTest();
    CurrentUser.考试分钟 = 15;
    CurrentUser.已用分钟 = 16;
    open();
    QCOMPARE(text(QStringLiteral("labTime1")), QStringLiteral("-1"));
    QCOMPARE(text(QStringLiteral("labTime2")), QStringLiteral("15"));
    m_doubles->clock.advanceSeconds(59);
    QCOMPARE(m_window->mode(), FrmKaoShi::Mode::Test);
    m_doubles->clock.advanceSeconds(1);
    QCOMPARE(m_window->mode(), FrmKaoShi::Mode::Review);
    QCOMPARE(resultBoxes(), 1);
    QCOMPARE(m_messages->texts().last(), TimeUpText);
    QCOMPARE(text(QStringLiteral("labTime1")), QStringLiteral("-2"));
}

void TestFrmKaoShi::seal_data()
{
    QTest::addColumn<ui::Result>("answer");
    QTest::newRow("no") << ui::Result::No;
    QTest::newRow("yes") << ui::Result::Yes;
}

void TestFrmKaoShi::seal()
{
    QFETCH(ui::Result, answer);
    addQuestions(2);
    buildTest();
    open();
    clickOption(u'C');
    m_doubles->clock.advanceSeconds(90);   // one whole minute and half of the next
    m_messages->queueAnswer(answer);
    click(QStringLiteral("dcButMyExit"));

    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().text, SealAsk);
    QCOMPARE(m_messages->last().title, QStringLiteral("封卷："));
    QCOMPARE(m_messages->last().buttons, ui::Buttons::YesNo);
    QCOMPARE(m_window->isVisible(), answer == ui::Result::No);
    QCOMPARE(control<ui::Timer>(QStringLiteral("MyTimer"))->isActive(), answer == ui::Result::No);
    // Stored as being sat, the minute in progress not counted.
    QCOMPARE(storedMarker(), QStringLiteral("模拟考试"));
    QCOMPARE(bankText(QStringLiteral("SELECT 已用分钟 FROM 用户表 WHERE 用户号 = ?"), {SingleMachineUser}), QStringLiteral("1"));
    QCOMPARE(bankText(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 考试回答 = 'C'")), QStringLiteral("1"));
}

void TestFrmKaoShi::handInNo()
{
    addQuestions(2);
    buildTest();
    open();
    m_messages->queueAnswer(ui::Result::No);
    click(QStringLiteral("dcButTiJiao"));
    QCOMPARE(m_messages->texts(), QStringList{HandInAsk});
    QCOMPARE(m_messages->last().title, QStringLiteral("要交卷吗？"));
    QCOMPARE(m_window->mode(), FrmKaoShi::Mode::Test);
    QCOMPARE(storedMarker(), QStringLiteral("模拟考试"));
    QCOMPARE(caption(QStringLiteral("dcButTiJiao")), QStringLiteral("提交试卷"));
    QCOMPARE(colour(button(1)), LightBlue);
}

void TestFrmKaoShi::handInAndResult()
{
    // Three questions worth 1, 2 and 2, the first two right.
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("1"), QStringLiteral("A"), {{QStringLiteral("得分数"), 1}});
    addQuestion(QStringLiteral("q2"), 20, QStringLiteral("2"), QStringLiteral("B"), {{QStringLiteral("得分数"), 2}});
    addQuestion(QStringLiteral("q3"), 30, QStringLiteral("8"), QStringLiteral("AB"), {{QStringLiteral("得分数"), 2}});
    buildTest();
    open();
    clickOption(u'A');
    clickOption(u'B');
    clickOption(u'A');
    click(QStringLiteral("ButHuiDa"));

    m_messages->clear();
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("dcButTiJiao"));
    QCOMPARE(m_messages->count(), 2);
    QCOMPARE(m_messages->last().title, ResultTitle);
    QCOMPARE(m_messages->last().text,
             QStringLiteral("考试得分：【3分】，总分：【5分】。\r\n\r\n----> 百分制成绩为：【60.00分】。"));
    QCOMPARE(m_window->mode(), FrmKaoShi::Mode::Review);
    QCOMPARE(caption(QStringLiteral("dcButMyExit")), QStringLiteral("退出"));
    QCOMPARE(storedMarker(), QString());
    QCOMPARE(colour(button(1)), Green);
    QCOMPARE(colour(button(2)), Green);
    QCOMPARE(colour(button(3)), Red);
    // The last row shows, reviewed.
    QCOMPARE(position(), 3);
    QCOMPARE(shownTicks(), QStringLiteral("A√B√"));
    QCOMPARE(caption(QStringLiteral("ButHuiDa")), QStringLiteral("[AB]  下一题"));

    click(QStringLiteral("dcButMyExit"));
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_messages->count(), 2);
}

void TestFrmKaoShi::resultAgainInReview()
{
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("2"), QStringLiteral("B"), {{QStringLiteral("得分数"), 0}});
    buildTest();
    QVERIFY(HandInMockTest());
    open();
    click(QStringLiteral("dcButTiJiao"));
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral("考试得分：【0分】，总分：【100分】。\r\n\r\n----> 百分制成绩为：【0.00分】。")});
    QCOMPARE(m_window->mode(), FrmKaoShi::Mode::Review);
}

// ---- rights, screen, moves and keys -------------------------------------------------------

void TestFrmKaoShi::rights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("identifiers");
    const QString admin = QString::fromUtf8(brx::settings::AdminAccount1);
    QTest::newRow("level 7, own question") << "user7" << 7 << "user7" << true << false;
    QTest::newRow("level 7, another's") << "user7" << 7 << "other" << false << false;
    QTest::newRow("level 8, another's") << "user8" << 8 << "other" << true << true;
    QTest::newRow("administrator at 0") << admin << 0 << "other" << true << true;
}

void TestFrmKaoShi::rights()
{
    QFETCH(QString, user);
    QFETCH(int, level);
    QFETCH(QString, owner);
    QFETCH(bool, edit);
    QFETCH(bool, identifiers);
    CurrentUser.用户号 = user;
    CurrentUser.信誉度 = std::uint8_t(level);
    addQuestions(1, QStringLiteral("2"), QStringLiteral("C"), {{QStringLiteral("用户号"), owner}});
    buildTest();
    open();
    QCOMPARE(shown(QStringLiteral("dcButEdit")), edit);
    QCOMPARE(shown(lbl(9)), identifiers);
    QCOMPARE(shown(lbl(10)), identifiers);
    if (identifiers)
        QCOMPARE(text(lbl(9)), QStringLiteral("q01"));

    // The hidden frame follows a click on the identifier, for those who see it.
    m_window->lblLabels_Click(9);
    QCOMPARE(shown(QStringLiteral("FrameYC")), identifiers);
    if (identifiers) {
        QCOMPARE(text(lbl(18)), QStringLiteral("C"));
        QCOMPARE(text(lbl(15)), user);
        click(lbl(9));
        QVERIFY(!shown(QStringLiteral("FrameYC")));
    }
}

void TestFrmKaoShi::topOnLowScreens_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("top");   // pixels; -1: left where it was (40)
    QTest::newRow("768 high") << QSize(1024, 768) << 0;
    QTest::newRow("720 high") << QSize(1280, 720) << -24;
    QTest::newRow("1080 high") << QSize(1920, 1080) << -1;
}

void TestFrmKaoShi::topOnLowScreens()
{
    QFETCH(QSize, screen);
    QFETCH(int, top);
    addQuestions(1);
    buildTest();
    open();
    m_window->QWidget::move(m_window->x(), 40);
    m_doubles->screen.setSize(screen * 15);
    m_window->Form_Activate();
    QCOMPARE(m_window->y(), top == -1 ? 40 : top);
}

void TestFrmKaoShi::movesAndKeys()
{
    addQuestions(4);
    buildTest();
    open();
    key(Qt::Key_PageUp);
    QCOMPARE(position(), 1);
    QCOMPARE(m_doubles->beeps.count(), 1);
    QCOMPARE(m_messages->count(), 0);

    key(Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(position(), 4);
    key(Qt::Key_PageDown);
    QCOMPARE(m_messages->texts(), QStringList{EndText});
    QCOMPARE(m_doubles->beeps.count(), 2);
    QCOMPARE(position(), 1);

    key(Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(position(), 2);
    key(Qt::Key_End);
    QCOMPARE(position(), 4);
    key(Qt::Key_Home);
    QCOMPARE(position(), 1);
    key(Qt::Key_PageDown);
    key(Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(position(), 1);
    // Enter moves on while the answer button is hidden (single choice).
    key(Qt::Key_Return);
    QCOMPARE(position(), 2);
    click(QStringLiteral("cmdNext"));
    QCOMPARE(position(), 3);
    // The hidden frame's buttons.
    m_window->cmdLast_Click();
    QCOMPARE(position(), 4);
    m_window->cmdPrevious_Click();
    QCOMPARE(position(), 3);
    m_window->cmdFirst_Click();
    QCOMPARE(position(), 1);
    // Esc and F12 without a picture do nothing.
    key(Qt::Key_Escape);
    key(Qt::Key_F12);
    QVERIFY(m_window->isVisible());
    QCOMPARE(position(), 1);
    QCOMPARE(storedMarker(), QStringLiteral("模拟考试"));
}

void TestFrmKaoShi::pageDownReleasedUnderTheEndMessage_data()
{
    QTest::addColumn<int>("rows");
    for (int rows : {1, 2, 3})
        QTest::newRow(qPrintable(QStringLiteral("%1 rows").arg(rows))) << rows;
}

void TestFrmKaoShi::pageDownReleasedUnderTheEndMessage()
{
    // A person lets PageDown go while the end message is open: the press is
    // handled once all the same.
    QFETCH(int, rows);
    addQuestions(rows);
    buildTest();
    open();
    m_window->cmdLast_Click();
    QCOMPARE(position(), rows);
    QWidget* next = control(QStringLiteral("cmdNext"));
    next->setFocus();
    m_messages->setOnShow([next](const ui::MessageRequest&) { QTest::keyRelease(next, Qt::Key_PageDown); });
    QTest::keyPress(next, Qt::Key_PageDown);

    QCOMPARE(m_messages->texts(), QStringList{EndText});
    QCOMPARE(m_doubles->beeps.count(), 1);
    QCOMPARE(position(), 1);
}

void TestFrmKaoShi::titleBarCannotClose()
{
    addQuestions(1);
    buildTest();
    open();
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    key(Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    QVERIFY(control<ui::Timer>(QStringLiteral("MyTimer"))->isActive());
}

void TestFrmKaoShi::editHandsOverToEditor()
{
    CurrentUser.信誉度 = 9;
    addQuestions(3);
    buildTest();
    open();
    clickOption(u'A');
    m_doubles->clock.advanceSeconds(30);
    EditQuestionId.clear();
    const QString shown = text(lbl(9));
    click(QStringLiteral("dcButEdit"));

    QCOMPARE(EditQuestionId, shown);
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QStringLiteral("FrmTianJia"));
    QVERIFY(!m_window->isVisible());
    QVERIFY(!m_window->rows().isOpen());
    QVERIFY(!control<ui::Timer>(QStringLiteral("MyTimer"))->isActive());
    // The test stays stored as it was.
    m_doubles->clock.advanceSeconds(60);
    QCOMPARE(storedMarker(), QStringLiteral("模拟考试"));
    QCOMPARE(bankText(QStringLiteral("SELECT 已用分钟 FROM 用户表 WHERE 用户号 = ?"), {SingleMachineUser}), QStringLiteral("0"));
    QCOMPARE(bankText(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 考试回答 = 'A'")), QStringLiteral("1"));
    QCOMPARE(m_messages->count(), 0);
}

// ---- faults mended -------------------------------------------------------------------------

void TestFrmKaoShi::handInStoreFailure_data()
{
    QTest::addColumn<bool>("failsAgain");
    QTest::newRow("stored when closing") << false;
    QTest::newRow("fails again when closing") << true;
}

void TestFrmKaoShi::handInStoreFailure()
{
    QFETCH(bool, failsAgain);
    addQuestions(2);
    buildTest();
    open();
    local().execute(QStringLiteral("CREATE TRIGGER brx_fail BEFORE UPDATE ON 用户表 WHEN NEW.考题号 = ''"
                                   " BEGIN SELECT RAISE(ABORT, 'no'); END"));
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("dcButTiJiao"));

    QCOMPARE(m_messages->count(), 3);
    QCOMPARE(m_messages->texts().at(1), QStringLiteral("交卷结果未能存入数据库，关闭窗口时将再次保存！"));
    QCOMPARE(m_messages->last().title, ResultTitle);
    QCOMPARE(m_window->mode(), FrmKaoShi::Mode::Review);
    QCOMPARE(storedMarker(), QStringLiteral("模拟考试"));
    QCOMPARE(CurrentUser.考题号, QString());

    if (!failsAgain)
        local().execute(QStringLiteral("DROP TRIGGER brx_fail"));
    click(QStringLiteral("dcButMyExit"));
    QVERIFY(!m_window->isVisible());
    if (failsAgain) {
        QCOMPARE(m_messages->count(), 4);
        QCOMPARE(m_messages->last().text, QStringLiteral("交卷结果仍未能存入数据库！下次打开本次模拟测试时，请重新交卷。"));
        QCOMPARE(storedMarker(), QStringLiteral("模拟考试"));
    } else {
        QCOMPARE(m_messages->count(), 3);
        QCOMPARE(storedMarker(), QString());
    }
    // In this run the test opens for review again either way.
    open();
    QCOMPARE(m_window->mode(), FrmKaoShi::Mode::Review);
}

void TestFrmKaoShi::timerHandsInOnceUnderBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<ui::Result>("answer");
    QTest::addColumn<bool>("open");   // the window stays open
    QTest::newRow("hand-in asked, yes") << HandInAsk << ui::Result::Yes << true;
    QTest::newRow("seal asked, no") << SealAsk << ui::Result::No << true;
    QTest::newRow("seal asked, yes") << SealAsk << ui::Result::Yes << false;
    QTest::newRow("end of list") << EndText << ui::Result::Ok << true;
}

void TestFrmKaoShi::timerHandsInOnceUnderBoxes()
{
    QFETCH(QString, box);
    QFETCH(ui::Result, answer);
    QFETCH(bool, open);
    addQuestions(3);
    buildTest();
    CurrentUser.考试分钟 = 10;
    CurrentUser.已用分钟 = 9;
    this->open();   // "open" alone is the row's value here
    // The last minute runs out while the box is open.
    bool ran = false;
    m_messages->setOnShow([&](const ui::MessageRequest& r) {
        if (r.text == box && !ran) {
            ran = true;
            m_doubles->clock.advanceSeconds(60);
        }
    });
    // The result and the time-up message show inside the open box and are
    // answered before it.
    m_messages->queueAnswer(ui::Result::Ok);
    m_messages->queueAnswer(ui::Result::Ok);
    m_messages->queueAnswer(answer);
    if (box == HandInAsk)
        click(QStringLiteral("dcButTiJiao"));
    else if (box == SealAsk)
        click(QStringLiteral("dcButMyExit"));
    else {
        key(Qt::Key_End);
        key(Qt::Key_PageDown);
    }

    QVERIFY(ran);
    QCOMPARE(resultBoxes(), 1);
    QCOMPARE(m_messages->texts().count(TimeUpText), 1);
    QCOMPARE(m_window->mode(), FrmKaoShi::Mode::Review);
    QCOMPARE(m_window->isVisible(), open);
    QCOMPARE(storedMarker(), QString());
    QCOMPARE(CurrentUser.已用分钟, 10);
    if (box == EndText)
        QCOMPARE(position(), 1);
}

void TestFrmKaoShi::deletedQuestion()
{
    CurrentUser.信誉度 = 9;
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("1"), QStringLiteral("A"), {{QStringLiteral("得分数"), 1}});
    addQuestion(QStringLiteral("q2"), 20, QStringLiteral("2"), QStringLiteral("B"), {{QStringLiteral("得分数"), 2}});
    addQuestion(QStringLiteral("q3"), 30, QStringLiteral("8"), QStringLiteral("AB"), {{QStringLiteral("得分数"), 4}});
    buildTest();
    local().execute(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'AB', 考试得分 = 4 WHERE 发表号 = 'q3'"));
    local().execute(QStringLiteral("DELETE FROM 总题库 WHERE 发表号 = 'q3'"));
    open();

    showQuestion(QStringLiteral("q3"));
    const int row = position();
    QCOMPARE(control<RichTextBox>(QStringLiteral("RichTextBox1"))->Text(), QStringLiteral("（试题已删除）"));
    QVERIFY(shown(QStringLiteral("RichTextBox1")));
    for (const char* letter : {"A", "B", "C", "D", "E"})
        QVERIFY(!shown(QStringLiteral("Lab") + QLatin1String(letter)));
    QVERIFY(!shown(QStringLiteral("ButHuiDa")));
    QVERIFY(!shown(QStringLiteral("CmdBiaoJi")));
    QVERIFY(!shown(QStringLiteral("dcButEdit")));
    QVERIFY(!shown(QStringLiteral("TextHuiDa")));
    m_window->OptionClick(0);
    m_window->ButHuiDa_Click();
    m_window->CmdBiaoJi_Click();
    QCOMPARE(shownTicks(), QString());
    QCOMPARE(position(), row);
    QCOMPARE(bankText(QStringLiteral("SELECT 标记人 FROM 考题库 WHERE 发表号 = 'q3'")), QString());
    key(Qt::Key_Return);
    QVERIFY(position() != row || m_window->testRowCount() == 1);

    // Answer the other two rightly and hand in: the deleted one counts nowhere.
    showQuestion(QStringLiteral("q1"));
    clickOption(u'A');
    showQuestion(QStringLiteral("q2"));
    clickOption(u'B');
    m_messages->clear();
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("dcButTiJiao"));
    QCOMPARE(m_messages->last().text,
             QStringLiteral("考试得分：【3分】，总分：【3分】。\r\n\r\n----> 百分制成绩为：【100.00分】。"));
    QCOMPARE(colour(button(row)), Red);
    showQuestion(QStringLiteral("q3"));
    QCOMPARE(control<RichTextBox>(QStringLiteral("RichTextBox1"))->Text(), QStringLiteral("（试题已删除）"));
    QVERIFY(!shown(QStringLiteral("dcButEdit")));
}

QTEST_MAIN(TestFrmKaoShi)
#include "tst_frmkaoshi.moc"
