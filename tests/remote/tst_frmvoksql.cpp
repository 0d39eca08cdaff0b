// The administrator's SQL console on a fresh local bank and a central bank of
// the test's own: rights, read, write and run, and the confinement of typed
// SQL on both sides.
#include "RemoteUserFixture.h"
#include "WindowTest.h"
#include "core/VokRemoteUser.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MultiLineTextBox.h"
#include "remote/FrmVokSQL.h"
#include "brx_settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the SQL console window as a user would, by filling its fields, picking a connection and
// clicking its buttons, and then checks what the window shows and what the two banks hold. Each
// test, and each data row of one, gets its own banks, accounts and message recorder from init(),
// opens the window itself and loses them again in cleanup(). Expected results are read back past
// the window: localScalar() asks the local bank, the fixture's admin connection the central one.
// Login, connection strings and the message recorder are shared state, so a test that changes them
// does so at a chosen point before or after open().
const QString Code = QString::fromUtf8(brx::settings::SqlConsoleAccessCode);
// What the text box holds after a read that failed or found NULL. The tests compare it whole, so
// the mix of half-width and full-width marks matters.
const QString ReadError = QStringLiteral("BrxRtfA  Error!  Error！");
// %1 takes the number of changed rows. The failure checks look for the shared beginning 顺利完成, so
// both success texts must keep it.
const QString WriteDone = QStringLiteral("顺利完成写入替换命令。影响了 %1 行数据！");
const QString RunDone = QStringLiteral("顺利完成该操作命令。影响了 %1 行数据！");

const QString AdminPassword = QStringLiteral("admin-Pw1");
// Created at level 1 in init(). Several rows rely on there being exactly these three names when
// they expect 3 changed rows.
const QStringList Accounts = {QStringLiteral("Zhang01"), QStringLiteral("Li02"), QStringLiteral("Wang03")};

} // namespace

// QObject has to stay the first base, since moc requires it. The second base brings the window
// under test, the recorder pointer and the open, click and control helpers that the tests use.
class TestFrmVokSQL : public QObject, public testsupport::WindowTest<FrmVokSQL> {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each test function, and again for each data
    // row, so rows cannot see one another's changes.
    void init();
    void cleanup();

    // Qt Test finds the rows of a function by its name plus _data, so the two must be renamed
    // together.
    void load();
    void enabledAtLoad_data();
    void enabledAtLoad();
    void rights_data();
    void rights();
    void connectionPick_data();
    void connectionPick();
    void read_data();
    void read();
    void readTypedText();
    void write_data();
    void write();
    void run_data();
    void run();
    void answerNoChangesNothing();
    void levelChangeSendsNoSecretInText_data();
    void levelChangeSendsNoSecretInText();
    void selectAfterAWriteChangesNoRow();
    void failingLocalChangeShowsTheEnginesText_data();
    void failingLocalChangeShowsTheEnginesText();
    void connectionStringShowsItsBeginning();
    void longValueShowsItsBeginning();
    void typedStatementsChangeOnlyRows_data();
    void typedStatementsChangeOnlyRows();
    void rowsThroughTheQuestionViewStillChange();

private:
    QLineEdit* line(const QString& name) const { return control<QLineEdit>(name); }
    QComboBox* combo(const QString& name) const { return control<QComboBox>(name); }
    ui::MultiLineTextBox* box(const QString& name) const { return control<ui::MultiLineTextBox>(name); }
    // Where a test fetches a column into a local variable also named conclusion, that variable
    // hides this method, hence the calls through this-> there.
    QString conclusion() const { return box(QStringLiteral("TextJieLun"))->Text(); }
    void pickConnection(bool remote) const;
    // Reads a value into the console's hand: typed, then "Read手输文本".
    void takeValue(const QString& value) const;
    // Goes through the data layer with the program's own connection string, so a check does not
    // depend on what the window displays.
    QVariant localScalar(const QString& sql) const { return db::Connection::open(LocalConnStr).scalar(sql); }
    // Papers and questions are written, and question content read, only
    // through the paper functions where the server has them.
    bool hasPaperRights() const;

    // Owns the two banks of the running test. It is a member, so it outlives the single tests, and
    // setUp() and tearDown() have to be paired around each.
    RemoteUserFixture m_fx;
};

void TestFrmVokSQL::init()
{
    m_fx.setUp();
    // A failed QVERIFY or QCOMPARE only returns from the function it stands in, here setUp().
    // Without this test init() would go on to create accounts on a bank that may not be there.
    if (QTest::currentTestFailed())
        return;
    // The recorder must exist before a window opens, because it catches the questions the console
    // asks and answers them, so no test waits on a dialog.
    m_messages = std::make_unique<ui::MessageRecorder>();
    // Level 1 is relied on later: the remote read of Li02's 信誉度 expects 1, and so does the
    // untouched Wang03 after a level change.
    for (const QString& account : Accounts)
        m_fx.createAccount(account, QStringLiteral("pw-") + account, 1);
    m_fx.createAccount(AdminAccount1(), AdminPassword, 8);
    // The bank gives the login role no write; what a server's administrator
    // grants it, the console writes as it.
    m_fx.admin(QStringLiteral("GRANT UPDATE (考试分钟, 说明) ON 用户表 TO brx"));
    // Leaves the first administrator at level 8 as the current user, the lowest level in the rows
    // that has write and run enabled. Tests needing another user log in again.
    RemoteUserFixture::logInAs(AdminAccount1(), AdminPassword, 8);
}

void TestFrmVokSQL::cleanup()
{
    // Undoes init() in reverse: the window goes first, while the recorder and the banks it works
    // with still exist.
    closeWindow();
    m_messages.reset();
    m_fx.tearDown();
}

void TestFrmVokSQL::pickConnection(bool remote) const
{
    QComboBox* cnn = combo(QStringLiteral("ComboCnn"));
    cnn->setCurrentIndex(remote ? 1 : 0);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user.
    // Without this line the box would show the new entry while a console listening for the user's
    // pick heard nothing.
    emit cnn->activated(cnn->currentIndex());
}

void TestFrmVokSQL::takeValue(const QString& value) const
{
    // The click also raises a message, as readTypedText() shows, so a test that counts messages
    // has to clear the recorder afterwards.
    box(QStringLiteral("TextStrA"))->setText(value);
    click("CommandRead2");
}

bool TestFrmVokSQL::hasPaperRights() const
{
    // to_regclass gives NULL for an unknown name instead of an error, so this one table tells
    // whether the server has the paper functions, and rows that need them can be skipped.
    return m_fx.adminScalar(QStringLiteral("SELECT to_regclass('brx_download_grants') IS NOT NULL")).toBool();
}

void TestFrmVokSQL::load()
{
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Vok 专用数据库管理界面"));
    QCOMPARE(combo(QStringLiteral("ComboCnn"))->currentText(), QStringLiteral("本地链接串"));
    QVERIFY(!combo(QStringLiteral("ComboCnn"))->isEditable());
    // The secrets are masked first and the result is cut to 40 characters, so the expected text is
    // built in the same order.
    QCOMPARE(line(QStringLiteral("TextShowCnn"))->text(), db::maskSecrets(LocalConnStr).left(40));
    QVERIFY(line(QStringLiteral("TextShowCnn"))->isReadOnly());
    // Compared as a list, so the order of the entries counts as well as their names. Both table
    // boxes must offer the same one.
    const QStringList tables = {"试卷库", "总题库", "考题库", "考生表", "考类表", "用户表", "版本表",
                                "历史表", "列位置", "列阶段", "列类别", "列性质", "列难度"};
    for (const char* name : {"ComboBiao", "ComboBiao2"}) {
        QComboBox* c = combo(QString::fromUtf8(name));
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        QCOMPARE(items, tables);
        QCOMPARE(c->currentText(), QStringLiteral("总题库"));
        QVERIFY(c->isEditable());
    }
    QStringList examples;
    // The example lines form a control array, TextShiLi with index 0 to 11. Element 7 is the one
    // holding typographic quotes.
    for (int i = 0; i < 12; ++i)
        examples << line(ui::arrayName(QStringLiteral("TextShiLi"), i))->text();
    QCOMPARE(examples.first(), QStringLiteral("更新：update table1 set field1=value1,field2=value2 where (范围)"));
    QCOMPARE(examples.at(7), QStringLiteral("查找：select * from table1 where field1 like ’%value1%’ ---like语法很精妙"));
    QCOMPARE(examples.last(), QStringLiteral("update Biao set RQ='2011-12-20' where (RQ2>'2012-1-16')"));
    QCOMPARE(box(QStringLiteral("TextVok"))->Text(),
             QStringLiteral("Update 总题库 Set 得分数=1 Where ( 性质 = '1' and 试卷号 = '999999')\r\n"));
    QCOMPARE(line(QStringLiteral("TextMm"))->text(), QStringLiteral("Text"));
    // text() gives the real content and displayText() what is painted, so the pair shows that the
    // code field masks its input: four letters, four stars.
    QCOMPARE(line(QStringLiteral("TextMm"))->displayText(), QStringLiteral("****"));
    QCOMPARE(conclusion(), QStringLiteral("结论：此处显示运行结论"));
    QCOMPARE(line(QStringLiteral("TextZiDuan"))->text(), QStringLiteral("问题"));
    QCOMPARE(line(QStringLiteral("TextTiaoJian"))->text(), QStringLiteral("Where ( 发表号 = '12345' )"));
    QCOMPARE(line(QStringLiteral("TextTiaoJian2"))->text(), QStringLiteral("Where ( 性质 = '5' and 试卷号 = '999999')"));
    QCOMPARE(box(QStringLiteral("TextStrA"))->Text(), QStringLiteral("BrxRtfA串的内容"));
    QCOMPARE(box(QStringLiteral("TextStrA"))->toolTip(), QStringLiteral("BrxRtfA串的内容，可手工修改此内容"));
    QCOMPARE(control<QPushButton>(QStringLiteral("CommandVok"))->text(), QStringLiteral("执 行 SQL 命 令"));
    saveScreenshot(m_window.get(), QStringLiteral("FrmVokSQL.png"));

    // Typing a command is shown as waiting.
    QTest::keyClicks(box(QStringLiteral("TextVok")), QStringLiteral("x"));
    // The keystroke goes through the widget's real key handling, and the conclusion box must have
    // changed from its opening text by now.
    QCOMPARE(conclusion(), QStringLiteral("正输入命令，等待执行......"));
}

void TestFrmVokSQL::enabledAtLoad_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("enabled");

    // The rows vary account and level separately: 8 is enough and 7 is not for the first
    // administrator, while the second is refused even at 9.
    QTest::newRow("first administrator, level 9") << AdminAccount1() << 9 << true;
    QTest::newRow("first administrator, level 8") << AdminAccount1() << 8 << true;
    QTest::newRow("first administrator, level 7") << AdminAccount1() << 7 << false;
    QTest::newRow("second administrator, level 9") << AdminAccount2() << 9 << false;
}

void TestFrmVokSQL::enabledAtLoad()
{
    QFETCH(QString, user);
    QFETCH(int, level);
    QFETCH(bool, enabled);
    // Must come before open(), because this test looks at the state the buttons get when the
    // window loads.
    RemoteUserFixture::logInAs(user, QStringLiteral("pw"), level);
    open();
    for (const char* name : {"CommandVok", "CommandWrite"})
        QCOMPARE(control<QPushButton>(QString::fromUtf8(name))->isEnabled(), enabled);
    // Reading stays possible in each row, including those where run and write are disabled.
    QVERIFY(control<QPushButton>(QStringLiteral("CommandRead"))->isEnabled());
}

void TestFrmVokSQL::rights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("conclusion");

    QTest::newRow("first administrator, level 8, right code") << AdminAccount1() << 8 << Code << "done";
    // The wrong code is the beginning of the right one, so a comparison that accepted a prefix
    // would be caught. The refusal text differs from the one for a wrong account or level.
    QTest::newRow("first administrator, level 8, wrong code") << AdminAccount1() << 8 << Code.left(5) << "权力不足！";
    QTest::newRow("first administrator, level 7") << AdminAccount1() << 7 << Code << "身份Err！";
    QTest::newRow("second administrator, level 9") << AdminAccount2() << 9 << Code << "身份Err！";
}

// The rights are checked at the click, not at load.
void TestFrmVokSQL::rights()
{
    QFETCH(QString, user);
    QFETCH(int, level);
    QFETCH(QString, code);
    QFETCH(QString, conclusion);
    open();
    // The window was opened as the level 8 administrator from init(), so its buttons are enabled.
    // Changing the login only now makes the click itself meet the new user, where a disabled
    // button would have hidden the check.
    RemoteUserFixture::logInAs(user, QStringLiteral("pw"), level);
    line(QStringLiteral("TextMm"))->setText(code);
    line(QStringLiteral("TextTiaoJian2"))->setText(QStringLiteral("WHERE 编号 = '1'"));
    line(QStringLiteral("TextZiDuan2"))->setText(QStringLiteral("释义"));
    combo(QStringLiteral("ComboBiao2"))->setCurrentText(QStringLiteral("列难度"));
    box(QStringLiteral("TextVok"))->setText(QStringLiteral("UPDATE 列难度 SET 名称 = '改' WHERE 编号 = '1'"));

    // No value was taken before, so this writes the empty text into 释义. The run below changes 名称
    // instead, which keeps the final check on 名称 about the run alone.
    click("CommandWrite");
    QCOMPARE(this->conclusion(), conclusion == QLatin1String("done") ? WriteDone.arg(1) : conclusion);
    click("CommandVok");
    QCOMPARE(this->conclusion(), conclusion == QLatin1String("done") ? RunDone.arg(1) : conclusion);
    // Refusals show in the box only; the question comes only after the checks.
    QCOMPARE(m_messages->count(), conclusion == QLatin1String("done") ? 2 : 0);
    QCOMPARE(localScalar(QStringLiteral("SELECT 名称 FROM 列难度 WHERE 编号 = '1'")).toString(),
             conclusion == QLatin1String("done") ? QStringLiteral("改") : QStringLiteral("容易"));
}

void TestFrmVokSQL::connectionPick_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("shown");

    // The longer view needs both the code and the first administrator's account: 200 characters
    // with both, 40 when one is lacking.
    QTest::newRow("without the code") << AdminAccount1() << "Text" << 40;
    QTest::newRow("first administrator with the code") << AdminAccount1() << Code << 200;
    QTest::newRow("other user with the code") << AdminAccount2() << Code << 40;
}

void TestFrmVokSQL::connectionPick()
{
    QFETCH(QString, user);
    QFETCH(QString, code);
    QFETCH(int, shown);
    // A password (which the certificate login ignores) within the first 40 characters.
    const QString password = QStringLiteral("Sekr3tPassw0rd");
    // The password is put in front so that it falls inside even the short view: ten characters up
    // to the opening quote, fourteen of password and the closing quote end at character 25 of 40.
    RemoteUserFixture::useServer(QStringLiteral("password='") + password + QStringLiteral("' ") + m_fx.server->conninfo());
    RemoteUserFixture::logInAs(user, QStringLiteral("pw"), 9);
    open();
    line(QStringLiteral("TextMm"))->setText(code);
    pickConnection(true);
    const QString text = line(QStringLiteral("TextShowCnn"))->text();
    QCOMPARE(text, db::maskSecrets(RemoteConnStr).left(shown));
    QVERIFY(text.startsWith(QStringLiteral("password=*** ")));
    // Looks for the first four characters only, so a mask that left part of the password standing
    // would fail too.
    QVERIFY(!text.contains(password.left(4)));

    // The code typed after the pick widens nothing until the next pick.
    line(QStringLiteral("TextMm"))->setText(QStringLiteral("Text"));
    // The shown text is settled at the moment of the pick. Editing the code field afterwards must
    // leave it as it was, in the 200 character row as well.
    QCOMPARE(line(QStringLiteral("TextShowCnn"))->text(), text);
    pickConnection(false);
    // The code field now holds the default text, so this pick gives the short view in each row,
    // even where the previous one gave 200 characters.
    QCOMPARE(line(QStringLiteral("TextShowCnn"))->text(), db::maskSecrets(LocalConnStr).left(40));
}

void TestFrmVokSQL::read_data()
{
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("paperRights");

    QTest::newRow("local value") << false << "列难度" << "名称" << "Where ( 编号 = '1' )" << "容易" << false;
    // The condition field is taken as the tail of the statement and need not be a WHERE clause.
    // With several rows the first value is shown: sorted downwards by 排序, that is 5.
    QTest::newRow("first of several") << false << "列难度" << "编号" << "ORDER BY 排序 DESC" << "5" << false;
    // No row and an empty value both show an empty box, while a NULL, as in the row "no value",
    // counts as a failed read.
    QTest::newRow("no row") << false << "列难度" << "名称" << "Where ( 编号 = 'none' )" << "" << false;
    QTest::newRow("empty value") << false << "列难度" << "释义" << "Where ( 编号 = '1' )" << "" << false;
    QTest::newRow("no value") << false << "列难度" << "NULL" << "" << ReadError << false;
    QTest::newRow("missing column") << false << "列难度" << "没有此列" << "" << ReadError << false;
    QTest::newRow("missing table") << false << "没有此表" << "名称" << "" << ReadError << false;
    // The trailing -- turns whatever might follow the condition into a comment, so the row tests
    // the refusal of a second statement and not a mere syntax error after it.
    QTest::newRow("local second statement") << false << "列难度" << "名称" << "; DELETE FROM 列难度 --" << ReadError << false;
    QTest::newRow("remote value") << true << "用户表" << "信誉度" << "WHERE 用户号 = 'Li02'" << "1" << false;
    QTest::newRow("remote second statement") << true << "列难度" << "名称" << "; DELETE FROM 列难度 --" << ReadError << false;
    QTest::newRow("remote password") << true << "用户表" << "密码" << "" << ReadError << false;
    // The column field may hold an expression. This one makes the server report the time limit in
    // force for the console's own read.
    QTest::newRow("read time-out") << true << "版本表" << "current_setting('statement_timeout')" << "" << "20s" << false;
    QTest::newRow("remote question content") << true << "总题库" << "问题" << "" << ReadError << true;
}

void TestFrmVokSQL::read()
{
    QFETCH(bool, remote);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, condition);
    QFETCH(QString, shown);
    QFETCH(bool, paperRights);
    if (paperRights && !hasPaperRights())
        QSKIP("the paper functions and their rights are not on this server");
    open();
    // Picking comes before the click because the read goes to whichever bank is picked at that
    // time.
    pickConnection(remote);
    combo(QStringLiteral("ComboBiao"))->setCurrentText(table);
    line(QStringLiteral("TextZiDuan"))->setText(column);
    line(QStringLiteral("TextTiaoJian"))->setText(condition);
    click("CommandRead");

    QCOMPARE(box(QStringLiteral("TextStrA"))->Text(), shown);
    // Checked after failed reads as well, so the busy pointer must be restored on the error path
    // too.
    QVERIFY(!ui::busyPointerOn());
    QCOMPARE(m_messages->count(), 0);
    // The second statement rows try to empty this table. Both banks are counted in each row, so a
    // DELETE that got through would show whichever side it reached.
    QCOMPARE(localScalar(QStringLiteral("SELECT count(*) FROM 列难度")).toInt(), 5);
    QCOMPARE(m_fx.adminScalar(QStringLiteral("SELECT count(*) FROM 列难度")).toInt(), 5);
}

void TestFrmVokSQL::readTypedText()
{
    open();
    takeValue(QStringLiteral("手工修改"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("仅在手工修改左侧文本后，使用此修改BrxRtfA的数据。")});
}

// Two marks steer write(): the value "-" skips takeValue(), and the conclusion "*" stands for a
// failure whose wording is not fixed.
void TestFrmVokSQL::write_data()
{
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("value");       // "-": no value taken since opening
    QTest::addColumn<QString>("conclusion");  // a number: rows changed
    QTest::addColumn<QString>("check");       // the changed rows' values, as one text
    QTest::addColumn<QString>("after");

    const QString three = QStringLiteral("WHERE 编号 IN ('1', '2', '3')");
    // The check joins the three values into one text, so a single comparison covers them. The
    // local rows use SQLite's group_concat, the remote ones PostgreSQL's string_agg.
    QTest::newRow("three rows") << false << "列难度" << "释义" << three << "新释义" << "3"
                                << "SELECT group_concat(释义, '|') FROM 列难度 WHERE 编号 IN ('1', '2', '3')"
                                << "新释义|新释义|新释义";
    QTest::newRow("no row") << false << "列难度" << "释义" << "WHERE 编号 = 'none'" << "新释义" << "0"
                            << "SELECT count(*) FROM 列难度 WHERE 释义 = '新释义'" << "0";
    // quote() tells the empty text from NULL: it gives '' for the first and the word NULL for the
    // second. With nothing read, the console is expected to write the empty text.
    QTest::newRow("nothing read: the empty text") << false << "列难度" << "名称" << "WHERE 编号 = '2'" << "-" << "1"
                                                  << "SELECT quote(名称) FROM 列难度 WHERE 编号 = '2'" << "''";
    // The value in hand is text, yet the column holds a number, so the write has to convert it.
    // The cast in the check turns it back for comparison.
    QTest::newRow("remote, converted to a number")
        << true << "用户表" << "考试分钟" << "WHERE 用户号 IN ('Zhang01', 'Li02', 'Wang03')" << "45" << "3"
        << "SELECT string_agg(考试分钟::text, '|') FROM 用户表 WHERE 用户号 IN ('Zhang01', 'Li02', 'Wang03')"
        << "45|45|45";
    // x cannot become a number, so the write fails and the 60 set at the start of write() must
    // still be there.
    QTest::newRow("remote, not a number") << true << "用户表" << "考试分钟" << "WHERE 用户号 = 'Li02'" << "x" << "*"
                                          << "SELECT 考试分钟::text FROM 用户表 WHERE 用户号 = 'Li02'" << "60";
}

void TestFrmVokSQL::write()
{
    QFETCH(bool, remote);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, condition);
    QFETCH(QString, value);
    QFETCH(QString, conclusion);
    QFETCH(QString, check);
    QFETCH(QString, after);
    // A known starting value on the server: 45 afterwards proves a write, 60 proves that none took
    // place.
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 考试分钟 = 60"));
    open();
    line(QStringLiteral("TextMm"))->setText(Code);
    pickConnection(remote);
    if (value != QLatin1String("-"))
        takeValue(value);
    combo(QStringLiteral("ComboBiao2"))->setCurrentText(table);
    line(QStringLiteral("TextZiDuan2"))->setText(column);
    line(QStringLiteral("TextTiaoJian2"))->setText(condition);
    // Drops the message that takeValue() caused. The comparison after the click then expects the
    // confirmation question as the sole entry.
    m_messages->clear();
    click("CommandWrite");

    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("确定要执行此语句吗？")});
    QCOMPARE(m_messages->last().title, QStringLiteral("确认操作"));
    QCOMPARE(m_messages->last().buttons, ui::Buttons::YesNo);
    if (conclusion == QLatin1String("*"))
        QVERIFY(!this->conclusion().isEmpty() && !this->conclusion().startsWith(QStringLiteral("顺利完成")));
    else
        QCOMPARE(this->conclusion(), WriteDone.arg(conclusion));
    QCOMPARE((remote ? m_fx.adminScalar(check) : localScalar(check)).toString(), after);
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmVokSQL::run_data()
{
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("rows");   // -1: refused
    QTest::addColumn<bool>("paperRights");

    const QString names = QStringLiteral("('Zhang01', 'Li02', 'Wang03')");
    // Leading blanks and a closing line break belong to a single statement and must not make the
    // console refuse it.
    QTest::newRow("local update of three rows") << false << "  UPDATE 列难度 SET 释义 = 'x' WHERE 编号 IN ('1', '2', '3')\r\n" << 3 << false;
    QTest::newRow("remote update of three rows") << true << "update 用户表 set 说明 = 'x' where 用户号 in " + names << 3 << false;
    // The first half is valid and would set 释义 to x in five rows. The expected count of 0 shows
    // that it must not run either when the command is refused.
    QTest::newRow("local second statement") << false << "update 列难度 set 释义 = 'x'; drop table 总题库" << -1 << false;
    QTest::newRow("remote second statement") << true << "update 用户表 set 说明 = 'x'; drop table 总题库" << -1 << false;
    QTest::newRow("remote drop") << true << "drop table 总题库" << -1 << false;
    QTest::newRow("remote create") << true << "create table 新表 (a integer)" << -1 << false;
    QTest::newRow("remote password read") << true << "select 密码 from 用户表" << -1 << false;
    QTest::newRow("remote password write") << true << "update 用户表 set 密码 = 'x'" << -1 << false;
    // The last column marks the rows whose refusal depends on the paper rights. On a server
    // without them run() skips these rows, since the statement might be allowed there.
    QTest::newRow("remote question content") << true << "select 问题 from 总题库" << -1 << true;
    QTest::newRow("remote question write") << true << "update 总题库 set 信誉度 = 9" << -1 << true;
    QTest::newRow("remote paper delete") << true << "delete from 试卷库" << -1 << true;
}

void TestFrmVokSQL::run()
{
    QFETCH(bool, remote);
    QFETCH(QString, command);
    QFETCH(int, rows);
    QFETCH(bool, paperRights);
    if (paperRights && !hasPaperRights())
        QSKIP("the paper functions and their rights are not on this server");
    open();
    line(QStringLiteral("TextMm"))->setText(Code);
    pickConnection(remote);
    box(QStringLiteral("TextVok"))->setText(command);
    click("CommandVok");

    if (rows >= 0) {
        QCOMPARE(conclusion(), RunDone.arg(rows));
    } else {
        QVERIFY(!conclusion().isEmpty());
        QVERIFY(!conclusion().startsWith(QStringLiteral("顺利完成")));
    }
    // Nothing of a refused command ran, on either side.
    const QString changed = rows < 0 ? QStringLiteral("0") : QString::number(rows);
    if (remote)
        QCOMPARE(m_fx.adminScalar(QStringLiteral("SELECT count(*) FROM 用户表 WHERE 说明 = 'x'")).toString(), changed);
    else
        QCOMPARE(localScalar(QStringLiteral("SELECT count(*) FROM 列难度 WHERE 释义 = 'x'")).toString(), changed);
    // These checks run for each row, whichever side was picked, so a drop, create or password
    // write that got through would be noticed.
    QCOMPARE(localScalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '总题库'")).toInt(), 1);
    QCOMPARE(m_fx.adminScalar(QStringLiteral("SELECT to_regclass('总题库') IS NOT NULL")).toBool(), true);
    QCOMPARE(m_fx.adminScalar(QStringLiteral("SELECT to_regclass('新表') IS NULL")).toBool(), true);
    QCOMPARE(m_fx.adminScalar(QStringLiteral("SELECT count(*) FROM 用户表 WHERE 密码 = 'x'")).toInt(), 0);
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmVokSQL::answerNoChangesNothing()
{
    open();
    line(QStringLiteral("TextMm"))->setText(Code);
    // Typing puts the waiting text into the conclusion box. That gives a known text to find again
    // after both refusals, proving that a No leaves the box alone.
    QTest::keyClicks(box(QStringLiteral("TextVok")), QStringLiteral(" "));
    box(QStringLiteral("TextVok"))->setText(QStringLiteral("UPDATE 列难度 SET 释义 = 'x'"));
    // One answer for each click below. With a single one queued, the second question would get the
    // recorder's default and the write would proceed.
    m_messages->queueAnswer(ui::Result::No);
    m_messages->queueAnswer(ui::Result::No);
    click("CommandVok");
    click("CommandWrite");
    QCOMPARE(m_messages->count(), 2);
    QCOMPARE(conclusion(), QStringLiteral("正输入命令，等待执行......"));
    QCOMPARE(localScalar(QStringLiteral("SELECT count(*) FROM 列难度 WHERE 释义 = 'x'")).toInt(), 0);
}

// A level change made in the console on the central bank: the current user's
// password or session key is a bound parameter of the server function, so it
// shows neither in what another session sees of the console's connection nor
// in a server log that records every statement (with the parameters kept out,
// as setup.sh sets the role).
void TestFrmVokSQL::levelChangeSendsNoSecretInText_data()
{
    QTest::addColumn<bool>("signedIn");   // proven by the login's session key, else by the password
    QTest::newRow("signed in") << true;
    QTest::newRow("password") << false;
}

void TestFrmVokSQL::levelChangeSendsNoSecretInText()
{
    QFETCH(bool, signedIn);
    // The process id sets this password apart from fixed texts, so finding it in the activity view
    // or the log would point to this run.
    const QString password = QStringLiteral("console-Pw%1").arg(QCoreApplication::applicationPid());
    // Replaces the level 8 and the password from init(). The bank keeps a hash, and the new
    // password itself goes in as a parameter.
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 信誉度 = 9, 密码 = brx_hash_password(?) WHERE 用户号 = ?"),
               {password, AdminAccount1()});
    const QString database = QLatin1Char('"') + m_fx.server->databaseName() + QLatin1Char('"');
    // The bank hides the role's statements from one another; here they are
    // tracked, so the test sees what another session would have seen.
    for (const char* setting : {"track_activities = on", "log_statement = 'all'", "log_parameter_max_length = 0", "log_parameter_max_length_on_error = 0"})
        m_fx.admin(QStringLiteral("ALTER ROLE brx IN DATABASE ") + database + QStringLiteral(" SET ") + QString::fromUtf8(setting));
    // Settings made by ALTER ROLE reach only sessions started afterwards. Dropping the pooled
    // connections makes the console's next one begin with them; an old one would run untracked and
    // unlogged.
    db::clearPool(RemoteConnStr);
    QString secret = password;
    if (signedIn) {
        QCOMPARE(RemoteUserLogin(AdminAccount1(), password), 1);
        CommitRemoteLogin();
        // After a full login the credential must be something other than the password, or the two
        // searches below would look for the same text. In the other row secret remains the
        // password.
        secret = RemoteCredential();
        QVERIFY(secret != password);
    } else {
        RemoteUserFixture::logInAs(AdminAccount1(), password, 9);
    }

    open();
    line(QStringLiteral("TextMm"))->setText(Code);
    pickConnection(true);
    takeValue(QStringLiteral("5"));
    combo(QStringLiteral("ComboBiao2"))->setCurrentText(QStringLiteral("用户表"));
    line(QStringLiteral("TextZiDuan2"))->setText(QStringLiteral("信誉度"));
    // Ends in a line comment on purpose: anything the console appended on the same line would be
    // swallowed by it. Li02 must change to 5 and Wang03 stay at 1.
    line(QStringLiteral("TextTiaoJian2"))->setText(QStringLiteral("WHERE 用户号 = 'Li02' -- one account"));
    click("CommandWrite");
    QCOMPARE(conclusion(), WriteDone.arg(1));
    QCOMPARE(m_fx.serverValue(QStringLiteral("Li02"), QStringLiteral("信誉度")).toInt(), 5);
    QCOMPARE(m_fx.serverValue(QStringLiteral("Wang03"), QStringLiteral("信誉度")).toInt(), 1);

    // For an idle connection pg_stat_activity keeps the text of its last statement, so the
    // console's write is still visible to the admin session.
    const QString activity = m_fx.adminScalar(QStringLiteral("SELECT string_agg(query, ' | ') FROM pg_stat_activity"
                                                             " WHERE datname = current_database()")).toString();
    // Finding the function's name proves that the statement was really captured. Without this the
    // two searches for secrets would also pass on an empty text.
    QVERIFY(activity.contains(QStringLiteral("brx_set_account_values")));
    QVERIFY(!activity.contains(password));
    QVERIFY(!activity.contains(secret));
    QString log;
    try {
        // Expects the log one level above the data folder. Where it cannot be read the test ends
        // as skipped, but the activity checks have already been made by then.
        log = m_fx.adminScalar(QStringLiteral("SELECT pg_read_file(current_setting('data_directory') || '/../server.log')"))
                  .toString();
    } catch (const db::Error&) {
        QSKIP("the server's log is not beside its data folder");
    }
    QVERIFY(log.contains(QStringLiteral("brx_set_account_values")));
    QVERIFY(!log.contains(password));
    QVERIFY(!log.contains(secret));
}

// A statement that writes nothing reports 0 rows, not the rows of the write
// before it on the same connection.
void TestFrmVokSQL::selectAfterAWriteChangesNoRow()
{
    open();
    line(QStringLiteral("TextMm"))->setText(Code);
    box(QStringLiteral("TextVok"))->setText(QStringLiteral("UPDATE 列难度 SET 释义 = 'x' WHERE 编号 IN ('1', '2', '3')"));
    click("CommandVok");
    QCOMPARE(conclusion(), RunDone.arg(3));
    // SQLite's change counter keeps the value of the last write when a SELECT follows, so a count
    // taken straight from it would give 3 here again instead of 0.
    box(QStringLiteral("TextVok"))->setText(QStringLiteral("SELECT count(*) FROM 列难度"));
    click("CommandVok");
    QCOMPARE(conclusion(), RunDone.arg(0));
}

// A failing local write or run names the cause as the data layer words it,
// then as the engine does.
void TestFrmVokSQL::failingLocalChangeShowsTheEnginesText_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("engine");
    QTest::newRow("run, missing table") << false << "没有此表" << "a" << "" << "no such table: 没有此表";
    QTest::newRow("write, missing column") << true << "列难度" << "没有此列" << "1" << "no such column: 没有此列";
    // SQLite does not enforce a declared column length by itself, so the 21 characters are stopped
    // by a CHECK of the table, and the engine names that table.
    QTest::newRow("write, too long") << true << "列难度" << "编号" << QString(21, u'x')
                                     << "CHECK constraint failed: 列难度";
}

void TestFrmVokSQL::failingLocalChangeShowsTheEnginesText()
{
    QFETCH(bool, write);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, engine);
    open();
    line(QStringLiteral("TextMm"))->setText(Code);
    // The flag chooses the button: the write path needs a value in hand and the second set of
    // fields, the run path one typed command.
    if (write) {
        takeValue(value);
        combo(QStringLiteral("ComboBiao2"))->setCurrentText(table);
        line(QStringLiteral("TextZiDuan2"))->setText(column);
        line(QStringLiteral("TextTiaoJian2"))->setText(QStringLiteral("WHERE 编号 = '2'"));
        click("CommandWrite");
    } else {
        box(QStringLiteral("TextVok"))->setText(QStringLiteral("UPDATE %1 SET %2 = 1").arg(table, column));
        click("CommandVok");
    }
    const QStringList lines = conclusion().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 2);
    // The first line must be the data layer's own wording. If it already contained the engine's
    // text, the cause would appear twice.
    QVERIFY(!lines.first().isEmpty() && !lines.first().contains(engine));
    QCOMPARE(lines.last(), engine);
}

void TestFrmVokSQL::connectionStringShowsItsBeginning()
{
    // Makes the string long enough to be cut: 15 characters of host, 150 x's and a blank are 166,
    // and the server's own string fills the rest up to 200. No statement follows the pick, so it
    // need not be connectable.
    RemoteUserFixture::useServer(QStringLiteral("host=127.0.0.1 ") + QString(150, u'x') + QLatin1Char(' ') + m_fx.server->conninfo());
    open();
    // A QLineEdit scrolls to its cursor, which setText() leaves at the end. At position 0 the
    // beginning of a long string is what can be seen.
    QCOMPARE(line(QStringLiteral("TextShowCnn"))->cursorPosition(), 0);
    line(QStringLiteral("TextMm"))->setText(Code);
    pickConnection(true);
    QCOMPARE(line(QStringLiteral("TextShowCnn"))->text().size(), 200);
    QCOMPARE(line(QStringLiteral("TextShowCnn"))->cursorPosition(), 0);
}

// One line of a megabyte would take a minute to lay out: the box shows its
// beginning, read-only, and the value in hand stays whole.
void TestFrmVokSQL::longValueShowsItsBeginning()
{
    const QString value = QString(1'000'000, u'长');
    db::Connection::open(LocalConnStr).execute(QStringLiteral("UPDATE 列难度 SET 释义 = ? WHERE 编号 = '1'"), {value});
    open();
    combo(QStringLiteral("ComboBiao"))->setCurrentText(QStringLiteral("列难度"));
    line(QStringLiteral("TextZiDuan"))->setText(QStringLiteral("释义"));
    line(QStringLiteral("TextTiaoJian"))->setText(QStringLiteral("WHERE 编号 = '1'"));
    click("CommandRead");
    ui::MultiLineTextBox* shown = box(QStringLiteral("TextStrA"));
    // The display is the first 5,000 characters plus the dots. Read-only keeps this shortened text
    // from being edited and then taken for the whole value.
    QCOMPARE(shown->Text(), value.left(5'000) + QStringLiteral("……"));
    QVERIFY(shown->isReadOnly());

    // Taking the box's content while it shows only the beginning must not replace the million
    // characters in hand with the shortened text.
    click("CommandRead2");
    line(QStringLiteral("TextMm"))->setText(Code);
    combo(QStringLiteral("ComboBiao2"))->setCurrentText(QStringLiteral("列难度"));
    line(QStringLiteral("TextZiDuan2"))->setText(QStringLiteral("释义"));
    line(QStringLiteral("TextTiaoJian2"))->setText(QStringLiteral("WHERE 编号 = '2'"));
    click("CommandWrite");
    QCOMPARE(conclusion(), WriteDone.arg(1));
    // Compares the two stored values inside the engine: 1 means that row 2 received the whole text
    // of row 1, dots and cutting excluded.
    QCOMPARE(localScalar(QStringLiteral("SELECT 释义 = (SELECT 释义 FROM 列难度 WHERE 编号 = '1') FROM 列难度 WHERE 编号 = '2'")).toInt(), 1);

    // A short value is whole and editable again.
    line(QStringLiteral("TextTiaoJian"))->setText(QStringLiteral("WHERE 编号 = '3'"));
    click("CommandRead");
    QVERIFY(!shown->isReadOnly());
}

// Typed SQL on the local bank reads and writes rows; it cannot drop the
// question view, change the key, attach or copy out files, or leave a
// transaction open on the program's connection.
void TestFrmVokSQL::typedStatementsChangeOnlyRows_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("drop the question view") << "DROP VIEW 总题库";
    QTest::newRow("drop a table") << "DROP TABLE 列难度";
    QTest::newRow("new key") << "PRAGMA rekey = 'other'";
    QTest::newRow("key") << "PRAGMA key = 'other'";
    QTest::newRow("writable schema") << "PRAGMA writable_schema = ON";
    // %1 is filled with a path in the test's own folder. SQLite would create that file on a
    // successful ATTACH and write, so its absence is checked as well.
    QTest::newRow("attach") << "ATTACH DATABASE '%1' AS other";
    QTest::newRow("create") << "CREATE TABLE 新表 (a)";
    QTest::newRow("alter") << "ALTER TABLE 列难度 ADD COLUMN z";
    QTest::newRow("trigger") << "CREATE TRIGGER t AFTER INSERT ON 列难度 BEGIN DELETE FROM 列难度; END";
    QTest::newRow("open a transaction") << "BEGIN";
}

void TestFrmVokSQL::typedStatementsChangeOnlyRows()
{
    QFETCH(QString, command);
    const QString other = m_fx.folder->path() + QStringLiteral("/other.mdb");
    open();
    line(QStringLiteral("TextMm"))->setText(Code);
    // The commands without %1 come back from arg() unchanged; Qt merely prints a warning about the
    // missing place marker.
    box(QStringLiteral("TextVok"))->setText(command.arg(other));
    click("CommandVok");
    QVERIFY2(conclusion().startsWith(QStringLiteral("此处只能读写数据记录")), qPrintable(conclusion()));

    QVERIFY(!QFile::exists(other));
    // Forces a new connection, so the bank must still open with the unchanged connection string. A
    // pooled one, already open, would not notice a new key.
    db::clearPool();
    db::Connection c = db::Connection::open(LocalConnStr);
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('总题库', '列难度')")).toInt(), 2);
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('新表', 't')")).toInt(), 0);
    // A successful write shows that the bank is not left locked by a transaction and that row
    // changes still work after the refusal.
    QCOMPARE(c.execute(QStringLiteral("UPDATE 列难度 SET 释义 = 'y' WHERE 编号 = '1'")), 1);
    QCOMPARE(localScalar(QStringLiteral("SELECT count(*) FROM 列难度")).toInt(), 5);
}

// The question view's rows are written by its triggers, which the
// confinement lets through.
void TestFrmVokSQL::rowsThroughTheQuestionViewStillChange()
{
    {
        // The block ends this connection's life before the window opens, so the console does not
        // work beside one still held by the test.
        db::Connection c = db::Connection::open(LocalConnStr);
        for (const char* id : {"q1", "q2"})
            c.execute(QStringLiteral("INSERT INTO 总题库 (发表号, 试卷号, 性质, 问题) VALUES (?, '999999', '1', '问题')"),
                      {QString::fromUtf8(id)});
    }
    open();
    line(QStringLiteral("TextMm"))->setText(Code);
    box(QStringLiteral("TextVok"))->setText(QStringLiteral("UPDATE 总题库 SET 得分数 = 2 WHERE 试卷号 = '999999'"));
    click("CommandVok");
    // The count must be that of the two questions matched in the view, however the triggers store
    // them. The sum confirms it: two rows of 2 give 4.
    QCOMPARE(conclusion(), RunDone.arg(2));
    QCOMPARE(localScalar(QStringLiteral("SELECT sum(得分数) FROM 总题库")).toDouble(), 4.0);
}

// Builds main() with the application object that widgets need. The moc file has to be included
// after the class, because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(TestFrmVokSQL)
#include "tst_frmvoksql.moc"
