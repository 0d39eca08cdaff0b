// The SQL console's routines without the window: a value read by a typed
// condition, a value written into the rows another condition selects and a
// typed command run, on the local bank confined to rows, and the accounts of
// the central bank written through the server function that proves the
// current user.
#include "RemoteUserFixture.h"
#include "remote/SqlConsole.h"

#include <QtTest>

namespace {

// The account is created and logged in with this same password. The central write proves the
// current user with it, so two different values would make the server refuse.
const QString AdminPassword = QStringLiteral("Adm-pw-1");

// Reads the local bank through the database layer and not through the console routines, so that a
// check does not depend on the code it checks.
QVariant localScalar(const QString& sql)
{
    return db::Connection::open(LocalConnStr).scalar(sql);
}

} // namespace

// Each test function drives one kind of console call, with its data rows listing what is accepted
// and what is refused. The results are then read back from the bank itself, because a refusal must
// also leave the rows untouched.
class TestSqlConsole : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void read_data();
    void read();
    void localChanges_data();
    void localChanges();
    void centralAccounts_data();
    void centralAccounts();

private:
    RemoteUserFixture m_fx;
};

void TestSqlConsole::init()
{
    m_fx.setUp();
    // A failed check inside setUp returns from setUp alone, not from here. Without this test the
    // accounts would be created on a fixture that is not ready, and the first failure would be
    // buried under later ones.
    if (QTest::currentTestFailed())
        return;
    m_fx.createAccount(QStringLiteral("Li02"), QStringLiteral("pw-Li02"), 1);
    m_fx.createAccount(AdminAccount1(), AdminPassword, 8);
    // The login gives the client the same level as the stored account, 8. centralAccounts later
    // changes the stored one alone.
    RemoteUserFixture::logInAs(AdminAccount1(), AdminPassword, 8);
}

void TestSqlConsole::cleanup()
{
    m_fx.tearDown();
}

void TestSqlConsole::read_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("value");   // "<null>": no row selected
    // The condition is whatever follows the table name, so it carries its own WHERE or, as in the
    // next row, an ORDER BY.
    QTest::newRow("a value") << "名称" << "WHERE 编号 = '2'" << true << "较易";
    QTest::newRow("the first row only") << "编号" << "ORDER BY 编号 DESC" << true << "5";
    QTest::newRow("no row") << "名称" << "WHERE 编号 = 'none'" << true << "<null>";
    // The row exists but its value is NULL, which counts as a failed read. A condition that
    // selects no row is a successful read with a null string.
    QTest::newRow("a value without value") << "NULL" << "WHERE 编号 = '2'" << false << "";
    // The closing comment sign would hide whatever the routine puts after the condition, so the
    // text would be two valid statements if it were run as typed.
    QTest::newRow("a second statement") << "名称" << "WHERE 编号 = '2'; DELETE FROM 列难度 --" << false << "";
    QTest::newRow("no such column") << "没有" << "" << false << "";
}

void TestSqlConsole::read()
{
    QFETCH(QString, column);
    QFETCH(QString, condition);
    QFETCH(bool, read);
    QFETCH(QString, value);
    // There are three outcomes to tell apart: no optional value for a refused or failed read, a
    // null string for no row, and otherwise the text of the first row.
    const std::optional<QString> got = ReadConsoleValue(ConsoleBank::Local, QStringLiteral("列难度"), column, condition);
    QCOMPARE(got.has_value(), read);
    if (read && value == QLatin1String("<null>"))
        QVERIFY(got->isNull());
    else if (read)
        QCOMPARE(*got, value);
    // Checked after each data row, including the one with the DELETE: reading must leave the five
    // rows in place.
    QCOMPARE(localScalar(QStringLiteral("SELECT count(*) FROM 列难度")).toInt(), 5);
}

void TestSqlConsole::localChanges_data()
{
    QTest::addColumn<bool>("write");     // else the command runs
    QTest::addColumn<QString>("typed");  // the condition of a write, or the command
    QTest::addColumn<int>("rows");       // -1: refused
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("after");
    // The numbers are single digits stored as text, so the comparison with '3' picks rows 1 to 3,
    // the same three that were written. Each now holds the new text, hence three copies joined by
    // bars.
    QTest::newRow("write three rows") << true << "WHERE 编号 IN ('1', '2', '3')" << 3
                                      << "SELECT group_concat(释义, '|') FROM 列难度 WHERE 编号 <= '3'" << "新|新|新";
    // Selecting nothing is a success with a count of 0, not a refusal.
    QTest::newRow("write no row") << true << "WHERE 编号 = 'none'" << 0
                                  << "SELECT count(*) FROM 列难度 WHERE 释义 = '新'" << "0";
    QTest::newRow("run an update") << false << "UPDATE 列难度 SET 释义 = '新' WHERE 编号 = '4'" << 1
                                   << "SELECT 释义 FROM 列难度 WHERE 编号 = '4'" << "新";
    // The local bank is confined to changes of rows. The count of 5 shows that the table and its
    // contents survived.
    QTest::newRow("run a drop: refused") << false << "DROP TABLE 列难度" << -1
                                         << "SELECT count(*) FROM 列难度" << "5";
    QTest::newRow("write a second statement: refused")
        << true << "WHERE 编号 = '1'; DELETE FROM 列难度" << -1 << "SELECT count(*) FROM 列难度 WHERE 释义 = '新'" << "0";
}

void TestSqlConsole::localChanges()
{
    QFETCH(bool, write);
    QFETCH(QString, typed);
    QFETCH(int, rows);
    QFETCH(QString, check);
    QFETCH(QString, after);
    // A write row passes its condition together with the fixed new value, while a command row
    // contains the whole statement.
    const ConsoleChange change =
        write ? WriteConsoleValue(ConsoleBank::Local, QStringLiteral("列难度"), QStringLiteral("释义"), typed,
                                  QStringLiteral("新"))
              : RunConsoleCommand(ConsoleBank::Local, typed);
    // The expected count encodes the outcome. For 3 the change is ok with 3 rows and no failure
    // text; for -1 it is not ok, reports 0 rows and must give a reason.
    QCOMPARE(change.ok, rows >= 0);
    QCOMPARE(change.rows, std::max(rows, 0));
    QCOMPARE(change.failure.isEmpty(), rows >= 0);
    QCOMPARE(localScalar(check).toString(), after);
}

void TestSqlConsole::centralAccounts_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("written");
    QTest::newRow("the first administrator at level 8") << 8 << true;
    QTest::newRow("below level 8: refused by the server") << 7 << false;
}

// 用户表 on the central bank is written by the server function as the
// current user, whatever the login role may write itself.
void TestSqlConsole::centralAccounts()
{
    QFETCH(int, level);
    QFETCH(bool, written);
    // Gives all accounts a known starting value, so that a refused write is recognised by 60 still
    // being there.
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 考试分钟 = 60"));
    // Changes the level on the server alone, while the client still holds the 8 from its login. A
    // refusal at 7 therefore comes from the level the server has stored.
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 信誉度 = ? WHERE 用户号 = ?"), {level, AdminAccount1()});
    // The blanks around the table name are deliberate input: the name must still be recognised as
    // the account table and take the way through the server function.
    const ConsoleChange change = WriteConsoleValue(ConsoleBank::Central, QStringLiteral(" 用户表 "), QStringLiteral("考试分钟"),
                                                   QStringLiteral("WHERE 用户号 = 'Li02'"), QStringLiteral("45"));
    QCOMPARE(change.ok, written);
    QCOMPARE(change.rows, written ? 1 : 0);
    QCOMPARE(change.failure.isEmpty(), written);
    // Read back from the server, so the reported result and the stored value are checked against
    // each other: 45 after a write, 60 after a refusal.
    QCOMPARE(m_fx.serverValue(QStringLiteral("Li02"), QStringLiteral("考试分钟")).toInt(), written ? 45 : 60);
}

QTEST_MAIN(TestSqlConsole)
#include "tst_sqlconsole.moc"
