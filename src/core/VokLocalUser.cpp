// Moving the current user between CurrentUser and the local 用户表.
#include "core/VokLocal.h"

#include "LocalAccess.h"
#include "core/VokGeShi.h"
#include "platform/db/DbLog.h"

using namespace core_detail;

namespace {

void clearDisplayNames()
{
    CurrentUser.WeiZhiName.clear();
    CurrentUser.JieDuanName.clear();
    CurrentUser.LeiBieName.clear();
    CurrentUser.XingZhiName.clear();
    CurrentUser.NanDuName.clear();
}

// Copies the row into CurrentUser column by column, so that a failing column
// leaves the ones before it loaded.
void copyUserRow(const db::Recordset& rs)
{
    const QString userNo = textIfSet(rs, QStringLiteral("用户号"));
    // A row without a user number counts as the single-machine user, so the number is not left
    // empty after a load.
    CurrentUser.用户号 = userNo.isEmpty() ? SingleMachineUser : userNo;
    CurrentUser.密码 = textIfSet(rs, QStringLiteral("密码"));
    CurrentUser.信誉度 = readByte(rs, QStringLiteral("信誉度"), 1);
    // A local load never grants more than level 6; a remote login lifts the cap.
    if (!RemoteMode && CurrentUser.信誉度 > 6)
        CurrentUser.信誉度 = 6;
    CurrentUser.位关联 = textIfSet(rs, QStringLiteral("位关联"));
    CurrentUser.位置 = textIfSet(rs, QStringLiteral("位置"));
    CurrentUser.阶段 = textIfSet(rs, QStringLiteral("阶段"));
    CurrentUser.类别 = textIfSet(rs, QStringLiteral("类别"));
    CurrentUser.性质 = textIfSet(rs, QStringLiteral("性质"));
    CurrentUser.难度 = textIfSet(rs, QStringLiteral("难度"));
    CurrentUser.排序 = readInt(rs, QStringLiteral("排序"), 99);
    // There is no upper limit here; BuildMockTest clamps the size it is given to 15 to 120.
    CurrentUser.考题数 = readInt(rs, QStringLiteral("考题数"), 120);
    // The settings window offers mock tests of 15 to 120 questions: only a
    // value below that range falls back to 100.
    if (CurrentUser.考题数 < 15)
        CurrentUser.考题数 = 100;
    CurrentUser.考试分钟 = readInt(rs, QStringLiteral("考试分钟"), 60);
    // Unlike 考题数, a value that is too low is raised just to the minimum: 10 becomes 15.
    if (CurrentUser.考试分钟 < 15)
        CurrentUser.考试分钟 = 15;
    CurrentUser.已用分钟 = readInt(rs, QStringLiteral("已用分钟"), 0);
    CurrentUser.背景色 = readByte(rs, QStringLiteral("背景色"), 1);
    CurrentUser.试卷号 = textIfNotBlank(rs, QStringLiteral("试卷号"));
    CurrentUser.总题号 = textIfNotBlank(rs, QStringLiteral("总题号"));
    CurrentUser.考题号 = textIfNotBlank(rs, QStringLiteral("考题号"));
}

} // namespace

// False means either that the user has no row or that the bank could not be read, which is why
// RunStartUp asks about the cause afterwards. On an error it returns before the paper step, so
// CurrentPaper stays as it was.
bool LoadLocalUser(const QString& userNo)
{
    bool found = false;
    try {
        const db::Recordset rs = [&] {
            db::Connection c = openLocal();
            return c.query(QStringLiteral("SELECT * FROM 用户表 WHERE 用户号 = ? LIMIT 1"), {userNo});
        }();
        // Without a row the codes and settings in CurrentUser keep their values, at start-up those
        // of ResetCurrentUser. The paper step below still runs, on the 试卷号 already there.
        if (rs.RecordCount() == 0) {
            clearDisplayNames();
        } else {
            db::Recordset row = rs;
            row.MoveFirst();
            copyUserRow(row);
            // The names are looked up from the codes just copied, so these calls must come after
            // copyUserRow.
            CurrentUser.WeiZhiName = GetWeiZhiName(CurrentUser.位置);
            CurrentUser.JieDuanName = GetJieDuanName(CurrentUser.阶段);
            CurrentUser.LeiBieName = GetLeiBieName(CurrentUser.类别);
            CurrentUser.XingZhiName = GetXingZhiName(CurrentUser.性质);
            CurrentUser.NanDuName = GetNanDuName(CurrentUser.难度);
            found = true;
        }
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "LoadLocalUser", e);
        return false;
    }

    if (SortsAfterBlank(CurrentUser.试卷号))
        LoadCurrentPaper(CurrentUser.试卷号);
    else
        ClearCurrentPaper();
    return found;
}

// Stores four values of CurrentUser under userNo, which need not be CurrentUser.用户号. An existing
// row keeps its other columns, such as the exam settings.
bool SaveUserLocally(const QString& userNo)
{
    try {
        db::Connection c = openLocal();
        const db::Params values{userNo, CurrentUser.密码, int(CurrentUser.信誉度), CurrentUser.位关联};
        // The update takes the four shared values plus userNo once more for its WHERE. If it
        // reaches no row, the same four values in the same order make a new one.
        const int changed = c.execute(
            QStringLiteral("UPDATE 用户表 SET 用户号 = ?, 密码 = ?, 信誉度 = ?, 位关联 = ? WHERE 用户号 = ?"),
            values + db::Params{userNo});
        if (changed == 0) {
            c.execute(QStringLiteral("INSERT INTO 用户表 (用户号, 密码, 信誉度, 位关联) VALUES (?, ?, ?, ?)"),
                      values);
        }
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "SaveUserLocally", e);
        return false;
    }
}

// True means that the query ran, not that the user exists: the caller must check RecordCount. If
// the query fails, row keeps its earlier contents, and error, which may be null, receives the
// description.
bool OpenUserSettingsRow(const QString& userNo, db::Recordset& row, QString* error)
{
    try {
        row = openLocal().query(QStringLiteral(
                                    "SELECT 用户号, 密码, 信誉度, 位关联, 位置, 阶段, 类别, 性质, 难度, 排序, 考题数,"
                                    " 考试分钟, 已用分钟, 背景色, 试卷号, 总题号, 考题号 FROM 用户表 WHERE 用户号 = ?"),
                                {userNo});
        row.bindTable(QStringLiteral("用户表"), QStringLiteral("用户号"));
        if (row.RecordCount() > 0)
            row.MoveFirst();
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "OpenUserSettingsRow", e);
        if (error)
            *error = e.description();
        return false;
    }
}
