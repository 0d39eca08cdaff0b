#include "core/VokLocal.h"

#include "LocalAccess.h"
#include "core/VokMain.h"
#include "platform/db/DbLog.h"

using namespace core_detail;

namespace {

int countOwned(const QString& table, const QString& userNo)
{
    try {
        db::Connection c = openLocal();
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE 用户号 = ?"), {userNo})
            .toInt();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "countOwned", e);
        return -1;
    }
}

bool giveOwned(const QString& table, const QString& newOwner)
{
    try {
        db::Connection c = openLocal();
        c.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET 用户号 = ? WHERE 用户号 = ?"),
                  {newOwner, SingleMachineUser});
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "giveOwned", e);
        return false;
    }
}

// Rewrites the leading user number of `column` row by row, each row found by
// its rowid, so `table` is a table (总题库's columns are written in the table
// that holds them). The prefix test is exact (no LIKE, whose case rules differ).
int renameLeading(const QString& table, const QString& column, const QString& newOwner)
{
    try {
        db::Connection c = openLocal();
        const db::Recordset rows =
            c.query(QStringLiteral("SELECT rowid, ") + column + QStringLiteral(" FROM ") + table
                        + QStringLiteral(" WHERE substr(") + column + QStringLiteral(", 1, length(?)) = ?"),
                    {SingleMachineUser, SingleMachineUser});
        const int n = rows.RecordCount();
        if (n == 0)
            return 0;
        const QString update = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column
                               + QStringLiteral(" = ? WHERE rowid = ?");
        db::Recordset rs = rows;
        // Rows written before a failure stay written, so a later run goes on
        // from there.
        const bool ok = walkInTransaction(c, [&] {
            for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
                // Only the leading owner number: the rest of an identifier may
                // hold the same text by chance.
                const QString value = newOwner + rs.value(1).toString().mid(SingleMachineUser.size());
                c.execute(update, {value, rs.value(0)});
            }
        });
        return ok ? n : -1;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "renameLeading", e);
        return -1;
    }
}

} // namespace

int CountUserPapers(const QString& userNo)
{
    return countOwned(QStringLiteral("试卷库"), userNo);
}

int CountUserQuestions(const QString& userNo)
{
    return countOwned(QuestionBodyTable, userNo);
}

bool GiveDefaultPapers(const QString& newOwner)
{
    return giveOwned(QStringLiteral("试卷库"), newOwner);
}

bool GiveDefaultQuestions(const QString& newOwner)
{
    return giveOwned(QuestionBodyTable, newOwner);
}

int RenameDefaultPaperIds(const QString& newOwner)
{
    return renameLeading(QStringLiteral("试卷库"), QStringLiteral("编号"), newOwner);
}

int RenameDefaultPaperRefs(const QString& newOwner)
{
    return renameLeading(QuestionScopeTable, QStringLiteral("试卷号"), newOwner);
}

int RenameDefaultQuestionIds(const QString& newOwner)
{
    return renameLeading(QuestionScopeTable, QStringLiteral("发表号"), newOwner);
}
