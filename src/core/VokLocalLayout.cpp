#include "core/VokLocalLayout.h"

#include "LocalAccess.h"
#include "platform/db/DbLog.h"

#include <QFile>

// Resources of a static library are registered explicitly (outside any namespace).
static void initQuestionLayoutResources()
{
    Q_INIT_RESOURCE(questionlayout);
}

using namespace core_detail;

namespace {

// Where a bank of an earlier version keeps its questions while they move.
const QString EarlierTable = QStringLiteral("总题库_转换前");

std::function<void(db::Connection&)>& conversionProbe()
{
    static std::function<void(db::Connection&)> probe;
    return probe;
}

QStringList columnsOf(db::Connection& c, const QString& table)
{
    db::Recordset rs = c.query(QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')'));
    QStringList names;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        names << rs.text(QStringLiteral("name"));
    return names;
}

qint64 rowCount(db::Connection& c, const QString& table)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
}

// Each question keeps its rowid as 题号 in all four tables.
void copyInto(db::Connection& c, const QString& table)
{
    QStringList columns = columnsOf(c, table);
    columns.removeAll(QStringLiteral("题号"));
    const QString list = columns.join(QStringLiteral(", "));
    c.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (题号, ") + list + QStringLiteral(") SELECT rowid, ")
              + list + QStringLiteral(" FROM ") + EarlierTable);
}

// Every earlier row must read back through the view with every column the
// same, type and value, pictures byte for byte.
void compareThroughView(db::Connection& c)
{
    const qint64 rows = rowCount(c, EarlierTable);
    for (const QString& table : QuestionLayoutTables + QStringList{QuestionTable}) {
        if (rowCount(c, table) != rows)
            throw db::Error(QStringLiteral("转换后%1的记录数与原试题表不符").arg(table));
    }
    QStringList same;
    for (const QString& column : columnsOf(c, EarlierTable))
        same << QStringLiteral("n.") + column + QStringLiteral(" IS o.") + column;
    const qint64 differing =
        c.scalar(QStringLiteral("SELECT count(*) FROM ") + EarlierTable
                 + QStringLiteral(" AS o WHERE NOT EXISTS (SELECT 1 FROM 总题库 AS n WHERE n.发表号 = o.发表号 AND ")
                 + same.join(QStringLiteral(" AND ")) + QStringLiteral(")"))
            .toLongLong();
    if (differing != 0)
        throw db::Error(QStringLiteral("转换后有 %1 道试题与原数据不符").arg(differing));
}

void convertOn(db::Connection& c)
{
    c.execute(QStringLiteral("ALTER TABLE 总题库 RENAME TO ") + EarlierTable);
    CreateQuestionLayout(c);
    for (const QString& table : QuestionLayoutTables)
        copyInto(c, table);
    if (conversionProbe())
        conversionProbe()(c);
    compareThroughView(c);
    c.execute(QStringLiteral("DROP TABLE ") + EarlierTable);
}

} // namespace

QString QuestionLayoutSql()
{
    initQuestionLayoutResources();
    QFile f(QStringLiteral(":/core/schema-questions.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void CreateQuestionLayout(db::Connection& c)
{
    const QString sql = QuestionLayoutSql();
    if (sql.isEmpty())
        throw db::Error(QStringLiteral("程序中缺少试题表的结构定义"));
    c.executeScript(sql);
}

QuestionLayoutUpgrade UpgradeQuestionLayout(const QString& dbPath, const QString& password)
{
    QuestionLayoutUpgrade result;
    try {
        db::Connection c = openLocalFile(dbPath, password);
        const QString kind =
            c.scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?"), {QuestionTable}).toString();
        if (kind != QLatin1String("table"))
            return result;
        try {
            db::Transaction t(c);
            convertOn(c);
            t.commit();
        } catch (const db::Error& e) {
            db::logFault(lcLocalDb(), "UpgradeQuestionLayout", e);
            result.outcome = QuestionLayoutUpgrade::Failed;
            result.reason = e.description();
            return result;
        }
        result.outcome = QuestionLayoutUpgrade::Converted;
        // The log holds the whole bank twice now; fold it back while nothing
        // else has the bank open.
        c.executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "UpgradeQuestionLayout", e);
        if (result.outcome != QuestionLayoutUpgrade::Converted) {
            result.outcome = QuestionLayoutUpgrade::NotOpened;
            result.reason = e.description();
        }
    }
    return result;
}

void setQuestionLayoutConversionProbe(std::function<void(db::Connection&)> probe)
{
    conversionProbe() = std::move(probe);
}
