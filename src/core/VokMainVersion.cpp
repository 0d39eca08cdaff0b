// The configuration row of 版本表 (软件ID "BrxTiKu100") and its copy VersionRow.
#include "core/VokMain.h"

#include "LocalAccess.h"
#include "core/VokJiaMiStr.h"
#include "core/VokRemoteUser.h"
#include "brx_settings.h"
#include "platform/db/DbLog.h"

#include <limits>

using namespace core_detail;

namespace {

// Bound as the 软件ID key wherever this code reads or updates 版本表, so the functions below all work
// on the same row.
const QString rowId = QStringLiteral("BrxTiKu100");

// The thirteen columns whose source is the server's row.
const QStringList distributedColumns{
    QStringLiteral("软件名称"), QStringLiteral("英文名称"), QStringLiteral("版权人"), QStringLiteral("下载次数"),
    QStringLiteral("新版号"),   QStringLiteral("新版日期"), QStringLiteral("新版说明"), QStringLiteral("SQL数据库"),
    QStringLiteral("SQL串地址"), QStringLiteral("链接域名"), QStringLiteral("链接页面"), QStringLiteral("升级地址"),
    QStringLiteral("备注")};

// The order matters: PushVersionRow appends the values in this order behind the user and the
// credential, and the server function takes its arguments by position.
const QStringList pushedColumns{QStringLiteral("新版说明"), QStringLiteral("SQL数据库"), QStringLiteral("SQL串地址"),
                                QStringLiteral("备注")};

// Holds the server's values between reading and storing, so PullVersionRow can fail at any step
// before its end without VersionRow having taken half of them.
struct Distributed {
    QString 软件名称, 英文名称, 版权人;
    int 下载次数 = 0;
    float 新版号 = 0;
    QDateTime 新版日期;
    QString 新版说明, SQL数据库, SQL串地址, 链接域名, 链接页面, 升级地址, 备注;
};

// The names go into the SQL text itself, since a placeholder can stand for a value but not for a
// column, so pass fixed names only. A list holding just 本机计数 gives "SELECT 软件ID, 本机计数 FROM 版本表
// WHERE 软件ID = ? LIMIT 1"; an empty list would leave a dangling comma.
QString selectColumns(const QStringList& columns)
{
    return QStringLiteral("SELECT 软件ID, ") + columns.join(QStringLiteral(", "))
        + QStringLiteral(" FROM 版本表 WHERE 软件ID = ? LIMIT 1");
}

db::Recordset selectRow(db::Connection& c, const QStringList& columns)
{
    return c.query(selectColumns(columns), {rowId});
}

} // namespace

// False means either no row or a database error, and only the error is logged. Without a row,
// VersionRow takes the 软件ID and keeps its other fields as they were.
bool LoadVersionRow()
{
    try {
        // The connection object lives only inside this lambda; the fields below are read from the
        // recordset after it is gone.
        db::Recordset rs = [] {
            db::Connection c = openLocal();
            return c.query(QStringLiteral("SELECT * FROM 版本表 WHERE 软件ID = ? LIMIT 1"), {rowId});
        }();
        VersionRow.软件ID = rowId;
        if (rs.RecordCount() == 0)
            return false;
        rs.MoveFirst();
        auto text = [&](const char* f) { return textIfSet(rs, QString::fromUtf8(f)); };
        auto date = [&](const char* f) { return readDate(rs, QString::fromUtf8(f), EmptyDate()); };
        // The second argument is the value for an empty cell: both version numbers pass 1, while
        // the counters below use 0.
        auto single = [&](const char* f, float ifNull) {
            return static_cast<float>(rs.toDouble(QString::fromUtf8(f), ifNull));
        };

        VersionRow.软件名称 = text("软件名称");
        VersionRow.英文名称 = text("英文名称");
        VersionRow.版权人 = text("版权人");
        VersionRow.下载次数 = readInt(rs, QStringLiteral("下载次数"), 0);
        VersionRow.新版号 = single("新版号", 1);
        VersionRow.新版日期 = date("新版日期");
        VersionRow.新版说明 = text("新版说明");
        VersionRow.原版号 = single("原版号", 1);
        VersionRow.原版日期 = date("原版日期");
        VersionRow.原版说明 = text("原版说明");
        VersionRow.SQL数据库 = text("SQL数据库");
        VersionRow.SQL串地址 = text("SQL串地址");
        VersionRow.链接域名 = text("链接域名");
        VersionRow.链接页面 = text("链接页面");
        VersionRow.升级地址 = text("升级地址");
        VersionRow.备注 = text("备注");
        VersionRow.本机分钟 = readInt(rs, QStringLiteral("本机分钟"), 0);
        VersionRow.本机计数 = readInt(rs, QStringLiteral("本机计数"), 0);
        VersionRow.软件显示 = text("软件显示");
        VersionRow.英文显示 = text("英文显示");
        // An empty 初用人 becomes SingleMachineUser in memory only; the row is not changed here.
        // After ResetVersionRow has emptied the column, the next load therefore brings
        // SingleMachineUser.
        const QString firstUser = text("初用人");
        VersionRow.初用人 = firstUser.isEmpty() ? SingleMachineUser : firstUser;
        VersionRow.初用日期 = date("初用日期");
        VersionRow.前次人 = text("前次人");
        VersionRow.前次日期 = date("前次日期");
        VersionRow.本次人 = text("本次人");
        VersionRow.本次日期 = date("本次日期");
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "LoadVersionRow", e);
        return false;
    }
}

// Returns the new count, 0 when the row is missing, and -1 when the count could not be raised: an
// empty cell, the largest int, a competing change or a database error. A stored 41 is written as
// 42, and 42 comes back.
int CountProgramStart()
{
    try {
        db::Connection c = openLocal();
        db::Recordset rs = selectRow(c, {QStringLiteral("本机计数")});
        if (rs.RecordCount() == 0)
            return 0;
        rs.MoveFirst();
        // Tested apart because readInt is given 0 for an empty cell, and the UPDATE below could
        // not match such a row: in SQL, NULL = 0 is not true.
        if (rs.isNull(QStringLiteral("本机计数")))
            return -1;
        const int old = readInt(rs, QStringLiteral("本机计数"), 0);
        // old + 1 would overflow here, which is undefined for a signed int.
        if (old == std::numeric_limits<int>::max())
            return -1;
        // Optimistic: the row must still hold the value read.
        const int changed = c.execute(
            QStringLiteral("UPDATE 版本表 SET 本机计数 = ? WHERE 软件ID = ? AND 本机计数 = ?"), {old + 1, rowId, old});
        // The count was changed or the row removed between the read and the update. There is no
        // second try, so this start stays uncounted.
        if (changed == 0)
            return -1;
        VersionRow.本机计数 = old + 1;
        return old + 1;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "CountProgramStart", e);
        return -1;
    }
}

// Writes the row first and VersionRow second, so a failure leaves memory as it was. The reset also
// covers 原版说明, the column in which SavePrivateServerAddress keeps its address, so that address
// goes with it.
bool ResetVersionRow()
{
    try {
        db::Connection c = openLocal();
        // Values bind by position: four empty texts for 原版说明 and the three users, three empty
        // dates, then the key. QString("") is empty but not null, a difference that Qt keeps.
        const int changed = c.execute(
            QStringLiteral("UPDATE 版本表 SET 原版说明 = ?, 本机分钟 = 0, 本机计数 = 0, 初用人 = ?, 前次人 = ?, 本次人 = ?,"
                           " 初用日期 = ?, 前次日期 = ?, 本次日期 = ? WHERE 软件ID = ?"),
            {QString(""), QString(""), QString(""), QString(""), EmptyDate(), EmptyDate(), EmptyDate(), rowId});
        if (changed == 0)
            return false;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "ResetVersionRow", e);
        return false;
    }
    VersionRow.原版说明.clear();
    VersionRow.本机分钟 = 0;
    VersionRow.本机计数 = 0;
    VersionRow.初用人.clear();
    VersionRow.前次人.clear();
    VersionRow.本次人.clear();
    VersionRow.初用日期 = EmptyDate();
    VersionRow.前次日期 = EmptyDate();
    VersionRow.本次日期 = EmptyDate();
    return true;
}

// The address lives in 原版说明. That column is not one of distributedColumns, so a later
// PullVersionRow leaves it alone.
bool SavePrivateServerAddress(const QString& address)
{
    try {
        db::Connection c = openLocal();
        if (c.execute(QStringLiteral("UPDATE 版本表 SET 原版说明 = ? WHERE 软件ID = ?"), {address, rowId}) == 0)
            return false;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "SavePrivateServerAddress", e);
        return false;
    }
    // Reached only when a row was changed, so VersionRow does not show an address that was not
    // stored.
    VersionRow.原版说明 = address;
    return true;
}

// 软件显示 is separate from 软件名称, which PullVersionRow overwrites; a title saved here outlasts a pull.
bool SaveDisplayTitle(const QString& title)
{
    try {
        db::Connection c = openLocal();
        if (c.execute(QStringLiteral("UPDATE 版本表 SET 软件显示 = ? WHERE 软件ID = ?"), {title, rowId}) == 0)
            return false;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "SaveDisplayTitle", e);
        return false;
    }
    VersionRow.软件显示 = title;
    return true;
}

// Copies the thirteen distributed columns from the server's row to the local row and then to
// VersionRow. Both rows must exist already, since the local one is updated and not inserted. The
// local counters, users and their dates are not touched.
bool PullVersionRow()
{
    Distributed v;
    try {
        db::Connection remote = openRemote();
        db::Connection local = openLocal();
        db::Recordset server = selectRow(remote, distributedColumns);
        // Only the row count of this recordset is used: without a local row there is nothing to
        // update.
        const db::Recordset mine = selectRow(local, distributedColumns);
        if (server.RecordCount() == 0 || mine.RecordCount() == 0)
            return false;
        server.MoveFirst();
        // Every value is read before anything is written; a server value
        // without value fails the pull with nothing changed.
        for (const QString& column : distributedColumns) {
            // Without this test, readInt and readDate below would put their fallback in place of
            // an empty cell, and the local row would take it as a real value.
            if (server.isNull(column))
                return false;
        }
        v.软件名称 = server.text(QStringLiteral("软件名称"));
        v.英文名称 = server.text(QStringLiteral("英文名称"));
        v.版权人 = server.text(QStringLiteral("版权人"));
        v.下载次数 = readInt(server, QStringLiteral("下载次数"), 0);
        v.新版号 = static_cast<float>(server.toDouble(QStringLiteral("新版号")));
        v.新版日期 = readDate(server, QStringLiteral("新版日期"), EmptyDate());
        v.新版说明 = server.text(QStringLiteral("新版说明"));
        v.SQL数据库 = server.text(QStringLiteral("SQL数据库"));
        v.SQL串地址 = server.text(QStringLiteral("SQL串地址"));
        v.链接域名 = server.text(QStringLiteral("链接域名"));
        v.链接页面 = server.text(QStringLiteral("链接页面"));
        v.升级地址 = server.text(QStringLiteral("升级地址"));
        v.备注 = server.text(QStringLiteral("备注"));

        // The float is widened again for binding, so the row and VersionRow carry the same rounded
        // number: a server value of 1.1 is stored as about 1.10000002. The thirteen values follow
        // the order of the SET list, with the key last.
        const int changed = local.execute(
            QStringLiteral("UPDATE 版本表 SET 软件名称 = ?, 英文名称 = ?, 版权人 = ?, 下载次数 = ?, 新版号 = ?, 新版日期 = ?,"
                           " 新版说明 = ?, SQL数据库 = ?, SQL串地址 = ?, 链接域名 = ?, 链接页面 = ?, 升级地址 = ?, 备注 = ?"
                           " WHERE 软件ID = ?"),
            {v.软件名称, v.英文名称, v.版权人, v.下载次数, double(v.新版号), v.新版日期, v.新版说明, v.SQL数据库,
             v.SQL串地址, v.链接域名, v.链接页面, v.升级地址, v.备注, rowId});
        if (changed == 0)
            return false;
    } catch (const db::Error& e) {
        // Errors of the local connection also arrive here, so an entry in the remote category may
        // concern either database.
        db::logFault(lcRemoteDb(), "PullVersionRow", e);
        return false;
    }
    VersionRow.软件名称 = v.软件名称;
    VersionRow.英文名称 = v.英文名称;
    VersionRow.版权人 = v.版权人;
    VersionRow.下载次数 = v.下载次数;
    VersionRow.新版号 = v.新版号;
    VersionRow.新版日期 = v.新版日期;
    VersionRow.新版说明 = v.新版说明;
    VersionRow.SQL数据库 = v.SQL数据库;
    VersionRow.SQL串地址 = v.SQL串地址;
    VersionRow.链接域名 = v.链接域名;
    VersionRow.链接页面 = v.链接页面;
    VersionRow.升级地址 = v.升级地址;
    VersionRow.备注 = v.备注;
    return true;
}

// Sends the four columns as they stand in the local row, not as VersionRow holds them, so a change
// made only in memory is not pushed. False covers a missing local row, an empty cell, a refusal by
// the server and a database error.
bool PushVersionRow()
{
    try {
        db::Connection local = openLocal();
        db::Recordset mine = selectRow(local, pushedColumns);
        if (mine.RecordCount() == 0)
            return false;
        mine.MoveFirst();
        // Every installation pulls these columns, so the server takes them only
        // from the first administrator account at level 9, proven by its
        // password; it reports a missing server row as false.
        db::Params values{CurrentUser.用户号, RemoteCredential()};
        for (const QString& column : pushedColumns) {
            if (mine.isNull(column))
                return false;
            values.append(mine.text(column));
        }
        // Opened only after the local values have passed, so a missing row or an empty cell costs
        // no remote connection. Two leading values and four columns fill the six placeholders.
        db::Connection remote = openRemote();
        return remote
            .scalar(QStringLiteral("SELECT brx_push_version_row(?::text, ?::text, ?::text, ?::text, ?::text, ?::text)"),
                    values)
            .toBool();
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "PushVersionRow", e);
        return false;
    }
}

// Takes both strings from VersionRow, so LoadVersionRow or PullVersionRow must have filled it
// first. Neither of them calls this, so new strings from a pull take effect only after another
// call.
void UseDefaultRemoteConnStrings()
{
    RemoteConnStrMain = SeededXorCipher(VersionRow.SQL数据库, brx::settings::CipherKey);
    RemoteConnStrBackup = SeededXorCipher(VersionRow.SQL串地址, brx::settings::CipherKey);
    RemoteConnStr = RemoteConnStrMain;
}
