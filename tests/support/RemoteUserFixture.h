// A program folder started up on a fresh local bank and a central bank of the
// test's own in use as the main and backup connection: what the remote
// profile windows work on. Accounts are made as the server administration
// makes them.
#pragma once

#include "CentralServer.h"
#include "TempProgramFolder.h"
#include "WindowControls.h"
#include "core/VokMain.h"
#include "platform/db/Db.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/WindowLauncher.h"

#include <QtTest>

#include <memory>

// Nothing listens on port 1 of the loopback address: refused at once.
inline const QString DeadServer =
    QStringLiteral("host=127.0.0.1 port=1 dbname=BrxTiKu100 user=brx password=x connect_timeout=2");

class RemoteUserFixture {
public:
    // Call from init(); QVERIFY/QSKIP inside, so check QTest::currentTestFailed() after it.
    void setUp()
    {
        folder = std::make_unique<TempProgramFolder>();
        QVERIFY2(folder->isValid(), qPrintable(folder->error()));
        {
            // Start-up fills the shared state; its main window is not wanted.
            ui::LauncherRecorder startUp;
            RunStartUp(folder->path());
        }
        server = std::make_unique<CentralServer>();
        BRX_REQUIRE_CENTRAL(*server);
        useServer(server->conninfo());
        ui::setBusyPointer(false);
    }

    void tearDown()
    {
        server.reset();
        db::clearPool();
        folder.reset();
        RemoteMode = false;
    }

    static void useServer(const QString& conninfo)
    {
        RemoteConnStrMain = conninfo;
        RemoteConnStrBackup = conninfo;
        RemoteConnStr = conninfo;
    }

    void admin(const QString& sql, const db::Params& params = {}) const
    {
        db::Connection c = db::Connection::open(server->adminConninfo(), 0);
        c.execute(sql, params);
    }

    QVariant adminScalar(const QString& sql, const db::Params& params = {}) const
    {
        db::Connection c = db::Connection::open(server->adminConninfo(), 0);
        return c.scalar(sql, params);
    }

    // A column of the account's central row, as the administrator reads it.
    QVariant serverValue(const QString& userNo, const QString& column) const
    {
        return adminScalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM 用户表 WHERE 用户号 = ?"), {userNo});
    }

    void createAccount(const QString& userNo, const QString& password, int level) const
    {
        admin(QStringLiteral("SELECT brx_create_account(?::text, ?::text, ?::smallint, ?::text)"),
              {userNo, password, level, QStringLiteral("某单位")});
    }

    // The server checks the password as the login does.
    bool passwordAccepted(const QString& userNo, const QString& password) const
    {
        return adminScalar(QStringLiteral("SELECT brx_check_password(?, ?)"), {userNo, password}).toBool();
    }

    // A column of the local 用户表 row; Null when there is no row.
    static QVariant localValue(const QString& userNo, const QString& column)
    {
        db::Connection c = db::Connection::open(LocalConnStr);
        return c.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM 用户表 WHERE 用户号 = ?"), {userNo});
    }

    // The current user as the remote login leaves it.
    static void logInAs(const QString& userNo, const QString& password, int level)
    {
        RemoteMode = true;
        CurrentUser.用户号 = userNo;
        CurrentUser.密码 = password;
        CurrentUser.信誉度 = std::uint8_t(level);
    }

    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<CentralServer> server;
};

// With BRX_SCREENSHOT_DIR set, the window as drawn is saved there.
inline void saveScreenshot(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("BRX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window->grab().save(dir + u'/' + name);
}

using testsupport::controlOf;
