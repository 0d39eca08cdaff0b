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

// Each question keeps its rowid as 题号 in all five tables.
void copyInto(db::Connection& c, const QString& table)
{
    QStringList columns = columnsOf(c, table);
    columns.removeAll(QStringLiteral("题号"));
    const QString list = columns.join(QStringLiteral(", "));
    c.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (题号, ") + list + QStringLiteral(") SELECT rowid, ")
              + list + QStringLiteral(" FROM ") + EarlierTable);
}

// Every earlier row must be found again, each column in the table that now
// holds it with the same type and value, pictures byte for byte; and the view
// must show every question. One pass over each table.
void compareWithEarlier(db::Connection& c)
{
    const qint64 rows = rowCount(c, EarlierTable);
    QStringList joins;
    QStringList same;
    for (const QString& table : QuestionLayoutTables) {
        const QString alias = QStringLiteral("t%1").arg(joins.size());
        joins << QStringLiteral(" JOIN ") + table + QLatin1Char(' ') + alias + QLatin1String(" ON ") + alias
                + QStringLiteral(".题号 = o.rowid");
        for (const QString& column : columnsOf(c, table)) {
            if (column != QStringLiteral("题号"))
                same << alias + QLatin1Char('.') + column + QStringLiteral(" IS o.") + column;
        }
    }
    if (same.size() != columnsOf(c, EarlierTable).size())
        throw db::Error(QStringLiteral("试题表的列与原试题表不符"));
    const qint64 kept = c.scalar(QStringLiteral("SELECT count(*) FROM ") + EarlierTable + QStringLiteral(" o")
                                 + joins.join(QString()) + QStringLiteral(" WHERE ") + same.join(QStringLiteral(" AND ")))
                            .toLongLong();
    if (kept != rows)
        throw db::Error(QStringLiteral("转换后有 %1 道试题与原数据不符").arg(rows - kept));
    for (const QString& table : QuestionLayoutTables + QStringList{QuestionTable}) {
        if (rowCount(c, table) != rows)
            throw db::Error(QStringLiteral("转换后%1的记录数与原试题表不符").arg(table));
    }
}

// The earlier table's pages hold nothing the new tables do not hold too, so
// they are freed without being overwritten (which would write the bank once
// more).
void dropEarlierTable(db::Connection& c)
{
    const QString restore =
        QStringLiteral("PRAGMA secure_delete = ") + QString::number(c.scalar(QStringLiteral("PRAGMA secure_delete")).toInt());
    c.execute(QStringLiteral("PRAGMA secure_delete = 0"));
    try {
        c.execute(QStringLiteral("DROP TABLE ") + EarlierTable);
    } catch (const db::Error&) {
        c.execute(restore);
        throw;
    }
    c.execute(restore);
}

void convertOn(db::Connection& c)
{
    c.execute(QStringLiteral("ALTER TABLE 总题库 RENAME TO ") + EarlierTable);
    CreateQuestionLayout(c);
    for (const QString& table : QuestionLayoutTables)
        copyInto(c, table);
    if (conversionProbe())
        conversionProbe()(c);
    compareWithEarlier(c);
    dropEarlierTable(c);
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
        // The log holds every question copied; fold it back into the file
        // while nothing else has the bank open.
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
