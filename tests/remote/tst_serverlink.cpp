// The server test and its one fallback to the backup connection string.
#include "CentralServer.h"
#include "platform/db/Db.h"
#include "platform/ui/MessageRecorder.h"
#include "core/VokMain.h"
#include "remote/VokSqlKu.h"

#include <QtTest>

namespace {

// Nothing listens on port 1 of the loopback address: the connection is
// refused at once.
const QString DeadServer = QStringLiteral("host=127.0.0.1 port=1 dbname=BrxTiKu100 user=brx password=x connect_timeout=2");

// Messages are compared whole with the recorder's texts, so the leading line breaks count.
// BothFailed also has a blank between its own text and these breaks, which BackupFailed has not.
const QString Hint = QStringLiteral("\r\n\r\n如在局域网内部，可安装【微软局域网及互联网数据补丁SQLNCLI.MSI】后再试！");
const QString BothFailed = QStringLiteral("两个【远程数据库连接串】都无法使用? 远程服务器无法应答！ ") + Hint;
const QString BackupFailed = QStringLiteral("备用【远程数据库连接串】也无法使用? 远程服务器无法应答！") + Hint;

// Puts the three globals into the state before any switch, with the main string in use. Whether
// EnsureRemoteConnection has a second string to try depends on the one in use differing from the
// backup, so a test that sets just two of them would inherit the choice of the test before it.
void useStrings(const QString& main, const QString& backup)
{
    RemoteConnStrMain = main;
    RemoteConnStrBackup = backup;
    RemoteConnStr = main;
}

} // namespace

// The connection strings, server clock and versions under test are globals that outlive a test
// function. init therefore resets the values a server check writes, and the tests of
// EnsureRemoteConnection set the strings themselves through useStrings.
class TestServerLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // These values are neither what the test server publishes (7.6 and 1) nor what a failed
        // check leaves (0 and EmptyDate), so a check that writes nothing cannot pass for either
        // outcome.
        ServerToday = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
        RemoteProgramVersion = 5;
        RemoteBaseVersion = 5;
    }

    void readsVersionsAndServerClock()
    {
        CentralServer server;
        BRX_REQUIRE_CENTRAL(server);
        // Five seconds of slack on both sides absorb rounding to whole seconds and a slow answer.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-5);

        QVERIFY(ReadServerVersion(server.conninfo()));
        // The central configuration row publishes program version 7.6 and
        // base-parameter version 1.
        QCOMPARE(RemoteProgramVersion, 7.6f);
        QCOMPARE(RemoteBaseVersion, 1.0f);
        QVERIFY(ServerToday >= before);
        QVERIFY(ServerToday <= QDateTime::currentDateTime().addSecs(5));
    }

    void failureResetsTheServerValues()
    {
        // The call has to clear what init stored: 5 becomes 0 for both versions, and the date
        // becomes EmptyDate.
        QVERIFY(!ReadServerVersion(DeadServer));
        QCOMPARE(ServerToday, EmptyDate());
        QCOMPARE(RemoteProgramVersion, 0.0f);
        QCOMPARE(RemoteBaseVersion, 0.0f);
    }

    void emptyAnswerCountsAsFailure()
    {
        CentralServer server;
        BRX_REQUIRE_CENTRAL(server);
        // Without the configuration row the function answers with nulls.
        db::Connection admin = db::Connection::open(server.adminConninfo());
        admin.execute(QStringLiteral("DELETE FROM 版本表"));

        // The connection and the query both work here, so the false result can come only from the
        // nulls in the answer.
        QVERIFY(!ReadServerVersion(server.conninfo()));
        QCOMPARE(ServerToday, EmptyDate());
        QCOMPARE(RemoteProgramVersion, 0.0f);
    }

    void serverReachableLeavesTheStringInUse()
    {
        CentralServer server;
        BRX_REQUIRE_CENTRAL(server);
        // Both stored strings are dead, so a success proves that the argument is what gets tested.
        // RemoteConnStr must still be dead afterwards, as this check does not choose a string.
        useStrings(DeadServer, DeadServer);

        QVERIFY(ServerReachable(server.conninfo()));
        QVERIFY(ServerToday != EmptyDate());
        QCOMPARE(RemoteConnStr, DeadServer);
    }

    void mainAnswers()
    {
        CentralServer server;
        BRX_REQUIRE_CENTRAL(server);
        ui::MessageRecorder messages;
        // With a dead backup, success can come only from the main string.
        useStrings(server.conninfo(), DeadServer);

        QVERIFY(EnsureRemoteConnection());
        QCOMPARE(messages.count(), 0);
        QCOMPARE(RemoteConnStr, server.conninfo());
        QVERIFY(ServerToday != EmptyDate());
    }

    void mainFailsBackupAnswers()
    {
        CentralServer server;
        BRX_REQUIRE_CENTRAL(server);
        ui::MessageRecorder messages;
        useStrings(DeadServer, server.conninfo());

        // The failed first attempt stays silent: a message is due only when no string is left to
        // try.
        QVERIFY(EnsureRemoteConnection());
        QCOMPARE(messages.count(), 0);
        QCOMPARE(RemoteConnStr, server.conninfo());
        QCOMPARE(RemoteProgramVersion, 7.6f);

        // The backup stays in use: a later call tests it alone.
        QVERIFY(EnsureRemoteConnection());
        QCOMPARE(RemoteConnStr, server.conninfo());
        QCOMPARE(messages.count(), 0);
    }

    void bothFail()
    {
        ui::MessageRecorder messages;
        // The extra parameter changes the text of the string but not the address it leads to. The
        // two strings therefore differ, which allows a second attempt, and still both are refused.
        const QString otherDead = DeadServer + QStringLiteral(" application_name=backup");
        useStrings(DeadServer, otherDead);

        QVERIFY(!EnsureRemoteConnection());
        QCOMPARE(messages.texts(), QStringList{BothFailed});
        QCOMPARE(messages.last().buttons, ui::Buttons::Ok);
        QVERIFY(messages.last().title.isEmpty());
        // The switch to the backup is kept although it failed too, and the second call below
        // starts from that state.
        QCOMPARE(RemoteConnStr, otherDead);
        QCOMPARE(ServerToday, EmptyDate());

        // After the switch only the backup is tried, and its own message shows.
        messages.clear();
        QVERIFY(!EnsureRemoteConnection());
        QCOMPARE(messages.texts(), QStringList{BackupFailed});
        QCOMPARE(RemoteConnStr, otherDead);
    }

    void sameStringsGiveOneAttempt()
    {
        ui::MessageRecorder messages;
        // The string in use already equals the backup, so there is nothing to switch to, and the
        // message for a failed backup appears rather than the one for two failed strings.
        useStrings(DeadServer, DeadServer);

        QVERIFY(!EnsureRemoteConnection());
        QCOMPARE(messages.texts(), QStringList{BackupFailed});
    }

    void backupFailsAfterMainRecovered()
    {
        CentralServer server;
        BRX_REQUIRE_CENTRAL(server);
        ui::MessageRecorder messages;
        // The switch holds even though the backup does not answer; the main
        // string is not tried again.
        useStrings(server.conninfo(), DeadServer);
        // Overrides what useStrings just set, to stand where an earlier switch would have left
        // things. A new attempt at the main string would reach the running server and return true.
        RemoteConnStr = DeadServer;

        QVERIFY(!EnsureRemoteConnection());
        QCOMPARE(messages.texts(), QStringList{BackupFailed});
        QCOMPARE(RemoteConnStr, DeadServer);
    }
};

QTEST_GUILESS_MAIN(TestServerLink)
#include "tst_serverlink.moc"
