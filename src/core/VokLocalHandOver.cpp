#include "core/VokLocal.h"

#include "LocalAccess.h"
#include "core/VokMain.h"
#include "platform/db/DbLog.h"

#include <span>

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

// A column that names an identifier of another table.
struct Reference {
    const char16_t* table;
    const char16_t* column;
};

// A user's current paper names a paper number.
constexpr Reference PaperIdRefs[] = {{u"用户表", u"试卷号"}};
// A stored mock test names its questions.
constexpr Reference QuestionIdRefs[] = {{u"考题库", u"发表号"}};

// An exact prefix test (no LIKE, whose case rules differ); takes the prefix
// twice.
QString beginsWithPrefix(const QString& column)
{
    return QStringLiteral("substr(") + column + QStringLiteral(", 1, length(?)) = ?");
}

// Rewrites the leading user number of `column` row by row, each row found by
// its rowid, so `table` is a table (总题库's columns are written in the table
// that holds them); the references to a rewritten value follow it in the same
// step, so the current paper and a stored test are not lost.
int renameLeading(const QString& table, const QString& column, const QString& newOwner,
                  std::span<const Reference> refs = {})
{
    try {
        db::Connection c = openLocal();
        const db::Recordset rows = c.query(QStringLiteral("SELECT rowid, ") + column + QStringLiteral(" FROM ") + table
                                               + QStringLiteral(" WHERE ") + beginsWithPrefix(column),
                                           {SingleMachineUser, SingleMachineUser});
        const int n = rows.RecordCount();
        if (n == 0)
            return 0;
        const QString update = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column
                               + QStringLiteral(" = ? WHERE rowid = ?");
        QStringList followRefs;
        for (const Reference& ref : refs) {
            const QString refColumn = QString::fromUtf16(ref.column);
            followRefs << QStringLiteral("UPDATE ") + QString::fromUtf16(ref.table) + QStringLiteral(" SET ")
                    + refColumn + QStringLiteral(" = ? WHERE ") + refColumn + QStringLiteral(" = ?");
        }
        db::Recordset rs = rows;
        // Rows written before a failure stay written, so a later run goes on
        // from there.
        const bool ok = walkInTransaction(c, [&] {
            for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
                // Only the leading owner number: the rest of an identifier may
                // hold the same text by chance.
                const QString old = rs.value(1).toString();
                const QString value = newOwner + old.mid(SingleMachineUser.size());
                c.execute(update, {value, rs.value(0)});
                for (const QString& follow : std::as_const(followRefs))
                    c.execute(follow, {value, old});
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
    return renameLeading(QStringLiteral("试卷库"), QStringLiteral("编号"), newOwner, PaperIdRefs);
}

int RenameDefaultPaperRefs(const QString& newOwner)
{
    return renameLeading(QuestionScopeTable, QStringLiteral("试卷号"), newOwner);
}

int RenameDefaultQuestionIds(const QString& newOwner)
{
    return renameLeading(QuestionScopeTable, QStringLiteral("发表号"), newOwner, QuestionIdRefs);
}

int CountDefaultIdentifiers()
{
    try {
        db::Connection c = openLocal();
        const QVariant p = SingleMachineUser;
        return c.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM 试卷库 WHERE ") + beginsWithPrefix(QStringLiteral("编号"))
                            + QStringLiteral(") + (SELECT COUNT(*) FROM 总题库 WHERE ")
                            + beginsWithPrefix(QStringLiteral("试卷号")) + QStringLiteral(" OR ")
                            + beginsWithPrefix(QStringLiteral("发表号")) + QLatin1Char(')'),
                        {p, p, p, p, p, p})
            .toInt();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "CountDefaultIdentifiers", e);
        return -1;
    }
}
