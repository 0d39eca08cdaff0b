/*
 * Rebuilds a SQLite bank with a single question table and lists a bank's schema for comparison.
 * makeEarlierQuestionTable() swaps the view and its tables for the one table inside a transaction,
 * commits only after the last step and returns database errors as text. schemaEntries() only
 * reads, and lets database errors pass to its caller.
 */
#include "EarlierBank.h"

#include "platform/db/Db.h"

namespace {

// 总题库 exactly as the earlier schema-local.sql made it.
const char* const EarlierQuestionTable = R"sql(
-- One question with its two pictures.
CREATE TABLE 总题库 (
    用户号     TEXT    CHECK (length(用户号) <= 8),
    表情号     TEXT    DEFAULT '100',
    信誉度     INTEGER DEFAULT 0,
    发表日期   TEXT    CHECK (发表日期 IS NULL OR 发表日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    修改日期   TEXT    CHECK (修改日期 IS NULL OR 修改日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    位置       TEXT    CHECK (length(位置) <= 20),
    阶段       TEXT    CHECK (length(阶段) <= 20),
    类别       TEXT    CHECK (length(类别) <= 20),
    性质       TEXT    CHECK (length(性质) <= 20),
    难度       TEXT    CHECK (length(难度) <= 20),
    排序       INTEGER DEFAULT 0,
    发表号     TEXT    NOT NULL PRIMARY KEY CHECK (length(发表号) <= 20),
    试卷号     TEXT    CHECK (length(试卷号) <= 20),
    近关联     TEXT    DEFAULT '',
    问题       TEXT,
    问TXT      TEXT    DEFAULT '' CHECK (length(问TXT) <= 250),
    图片       TEXT    DEFAULT '' CHECK (length(图片) <= 24),
    位图       BLOB    DEFAULT NULL,
    选A        TEXT,
    选B        TEXT,
    选C        TEXT,
    选D        TEXT,
    选E        TEXT,
    答案       TEXT    DEFAULT '' CHECK (length(答案) <= 20),
    图片2      TEXT    DEFAULT '' CHECK (length(图片2) <= 24),
    位图2      BLOB    DEFAULT NULL,
    解答       TEXT,
    答题秒数   INTEGER DEFAULT 30,
    修改数     INTEGER DEFAULT 0,
    答题数     INTEGER DEFAULT 0,
    答对数     INTEGER DEFAULT 0,
    得分数     REAL    DEFAULT 1,
    上传数     INTEGER DEFAULT 0,
    下载数     INTEGER DEFAULT 0,
    评价数     INTEGER DEFAULT 0,
    评价分     REAL    DEFAULT 0,
    报错人     TEXT    DEFAULT '',
    报错信息   TEXT    DEFAULT '',
    审核员     TEXT    DEFAULT '',
    审核日期   TEXT    DEFAULT '2010-01-01 00:00:00'
                       CHECK (审核日期 IS NULL OR 审核日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    评金员     TEXT    DEFAULT '',
    虚拟金     INTEGER DEFAULT 0,
    随机数     REAL    DEFAULT 0
);
CREATE INDEX 总题库_试卷号 ON 总题库 (试卷号);
)sql";

} // namespace

// The questions are not carried over: their rows go with the dropped tables.
QString makeEarlierQuestionTable(const QString& connStr)
{
    try {
        db::Connection c = db::Connection::open(connStr);
        db::Transaction t(c);
        // The underscore is a wildcard in LIKE, so it is escaped to match only names that have a
        // real underscore after 总题库. Indexes need no query of their own, since SQLite drops them
        // with their table.
        db::Recordset parts = c.query(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '总题库\\_%' ESCAPE '\\'"));
        // Tables and views share one set of names in SQLite, so the view must go before the table
        // of the same name is created. A bank without the view fails here and the error text is
        // returned.
        c.executeScript(QStringLiteral("DROP VIEW 总题库;"));
        for (parts.MoveFirst(); !parts.isEOF(); parts.MoveNext())
            c.executeScript(QStringLiteral("DROP TABLE ") + parts.text(QStringLiteral("name")) + QLatin1Char(';'));
        c.executeScript(QString::fromUtf8(EarlierQuestionTable));
        t.commit();
    } catch (const db::Error& e) {
        return e.description();
    }
    return {};
}

QStringList schemaEntries(const QString& connStr)
{
    // SQLite stores no SQL for the indexes it makes itself, such as the one behind a TEXT primary
    // key. Without coalesce the NULL would turn the whole entry into NULL.
    db::Recordset rs = db::Connection::open(connStr).query(
        QStringLiteral("SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM sqlite_master ORDER BY name"));
    QStringList out;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        out << rs.value(0).toString();
    return out;
}
