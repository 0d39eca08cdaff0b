// The paper window on the small fixture bank: opening in its modes, Save with
// its cleaning and refusals, the moves, Go and the keys, rows written when
// the window leaves them, rights, the pickers, renumbering, setting the
// questions' codes, make current and Delete.
#include "PaperFixture.h"
#include "WindowTest.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "editing/FrmShiJuan.h"
#include "platform/ui/Beep.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/MultiLineTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace fixture;

namespace {

// Drives a real FrmShiJuan window against a fresh bank of three papers and checks what the
// controls show, which messages were recorded and what the tables hold. init builds bank, clock
// and message recorder; the test then sets the hand-over and user globals and opens the window,
// which takes them up as it loads. Errors are provoked from outside, by a trigger that aborts a
// statement, a wrong password or a user without a row. cleanup closes the window before it takes
// away what the window works on.
const QString LeaveEditingFirst = QStringLiteral("请脱离编辑状态后，再添加试卷！");
const QString TitleOpening = QStringLiteral("管理试卷集信息 --- 【添加或修改】");
const QString TitleOnePaper = QStringLiteral("管理 -- 单个试卷集的相关信息");
const QString TitleAdding = QStringLiteral("试卷管理 ------ 添加一套新试卷");
const QString TitleEditing = QStringLiteral("试卷管理 ------ 修改当前试卷");
// Just the beginning of the message: the window puts more text after it, so tests compare with
// startsWith.
const QString MinuteMessage = QStringLiteral("每分钟内只能发表一条数据，请过一会儿再发表！  -------------------  ");
// New paper numbers are made from the user and this time down to the minute, here
// 单机用户202403010800. The tests that expect that number depend on this value.
const QDateTime Eight = QDateTime(QDate(2024, 3, 1), QTime(8, 0, 10));

} // namespace

// The class is its own WindowTest, so control, click, m_window and m_messages are inherited. The
// tests open the window themselves, because what they set up beforehand decides how it opens.
class TestFrmShiJuan : public QObject, public testsupport::WindowTest<FrmShiJuan> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opening_data();
    void opening();
    void unreadableBankClosesWithoutWriting();
    void closingClearsTheHandOverAndWritesNothing();

    void saveRefusesBlankName();
    void saveCleansTheOrder_data();
    void saveCleansTheOrder();
    void newPaperDefaults();
    void auditDateShowsAsADate();
    void secondPaperInTheSameMinute();
    void cancelReturnsToTheRememberedRow();

    void go_data();
    void go();
    void nextAndPreviousBeepAtTheEnds();
    void keys_data();
    void keys();
    void noKeysWhileEditingAndEscStaysOpen();
    void leavingAChangedRowWritesItUncleaned();
    void orderThatIsNotANumberStopsTheMove();
    void lengthLimitsHoldForTypingAndPaste();

    void rights_data();
    void rights();
    void pickers();

    void renumber();
    void renumberFailure();
    void questionCodes();
    void questionCodesRefusedAndFailing();

    void makeCurrent();
    void makeCurrentFailure();
    void deletePaper_data();
    void deletePaper();
    void deleteFailureKeepsEverythingAndCloses();
    void noPaperRowLeavesTheQuestionsOfNoPaperAlone_data();
    void noPaperRowLeavesTheQuestionsOfNoPaperAlone();

private:
    // The index is the number in the control's name. In these tests 0 is 排序, 1 编号, 2 名称, 4 to 6
    // the codes 位置, 阶段 and 类别, and 22 审核日期. Box 17 is no QLineEdit and needs control with its own
    // type.
    QLineEdit* field(int i) const { return control<QLineEdit>(QStringLiteral("txtFields(%1)").arg(i)); }
    QString text(int i) const { return field(i)->text(); }
    QString position() const { return control<QLineEdit>(QStringLiteral("TextJiLu"))->text(); }
    QString title() const { return control<QLabel>(QStringLiteral("Lab标题"))->text(); }
    QPushButton* button(const QString& name) const { return control<QPushButton>(name); }
    // Picks as a user would: setCurrentIndex does not emit activated, which Qt keeps for user
    // actions, so the signal is emitted by hand. With two equal names findText returns the first.
    // A missing name fails the test but leaves just this helper, so the caller's next lines still
    // run.
    void choose(int picker, const QString& name) const
    {
        auto* combo = control<QComboBox>(QStringLiteral("ComboDrop(%1)").arg(picker));
        const int i = combo->findText(name);
        QVERIFY2(i >= 0, qPrintable(name));
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
    }
    // Save is visible while a paper is being added or edited, so this is true for both. It is
    // false as well once the window itself is hidden.
    bool adding() const { return button(QStringLiteral("cmdUpdate"))->isVisible(); }

    std::unique_ptr<Bank> m_bank;
    std::unique_ptr<ui::ManualClock> m_clock;
};

// standardBank has already printed the reason when it returns null. The clock must stand before a
// test opens the window, because new paper numbers are made from it.
void TestFrmShiJuan::init()
{
    m_bank = standardBank();
    QVERIFY(m_bank);
    m_clock = std::make_unique<ui::ManualClock>(Eight);
    m_messages = std::make_unique<ui::MessageRecorder>();
}

void TestFrmShiJuan::cleanup()
{
    // The window goes first, since closing it may still need the recorder, the clock and the bank.
    closeWindow();
    m_messages.reset();
    m_clock.reset();
    m_bank.reset();
}

// ---- opening and closing ----------------------------------------------------------------

void TestFrmShiJuan::opening_data()
{
    // found is the count in LabJiLu, shownNo the 编号 box, and movesEnabled is read from cmdNext
    // alone, as a sample of the move buttons.
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<QString>("paperId");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("shownNo");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<bool>("isAdding");
    QTest::addColumn<bool>("movesEnabled");
    QTest::addColumn<QStringList>("shownMessages");

    // The time 08:00:10 gives 0800; the seconds are dropped.
    const QString fresh = QStringLiteral("单机用户202403010800");
    QTest::newRow("all papers") << false << "" << "" << "3" << "P1" << TitleOpening << false << true << QStringList{};
    QTest::newRow("one blank is all papers") << false << " " << "" << "3" << "P1" << TitleOpening << false << true
                                             << QStringList{};
    // With a single row found there is nowhere to move, so the moves are off although the window
    // is browsing.
    QTest::newRow("one paper") << false << "P3" << "" << "1" << "P3" << TitleOnePaper << false << false << QStringList{};
    // A number without a row is no error: the window finds 0 rows and turns to adding, without a
    // message.
    QTest::newRow("missing paper adds") << false << "PX" << "" << "0" << fresh << TitleAdding << true << false
                                        << QStringList{};
    // The count still tells the three stored papers, while the boxes already show the new one.
    QTest::newRow("add mode") << false << "" << "添加" << "3" << fresh << TitleAdding << true << false << QStringList{};
    // With no row to start from, the window reports LeaveEditingFirst once and still ends up
    // adding.
    QTest::newRow("add mode, empty table") << true << "" << "添加" << "0" << fresh << TitleAdding << true << false
                                           << QStringList{LeaveEditingFirst};
}

void TestFrmShiJuan::opening()
{
    QFETCH(bool, emptyTable);
    QFETCH(QString, paperId);
    QFETCH(QString, mode);
    QFETCH(QString, found);
    QFETCH(QString, shownNo);
    QFETCH(QString, shownTitle);
    QFETCH(bool, isAdding);
    QFETCH(bool, movesEnabled);
    QFETCH(QStringList, shownMessages);

    if (emptyTable)
        local().execute(QStringLiteral("DELETE FROM 试卷库"));
    // Both hand-over values must be set before open(); changed later, they would no longer decide
    // the mode.
    EditPaperId = paperId;
    EditPaperMode = mode;
    open();

    QCOMPARE(m_window->objectName(), QStringLiteral("FrmShiJuan"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("管理试卷集"));
    QCOMPARE(m_window->size(), QSize(794, 548));
    QCOMPARE(control<QLabel>(QStringLiteral("LabJiLu"))->text(), found);
    QCOMPARE(text(1), shownNo);
    QCOMPARE(title(), shownTitle);
    QCOMPARE(adding(), isAdding);
    QCOMPARE(button(QStringLiteral("cmdEdit"))->isVisible(), !isAdding);
    QCOMPARE(button(QStringLiteral("cmdNext"))->isEnabled(), movesEnabled);
    // Compares the whole list, so an unexpected extra message fails the row too.
    QCOMPARE(m_messages->texts(), shownMessages);
    QVERIFY(!ui::busyPointerOn());
    // A new paper starts with the user's number and a zero count. The position is checked just for
    // browsing, where opening lands on row 1.
    if (isAdding) {
        QCOMPARE(text(3), QStringLiteral("单机用户"));
        QCOMPARE(text(10), QStringLiteral("0"));
    } else {
        QCOMPARE(position(), QStringLiteral("1"));
    }
}

void TestFrmShiJuan::unreadableBankClosesWithoutWriting()
{
    const QString password = QStringLiteral("NotTheBankPassword");
    // Replaced after init has built the bank with the right password, so what fails is the
    // window's own reading.
    LocalConnStr = db::localConnectionString(m_bank->folder().bankPath(), password);
    EditPaperId = QStringLiteral("P1");
    create();
    QCOMPARE(m_messages->count(), 1);
    QVERIFY(!m_messages->last().text.isEmpty());
    // The error text may be shown, but the password from the connection string must not appear in
    // it.
    QVERIFY(!m_messages->last().text.contains(password));
    QVERIFY(m_window->closedFromLoad());
    // The window decided to close while loading, so exec() must return Rejected at once instead of
    // waiting for a user.
    QCOMPARE(m_window->exec(), int(QDialog::Rejected));
    // Destroyed here and not in cleanup, so the checks below see what the window leaves in the
    // globals.
    m_window.reset();
    QVERIFY(EditPaperId.isEmpty());
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmShiJuan::closingClearsTheHandOverAndWritesNothing()
{
    EditPaperMode = QStringLiteral("添加");
    open();
    field(2)->setText(QStringLiteral("没有保存"));
    m_window->close();   // the close box: cmdClose is hidden while adding
    QVERIFY(!m_window->isVisible());
    QVERIFY(EditPaperId.isEmpty());
    QVERIFY(EditPaperMode.isEmpty());
    // Still the three standard papers: the typed name did not become a fourth row.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 试卷库")), 3);
}

// ---- Save, Add, Cancel -------------------------------------------------------------------

void TestFrmShiJuan::saveRefusesBlankName()
{
    EditPaperMode = QStringLiteral("添加");
    open();
    // Blanks, not an empty text: the name is judged after trimming. The window stays in adding, so
    // the user can correct it.
    field(2)->setText(QStringLiteral("   "));
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("必须输入试卷的名称！")});
    QVERIFY(adding());
    QCOMPARE(title(), TitleAdding);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 试卷库")), 3);
}

void TestFrmShiJuan::saveCleansTheOrder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // Full-width digits count as digits and the blanks around them are dropped, which gives 12.
    QTest::newRow("full-width digits with blanks") << " １２ " << 12;
    QTest::newRow("no number") << "abc" << 0;
    // A tie goes to the even neighbour, so 12.5 becomes 12 and not 13.
    QTest::newRow("half to even") << "12.5" << 12;
    // The digits in front are taken and the rest is dropped; "abc" has none in front and becomes
    // 0.
    QTest::newRow("leading number") << "35号" << 35;
}

void TestFrmShiJuan::saveCleansTheOrder()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    open();
    click(QStringLiteral("cmdEdit"));
    field(0)->setText(typed);
    // The outer blanks must go, while the full-width brackets inside the name stay.
    field(2)->setText(QStringLiteral("  第一套（修订）  "));
    click(QStringLiteral("cmdUpdate"));

    QVERIFY(m_messages->texts().isEmpty());
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("排序")).toInt(), stored);
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("名称")).toString(), QStringLiteral("第一套（修订）"));
    // The counts, audit mark and price are cleaned from their own values.
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("信誉度")).toInt(), 5);
    // P1 was stored with 5, 3 and 2, none of them zero, so a save that reset one of these columns
    // would be noticed.
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("虚拟金")).toInt(), 3);
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("未审题数")).toInt(), 2);
    // The box shows the cleaned number after saving, for example 35 where 35号 was typed.
    QCOMPARE(text(0), QString::number(stored));
    QVERIFY(!adding());
    QCOMPARE(title(), TitleEditing);
}

void TestFrmShiJuan::newPaperDefaults()
{
    // A new paper takes these two codes from the user, so they are set before the window opens.
    CurrentUser.位置 = QStringLiteral("1003");
    CurrentUser.难度 = QStringLiteral("2");
    open();
    // Add starts from P2, which the fixture stores without 位置, so the 1003 below cannot have been
    // copied from the row left behind.
    click(QStringLiteral("cmdNext"));
    click(QStringLiteral("cmdAdd"));
    QCOMPARE(title(), TitleAdding);
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop1"))->text(), QStringLiteral("华东"));
    // Quotes, % and _ are stored as typed.
    const QString name = QStringLiteral("O'Neil \"50%\" a_b");
    field(2)->setText(name);
    click(QStringLiteral("cmdUpdate"));

    const QString id = QStringLiteral("单机用户202403010800");
    QVERIFY(m_messages->texts().isEmpty());
    QCOMPARE(papers(id), 1);
    // Takes UTF-8 literals, so the loop below can also hand the column name to QVERIFY2 as its
    // message.
    const auto column = [&](const char* c) { return paperColumn(id, QString::fromUtf8(c)); };
    QCOMPARE(column("名称").toString(), name);
    QCOMPARE(column("用户号").toString(), QStringLiteral("单机用户"));
    QCOMPARE(column("位置").toString(), QStringLiteral("1003"));
    QCOMPARE(column("难度").toString(), QStringLiteral("2"));
    for (const char* zero : {"排序", "总题数", "知识题数", "判断题数", "单选题数", "多选题数", "填空题数", "解答题数",
                             "未审题数", "信誉度", "虚拟金"}) {
        // toInt() turns NULL into 0, so without this check an unwritten column would pass as zero.
        QVERIFY2(!column(zero).isNull(), zero);
        QCOMPARE(column(zero).toInt(), 0);
    }
    // Browsing again, on the new paper: the last row.
    QVERIFY(!adding());
    QCOMPARE(text(1), id);
    // Three papers plus the new one. Its 排序 of 0 is below P1's 10, yet it stands at the end: it is
    // not sorted in on saving.
    QCOMPARE(position(), QStringLiteral("4"));
    QCOMPARE(title(), TitleEditing);
}

void TestFrmShiJuan::auditDateShowsAsADate()
{
    // Stored with a midnight time while the box shows the date alone, so text and stored value
    // differ although nobody typed anything.
    local().execute(QStringLiteral("UPDATE 试卷库 SET 审核日期 = '2026-12-18 00:00:00' WHERE 编号 = 'P1'"));
    open();
    QCOMPARE(text(22), QStringLiteral("2026-12-18"));
    // Shown as read, it is no change: leaving the row writes nothing.
    click(QStringLiteral("cmdNext"));
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("审核日期")).toString(),
             QStringLiteral("2026-12-18 00:00:00"));
}

void TestFrmShiJuan::secondPaperInTheSameMinute()
{
    open();
    // The first paper takes the number of minute 0800, so the second Add below starts with a
    // number that is already used.
    click(QStringLiteral("cmdAdd"));
    field(2)->setText(QStringLiteral("甲"));
    click(QStringLiteral("cmdUpdate"));
    click(QStringLiteral("cmdAdd"));
    QCOMPARE(text(1), QStringLiteral("单机用户202403010800"));
    field(2)->setText(QStringLiteral("乙"));

    // From 08:00:10 to 08:01:10, into the next minute.
    m_clock->advanceSeconds(60);
    // The new minute alone does not help, as the box still holds the used number. This save
    // reports it and puts 0801 in the box; the next click saves under that number.
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_messages->count(), 1);
    QVERIFY(m_messages->last().text.startsWith(MinuteMessage));
    // There must be text after the fixed beginning, not just the beginning itself.
    QVERIFY(m_messages->last().text.size() > MinuteMessage.size());
    QVERIFY(adding());
    QCOMPARE(text(1), QStringLiteral("单机用户202403010801"));

    click(QStringLiteral("cmdUpdate"));
    // Still the one message from before, so the second click saved without a new complaint.
    QCOMPARE(m_messages->count(), 1);
    QVERIFY(!adding());
    QCOMPARE(paperColumn(QStringLiteral("单机用户202403010801"), QStringLiteral("名称")).toString(), QStringLiteral("乙"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 试卷库")), 5);
}

void TestFrmShiJuan::cancelReturnsToTheRememberedRow()
{
    open();
    click(QStringLiteral("cmdEdit"));
    field(2)->setText(QStringLiteral("不要了"));
    click(QStringLiteral("cmdCancel"));
    QCOMPARE(text(2), QStringLiteral("第一套"));

    // Add is pressed on row 2, so P2 becomes the row that Cancel returns to.
    click(QStringLiteral("cmdNext"));
    click(QStringLiteral("cmdAdd"));
    field(2)->setText(QStringLiteral("不要了"));
    click(QStringLiteral("cmdCancel"));
    QCOMPARE(text(1), QStringLiteral("P2"));
    QCOMPARE(position(), QStringLiteral("2"));
    QCOMPARE(title(), TitleEditing);
    QVERIFY(!adding());

    // Cancelling an edit goes back to where the last Add began, not to the edited row.
    click(QStringLiteral("cmdLast"));
    // The edit begins on P3, the last row, but Cancel shows P2, remembered from the Add above.
    click(QStringLiteral("cmdEdit"));
    click(QStringLiteral("cmdCancel"));
    QCOMPARE(text(1), QStringLiteral("P2"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 试卷库")), 3);
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("名称")).toString(), QStringLiteral("第一套"));
}

// ---- moves, Go, keys --------------------------------------------------------------------

void TestFrmShiJuan::go_data()
{
    // Four papers are loaded and the test stands on row 2, P2, when the text is entered.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("paper");
    // Nothing typed means no move: the paper is still P2, while the position box reads 1.
    QTest::newRow("empty stays") << "" << "1" << "P2";
    QTest::newRow("blank stays") << " " << "1" << "P2";
    // Numbers below 1 are raised to 1. A text without a number counts as 0 and ends on the first
    // row as well, unlike an empty box.
    QTest::newRow("zero") << "0" << "1" << "P1";
    QTest::newRow("negative") << "-3" << "1" << "P1";
    QTest::newRow("no number") << "x" << "1" << "P1";
    // Ties go to the even number, as in Save: 2.5 leads to row 2 and 3.5 to row 4.
    QTest::newRow("2.5 to even") << "2.5" << "2" << "P2";
    QTest::newRow("3.5 to even") << "3.5" << "4" << "P4";
    // A number past the end is cut to the count, here 4.
    QTest::newRow("past the count") << "9" << "4" << "P4";
    QTest::newRow("leading number") << " 3行 " << "3" << "P3";
}

void TestFrmShiJuan::go()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, paper);
    // A fourth row is needed so that rounding 3.5 up to 4 can be told from stopping at row 3.
    addPaper(QStringLiteral("P4"), QStringLiteral("第四套"), 40, 0);
    open();
    // Leaves row 1 first; otherwise staying and going to the first row would look alike.
    click(QStringLiteral("cmdNext"));
    control<QLineEdit>(QStringLiteral("TextJiLu"))->setText(typed);
    click(QStringLiteral("cmdRefresh"));
    QCOMPARE(position(), shown);
    QCOMPARE(text(1), paper);
    QVERIFY(m_messages->texts().isEmpty());
}

void TestFrmShiJuan::nextAndPreviousBeepAtTheEnds()
{
    ui::BeepCounter beeps;
    open();
    click(QStringLiteral("cmdPrevious"));
    // At the first row the button beeps and leaves row and position as they were.
    QCOMPARE(beeps.count(), 1);
    QCOMPARE(text(1), QStringLiteral("P1"));
    QCOMPARE(position(), QStringLiteral("1"));
    click(QStringLiteral("cmdNext"));
    click(QStringLiteral("cmdNext"));
    // Moving from row 1 to row 3 adds no beep, so the count is still 1. The next click runs
    // against the end and makes it 2.
    QCOMPARE(beeps.count(), 1);
    click(QStringLiteral("cmdNext"));
    QCOMPARE(beeps.count(), 2);
    QCOMPARE(text(1), QStringLiteral("P3"));
    QCOMPARE(position(), QStringLiteral("3"));
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop3"))->text(), QString());   // P3 has no 类别
    // Back on P1 the name must be filled in again from code 2001, after P3 had emptied the box.
    click(QStringLiteral("cmdFirst"));
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop3"))->text(), QStringLiteral("计算机基础"));
}

void TestFrmShiJuan::keys_data()
{
    // These rows expect five papers with the third one shown, which keys() has to set up.
    addMoveKeyRows();
}

void TestFrmShiJuan::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, shown);
    // Two more papers make five. From row 3, one step back, one step on, the first and the last
    // row are four different targets.
    addPaper(QStringLiteral("P4"), QStringLiteral("第四套"), 40, 0);
    addPaper(QStringLiteral("P5"), QStringLiteral("第五套"), 50, 0);
    open();
    control<QLineEdit>(QStringLiteral("TextJiLu"))->setText(QStringLiteral("3"));
    click(QStringLiteral("cmdRefresh"));
    // The keys move also while a text box has the focus.
    QTest::keyClick(field(2), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(position(), shown);
    // The papers P1 to P5 lie in the order of their 排序, so row n shows paper Pn.
    QCOMPARE(text(1), QStringLiteral("P") + shown);
}

void TestFrmShiJuan::noKeysWhileEditingAndEscStaysOpen()
{
    open();
    click(QStringLiteral("cmdEdit"));
    // While editing, a move would leave the row with unsaved input, so the keys must do nothing.
    QTest::keyClick(field(2), Qt::Key_PageDown);
    QTest::keyClick(field(2), Qt::Key_End);
    QCOMPARE(position(), QStringLiteral("1"));
    click(QStringLiteral("cmdCancel"));
    // A QDialog closes on Escape by default; this window must stay open.
    QTest::keyClick(field(2), Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    // The keys work again after Cancel, so it was the editing state that held them back.
    QTest::keyClick(field(2), Qt::Key_End);
    QCOMPARE(position(), QStringLiteral("3"));
}

void TestFrmShiJuan::leavingAChangedRowWritesItUncleaned()
{
    open();
    // cmdEdit was not pressed: the boxes can be changed while browsing, and leaving the row writes
    // the change.
    field(0)->setText(QStringLiteral("15"));
    field(2)->setText(QStringLiteral("  改过的名称  "));
    // A pick goes through the code box: 程序设计 puts 2002 into box 6, and that code is what gets
    // stored.
    choose(3, QStringLiteral("程序设计"));
    QCOMPARE(text(6), QStringLiteral("2002"));
    click(QStringLiteral("cmdNext"));
    QCOMPARE(text(1), QStringLiteral("P2"));
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("排序")).toInt(), 15);
    // The outer blanks are kept, whereas Save would have trimmed them.
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("名称")).toString(), QStringLiteral("  改过的名称  "));
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("类别")).toString(), QStringLiteral("2002"));

    // Add writes the row it leaves, too.
    field(2)->setText(QStringLiteral("第二套改"));
    click(QStringLiteral("cmdAdd"));
    QCOMPARE(paperColumn(QStringLiteral("P2"), QStringLiteral("名称")).toString(), QStringLiteral("第二套改"));
    // A row shown but not changed keeps its unknown 类别 code.
    QCOMPARE(paperColumn(QStringLiteral("P2"), QStringLiteral("类别")).toString(), QStringLiteral("99"));
}

void TestFrmShiJuan::orderThatIsNotANumberStopsTheMove()
{
    open();
    // Save would clean this to 0, but leaving a row does not clean, so the text cannot be stored
    // as a number.
    field(0)->setText(QStringLiteral("abc"));
    field(2)->setText(QStringLiteral("新名称"));
    click(QStringLiteral("cmdNext"));
    QCOMPARE(m_messages->count(), 1);
    QVERIFY(m_messages->last().text.contains(QStringLiteral("abc")));
    QVERIFY(m_messages->last().title.isEmpty());
    // The move is given up: the row and the typed text stay, so the user can correct the order.
    QCOMPARE(position(), QStringLiteral("1"));
    QCOMPARE(text(0), QStringLiteral("abc"));
    // The name was valid but is not stored either; the row is written as a whole or not at all.
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("名称")).toString(), QStringLiteral("第一套"));

    // With a usable number the same move goes through and also stores the name typed earlier.
    field(0)->setText(QStringLiteral("7"));
    click(QStringLiteral("cmdNext"));
    QCOMPARE(position(), QStringLiteral("2"));
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("排序")).toInt(), 7);
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("名称")).toString(), QStringLiteral("新名称"));
}

void TestFrmShiJuan::lengthLimitsHoldForTypingAndPaste()
{
    open();
    const QString sixty = QString(60, QChar(u'名'));
    field(2)->clear();
    // Latin letters are typed and the Chinese text is pasted, so both ways into the box meet the
    // limit. The limit counts characters and not bytes, as 50 Chinese ones still fit.
    QTest::keyClicks(field(2), QString(60, QLatin1Char('n')));
    QCOMPARE(text(2).size(), 50);

    field(2)->clear();
    QApplication::clipboard()->setText(sixty);
    field(2)->paste();
    QCOMPARE(text(2), sixty.left(50));

    field(0)->clear();
    // Fifteen digits are cut to ten. The rest, 1234567890, still fits a 32-bit integer, so the
    // move further down can store it.
    QTest::keyClicks(field(0), QStringLiteral("123456789012345"));
    QCOMPARE(text(0), QStringLiteral("1234567890"));

    // The notes are in a multi-line box of another class, so field(17) would not find them. Its
    // limit is 2000, and 2100 characters are pasted.
    auto* notes = control<ui::MultiLineTextBox>(QStringLiteral("txtFields(17)"));
    notes->clear();
    QApplication::clipboard()->setText(QString(2100, QLatin1Char('x')));
    notes->paste();
    QCOMPARE(notes->Text().size(), 2000);
    // Leaving the row writes it, so the checks below see that the shortened texts also reach the
    // table.
    click(QStringLiteral("cmdNext"));
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("备注")).toString().size(), 2000);
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("名称")).toString(), sixty.left(50));
}

// ---- rights and pickers ---------------------------------------------------------------------

void TestFrmShiJuan::rights_data()
{
    // 0 and 1 lie on both sides of the limit tested here. 5 and 6 lie on both sides of the one for
    // Com试题归一 and must make no difference to these controls.
    QTest::addColumn<int>("level");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
    QTest::newRow("5") << 5;
    QTest::newRow("6") << 6;
}

void TestFrmShiJuan::rights()
{
    QFETCH(int, level);
    CurrentUser.信誉度 = std::uint8_t(level);
    open();
    const bool mayEdit = level >= 1;
    // cmdUpdate and cmdCancel are hidden while browsing, but their enabled state is already
    // settled and can be read.
    for (const char* name : {"cmdEdit", "cmdDelete", "cmdUpdate", "cmdCancel"})
        QCOMPARE(button(QString::fromUtf8(name))->isEnabled(), mayEdit);
    // Uses the untyped control(), because box 17 is no QLineEdit.
    for (int box : {2, 9, 17})
        QCOMPARE(control(QStringLiteral("txtFields(%1)").arg(box))->isEnabled(), mayEdit);
    for (int picker = 1; picker <= 5; ++picker)
        QCOMPARE(control(QStringLiteral("ComboDrop(%1)").arg(picker))->isEnabled(), mayEdit);
    // Open to every user.
    QVERIFY(field(0)->isEnabled());
    QVERIFY(button(QStringLiteral("cmdAdd"))->isEnabled());
    QVERIFY(button(QStringLiteral("Com默认ID"))->isEnabled());
    QVERIFY(button(QStringLiteral("CommYouHua"))->isEnabled());
    // Box 10 is disabled for all levels; the 编号 box stays enabled but takes no typing, so its text
    // can still be copied.
    QVERIFY(!field(10)->isEnabled());
    QVERIFY(field(1)->isReadOnly());

    // After Add a user below level 1 can neither save nor cancel.
    click(QStringLiteral("cmdAdd"));
    QVERIFY(adding());
    QCOMPARE(button(QStringLiteral("cmdUpdate"))->isEnabled(), mayEdit);
    QCOMPARE(button(QStringLiteral("cmdCancel"))->isEnabled(), mayEdit);
    QVERIFY(!button(QStringLiteral("cmdAdd"))->isEnabled());
    QVERIFY(!button(QStringLiteral("Com默认ID"))->isEnabled());
    // This button is hidden while adding, not just disabled, whatever the user's level.
    QVERIFY(!button(QStringLiteral("Com试题归一"))->isVisible());
    QVERIFY(button(QStringLiteral("CommYouHua"))->isEnabled());
}

void TestFrmShiJuan::pickers()
{
    // Two entries share a name: a pick stores the first one's code.
    LeiBieList.Names[4] = QStringLiteral("综合");
    // The list was changed before open(), since the picker is filled from it.
    open();
    const auto names = [&](int picker) {
        auto* combo = control<QComboBox>(QStringLiteral("ComboDrop(%1)").arg(picker));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    };
    // Pickers 1 and 4 begin with a blank entry that clears the code; picker 2 has none and begins
    // with its first name.
    QCOMPARE(names(1).first(), QString());
    QCOMPARE(names(4).first(), QString());
    QCOMPARE(names(2).first(), QStringLiteral("小学"));
    // One more than the list holds, for the blank entry.
    QCOMPARE(names(1).size(), WeiZhiList.Count + 1);
    // The names belong to P1's stored codes, 位置 1001 and 难度 3.
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop1"))->text(), QStringLiteral("华北"));
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop5"))->text(), QStringLiteral("中等"));
    QVERIFY(control<QLineEdit>(QStringLiteral("TextDrop1"))->isReadOnly());
    // The name box lies over the list's text part; the arrow shows beside it.
    auto* list = control(QStringLiteral("ComboDrop(1)"));
    QCOMPARE(control(QStringLiteral("TextDrop1"))->parentWidget(), list);
    QVERIFY(control(QStringLiteral("TextDrop1"))->geometry().right() < list->width() - 10);

    // The same name now stands at two places. The first one has code 10, and that must be what
    // lands in box 6.
    choose(3, QStringLiteral("综合"));
    QCOMPARE(text(6), QStringLiteral("10"));
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop3"))->text(), QStringLiteral("综合"));
    // The blank entry empties both the code and the name.
    choose(1, QString());
    QCOMPARE(text(4), QString());
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop1"))->text(), QString());

    // A code in no list shows no name and stays as it is.
    click(QStringLiteral("cmdNext"));
    QCOMPARE(text(6), QStringLiteral("99"));
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop3"))->text(), QString());
}

// ---- renumbering and the questions' codes ------------------------------------------------

void TestFrmShiJuan::renumber()
{
    open();
    // The queued No answers the first question. The later clicks queue nothing, and the recorder
    // then answers so that the action goes ahead.
    m_messages->queueAnswer(ui::Result::No);
    click(QStringLiteral("CommYouHua"));
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().title, QStringLiteral("优化顺序号"));
    QCOMPARE(m_messages->last().buttons, ui::Buttons::YesNo);
    // The fixture stores question i with 排序 100 - i, so 97 is the untouched value of P1-Q3.
    QCOMPARE(scalar(QStringLiteral("SELECT 排序 FROM 总题库 WHERE 发表号 = 'P1-Q3'")).toInt(), 97);

    click(QStringLiteral("CommYouHua"));
    QCOMPARE(m_messages->last().text, QStringLiteral("已经成功优化 3 道试题，此后在试题修改时可内插顺序号。"));
    // Before, Q1, Q2 and Q3 had 99, 98 and 97. In rising order that is Q3, Q2, Q1, and they
    // receive 10, 20 and 30: the order stays and gaps open up.
    QCOMPARE(scalar(QStringLiteral("SELECT 排序 FROM 总题库 WHERE 发表号 = 'P1-Q3'")).toInt(), 10);
    QCOMPARE(scalar(QStringLiteral("SELECT 排序 FROM 总题库 WHERE 发表号 = 'P1-Q1'")).toInt(), 30);

    // P2 has no questions; that is reported as success with a count of 0, not as an error.
    click(QStringLiteral("cmdNext"));
    click(QStringLiteral("CommYouHua"));
    QCOMPARE(m_messages->last().text, QStringLiteral("已经成功优化 0 道试题，此后在试题修改时可内插顺序号。"));
}

void TestFrmShiJuan::renumberFailure()
{
    // The renumbering writes the order numbers in the table of 总题库 that holds them.
    failOn(QStringLiteral("总题库_范围"), QStringLiteral("UPDATE"));
    open();
    click(QStringLiteral("CommYouHua"));
    QCOMPARE(m_messages->texts().last(), QStringLiteral("[优化顺序号]时出错了，请联系程序员！"));
    // The question and the error are both in the list, so the whole list is searched for a success
    // message.
    for (const QString& t : m_messages->texts())
        QVERIFY(!t.startsWith(QStringLiteral("已经成功优化")));
}

void TestFrmShiJuan::questionCodes()
{
    // Level 6 is enough for this action; the next test shows that 5 is not.
    CurrentUser.信誉度 = 6;
    open();
    // The picks have not been written to the paper's row: they count all the same.
    choose(1, QString());
    field(5)->setText(QString());
    click(QStringLiteral("Com试题归一"));
    // Two questions and the closing message.
    QCOMPARE(m_messages->count(), 3);
    QCOMPARE(m_messages->messages().at(0).request.title, QStringLiteral("是否将五参数归一化？"));
    QCOMPARE(m_messages->messages().at(1).request.text, QStringLiteral("再次回答：是否要将该试卷内所有试题的五参数归一化？"));
    QCOMPARE(m_messages->last().text, QStringLiteral("已完成[五参数归一化]。"));
    // The fixture gave these questions 1007, 10, 10, 1 and 1. The emptied 位置 is stored as empty,
    // the emptied 阶段 becomes 10, and the other three come from P1's boxes.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 试卷号 = 'P1' AND 位置 = '' AND 阶段 = '10'"
                                  " AND 类别 = '2001' AND 性质 = '2' AND 难度 = '3'")),
             3);
    // The paper's own row keeps 1001: the action writes to the questions, not to the paper.
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("位置")).toString(), QStringLiteral("1001"));
}

void TestFrmShiJuan::questionCodesRefusedAndFailing()
{
    CurrentUser.信誉度 = 5;
    open();
    click(QStringLiteral("Com试题归一"));
    // One message and no question: the level is checked before anything is asked.
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("权力不足！无法操作。")});

    // Raised while the window is open, so the right is looked up at the click and not kept from
    // opening.
    CurrentUser.信誉度 = 6;
    // Round 0 says No to the first question, round 1 says Yes and then No, so one and two messages
    // are expected.
    for (int noAt = 0; noAt < 2; ++noAt) {
        m_messages->clear();
        if (noAt == 1)
            m_messages->queueAnswer(ui::Result::Yes);
        m_messages->queueAnswer(ui::Result::No);
        click(QStringLiteral("Com试题归一"));
        QCOMPARE(m_messages->count(), noAt + 1);
    }
    // 1007 is the fixture's value; neither refusal changed a question.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 试卷号 = 'P1' AND 位置 = '1007'")), 3);

    failOn(QStringLiteral("总题库"), QStringLiteral("UPDATE"));
    m_messages->clear();
    // No answer is queued, so both questions pass and the update runs into the trigger.
    click(QStringLiteral("Com试题归一"));
    QCOMPARE(m_messages->texts().last(), QStringLiteral("[五参数归一化]时出错了，请联系程序员！"));
    QVERIFY(!m_messages->texts().contains(QStringLiteral("已完成[五参数归一化]。")));
}

// ---- make current and Delete -------------------------------------------------------------

void TestFrmShiJuan::makeCurrent()
{
    open();
    click(QStringLiteral("cmdNext"));
    // This change is neither saved nor written by leaving the row: the check of CurrentPaper below
    // still expects the stored name.
    field(2)->setText(QStringLiteral("改名不写"));
    click(QStringLiteral("Com默认ID"));
    QVERIFY(m_messages->texts().isEmpty());
    QVERIFY(!m_window->isVisible());
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P2"));
    QCOMPARE(CurrentPaper.名称, QStringLiteral("第二套"));
    // The choice is kept in the user's row as well as in CurrentUser.
    QCOMPARE(scalar(QStringLiteral("SELECT 试卷号 FROM 用户表 WHERE 用户号 = '单机用户'")).toString(), QStringLiteral("P2"));
}

void TestFrmShiJuan::makeCurrentFailure()
{
    // The fixture has no 用户表 row for this user, so the choice cannot be stored.
    CurrentUser.用户号 = QStringLiteral("nobody");
    open();
    click(QStringLiteral("Com默认ID"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("[设置当前试卷]时出错了，请联系程序员！")});
    QVERIFY(m_window->isVisible());
    // CurrentUser must not name the paper when storing failed; the window stays open, unlike after
    // success.
    QVERIFY(CurrentUser.试卷号.isEmpty());
}

void TestFrmShiJuan::deletePaper_data()
{
    QTest::addColumn<int>("noAt");   // -1: Yes to all three
    QTest::newRow("No at the first") << 0;
    QTest::newRow("No at the second") << 1;
    QTest::newRow("No at the third") << 2;
    QTest::newRow("Yes to all") << -1;
}

void TestFrmShiJuan::deletePaper()
{
    QFETCH(int, noAt);
    CurrentUser.试卷号 = QStringLiteral("P3");
    // Opens P3 alone, the paper with twelve questions and with mock rows of its own.
    EditPaperId = QStringLiteral("P3");
    open();
    // noAt times Yes and then one No. For -1 neither statement queues anything, and the recorder's
    // own answers let all three questions pass.
    for (int i = 0; i < noAt; ++i)
        m_messages->queueAnswer(ui::Result::Yes);
    if (noAt >= 0)
        m_messages->queueAnswer(ui::Result::No);
    click(QStringLiteral("cmdDelete"));

    const QStringList titles{QStringLiteral("请谨慎操作！"), QStringLiteral("第二次确认！"), QStringLiteral("第三次确认！")};
    // A No at index 2 means three questions were asked, and so does Yes to all.
    const int asked = noAt >= 0 ? noAt + 1 : 3;
    for (int i = 0; i < asked; ++i) {
        QCOMPARE(m_messages->messages().at(i).request.title, titles.at(i));
        QCOMPARE(m_messages->messages().at(i).request.buttons, ui::Buttons::YesNo);
        // The busy pointer is already on while the questions are asked, and it must be off again
        // afterwards, also after a No.
        QVERIFY(m_messages->messages().at(i).busyPointerOn);
    }
    QVERIFY(!ui::busyPointerOn());
    if (noAt >= 0) {
        QCOMPARE(m_messages->count(), asked);
        QVERIFY(m_window->isVisible());
        QCOMPARE(questionsOf(QStringLiteral("P3")), 12);
        QCOMPARE(mockRows(), 5);
        return;
    }
    QCOMPARE(m_messages->last().text, QStringLiteral("已成功删除当前试卷及有关试题！提示：可用压缩数据库功能缩减存储空间！"));
    QVERIFY(!m_window->isVisible());
    QCOMPARE(questionsOf(QStringLiteral("P3")), 0);
    QCOMPARE(papers(QStringLiteral("P3")), 0);
    // Of the five mock rows three belong to P3 questions, so removing just those would leave two.
    // The expected 1 means that one more row goes with them.
    QCOMPARE(mockRows(), 1);
    QCOMPARE(questionsOf(QStringLiteral("P1")), 3);
    // The current paper still names the deleted number.
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P3"));
}

void TestFrmShiJuan::deleteFailureKeepsEverythingAndCloses()
{
    // The deletion touches questions, mock rows and the paper; the trigger breaks it at the mock
    // rows.
    failOn(QStringLiteral("考题库"), QStringLiteral("DELETE"));
    open();
    click(QStringLiteral("cmdDelete"));
    QCOMPARE(m_messages->last().text, QStringLiteral("删除当前试卷时出现错误，请将详细情况通知管理员！"));
    // The window closes after the failure too, so the message is what tells the user.
    QVERIFY(!m_window->isVisible());
    // All three counts are as before: the deletion takes effect completely or not at all.
    QCOMPARE(questionsOf(QStringLiteral("P1")), 3);
    QCOMPARE(papers(QStringLiteral("P1")), 1);
    QCOMPARE(mockRows(), 5);
}

void TestFrmShiJuan::noPaperRowLeavesTheQuestionsOfNoPaperAlone_data()
{
    QTest::addColumn<QString>("opening");
    QTest::newRow("empty table, Add cancelled") << "empty";
    QTest::newRow("current paper deleted, Add cancelled") << "deleted";
}

void TestFrmShiJuan::noPaperRowLeavesTheQuestionsOfNoPaperAlone()
{
    // With no paper row shown the 编号 box is empty: Delete, renumbering and
    // setting the codes would work on the questions of no paper.
    QFETCH(QString, opening);
    // A question of no paper, with values that would give an unwanted write away: renumbering
    // would turn 7 into 10, and setting the codes would replace 1007.
    insertRow(QStringLiteral("总题库"), {{QStringLiteral("发表号"), QStringLiteral("无卷题")},
                                         {QStringLiteral("试卷号"), QString()},
                                         {QStringLiteral("排序"), 7},
                                         {QStringLiteral("位置"), QStringLiteral("1007")}});
    if (opening == u"empty")
        local().execute(QStringLiteral("DELETE FROM 试卷库"));
    else
        EditPaperId = QStringLiteral("P9");
    // At level 6 the user's rights do not stand in the way, so the buttons must be off because no
    // paper is shown.
    CurrentUser.信誉度 = 6;
    open();
    QVERIFY(adding());
    // Cancel has no row to return to and leaves the boxes empty.
    click(QStringLiteral("cmdCancel"));
    QVERIFY(!adding());
    QVERIFY(text(1).isEmpty());
    for (const char* name : {"cmdDelete", "CommYouHua", "Com试题归一"}) {
        QVERIFY2(!button(QString::fromUtf8(name))->isEnabled(), name);
        // Clicked although disabled: neither a question nor a write may follow.
        click(QString::fromUtf8(name));
    }
    QVERIFY(m_messages->texts().isEmpty());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 发表号 = '无卷题'"
                                  " AND 排序 = 7 AND 位置 = '1007'")),
             1);
    QCOMPARE(mockRows(), 5);
    QVERIFY(m_window->isVisible());

    // A new paper's row has its 编号: renumbering is open again.
    click(QStringLiteral("cmdAdd"));
    QVERIFY(button(QStringLiteral("CommYouHua"))->isEnabled());
}

// The tests need the QApplication that QTEST_MAIN creates, for the widgets and the clipboard. The
// moc include belongs to it, as the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFrmShiJuan)
#include "tst_frmshijuan.moc"
