// Copying the configuration row between the central bank and the local bank.
#include "CentralServer.h"
#include "platform/db/Db.h"
#include "TempProgramFolder.h"
#include "core/VokMain.h"

#include <QtTest>

#include <memory>

// Runs PullVersionRow and PushVersionRow between a central server and a local bank, both made anew
// for each test. init points LocalConnStr and RemoteConnStr at the two, fills the central row and
// sets CurrentUser to the administrator account that may push. A test changes one side through
// local or central, makes the copy, and reads the other side back through localValue or
// centralValue. Refused or failed copies must leave the target as it was.
class VersionRowCentralTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pullCopiesDistributedColumns();
    void pullFailsOnEmptyServerValue();
    void pushCopiesFourColumns();
    void pushFailsOnEmptyLocalValue();
    void pushNeedsTheFirstAdministratorAtLevelNine_data();
    void pushNeedsTheFirstAdministratorAtLevelNine();
    void missingServerRow();

private:
    void local(const QString& sql, const db::Params& params = {});
    db::Value localValue(const QString& sql);
    void central(const QString& sql, const db::Params& params = {});
    db::Value centralValue(const QString& sql);

    std::unique_ptr<CentralServer> m_server;
    std::unique_ptr<TempProgramFolder> m_folder;
};

void VersionRowCentralTest::init()
{
    m_server = std::make_unique<CentralServer>();
    // Placed before the first use of the server, since everything after it relies on a reachable
    // central bank.
    BRX_REQUIRE_CENTRAL(*m_server);
    m_folder = std::make_unique<TempProgramFolder>();
    QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
    LocalConnStr = m_folder->connectionString();
    // The copy functions get the ordinary connection data, while the helpers below use the
    // administrator's, which lets them change tables and rows directly.
    RemoteConnStr = m_server->conninfo();
    // VersionRow is shared by the whole program, so values from an earlier test could otherwise
    // pass for copied ones.
    VersionRow = VersionRowRecord{};
    central(QStringLiteral("UPDATE 版本表 SET 软件名称 = 'BRX', 英文名称 = 'Brx', 版权人 = '澜舟', 下载次数 = 42,"
                           " 新版号 = 2.5, 新版日期 = '2023-04-05 06:07:08', 新版说明 = 'pw', SQL数据库 = 'main',"
                           " SQL串地址 = 'backup', 链接域名 = 'https://brx.example', 链接页面 = 'page',"
                           " 升级地址 = 'https://brx.example/dl', 备注 = ''"));
    // Both accounts have level 9, so a push refused to the second one is refused because of who it
    // is, not because of its level.
    central(QStringLiteral("SELECT brx_create_account('brxadmin', 'admin99', 9::smallint, '')"));
    central(QStringLiteral("SELECT brx_create_account('Boss9', 'boss999', 9::smallint, '')"));
    CurrentUser.用户号 = QStringLiteral("brxadmin");
    CurrentUser.密码 = QStringLiteral("admin99");
}

void VersionRowCentralTest::cleanup()
{
    // The pool is emptied first, so that no connection is still open when the bank and the server
    // go away.
    db::clearPool();
    m_folder.reset();
    m_server.reset();
}

// Opens a connection for this one statement and gives it up on return, so the helper holds none
// while a pull or push runs.
void VersionRowCentralTest::local(const QString& sql, const db::Params& params)
{
    db::Connection c = db::Connection::open(m_folder->connectionString());
    c.execute(sql, params);
}

db::Value VersionRowCentralTest::localValue(const QString& sql)
{
    db::Connection c = db::Connection::open(m_folder->connectionString());
    return c.scalar(sql);
}

void VersionRowCentralTest::central(const QString& sql, const db::Params& params)
{
    db::Connection c = db::Connection::open(m_server->adminConninfo());
    c.execute(sql, params);
}

db::Value VersionRowCentralTest::centralValue(const QString& sql)
{
    db::Connection c = db::Connection::open(m_server->adminConninfo());
    return c.scalar(sql);
}

void VersionRowCentralTest::pullCopiesDistributedColumns()
{
    // 本机计数 and 软件显示 belong to this machine and must survive the pull; 备注 is filled so that its
    // replacement by the empty central text shows.
    local(QStringLiteral("UPDATE 版本表 SET 备注 = 'old', 本机计数 = 5, 软件显示 = '本地标题'"));
    QVERIFY(PullVersionRow());

    QCOMPARE(VersionRow.软件名称, QStringLiteral("BRX"));
    QCOMPARE(VersionRow.下载次数, 42);
    QCOMPARE(VersionRow.新版号, 2.5f);
    QCOMPARE(VersionRow.新版日期, QDateTime(QDate(2023, 4, 5), QTime(6, 7, 8)));
    QCOMPARE(VersionRow.SQL串地址, QStringLiteral("backup"));
    QCOMPARE(VersionRow.备注, QString());   // empty text is copied

    // The checks above saw the record in memory. Loading it again shows that the pull also wrote
    // the values to the local bank.
    QVERIFY(LoadVersionRow());
    QCOMPARE(VersionRow.软件名称, QStringLiteral("BRX"));
    QCOMPARE(VersionRow.升级地址, QStringLiteral("https://brx.example/dl"));
    QCOMPARE(VersionRow.新版日期, QDateTime(QDate(2023, 4, 5), QTime(6, 7, 8)));
    QCOMPARE(VersionRow.备注, QString());
    QCOMPARE(VersionRow.本机计数, 5);
    QCOMPARE(VersionRow.软件显示, QStringLiteral("本地标题"));
}

void VersionRowCentralTest::pullFailsOnEmptyServerValue()
{
    // The column does not accept NULL, so the constraint has to go first. NULL makes the pull
    // fail, while an empty text is an ordinary value that is copied.
    central(QStringLiteral("ALTER TABLE 版本表 ALTER COLUMN 备注 DROP NOT NULL"));
    central(QStringLiteral("UPDATE 版本表 SET 备注 = NULL"));
    local(QStringLiteral("UPDATE 版本表 SET 软件名称 = 'mine'"));
    VersionRow.软件名称 = QStringLiteral("mine");
    QVERIFY(!PullVersionRow());
    // The pull fails as a whole: neither the local bank nor the record in memory takes over the
    // columns that did have values.
    QCOMPARE(localValue(QStringLiteral("SELECT 软件名称 FROM 版本表")).toString(), QStringLiteral("mine"));
    QCOMPARE(VersionRow.软件名称, QStringLiteral("mine"));
}

void VersionRowCentralTest::pushCopiesFourColumns()
{
    // 软件名称 is changed locally as well, to show that it is not among the pushed columns: the server
    // keeps BRX.
    local(QStringLiteral("UPDATE 版本表 SET 新版说明 = 'p2', SQL数据库 = 'm2', SQL串地址 = 'b2', 备注 = '',"
                         " 软件名称 = 'local name'"));
    QVERIFY(PushVersionRow());
    // The columns are joined into one text so that one comparison covers them all. The empty 备注
    // shows as two bars in a row. PostgreSQL folds unquoted names to lower case, hence sql数据库.
    QCOMPARE(centralValue(QStringLiteral("SELECT 新版说明 || '|' || sql数据库 || '|' || sql串地址 || '|' || 备注 || '|'"
                                         " || 软件名称 FROM 版本表")).toString(),
             QStringLiteral("p2|m2|b2||BRX"));
}

void VersionRowCentralTest::pushFailsOnEmptyLocalValue()
{
    // One pushed column has a value and another is NULL. The server must still hold pw afterwards,
    // so the good column is not sent by itself.
    local(QStringLiteral("UPDATE 版本表 SET 新版说明 = 'p2', SQL数据库 = NULL"));
    QVERIFY(!PushVersionRow());
    QCOMPARE(centralValue(QStringLiteral("SELECT 新版说明 FROM 版本表")).toString(), QStringLiteral("pw"));
}

void VersionRowCentralTest::pushNeedsTheFirstAdministratorAtLevelNine_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // The three rows fail in different ways: the right user with a wrong password, a valid account
    // of the same level, and the local user, for whom init creates no central account.
    QTest::newRow("wrong password") << "brxadmin" << "admin98";
    QTest::newRow("another user at level 9") << "Boss9" << "boss999";
    QTest::newRow("single-machine user") << "单机用户" << "580917";
}

void VersionRowCentralTest::pushNeedsTheFirstAdministratorAtLevelNine()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    CurrentUser.用户号 = user;
    CurrentUser.密码 = password;
    // Makes the local value differ from the central one, so that a push that went through would
    // show on the server.
    local(QStringLiteral("UPDATE 版本表 SET SQL数据库 = 'host=evil.example'"));
    QVERIFY(!PushVersionRow());
    QCOMPARE(centralValue(QStringLiteral("SELECT sql数据库 FROM 版本表")).toString(), QStringLiteral("main"));
}

void VersionRowCentralTest::missingServerRow()
{
    central(QStringLiteral("DELETE FROM 版本表"));
    QVERIFY(!PullVersionRow());
    // In SQL an UPDATE that finds no row is not an error, so the push has to notice the missing
    // row itself and report failure.
    QVERIFY(!PushVersionRow());
}

QTEST_GUILESS_MAIN(VersionRowCentralTest)
#include "tst_versionrowcentral.moc"
