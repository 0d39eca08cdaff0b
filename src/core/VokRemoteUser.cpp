#include "core/VokRemoteUser.h"

#include "LocalAccess.h"
#include "core/VokMain.h"
#include "platform/db/DbLog.h"

using namespace core_detail;

namespace {

// A session key the server handed out, with the account it proves and the
// server it is valid on.
struct SessionKey {
    QString userNo;
    QString connStr;
    QString key;
};
SessionKey stagedKey;
SessionKey signedInKey;

void stageText(const db::Recordset& rs, const char* column, QString& field)
{
    const QString value = textIfSet(rs, QString::fromUtf8(column));
    if (!value.isEmpty())
        field = value;
}

// Stages the row as the server saved it; an empty column keeps the cleared
// value. The password is the typed one: the server never returns it.
void stageAccount(const db::Recordset& rs, const QString& password)
{
    StagedUserRecord& s = StagedUser;
    stageText(rs, "用户号", s.用户号);
    s.密码 = password;
    stageText(rs, "位关联", s.位关联);
    stageText(rs, "位置", s.位置);
    stageText(rs, "阶段", s.阶段);
    stageText(rs, "类别", s.类别);
    stageText(rs, "性质", s.性质);
    stageText(rs, "难度", s.难度);
    stageText(rs, "试卷号", s.试卷号);
    stageText(rs, "总题号", s.总题号);
    stageText(rs, "考题号", s.考题号);
    s.信誉度 = readByte(rs, QStringLiteral("信誉度"), s.信誉度);
    s.背景色 = readByte(rs, QStringLiteral("背景色"), s.背景色);
    s.排序 = readInt(rs, QStringLiteral("排序"), s.排序);
    s.考题数 = readInt(rs, QStringLiteral("考题数"), s.考题数);
    s.考试分钟 = readInt(rs, QStringLiteral("考试分钟"), s.考试分钟);
    s.已用分钟 = readInt(rs, QStringLiteral("已用分钟"), s.已用分钟);
    s.虚拟金 = rs.toDouble(QStringLiteral("虚拟金"), s.虚拟金);
    s.积分数 = rs.toDouble(QStringLiteral("积分数"), s.积分数);
    s.加入日期 = readDate(rs, QStringLiteral("加入日期"), s.加入日期);
}

} // namespace

int RemoteUserLogin(const QString& userNo, const QString& password)
{
    ClearStagedUser();
    stagedKey = {};
    try {
        db::Recordset rs = [&] {
            db::Connection c = openRemote();
            return c.query(QStringLiteral("SELECT * FROM brx_remote_login(?::text, ?::text)"), {userNo, password});
        }();
        if (rs.RecordCount() == 0)
            return 0;
        rs.MoveFirst();
        if (rs.toFlag(QStringLiteral("已锁定")))
            return RemoteLoginLocked;
        StagedUser.登录日期 = readDate(rs, QStringLiteral("前次登录日期"), StagedUser.登录日期);
        stageAccount(rs, password);
        stagedKey = {StagedUser.用户号, RemoteConnStr, rs.text(QStringLiteral("会话键"))};
        return 1;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "RemoteUserLogin", e);
        return -1;
    }
}

void CommitRemoteLogin()
{
    CurrentUser.用户号 = StagedUser.用户号;
    CurrentUser.密码 = StagedUser.密码;
    CurrentUser.信誉度 = StagedUser.信誉度;
    CurrentUser.位关联 = StagedUser.位关联;
    CurrentUser.虚拟金 = StagedUser.虚拟金;
    CurrentUser.积分数 = StagedUser.积分数;
    CurrentUser.加入日期 = StagedUser.加入日期;
    CurrentUser.登录日期 = StagedUser.登录日期;
    signedInKey = stagedKey;
}

QString RemoteCredential()
{
    // Account numbers match in any ASCII letter case, as on the server. After
    // a switch to another server the password proves the user again.
    if (!signedInKey.key.isEmpty() && signedInKey.connStr == RemoteConnStr
        && signedInKey.userNo.compare(CurrentUser.用户号, Qt::CaseInsensitive) == 0)
        return signedInKey.key;
    return CurrentUser.密码;
}

bool RefreshUserFromServer(const QString& userNo)
{
    try {
        db::Recordset rs = [&] {
            db::Connection c = openRemote();
            return c.query(QStringLiteral("SELECT 用户号, 信誉度, 位关联, 虚拟金, 积分数, 加入日期, 登录日期"
                                          " FROM 用户表 WHERE lower(用户号) = lower(?::text) LIMIT 1"),
                           {userNo});
        }();
        if (rs.RecordCount() == 0)
            return false;
        rs.MoveFirst();
        // A column without value ends the refresh; what came before stays.
        auto need = [&rs](const char* name) {
            const QString column = QString::fromUtf8(name);
            if (rs.isNull(column))
                throw db::Error(QStringLiteral("字段无值：") + column);
            return column;
        };
        CurrentUser.用户号 = rs.text(need("用户号"));
        CurrentUser.信誉度 = readByte(rs, need("信誉度"), 0);
        CurrentUser.位关联 = rs.text(need("位关联"));
        CurrentUser.虚拟金 = rs.toDouble(need("虚拟金"));
        CurrentUser.积分数 = rs.toDouble(need("积分数"));
        CurrentUser.加入日期 = rs.toDateTime(need("加入日期"));
        CurrentUser.登录日期 = rs.toDateTime(need("登录日期"));
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "RefreshUserFromServer", e);
        return false;
    }
}
