// The question editor on the small fixture bank: its modes, moves, Go and
// keys; Save with its cleaning, refusals and failures; Add with its ten-second
// rule and defaults; Cancel; Delete and its rights; the kinds with their answer
// choices, option boxes and points; the length limits; the recount at closing.
#include "EditorFixture.h"
#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "platform/ui/Beep.h"

#include <QApplication>
#include <QClipboard>

using namespace editorfixture;

namespace {

// These four texts are compared whole with what the editor reports, so a change of wording there,
// even of the punctuation, has to be repeated here.
const QString TenSeconds = QStringLiteral("为保障录入质量，每十秒钟只能发表一道试题，请过一会儿再发表！");
const QString NoQuestionText = QStringLiteral("必须输入问题的相关内容！");
const QString LowLevel = QStringLiteral("由于你的{信誉度}等级较低，不能修改当前记录！");
const QString NotYours = QStringLiteral("你不能删除这道试题，这是他人创建的！");

// Starts with the question on screen and presses Next total - 1 times, so a list of five gives
// five identifiers and the walk stops on the last row without pressing past it. With a total of 1
// or 0 nothing is pressed and the result still has one entry.
QStringList idsWalkingNext(Editor& e)
{
    QStringList ids{e.id()};
    for (int i = 1; i < e.total().toInt(); ++i) {
        e.click(QStringLiteral("cmdNext"));
        ids << e.id();
    }
    return ids;
}

} // namespace

// Qt Test runs the private slots in order of declaration and feeds a slot from the one of the same
// name ending in _data, once per row. A test first sets the globals EditQuestionId and
// CurrentUser, then builds an Editor, drives it by control names and box numbers, and compares the
// boxes, the recorded messages and the rows in the bank. Renaming one slot of a pair parts the
// test from its rows.
class TestFrmTianJia : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void modes_data();
    void modes();
    void emptySelectionStartsAdding();
    void closingRecountsTheShownPaper();

    void movesBeepAtTheEnds();
    void keys_data();
    void keys();
    void go_data();
    void go();
    void goPastDeletedRowsKeepsTheWindowUsable();

    void saveCleansNumbers_data();
    void saveCleansNumbers();
    void saveCleansTheAnswer_data();
    void saveCleansTheAnswer();
    void saveRefusalsInOrder();
    void datesShowInOneForm();
    void failedWriteKeepsPendingValuesAndState();

    void addTenSecondRule();
    void addDefaults_data();
    void addDefaults();
    void newQuestionIsShownAfterSave();
    void cancelReturnsToWhereAddBegan();
    void cancelAfterAnAddedQuestionWasSaved();

    void answerChoices_data();
    void answerChoices();
    void kindChangeCorrectsTheAnswer_data();
    void kindChangeCorrectsTheAnswer();
    void optionBoxesByKind_data();
    void optionBoxesByKind();
    void pointsOnlyOnAKindPick();
    void smallPickers_data();
    void smallPickers();
    void storedTrueFalseWithAnEmptyOption_data();
    void storedTrueFalseWithAnEmptyOption();
    void browsingNeverRewritesAStoredAnswer();

    void rights_data();
    void rights();
    void deleteQuestion();
    void deleteTheOnlyQuestion();
    void lengthLimits();

private:
    // Replaced before each test and each data row, so a deletion or a planted failure does not
    // reach the next one. The Editor of a test is a local of its body and is gone before cleanup()
    // drops the bank.
    std::unique_ptr<EditorBank> m_bank;
};

// Runs before each data row as well as before each plain test. If start() fails here, Qt Test
// records the failure and does not run the test body, so no editor opens on a bank that is not
// there.
void TestFrmTianJia::init()
{
    m_bank = std::make_unique<EditorBank>();
    QVERIFY(m_bank->start());
}

// Destroys the bank now rather than at the assignment in the next init(), so the old one is gone
// before its successor is built.
void TestFrmTianJia::cleanup()
{
    m_bank.reset();
}

// ---- opening and closing ----------------------------------------------------------------

void TestFrmTianJia::modes_data()
{
    QTest::addColumn<QString>("questionId");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("addShown");

    // The fixture numbers the questions of E1 in their sorting order, which lets other tests build
    // an expected identifier as "E1-" plus the position.
    const QStringList paperOrder{"E1-1", "E1-2", "E1-3", "E1-4", "E1-5"};
    // The identifier alone picks the mode: a real one shows that single question without Add,
    // although E1 is also set as the current paper.
    QTest::newRow("one question") << "E1-3" << "E1" << "单机用户" << "  管理【单条试题记录】" << QStringList{"E1-3"} << false;
    QTest::newRow("current paper") << "" << "E1" << "单机用户" << "  《编辑卷》" << paperOrder << true;
    // A current paper that is not in the bank leaves the title brackets empty, but the window
    // still opens, on Z-1, with Add on offer.
    QTest::newRow("deleted current paper") << "" << "gone" << "单机用户" << "  《》" << QStringList{"Z-1"} << true;
    // A single blank is not the same as an empty identifier: it asks for the user's own questions,
    // while the empty one asks for the current paper.
    QTest::newRow("own questions") << " " << "" << "zhang" << "  管理【本用户】自己的有关试题" << QStringList{"Z-1"} << true;
}

void TestFrmTianJia::modes()
{
    QFETCH(QString, questionId);
    QFETCH(QString, paper);
    QFETCH(QString, user);
    QFETCH(QString, caption);
    QFETCH(QStringList, order);
    QFETCH(bool, addShown);
    // The globals must be set before the Editor is built, because the mode and the rows are
    // settled while it opens.
    EditQuestionId = questionId;
    CurrentUser.试卷号 = paper;
    CurrentUser.用户号 = user;
    Editor e;
    QCOMPARE(e.window()->windowTitle(), caption);
    QCOMPARE(e.total(), QString::number(order.size()));
    QCOMPARE(e.button(QStringLiteral("cmdAdd"))->isVisible(), addShown);
    QCOMPARE(e.button(QStringLiteral("cmdAdd"))->isEnabled(), addShown);
    // Next follows the mode and not the number of rows: with Z-1 alone in the list it is still
    // enabled, but it is disabled when one question was asked for.
    QCOMPARE(e.button(QStringLiteral("cmdNext"))->isEnabled(), addShown);
    QCOMPARE(idsWalkingNext(e), order);
    QVERIFY(m_bank->messages().texts().isEmpty());
}

void TestFrmTianJia::emptySelectionStartsAdding()
{
    // Without a current paper Add refuses, and the window stays on its empty selection.
    CurrentUser.用户号 = QStringLiteral("nobody");
    // The user has no questions and there is no paper either, so the selection is empty and Add
    // has no paper to put a question in.
    CurrentUser.试卷号.clear();
    {
        // The inner block closes this window before the second one opens, so that two editors
        // never share the globals and the message record.
        Editor e;
        QCOMPARE(e.total(), QStringLiteral("0"));
        QCOMPARE(m_bank->messages().last().title, QStringLiteral("没有设置{当前试卷}！"));
        QVERIFY(e.browsing());
        QVERIFY(e.window()->isVisible());
    }
    // With one, the first question of the paper is being added at once.
    CurrentUser.试卷号 = QStringLiteral("E2");
    // Drops the refusal of the first part, otherwise the check for no messages at the end would
    // find it.
    m_bank->messages().clear();
    Editor e;
    // The total stays at 0 while the first question is being added, since nothing has been written
    // yet.
    QCOMPARE(e.total(), QStringLiteral("0"));
    QVERIFY(!e.browsing());
    QCOMPARE(e.id(), QStringLiteral("nobody20240301I001"));
    QVERIFY(m_bank->messages().texts().isEmpty());
}

// The stored counts start at 0 and are brought up to date by closing the window, without any edit
// or Save.
void TestFrmTianJia::closingRecountsTheShownPaper()
{
    EditQuestionId = QStringLiteral("E1-4");
    Editor e;
    QCOMPARE(paperColumn(QStringLiteral("E1"), QStringLiteral("总题数")).toInt(), 0);
    e.click(QStringLiteral("cmdClose"));
    // One question was on show, yet the count is 5: the recount covers the whole paper that
    // question belongs to, not the rows in the window.
    QCOMPARE(paperColumn(QStringLiteral("E1"), QStringLiteral("总题数")).toInt(), 5);
    QCOMPARE(paperColumn(QStringLiteral("E1"), QStringLiteral("填空题数")).toInt(), 1);
    QCOMPARE(paperColumn(QStringLiteral("E1"), QStringLiteral("图片题数")).toInt(), 2);
    // Closing also clears the requested identifier, so the next editor does not open on this
    // single question again.
    QVERIFY(EditQuestionId.isEmpty());
}

// ---- moves, keys and Go -------------------------------------------------------------------

void TestFrmTianJia::movesBeepAtTheEnds()
{
    ui::BeepCounter beeps;
    Editor e;
    e.click(QStringLiteral("cmdPrevious"));
    // The window opens on the first row, so Previous has nowhere to go: it beeps once and leaves
    // the question as it was.
    QCOMPARE(beeps.count(), 1);
    QCOMPARE(e.id(), QStringLiteral("E1-1"));
    e.click(QStringLiteral("cmdLast"));
    QCOMPARE(e.id(), QStringLiteral("E1-5"));
    QCOMPARE(e.position(), QStringLiteral("5"));
    e.click(QStringLiteral("cmdNext"));
    // The count goes from 1 to 2, which shows that the jump to the last row in between made no
    // sound.
    QCOMPARE(beeps.count(), 2);
    QCOMPARE(e.id(), QStringLiteral("E1-5"));
    // The boxes are checked besides the identifier, since a move past the end could keep the
    // identifier and still empty the texts. Box 1 holds the question and box 7 the explanation.
    QCOMPARE(e.rich(1)->Text(), QStringLiteral("问题 E1-5"));
    e.click(QStringLiteral("cmdFirst"));
    QCOMPARE(e.position(), QStringLiteral("1"));
    QCOMPARE(e.rich(7)->Text(), QStringLiteral("解答 E1-1"));
}

void TestFrmTianJia::keys_data()
{
    addMoveKeyRows();
}

void TestFrmTianJia::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, shown);
    Editor e;
    // Row 3 of 5 has neighbours on both sides, so a key in either direction has room to move.
    e.goTo(QStringLiteral("3"));
    // The keys move also while a box has the focus.
    QTest::keyClick(e.rich(1), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(e.position(), shown);
    QCOMPARE(e.id(), QStringLiteral("E1-") + shown);

    // While editing, no key moves.
    e.click(QStringLiteral("cmdEdit"));
    // During an edit Home and End belong to the text box, and leaving the row here would take the
    // user away from unsaved input.
    QTest::keyClick(e.rich(1), Qt::Key_Home);
    QTest::keyClick(e.rich(1), Qt::Key_End);
    QCOMPARE(e.position(), shown);
}

// The column shown is the number in the position box afterwards. The test starts on row 2, so a
// result of 1 is a real change.
void TestFrmTianJia::go_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // For an empty or blank entry the number falls back to 1 while the question on screen remains
    // E1-2, so number and question differ here.
    QTest::newRow("empty stays") << "" << "1";
    QTest::newRow("blank stays") << " " << "1";
    QTest::newRow("zero") << "0" << "1";
    QTest::newRow("negative") << "-3" << "1";
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up would
    // give 3 for the first.
    QTest::newRow("2.5 is 2") << "2.5" << "2";
    QTest::newRow("3.5 is 4") << "3.5" << "4";
    // Numbers outside the list are brought to its nearer end: 99 becomes 5, and 0 and -3 become 1.
    QTest::newRow("beyond the total") << "99" << "5";
    QTest::newRow("no number") << "x3" << "1";
    // Go does not convert full-width digits, so this counts as no number and leads to row 1. Save
    // does convert them in the order box.
    QTest::newRow("full-width digits") << "３" << "1";
}

void TestFrmTianJia::go()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Editor e;
    // Leaves row 1 first, otherwise staying in place and going to row 1 would look the same.
    e.click(QStringLiteral("cmdNext"));
    const QString before = e.id();
    e.goTo(typed);
    QCOMPARE(e.position(), shown);
    // Separates entries that cause a move from those that don't. Anything left after trimming that
    // sorts after a blank moves, so "x3" goes to E1-1, while an empty entry stays on E1-2.
    if (SortsAfterBlank(TrimBlanks(typed)))
        QCOMPARE(e.id(), QStringLiteral("E1-") + shown);
    else
        QCOMPARE(e.id(), before);
    QVERIFY(m_bank->messages().texts().isEmpty());
}

void TestFrmTianJia::goPastDeletedRowsKeepsTheWindowUsable()
{
    // Level 8 is the lowest at which questions of other users may be deleted, so the deletion
    // below does not depend on who created E1-5.
    CurrentUser.信誉度 = 8;
    Editor e;
    e.goTo(QStringLiteral("5"));
    e.click(QStringLiteral("cmdDelete"));
    // The total is not lowered by a deletion: it reads 5 while four rows are left. Go accepts 5 by
    // that total and only then finds the row missing.
    QCOMPARE(e.total(), QStringLiteral("5"));
    QCOMPARE(e.id(), QStringLiteral("E1-4"));
    // Delete asked its own questions, and these are dropped so that the count of 1 below is about
    // Go alone.
    m_bank->messages().clear();
    e.goTo(QStringLiteral("5"));
    QCOMPARE(m_bank->messages().count(), 1);
    QVERIFY(m_bank->messages().last().text.contains(QStringLiteral("只有 4 条")));
    QCOMPARE(e.id(), QStringLiteral("E1-4"));
    // After the message the position box is set back from the typed 5 to the row really shown, and
    // Previous counts on from there to E1-3.
    QCOMPARE(e.position(), QStringLiteral("4"));
    e.click(QStringLiteral("cmdPrevious"));
    QCOMPARE(e.id(), QStringLiteral("E1-3"));
}

// ---- save -------------------------------------------------------------------------------

void TestFrmTianJia::saveCleansNumbers_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("order full-width") << 6 << " １２ " << "12";
    QTest::newRow("order negative") << 6 << "-5" << "0";
    // The order is held between 0 and 999999, so -5 becomes 0 and 1000000 becomes 999999. The
    // seconds have a limit of 210.
    QTest::newRow("order too large") << 6 << "1000000" << "999999";
    QTest::newRow("order empty") << 6 << "" << "0";
    // The same rounding as in Go: 12.5 falls to the even 12 and 13.5 rises to the even 14.
    QTest::newRow("order 12.5") << 6 << "12.5" << "12";
    QTest::newRow("order 13.5") << 6 << "13.5" << "14";
    // The leading digits count and the rest is dropped. Text without any leading number is
    // refused, as saveRefusalsInOrder shows, but an empty box counts as 0.
    QTest::newRow("order 7abc") << 6 << "7abc" << "7";
    QTest::newRow("seconds 300") << 24 << "300" << "210";
    QTest::newRow("seconds 45") << 24 << "45" << "45";
}

void TestFrmTianJia::saveCleansNumbers()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    Editor e;
    e.click(QStringLiteral("cmdEdit"));
    e.field(box)->setText(typed);
    e.click(QStringLiteral("cmdUpdate"));
    QVERIFY(m_bank->messages().texts().isEmpty());
    QVERIFY(e.browsing());
    // The cleaned value must show in the box as well as in the bank, so that the user sees what
    // was stored.
    QCOMPARE(e.text(box), saved);
    const QString column = box == 6 ? QStringLiteral("排序") : QStringLiteral("答题秒数");
    QCOMPARE(question(QStringLiteral("E1-1"), column).toString(), saved);
    // The change date is the day of the test clock with the time set to midnight, which is why the
    // editor can show it as a plain date.
    QCOMPARE(question(QStringLiteral("E1-1"), QStringLiteral("修改日期")).toString(), QStringLiteral("2024-03-01 00:00:00"));
    QCOMPARE(question(QStringLiteral("E1-1"), QStringLiteral("问TXT")).toString(), QStringLiteral("问题 E1-1"));
}

void TestFrmTianJia::datesShowInOneForm()
{
    // As Save writes them: a stored date reads as the date Save has just put in.
    local().execute(QStringLiteral("UPDATE 总题库 SET 发表日期 = '2024-02-01 00:00:00',"
                                   " 修改日期 = '2024-02-02 00:00:00' WHERE 发表号 = 'E1-1'"));
    // A change date with a real time of day, to be told apart from the midnight values above,
    // whose time part is left out on screen.
    local().execute(QStringLiteral("UPDATE 总题库 SET 修改日期 = '2024-02-03 14:03:22' WHERE 发表号 = 'E1-2'"));
    Editor e;
    QCOMPARE(e.text(3), QStringLiteral("2024-02-01"));
    QCOMPARE(e.text(4), QStringLiteral("2024-02-02"));
    e.click(QStringLiteral("cmdEdit"));
    // Nothing was changed by hand, yet Save renews the change date.
    e.click(QStringLiteral("cmdUpdate"));
    QCOMPARE(e.text(4), QStringLiteral("2024-03-01"));
    e.click(QStringLiteral("cmdNext"));
    QCOMPARE(e.text(4), QStringLiteral("2024-02-03 14:03:22"));   // a time of day is kept in sight
    e.click(QStringLiteral("cmdPrevious"));
    QCOMPARE(e.text(4), QStringLiteral("2024-03-01"));
    QCOMPARE(e.text(3), QStringLiteral("2024-02-01"));
    // The shortened form is for the screen: after Save the bank still has the full value with its
    // time part, and the date of creation is not touched.
    QCOMPARE(question(QStringLiteral("E1-1"), QStringLiteral("发表日期")).toString(),
             QStringLiteral("2024-02-01 00:00:00"));
}

void TestFrmTianJia::saveCleansTheAnswer_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("fill-in loses blanks, commas and tabs") << "E1-4" << " a, b\tc " << "abc";
    // The full-width comma is removed like the plain one, but the full-width letter is neither
    // narrowed nor put in another case: "Ab，Ｃ" becomes "AbＣ".
    QTest::newRow("fill-in keeps its case") << "E1-4" << "Ab，Ｃ" << "AbＣ";
    QTest::newRow("choice trimmed and upper case") << "E1-1" << " c" << "C";
}

void TestFrmTianJia::saveCleansTheAnswer()
{
    QFETCH(QString, id);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    EditQuestionId = id;
    Editor e;
    e.click(QStringLiteral("cmdEdit"));
    // The text is set by the program because box 14 is disabled for a choice question and would
    // take no key presses there.
    e.field(14)->setText(typed);
    e.click(QStringLiteral("cmdUpdate"));
    QCOMPARE(question(id, QStringLiteral("答案")).toString(), saved);
    QCOMPARE(e.text(14), saved);
}

// All the faults are put in at the start and then removed one by one, so each press of Save shows
// the next refusal in line: level, order, seconds, question text, paper. Moving a check in the
// editor changes which message comes first and which boxes are already cleaned by then.
void TestFrmTianJia::saveRefusalsInOrder()
{
    // Reads the bank anew at each call, so the later checks see what is stored then and not a
    // value remembered from the start.
    const auto stored = [] { return question(QStringLiteral("E1-1"), QStringLiteral("排序")).toInt(); };
    CurrentUser.信誉度 = 0;
    Editor e;
    e.click(QStringLiteral("cmdEdit"));
    e.field(6)->setText(QStringLiteral("abc"));
    e.field(24)->setText(QStringLiteral("300"));
    e.rich(1)->setText(QStringLiteral("   "));
    e.field(12)->setText(QString());

    // Level 0 first, before any box is cleaned.
    e.click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_bank->messages().last().text, LowLevel);
    // Still 300 and not 210: the refusal comes before the seconds are cut to their limit.
    QCOMPARE(e.text(24), QStringLiteral("300"));

    // An order that is no number stops Save: nothing is written as 0.
    CurrentUser.信誉度 = 1;
    e.click(QStringLiteral("cmdUpdate"));
    QVERIFY(m_bank->messages().last().text.contains(QStringLiteral("【排序】")));
    QCOMPARE(e.text(6), QStringLiteral("abc"));
    QCOMPARE(stored(), 10);

    // The same for the seconds, after the order is cleaned into its box.
    e.field(6)->setText(QStringLiteral("15"));
    // A full-width minus sign without digits is not empty and not a number, so it is refused and
    // does not become 0.
    e.field(24)->setText(QStringLiteral("－"));
    e.click(QStringLiteral("cmdUpdate"));
    QVERIFY(m_bank->messages().last().text.contains(QStringLiteral("【答题秒数】")));
    QCOMPARE(e.text(6), QStringLiteral("15"));

    // An empty question: the numbers are cleaned into their boxes.
    e.field(24)->setText(QStringLiteral("300"));
    e.click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_bank->messages().last().text, NoQuestionText);
    QCOMPARE(e.text(24), QStringLiteral("210"));
    // The box for the plain question text is filled after the check for an empty question, so at
    // this point it must still be empty.
    QVERIFY(e.text(18).isEmpty());

    // No paper: 问TXT is written into its box as well.
    e.rich(1)->setText(QStringLiteral("  新题干  "));
    e.click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_bank->messages().last().title, QStringLiteral("设置【当前试卷】"));
    QCOMPARE(e.text(18), QStringLiteral("新题干"));

    // Five presses of Save gave one message each: the first fault found ends the attempt, and the
    // later ones are not reported with it.
    QCOMPARE(m_bank->messages().count(), 5);
    QVERIFY(!e.browsing());
    QCOMPARE(stored(), 10);
    QCOMPARE(question(QStringLiteral("E1-1"), QStringLiteral("问题")).toString(), QStringLiteral("问题 E1-1"));
}

void TestFrmTianJia::failedWriteKeepsPendingValuesAndState()
{
    // Makes updates of the question table fail inside the database, so Save passes its own checks
    // and fails at the write.
    failOn(QStringLiteral("总题库"), QStringLiteral("UPDATE"));
    Editor e;
    e.click(QStringLiteral("cmdEdit"));
    e.field(6)->setText(QStringLiteral("77"));
    e.rich(2)->setText(QStringLiteral("改过的甲"));
    e.click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_bank->messages().count(), 1);
    // The window stays in edit mode with the typed 77 in its box, so the user can try again
    // without losing input.
    QVERIFY(!e.browsing());
    QCOMPARE(e.text(6), QStringLiteral("77"));
    QCOMPARE(question(QStringLiteral("E1-1"), QStringLiteral("排序")).toInt(), 10);

    // The value taken back is not written by the next Save.
    local().execute(QStringLiteral("DROP TRIGGER 注入故障_总题库_UPDATE"));
    // 10 is what the bank already holds. If the 77 from the failed attempt were still waiting to
    // be written, this Save would store it.
    e.field(6)->setText(QStringLiteral("10"));
    e.click(QStringLiteral("cmdUpdate"));
    QVERIFY(e.browsing());
    QCOMPARE(question(QStringLiteral("E1-1"), QStringLiteral("排序")).toInt(), 10);
    QVERIFY(question(QStringLiteral("E1-1"), QStringLiteral("选A")).toString().contains(QStringLiteral("\\u25913?")));
}

// ---- add and cancel ------------------------------------------------------------------------

void TestFrmTianJia::addTenSecondRule()
{
    Editor e;
    e.click(QStringLiteral("cmdAdd"));
    QCOMPARE(e.id(), NewId);
    QVERIFY(!e.button(QStringLiteral("cmdAdd"))->isEnabled());

    // Cancelled: the next Add in the same ten seconds gets the same identifier.
    e.click(QStringLiteral("cmdCancel"));
    e.click(QStringLiteral("cmdAdd"));
    QCOMPARE(e.id(), NewId);
    // The default text of a new question is enough to pass the check for an empty question, so
    // Save works without typing.
    e.click(QStringLiteral("cmdUpdate"));
    QVERIFY(e.browsing());
    QCOMPARE(questionCount(), 7);

    // Saved: refused for the rest of its span, accepted in the next one.
    m_bank->clock().advanceSeconds(9);
    m_bank->messages().clear();
    // The refusal leaves the window browsing, so a press that comes too early does not open an
    // edit that could not be saved.
    e.click(QStringLiteral("cmdAdd"));
    QCOMPARE(m_bank->messages().texts(), QStringList{TenSeconds});
    QVERIFY(e.browsing());
    m_bank->clock().advanceSeconds(1);
    e.click(QStringLiteral("cmdAdd"));
    QCOMPARE(e.id(), QStringLiteral("单机用户20240301I002"));
}

void TestFrmTianJia::addDefaults_data()
{
    // With an empty paper, adding begins as the window opens. With E1, Add is pressed on E1-3, and
    // some values are taken over from that question.
    QTest::addColumn<QString>("paper");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("shownFirst");   // the question shown when Add is pressed
    QTest::addColumn<QStringList>("expected");   // boxes 0..34 that must read so, "box=value"

    QTest::newRow("first of an empty paper")
        << "E2" << 9 << ""
        << QStringList{"0=单机用户", "1=100", "2=6", "3=2024-03-01", "4=2024-03-01", "6=10", "7=", "10=", "12=E2",
                       "14=E", "16=0", "24=30", "26=0", "28=0.5", "32=2010-1-1", "33=0"};
    // The new order is 60 although E1-3 stands at 30, so it follows the end of the paper and not
    // the question on show. The kind in box 10 is taken over, but the answer in box 14 starts
    // empty.
    QTest::newRow("after a shown question")
        << "E1" << 0 << "E1-3"
        << QStringList{"0=单机用户", "1=100", "2=0", "6=60", "7=1001", "8=20", "10=1", "12=E1", "14=", "15=",
                       "24=30", "28=1", "32=2010-1-1", "33=0"};
}

void TestFrmTianJia::addDefaults()
{
    QFETCH(QString, paper);
    QFETCH(int, level);
    QFETCH(QString, shownFirst);
    QFETCH(QStringList, expected);
    CurrentUser.试卷号 = paper;
    CurrentUser.信誉度 = quint8(level);
    local().execute(QStringLiteral("UPDATE 试卷库 SET 性质 = '' WHERE 编号 = 'E2'"));
    Editor e;
    // No press of Add for the empty paper: the window is already adding when it opens.
    if (!shownFirst.isEmpty()) {
        e.goTo(QStringLiteral("3"));
        QCOMPARE(e.id(), shownFirst);
        e.click(QStringLiteral("cmdAdd"));
    }
    QVERIFY(!e.browsing());
    for (const QString& pair : expected) {
        const int box = pair.section(QLatin1Char('='), 0, 0).toInt();
        // Takes everything after the first equals sign, so "14=" checks that box 14 is empty and
        // is not skipped.
        QCOMPARE(e.text(box), pair.section(QLatin1Char('='), 1));
    }
    QCOMPARE(e.rich(1)->Text(), QStringLiteral("新试题--"));
    // At level 0 a question can still be begun, but the points picker is hidden and the order box
    // is locked.
    QCOMPARE(e.control<QComboBox>(QStringLiteral("Combo得分数"))->isVisible(), level != 0);
    QCOMPARE(e.field(6)->isEnabled(), level != 0);
    if (shownFirst.isEmpty()) {
        QCOMPARE(e.rich(7)->Text(), QString());
    } else {
        // The true/false texts and the explanation of the shown question stay.
        QCOMPARE(e.rich(2)->Text(), QStringLiteral(" 正确 -- Yes"));
        QCOMPARE(e.rich(7)->Text(), QStringLiteral("解答 E1-3"));
        QCOMPARE(e.entries(QStringLiteral("ComboDaAn")), (QStringList{"A", "B"}));
    }
}

void TestFrmTianJia::newQuestionIsShownAfterSave()
{
    Editor e;
    e.click(QStringLiteral("cmdLast"));
    e.click(QStringLiteral("cmdAdd"));
    QCOMPARE(e.text(6), QStringLiteral("60"));
    // Order 5 sorts before the 10 of E1-1, so the new question moves from the end to row 1 when
    // the rows are read again. The window must follow it by its identifier, since its old position
    // would show another question.
    e.field(6)->setText(QStringLiteral("5"));
    e.rich(1)->setText(QStringLiteral("排在最前的新题"));
    e.click(QStringLiteral("cmdUpdate"));
    QVERIFY(e.browsing());
    QCOMPARE(e.total(), QStringLiteral("6"));
    QCOMPARE(e.id(), NewId);
    QCOMPARE(e.position(), QStringLiteral("1"));
    QCOMPARE(e.rich(1)->Text(), QStringLiteral("排在最前的新题"));
    QCOMPARE(question(NewId, QStringLiteral("试卷号")).toString(), QStringLiteral("E1"));
    QVERIFY(m_bank->messages().texts().isEmpty());
}

void TestFrmTianJia::cancelReturnsToWhereAddBegan()
{
    Editor e;
    e.goTo(QStringLiteral("4"));
    e.click(QStringLiteral("cmdAdd"));
    e.click(QStringLiteral("cmdCancel"));
    QVERIFY(e.browsing());
    QCOMPARE(e.id(), QStringLiteral("E1-4"));
    QCOMPARE(e.total(), QStringLiteral("5"));
    // Six are the five of E1 and Z-1: a cancelled Add leaves no row behind.
    QCOMPARE(questionCount(), 6);

    // Cancelling an edit goes to the same row, the edit dropped.
    e.goTo(QStringLiteral("2"));
    e.click(QStringLiteral("cmdEdit"));
    e.field(6)->setText(QStringLiteral("999"));
    e.click(QStringLiteral("cmdCancel"));
    // The edit began on E1-2, but Cancel goes to E1-4, the row remembered from the last Add.
    // Starting an edit does not renew that mark.
    QCOMPARE(e.id(), QStringLiteral("E1-4"));
    QCOMPARE(question(QStringLiteral("E1-2"), QStringLiteral("排序")).toInt(), 20);
}

void TestFrmTianJia::cancelAfterAnAddedQuestionWasSaved()
{
    // Save reads the rows again; the row where Add began is still found.
    Editor e;
    e.goTo(QStringLiteral("4"));
    e.click(QStringLiteral("cmdAdd"));
    e.rich(1)->setText(QStringLiteral("新题"));
    // The new question sorts last, so E1-4 keeps its place, but the rows have been read anew and
    // the mark must still lead to it.
    e.click(QStringLiteral("cmdUpdate"));
    QCOMPARE(e.id(), NewId);
    e.goTo(QStringLiteral("2"));
    e.click(QStringLiteral("cmdEdit"));
    e.click(QStringLiteral("cmdCancel"));
    QVERIFY(e.browsing());
    QCOMPARE(e.id(), QStringLiteral("E1-4"));
    QCOMPARE(e.rich(1)->Text(), QStringLiteral("问题 E1-4"));

    // Once that row is deleted, Cancel goes to the first row.
    e.click(QStringLiteral("cmdDelete"));
    QCOMPARE(question(QStringLiteral("E1-4"), QStringLiteral("发表号")), QVariant());
    e.goTo(QStringLiteral("3"));
    e.click(QStringLiteral("cmdEdit"));
    e.click(QStringLiteral("cmdCancel"));
    // The edit was on row 3, which still exists. With the marked row gone, Cancel goes to the
    // first row and not back to the edited one.
    QCOMPARE(e.id(), QStringLiteral("E1-1"));
    QCOMPARE(e.position(), QStringLiteral("1"));
    QCOMPARE(m_bank->messages().count(), 2);   // the two questions of Delete
}

// ---- kinds and answers ---------------------------------------------------------------------

void TestFrmTianJia::answerChoices_data()
{
    // The column entries is the size of the answer list. For a multiple choice it is the number of
    // non-empty sets of options: 2^5 - 1 = 31 with five options and 2^4 - 1 = 15 with four.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("知识") << "知识" << 1 << "E" << "E";
    QTest::newRow("判断") << "判断" << 2 << "A" << "B";
    QTest::newRow("单选1") << "单选1" << 5 << "A" << "E";
    QTest::newRow("单选6") << "单选6" << 4 << "A" << "D";
    QTest::newRow("多选1") << "多选1" << 31 << "A" << "ABCDE";
    QTest::newRow("多选6") << "多选6" << 15 << "A" << "ABCD";
    QTest::newRow("填空") << "填空" << 0 << "" << "";
}

void TestFrmTianJia::answerChoices()
{
    QFETCH(QString, kind);
    QFETCH(int, entries);
    QFETCH(QString, first);
    QFETCH(QString, last);
    Editor e;
    e.pickKind(kind);
    const QStringList list = e.entries(QStringLiteral("ComboDaAn"));
    QCOMPARE(list.size(), entries);
    QCOMPARE(list.value(0), first);
    QCOMPARE(list.isEmpty() ? QString() : list.last(), last);
    // The list runs by size and then by letter: five single letters at 0 to 4, and the pairs from
    // index 5.
    if (entries == 31)
        QCOMPARE(list.mid(5, 4), (QStringList{"AB", "AC", "AD", "AE"}));
    // An empty list means a typed answer, so exactly one of the picker and the box is enabled.
    const bool typed = entries == 0;
    QCOMPARE(e.control<QComboBox>(QStringLiteral("ComboDaAn"))->isEnabled(), !typed);
    QCOMPARE(e.field(14)->isEnabled(), typed);
}

// The column from is a stored kind code, while kind is the name chosen in the picker. An answer
// the new kind allows is kept, and any other is replaced by a fixed one.
void TestFrmTianJia::kindChangeCorrectsTheAnswer_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("corrected");
    // E is not among four options, so ACE is not cut to AC but replaced as a whole by AB. ACD fits
    // and stays.
    QTest::newRow("8 to 9, ACE") << "8" << "ACE" << "多选2" << "AB";
    QTest::newRow("8 to 9, ACD") << "8" << "ACD" << "多选2" << "ACD";
    QTest::newRow("to 3, C") << "2" << "C" << "单选2" << "C";
    QTest::newRow("to 3, E") << "2" << "E" << "单选2" << "A";
    // The match is exact: a small c or a B after a blank is not tidied first, as Save would do,
    // but gives way to A.
    QTest::newRow("to 3, c") << "2" << "c" << "单选2" << "A";
    QTest::newRow("to 1, blank B") << "2" << " B" << "判断" << "A";
    QTest::newRow("to 1, a") << "2" << "a" << "判断" << "A";
    QTest::newRow("to 0") << "2" << "C" << "知识" << "E";
    // A fill-in has no list to check against, so any text is kept.
    QTest::newRow("to 14 keeps the text") << "8" << "ACE" << "填空" << "ACE";
}

void TestFrmTianJia::kindChangeCorrectsTheAnswer()
{
    QFETCH(QString, from);
    QFETCH(QString, answer);
    QFETCH(QString, kind);
    QFETCH(QString, corrected);
    addQuestion(QStringLiteral("K"), QStringLiteral("K"), 1, from, {{QStringLiteral("答案"), answer}});
    EditQuestionId = QStringLiteral("K");
    Editor e;
    e.pickKind(kind);
    QCOMPARE(e.text(14), corrected);
}

void TestFrmTianJia::optionBoxesByKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("texts");     // A … E
    QTest::addColumn<bool>("eLocked");
    // The texts are those of boxes 2 to 6 on E1-1 after the pick. A kind with fixed texts replaces
    // the stored options on screen, and a kind with four options empties the fifth.
    QTest::newRow("知识") << "知识" << QStringList{"", "", "", "", "以上知识已学会了，点击此处学习下一题。"} << false;
    QTest::newRow("判断") << "判断" << QStringList{" 正确 -- Yes", " 错误 -- No", "", "", ""} << false;
    QTest::newRow("单选1") << "单选1" << QStringList{"甲", "乙", "丙", "丁", "戊"} << false;
    QTest::newRow("单选2") << "单选2" << QStringList{"甲", "乙", "丙", "丁", ""} << true;
    QTest::newRow("填空") << "填空" << QStringList{"", "", "", "", ""} << false;
}

void TestFrmTianJia::optionBoxesByKind()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, texts);
    QFETCH(bool, eLocked);
    Editor e;
    e.pickKind(kind);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(e.rich(2 + i)->Text(), texts.at(i));
    // Box 6 is locked for 单选2 alone. For 判断 and 填空 it is hidden but not locked.
    QCOMPARE(e.rich(6)->Locked(), eLocked);
    QCOMPARE(e.rich(6)->isVisible(), kind != QStringLiteral("判断") && kind != QStringLiteral("填空")
                                         && kind != QStringLiteral("单选2"));
}

void TestFrmTianJia::smallPickers_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("copies");
    // The longest choice is 210, the same limit to which Save cuts the seconds.
    const QStringList seconds = QStringLiteral("5,10,15,20,30,45,60,75,90,120,150,180,210").split(u',');
    QStringList points = QStringLiteral("0.5,1,1.5,2,2.5,3").split(u',');
    for (int n = 4; n <= 25; ++n)
        points << QString::number(n);
    QStringList coins;
    for (int n = 0; n <= 10; ++n)
        coins << QString::number(n);
    coins << QStringLiteral("12") << QStringLiteral("15") << QStringLiteral("20");
    QTest::newRow("秒数") << "Combo答题秒数" << 24 << 1 << seconds << true;
    QTest::newRow("分数") << "Combo得分数" << 28 << 1 << points << true;
    QTest::newRow("虚拟金 at level 9") << "Combo虚拟金" << 33 << 9 << coins << true;
    QTest::newRow("虚拟金 at level 8") << "Combo虚拟金" << 33 << 8 << coins << false;
}

void TestFrmTianJia::smallPickers()
{
    // Each entry copies into the box the picker lies beneath.
    QFETCH(QString, picker);
    QFETCH(int, box);
    QFETCH(int, level);
    QFETCH(QStringList, entries);
    QFETCH(bool, copies);
    CurrentUser.信誉度 = std::uint8_t(level);
    Editor e;
    QCOMPARE(e.entries(picker), entries);
    // Taken before the first pick, because below level 9 the coin picker must leave the box at
    // this value for both entries.
    const QString before = e.text(box);
    for (const QString& entry : {entries.first(), entries.last()}) {
        e.pick(picker, entry);
        QCOMPARE(e.text(box), copies ? entry : before);
    }
}

void TestFrmTianJia::storedTrueFalseWithAnEmptyOption_data()
{
    QTest::addColumn<QString>("optionA");
    QTest::addColumn<QString>("optionB");
    QTest::addColumn<QString>("shownA");
    QTest::addColumn<QString>("shownB");
    // One empty option is enough to replace both: the stored 错 is not shown beside the fixed text
    // for A, so the pair stays in one style.
    QTest::newRow("A empty") << "" << "错" << " 正确 -- Yes" << " 错误 -- No";
    QTest::newRow("B empty") << "对" << "" << " 正确 -- Yes" << " 错误 -- No";
    // A lone backspace counts as empty too, so the test for an empty option is not simply one for
    // length 0.
    QTest::newRow("B a backspace") << "对" << "\b" << " 正确 -- Yes" << " 错误 -- No";
    QTest::newRow("both set are kept") << "对" << "错" << "对" << "错";
}

void TestFrmTianJia::storedTrueFalseWithAnEmptyOption()
{
    // A stored true/false question gets the two fixed texts only where an option is empty.
    QFETCH(QString, optionA);
    QFETCH(QString, optionB);
    QFETCH(QString, shownA);
    QFETCH(QString, shownB);
    local().execute(QStringLiteral("UPDATE 总题库 SET 选A = ?, 选B = ? WHERE 发表号 = 'E1-3'"), {optionA, optionB});
    EditQuestionId = QStringLiteral("E1-3");
    Editor e;
    QCOMPARE(e.rich(2)->Text(), shownA);
    QCOMPARE(e.rich(3)->Text(), shownB);
    QCOMPARE(e.text(14), QStringLiteral("B"));
    // Shown only: the bank keeps what it holds until Save.
    QCOMPARE(question(QStringLiteral("E1-3"), QStringLiteral("选A")).toString(), optionA);
}

void TestFrmTianJia::pointsOnlyOnAKindPick()
{
    Editor e;
    // A stored question keeps its points when shown, and a kind pick sets the kind's.
    QCOMPARE(e.text(28), QStringLiteral("3"));
    const std::pair<const char*, const char*> picks[] = {
        {"知识", "0.5"}, {"判断", "1"}, {"单选6", "1"}, {"多选5", "2"}, {"解答", "5"}};
    for (const auto& [kind, points] : picks) {
        e.pickKind(QString::fromUtf8(kind));
        QCOMPARE(e.text(28), QString::fromUtf8(points));
    }
    // Going away and back reads the question again, so the 5 from the last pick is dropped and the
    // stored 3 returns.
    e.click(QStringLiteral("cmdNext"));
    e.click(QStringLiteral("cmdPrevious"));
    QCOMPARE(e.text(28), QStringLiteral("3"));
}

void TestFrmTianJia::browsingNeverRewritesAStoredAnswer()
{
    // A stored answer that its kind does not allow is corrected on screen only.
    local().execute(QStringLiteral("UPDATE 总题库 SET 答案 = 'c' WHERE 发表号 = 'E1-1'"));
    Editor e;
    QCOMPARE(e.text(14), QStringLiteral("A"));
    // Finds a difficulty that surely differs from the stored 3: the first entry, or the second if
    // 3 is the first. Picking the same one again could not show an unwanted write.
    const int other = NanDuList.Codes.indexOf(QStringLiteral("3")) == 0 ? 1 : 0;
    e.pick(QStringLiteral("ComboDrop(5)"), NanDuList.Names.value(other));
    // Next, Go and Close are three ways to leave a row, and none of them may write the corrected
    // answer or the picked difficulty.
    e.click(QStringLiteral("cmdNext"));
    e.goTo(QStringLiteral("1"));
    e.click(QStringLiteral("cmdClose"));
    QCOMPARE(question(QStringLiteral("E1-1"), QStringLiteral("答案")).toString(), QStringLiteral("c"));
    QCOMPARE(question(QStringLiteral("E1-1"), QStringLiteral("难度")).toString(), QStringLiteral("3"));
}

// ---- rights and delete ------------------------------------------------------------------------

void TestFrmTianJia::rights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("mayEdit");
    QTest::addColumn<bool>("coins");
    QTest::addColumn<bool>("mayDeleteOthers");
    // The rights come in steps: editing from level 1, deleting other users' questions from 8,
    // coins from 9. The administrator at level 1 may delete like level 8 but gets no coins.
    QTest::newRow("level 0") << "wang" << 0 << false << false << false;
    QTest::newRow("level 1") << "wang" << 1 << true << false << false;
    QTest::newRow("level 7") << "wang" << 7 << true << false << false;
    QTest::newRow("level 8") << "wang" << 8 << true << false << true;
    QTest::newRow("level 9") << "wang" << 9 << true << true << true;
    QTest::newRow("admin at 1") << AdminAccount1() << 1 << true << false << true;
}

void TestFrmTianJia::rights()
{
    QFETCH(QString, user);
    QFETCH(int, level);
    QFETCH(bool, mayEdit);
    QFETCH(bool, coins);
    QFETCH(bool, mayDeleteOthers);
    CurrentUser.用户号 = user;
    CurrentUser.信誉度 = quint8(level);
    Editor e;
    // One disabled control would not tell which rule failed, so the name is passed on and appears
    // in the failure message.
    for (const char* name : {"RichTextBox1", "RichTextBox7", "ComboDrop(1)", "ComboDrop(5)", "ComboDaAn", "txtFields(6)",
                             "ComManSetup", "ComUpLoad1", "ComUpLoad2", "lblLabels(15)", "txtFields(22)"})
        QVERIFY2(e.control(QString::fromUtf8(name))->isEnabled() == mayEdit, name);
    QCOMPARE(e.control(QStringLiteral("Combo得分数"))->isVisible(), mayEdit);
    QCOMPARE(e.control(QStringLiteral("Combo答题秒数"))->isVisible(), mayEdit);
    QCOMPARE(e.control(QStringLiteral("Combo虚拟金"))->isVisible(), coins);

    // The coin picker copies only above level 8.
    e.pick(QStringLiteral("Combo虚拟金"), QStringLiteral("15"));
    QCOMPARE(e.text(33), coins ? QStringLiteral("15") : QStringLiteral("0"));

    e.click(QStringLiteral("cmdDelete"));
    if (mayDeleteOthers) {
        QCOMPARE(m_bank->messages().last().title, QStringLiteral("确认操作"));
        QCOMPARE(questionCount(), 5);
    } else {
        // The refusal is the sole message, so a user without the right is turned away before being
        // asked to confirm.
        QCOMPARE(m_bank->messages().texts(), QStringList{NotYours});
        QCOMPARE(questionCount(), 6);
    }
}

void TestFrmTianJia::deleteQuestion()
{
    Editor e;
    e.goTo(QStringLiteral("2"));
    // Anything but Yes twice keeps the question.
    m_bank->messages().queueAnswer(ui::Result::Yes);
    m_bank->messages().queueAnswer(ui::Result::No);
    e.click(QStringLiteral("cmdDelete"));
    QCOMPARE(questionCount(), 6);
    QCOMPARE(m_bank->messages().messages().at(0).request.title, QStringLiteral("请谨慎操作"));

    // The creator deletes; the next question shows, the total stays.
    e.field(6)->setText(QStringLiteral("123"));
    e.click(QStringLiteral("cmdDelete"));
    QCOMPARE(question(QStringLiteral("E1-2"), QStringLiteral("发表号")), QVariant());
    QCOMPARE(e.id(), QStringLiteral("E1-3"));
    // The next question moves up into the place of the deleted one, so the number stays 2 while
    // the question changes.
    QCOMPARE(e.position(), QStringLiteral("2"));
    QCOMPARE(e.total(), QStringLiteral("5"));
    QCOMPARE(question(QStringLiteral("E1-3"), QStringLiteral("排序")).toInt(), 30);

    // The last question: the one before it shows.
    e.click(QStringLiteral("cmdLast"));
    e.click(QStringLiteral("cmdDelete"));
    QCOMPARE(e.id(), QStringLiteral("E1-4"));
    // E1-1, E1-3 and E1-4 are left, so the new last row is 3, although the total was not lowered.
    QCOMPARE(e.position(), QStringLiteral("3"));
}

void TestFrmTianJia::deleteTheOnlyQuestion()
{
    // Opened on one question, so deleting it leaves the window without rows while the bank still
    // has five questions.
    EditQuestionId = QStringLiteral("E1-5");
    Editor e;
    e.click(QStringLiteral("cmdDelete"));
    QCOMPARE(questionCount(), 5);
    QVERIFY(e.id().isEmpty());
    QVERIFY(e.rich(1)->Text().isEmpty());
    // Position 0 stands for no row, and the boxes are emptied so that nothing of the deleted
    // question can be edited.
    QCOMPARE(e.position(), QStringLiteral("0"));
    QVERIFY(e.browsing());
    // Pressing the move buttons and Delete again does nothing harmful.
    m_bank->messages().clear();
    e.click(QStringLiteral("cmdDelete"));
    e.goTo(QStringLiteral("1"));
    // Delete and Go together give one message on the empty window, and it can still be closed
    // afterwards.
    QCOMPARE(m_bank->messages().count(), 1);
    e.click(QStringLiteral("cmdClose"));
    QVERIFY(!e.window()->isVisible());
}

void TestFrmTianJia::lengthLimits()
{
    Editor e;
    e.click(QStringLiteral("cmdEdit"));
    const std::pair<int, int> boxes[] = {{1, 500}, {2, 100}, {7, 500}};
    for (const auto& [box, limit] : boxes) {
        RichTextBox* r = e.rich(box);
        // Filled to one below the limit, with the cursor put at the end. Of the two keys y is
        // taken and z is refused: 499 + 1 = 500 in box 1.
        r->setText(QString(limit - 1, QLatin1Char('x')));
        r->setSelStart(limit - 1);
        QTest::keyClicks(r, QStringLiteral("yz"));
        QCOMPARE(r->Text().size(), limit);
        QApplication::clipboard()->setText(QStringLiteral("粘贴"));
        // Pasting goes another way into the box than typing, so it must be held to the limit as
        // well.
        r->paste();
        QCOMPARE(r->Text().size(), limit);
    }
    // Box 14 is enabled for typing with a fill-in question, and key presses would not reach a
    // disabled box.
    e.pickKind(QStringLiteral("填空"));
    // The ten characters of the order box limit typing alone. The range up to 999999 is applied by
    // Save.
    const std::pair<int, int> fields[] = {{14, 20}, {6, 10}};
    for (const auto& [box, limit] : fields) {
        e.field(box)->clear();
        QTest::keyClicks(e.field(box), QString(limit + 5, QLatin1Char('7')));
        QCOMPARE(e.text(box).size(), limit);
    }
}

// Supplies main() with an application object, which the widgets need. The class is declared in a
// .cpp file, so the moc output has to be included after it for its slots to be found.
QTEST_MAIN(TestFrmTianJia)
#include "tst_frmtianjia.moc"
