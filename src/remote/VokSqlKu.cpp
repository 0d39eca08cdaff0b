/*
 * Tests the central bank by asking it for its versions and its clock, and runs single calls
 * against it for a paper's mark and its administration. EnsureRemoteConnection builds on
 * ReadServerVersion and may change the shared RemoteConnStr; OpenUpdateWindow builds on both. The
 * versions and ServerToday are shared globals that each test either fills together or clears
 * together. Database errors end in these routines: they are logged and come back as false or -2.
 */
#include "remote/VokSqlKu.h"

#include "core/DataAccess.h"
#include "core/VokMain.h"
#include "core/VokMyNet.h"
#include "core/VokRemoteUser.h"
#include "platform/db/Db.h"
#include "platform/db/DbLog.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WindowLauncher.h"

namespace {

QString actionWord(PaperAdminAction action)
{
    switch (action) {
    case PaperAdminAction::Audit:
        return QStringLiteral("audit");
    case PaperAdminAction::AuditError:
        return QStringLiteral("error");
    case PaperAdminAction::CreditMark:
        return QStringLiteral("mark");
    case PaperAdminAction::Price:
        return QStringLiteral("price");
    case PaperAdminAction::Delete:
        break;
    }
    return QStringLiteral("delete");
}

// Puts the three globals into the state that stands for no answer, so values from an earlier
// successful test don't outlive a later failure.
void resetServerValues()
{
    RemoteProgramVersion = 0;
    RemoteBaseVersion = 0;
    ServerToday = EmptyDate();
}

QString unreachableMessage(const QString& firstLine)
{
    return firstLine + QStringLiteral("\r\n\r\n")
        + QStringLiteral("如在局域网内部，可安装【微软局域网及互联网数据补丁SQLNCLI.MSI】后再试！");
}

} // namespace

bool ReadServerVersion(const QString& connStr)
{
    // The check as a whole, connecting included, ends within the connect
    // time-out, whatever the server or a proxy on the way does.
    const db::CentralDeadline whole(CommandTimeout);
    try {
        db::Connection c = db::Connection::open(connStr, CommandTimeout);
        const db::Recordset rs = c.query(QStringLiteral("SELECT * FROM ReadVb6SqlVersion()"));
        if (rs.RecordCount() < 1)
            throw db::Error(QStringLiteral("读取服务器版本时没有返回结果"));
        // An empty output or one that does not convert counts as a failed test.
        bool okProgram = false;
        bool okBase = false;
        const float program = rs.value(QStringLiteral("verVb6")).toFloat(&okProgram);
        const float base = rs.value(QStringLiteral("verSql")).toFloat(&okBase);
        const QDateTime now = rs.toDateTime(QStringLiteral("SqlNow"));
        // All three values are checked before the first global is written, so a partly usable
        // answer can't leave a new version beside an old clock.
        if (!okProgram || !okBase || !now.isValid())
            throw db::Error(QStringLiteral("服务器返回的版本或时间无值"));
        RemoteProgramVersion = program;
        RemoteBaseVersion = base;
        ServerToday = now;
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "ReadServerVersion", e);
        resetServerValues();
        return false;
    }
}

bool ServerReachable(const QString& connStr)
{
    return ReadServerVersion(connStr);
}

bool EnsureRemoteConnection()
{
    if (ReadServerVersion(RemoteConnStr))
        return true;
    // Once an earlier call has switched to the backup, or both strings are equal, a second test
    // would only repeat the same wait, so the message comes after one attempt.
    if (RemoteConnStr == RemoteConnStrBackup) {
        ui::MsgBox(unreachableMessage(
            QStringLiteral("备用【远程数据库连接串】也无法使用? 远程服务器无法应答！")));
        return false;
    }
    // The backup string stays in use for the rest of the run, answer or not.
    RemoteConnStr = RemoteConnStrBackup;
    if (ReadServerVersion(RemoteConnStr))
        return true;
    ui::MsgBox(unreachableMessage(
        QStringLiteral("两个【远程数据库连接串】都无法使用? 远程服务器无法应答！ ")));
    return false;
}

void OpenUpdateWindow()
{
    {
        // The inner block ends the guard's life before the modal window opens; otherwise the busy
        // pointer would last as long as that window.
        ui::BusyPointerGuard busy;
        if (IsNetConnected()) {
            // Refreshes the published versions; on failure it has shown its
            // message and left them 0.
            EnsureRemoteConnection();
        } else {
            // Without a network the connection test and its message are skipped, but the versions
            // must still be cleared, or the window would open on those of an earlier test.
            resetServerValues();
        }
    }
    ui::showModal(QStringLiteral("FrmFar"));
}

std::int16_t GetRemotePaperCredit(const QString& paperNo)
{
    try {
        db::Connection c = openRemote();
        const db::Recordset rs =
            c.query(QStringLiteral("SELECT 用户号, 信誉度 FROM 试卷库 WHERE 编号 = ? LIMIT 1"), {paperNo});
        if (rs.RecordCount() == 0)
            return -1;
        // Thrown so that the catch below returns -2: a paper without a mark stays distinct from a
        // missing paper (-1) and from a real mark of 0.
        if (rs.isNull(QStringLiteral("信誉度")))
            throw db::Error(QStringLiteral("试卷的信誉度无值"));
        return static_cast<std::int16_t>(rs.toInt(QStringLiteral("信誉度")));
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "GetRemotePaperCredit", e);
        return -2;
    }
}

int AdministerRemotePaper(PaperAdminAction action, const QString& paperNo, int value, const QDateTime& stamp)
{
    try {
        db::Connection c = openRemote();
        // The arguments are bound by position, so their order must match the casts in the SQL. An
        // invalid stamp travels as NULL.
        const db::Value result = c.scalar(
            QStringLiteral("SELECT brx_paper_admin(?::text, ?::text, ?::text, ?::text, ?::integer, ?::timestamp)"),
            {CurrentUser.用户号, RemoteCredential(), paperNo, actionWord(action), value,
             stamp.isValid() ? db::Value(stamp) : db::Null()});
        // A NULL answer is turned into a failure here, because toInt would make it 0, which is
        // also a regular result.
        if (!result.isValid())
            throw db::Error(QStringLiteral("管理试卷时服务器没有返回结果"));
        return result.toInt();
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "AdministerRemotePaper", e);
        return -2;
    }
}
