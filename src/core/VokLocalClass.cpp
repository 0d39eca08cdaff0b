// The five classification lists: loading, names by code, look-ups in memory.
#include "core/VokLocal.h"

#include "LocalAccess.h"
#include "core/VokGeShi.h"
#include "platform/db/DbLog.h"

using namespace core_detail;

// Uses the same 用否 filter as LoadClassList, so the result is the size to give that function's
// arrays. An error gives 0, like a list with no entry in use.
int CountClassItems(const QString& dbPath, const QString& table, const QString& password)
{
    if (!isPlainName(table))
        return 0;
    try {
        db::Connection c = openLocalFile(dbPath, password);
        const db::Value n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE 用否 <> 0"));
        return n.toInt();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "CountClassItems", e);
        return 0;
    }
}

// The size of codes sets how many entries are wanted. Rows beyond it are ignored and the result is
// still true; with too few rows the result is false, but the entries already read stay in the
// arrays.
bool LoadClassList(const QString& dbPath, const QString& table, const QString& password, QStringList& codes,
                   QStringList& names, QStringList& parents, QVector<int>& childCounts)
{
    if (!isPlainName(table))
        return false;
    const qsizetype n = codes.size();
    // The other arrays may be longer than codes but not shorter, since the loop writes all four at
    // the same index.
    if (names.size() < n || parents.size() < n || childCounts.size() < n)
        return false;
    try {
        // The connection lives only inside the lambda, so the bank is released before the rows are
        // walked.
        db::Recordset rs = [&] {
            db::Connection c = openLocalFile(dbPath, password);
            return c.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 用否 <> 0 ORDER BY 排序"));
        }();
        rs.MoveFirst();
        for (qsizetype i = 0; i < n; ++i) {
            // With arrays of 12 and 10 rows in use, the first 10 entries are filled and the load
            // ends here with false.
            if (rs.isEOF())
                return false;
            // An entry without code ends the load: it and the rest stay empty.
            if (rs.isNull(QStringLiteral("编号")))
                return false;
            codes[i] = rs.text(QStringLiteral("编号"));
            names[i] = textIfSet(rs, QStringLiteral("名称"));
            parents[i] = textIfSet(rs, QStringLiteral("父关联"));
            childCounts[i] = readInt(rs, QStringLiteral("子计数"), 0);
            rs.MoveNext();
        }
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "LoadClassList", e);
        return false;
    }
}

namespace {

// The table name is joined in unchecked, so callers must pass a fixed one, as the five functions
// below do.
QString nameByCode(const QString& table, const QString& code)
{
    try {
        db::Connection c = openLocal();
        db::Recordset rs = c.query(QStringLiteral("SELECT 名称 FROM ") + table + QStringLiteral(" WHERE 编号 = ? LIMIT 1"),
                                   {code});
        if (rs.RecordCount() == 0)
            return {};
        rs.MoveFirst();
        const QString name = rs.text(QStringLiteral("名称"));
        // A known code with a blank name yields one blank, which keeps it distinct from the empty
        // result of an unknown code or an error.
        return SortsAfterBlank(name) ? name : QStringLiteral(" ");
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "nameByCode", e);
        return {};
    }
}

} // namespace

// Each of these five calls opens the bank and runs a query; for repeated look-ups the lists in
// memory below cost far less.
QString GetWeiZhiName(const QString& code) { return nameByCode(QStringLiteral("列位置"), code); }
QString GetJieDuanName(const QString& code) { return nameByCode(QStringLiteral("列阶段"), code); }
QString GetLeiBieName(const QString& code) { return nameByCode(QStringLiteral("列类别"), code); }
QString GetXingZhiName(const QString& code) { return nameByCode(QStringLiteral("列性质"), code); }
QString GetNanDuName(const QString& code) { return nameByCode(QStringLiteral("列难度"), code); }

int IndexOfCode(const ClassList& list, const QString& code)
{
    // Count and the array are separate values, so the smaller one bounds the search: with Count 8
    // and 5 codes only 5 are compared and nothing is read past the end.
    const qsizetype n = std::min<qsizetype>(list.Count, list.Codes.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (list.Codes.at(i) == code)
            return int(i);
    }
    return -1;
}

// Both sides go through TrimBlanks before they are compared, unlike codes, which must match
// exactly. An empty name is not refused: it finds the first entry whose name is empty. Of equal
// names the first wins.
int IndexOfName(const ClassList& list, const QString& name)
{
    const QString wanted = TrimBlanks(name);
    const qsizetype n = std::min<qsizetype>(list.Count, list.Names.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (TrimBlanks(list.Names.at(i)) == wanted)
            return int(i);
    }
    return -1;
}

// These ten search the shared lists as they stand at the time of the call, so an index should not
// be kept across a reload of its list.
int IndexOfWeiZhiCode(const QString& code) { return IndexOfCode(WeiZhiList, code); }
int IndexOfJieDuanCode(const QString& code) { return IndexOfCode(JieDuanList, code); }
int IndexOfLeiBieCode(const QString& code) { return IndexOfCode(LeiBieList, code); }
int IndexOfXingZhiCode(const QString& code) { return IndexOfCode(XingZhiList, code); }
int IndexOfNanDuCode(const QString& code) { return IndexOfCode(NanDuList, code); }
int IndexOfWeiZhiName(const QString& name) { return IndexOfName(WeiZhiList, name); }
int IndexOfJieDuanName(const QString& name) { return IndexOfName(JieDuanList, name); }
int IndexOfLeiBieName(const QString& name) { return IndexOfName(LeiBieList, name); }
int IndexOfXingZhiName(const QString& name) { return IndexOfName(XingZhiList, name); }
int IndexOfNanDuName(const QString& name) { return IndexOfName(NanDuList, name); }
