// 总题库 as the bank keeps it: a view over the tables of data/schema-questions.sql.
// It must read and write as the single table of earlier banks did, on a new
// bank and on an earlier bank converted; a conversion keeps every question,
// or changes nothing at all.
#include "EarlierBank.h"
#include "TempProgramFolder.h"
#include "core/VokLocalLayout.h"
#include "core/VokStudyScope.h"
#include "platform/db/Db.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {

const QStringList LayoutTables{QStringLiteral("总题库_范围"), QStringLiteral("总题库_答题"), QStringLiteral("总题库_随机"),
                               QStringLiteral("总题库_正文"), QStringLiteral("总题库_位图")};

enum class Kind { Null, Empty, Chinese, Bytes };

QVariant valueOf(Kind kind)
{
    switch (kind) {
    case Kind::Null:
        return QVariant();
    case Kind::Empty:
        return QString(QLatin1String(""));
    case Kind::Chinese:
        return QStringLiteral("澜舟智苑：中文题目");
    case Kind::Bytes: {
        QByteArray b(1024 * 1024, Qt::Uninitialized);
        for (int i = 0; i < b.size(); ++i)
            b[i] = char((i * 131 + i / 977) & 0xFF);
        return b;
    }
    }
    return {};
}

// A value as text that tells its storage class: blobs by their hash.
QString describe(const QVariant& v)
{
    if (!v.isValid())
        return QStringLiteral("null");
    if (v.metaType().id() == QMetaType::QByteArray)
        return QStringLiteral("blob:")
            + QString::fromLatin1(QCryptographicHash::hash(v.toByteArray(), QCryptographicHash::Sha1).toHex());
    return QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
}

// What a statement did to one column: refused, or the stored type and value.
QString outcome(const QString& connStr, const QString& sql, const db::Params& params, const QString& column,
                const QVariant& key)
{
    db::Connection c = db::Connection::open(connStr);
    try {
        c.execute(sql, params);
    } catch (const db::Error&) {
        return QStringLiteral("refused");
    }
    db::Recordset rs = c.query(QStringLiteral("SELECT typeof(") + column + QStringLiteral("), ") + column
                                   + QStringLiteral(" FROM 总题库 WHERE 发表号 = ?"),
                               {key});
    if (rs.RecordCount() != 1)
        return QStringLiteral("rows: %1").arg(rs.RecordCount());
    return rs.value(0).toString() + QLatin1Char(' ') + describe(rs.value(1));
}

void removeQuestion(const QString& connStr, const QVariant& key)
{
    db::Connection::open(connStr).execute(QStringLiteral("DELETE FROM 总题库 WHERE 发表号 = ?"), {key});
}

// Every row of 总题库 with every column, in identifier order.
QStringList snapshot(const QString& connStr)
{
    db::Recordset rs = db::Connection::open(connStr).query(QStringLiteral("SELECT * FROM 总题库 ORDER BY 发表号"));
    QStringList rows;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs.columns().at(i).name + QLatin1Char('=') + describe(rs.value(i));
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int rowsIn(const QString& connStr, const QString& table)
{
    return db::Connection::open(connStr).scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

// Questions with everything an earlier bank may hold: every column set,
// columns left NULL over their defaults, empty texts, a 1 MB picture.
void addSampleQuestions(const QString& connStr)
{
    db::Connection c = db::Connection::open(connStr);
    db::Transaction t(c);
    c.execute(QStringLiteral(
                  "INSERT INTO 总题库 (用户号, 表情号, 信誉度, 发表日期, 修改日期, 位置, 阶段, 类别, 性质, 难度, 排序, 发表号,"
                  " 试卷号, 近关联, 问题, 问TXT, 图片, 位图, 选A, 选B, 选C, 选D, 选E, 答案, 图片2, 位图2, 解答, 答题秒数,"
                  " 修改数, 答题数, 答对数, 得分数, 上传数, 下载数, 评价数, 评价分, 报错人, 报错信息, 审核员, 审核日期,"
                  " 评金员, 虚拟金, 随机数) VALUES (?, '101', 6, '2024-03-05 08:09:10', '2024-03-06 00:00:00', '0102',"
                  " '10', '2001', '8', '3', 30, 'A001', 'P1', '近', ?, '问题文字', 'jpg', ?, '{\\rtf1 甲}', '{\\rtf1 乙}',"
                  " '{\\rtf1 丙}', '{\\rtf1 丁}', '{\\rtf1 戊}', 'ACD', 'gif', ?, '{\\rtf1 解答}', 45, 2, 7, 3, 2.5, 1,"
                  " 4, 5, 4.5, '报错', '信息', '审核', '2024-01-02 03:04:05', '评金', 12, 0.375)"),
              {QStringLiteral("单机用户"), QStringLiteral("{\\rtf1\\ansi 中文题目 'quote'}"), valueOf(Kind::Bytes),
               QByteArray("GIF89a-small-picture")});
    // NULL over every default: an earlier bank keeps them, and so must the copy.
    c.execute(QStringLiteral(
        "INSERT INTO 总题库 (发表号, 表情号, 信誉度, 排序, 近关联, 问TXT, 图片, 答案, 图片2, 答题秒数, 修改数, 答题数,"
        " 答对数, 得分数, 上传数, 下载数, 评价数, 评价分, 报错人, 报错信息, 审核员, 审核日期, 评金员, 虚拟金, 随机数)"
        " VALUES ('A002', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
        " NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    c.execute(QStringLiteral("INSERT INTO 总题库 (发表号, 用户号, 问题, 答案) VALUES ('A003', '', '', '')"));
    for (int i = 0; i < 40; ++i) {
        c.execute(QStringLiteral("INSERT INTO 总题库 (发表号, 试卷号, 性质, 问题, 答题数, 随机数) VALUES (?, 'P2', ?, ?, ?, ?)"),
                  {QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0')), QString::number(i % 16),
                   QStringLiteral("第%1题").arg(i), i, i / 40.0});
    }
    c.execute(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号) VALUES ('无', '单机用户', 'A001')"));
    t.commit();
}

} // namespace

class TestQuestionLayout : public QObject {
    Q_OBJECT

private:
    // An earlier bank, never converted: how the single table behaved.
    std::unique_ptr<TempProgramFolder> m_earlier;
    // The banks under test: as the bank maker makes them, and converted.
    std::unique_ptr<TempProgramFolder> m_new;
    std::unique_ptr<TempProgramFolder> m_converted;

    QString subject(const QString& layout) const
    {
        return (layout == QLatin1String("new") ? m_new : m_converted)->connectionString();
    }

    void layouts()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("new") << QStringLiteral("new");
        QTest::newRow("converted") << QStringLiteral("converted");
    }

    // A fresh earlier bank with the sample questions, its file closed.
    std::unique_ptr<TempProgramFolder> earlierBankWithQuestions()
    {
        auto folder = std::make_unique<TempProgramFolder>();
        if (!folder->isValid() || !makeEarlierQuestionTable(folder->connectionString()).isEmpty())
            return {};
        addSampleQuestions(folder->connectionString());
        db::clearPool();
        return folder;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_earlier = std::make_unique<TempProgramFolder>();
        m_new = std::make_unique<TempProgramFolder>();
        m_converted = std::make_unique<TempProgramFolder>();
        for (const auto* f : {m_earlier.get(), m_new.get(), m_converted.get()})
            QVERIFY2(f->isValid(), qPrintable(f->error()));
        QCOMPARE(makeEarlierQuestionTable(m_earlier->connectionString()), QString());
        QCOMPARE(makeEarlierQuestionTable(m_converted->connectionString()), QString());
        const QuestionLayoutUpgrade up = UpgradeQuestionLayout(m_converted->bankPath(), m_converted->password());
        QCOMPARE(up.outcome, QuestionLayoutUpgrade::Converted);
    }

    void cleanupTestCase()
    {
        db::clearPool();
    }

    void cleanup()
    {
        setQuestionLayoutConversionProbe({});
        for (const auto* f : {m_new.get(), m_converted.get()}) {
            db::Connection c = db::Connection::open(f->connectionString());
            c.execute(QStringLiteral("DELETE FROM 总题库"));
            c.execute(QStringLiteral("DELETE FROM 考题库"));
        }
    }

    void columnsAndTypesAsBefore_data() { layouts(); }
    void columnsAndTypesAsBefore()
    {
        QFETCH(QString, layout);
        const QString sql = QStringLiteral("SELECT * FROM 总题库 WHERE 0");
        const db::Recordset before = db::Connection::open(m_earlier->connectionString()).query(sql);
        const db::Recordset after = db::Connection::open(subject(layout)).query(sql);
        QCOMPARE(after.fieldCount(), 43);
        QCOMPARE(after.fieldCount(), before.fieldCount());
        for (int i = 0; i < before.fieldCount(); ++i) {
            QCOMPARE(after.columns().at(i).name, before.columns().at(i).name);
            QCOMPARE(int(after.columns().at(i).kind), int(before.columns().at(i).kind));
        }
    }

    // Every column written through 总题库 by INSERT and by UPDATE, with NULL,
    // an empty text, Chinese text and 1 MB of bytes: the same refusal, or the
    // same stored type and value, as the earlier single table.
    void everyColumnWritesAsBefore_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("kind");
        const db::Recordset cols =
            db::Connection::open(m_earlier->connectionString()).query(QStringLiteral("SELECT * FROM 总题库 WHERE 0"));
        const std::pair<const char*, Kind> kinds[] = {
            {"null", Kind::Null}, {"empty", Kind::Empty}, {"chinese", Kind::Chinese}, {"1MB", Kind::Bytes}};
        for (const char* layout : {"new", "converted"}) {
            for (const db::Column& c : cols.columns()) {
                for (const auto& [name, kind] : kinds) {
                    QTest::addRow("%s/%s/%s", layout, qPrintable(c.name), name)
                        << QString::fromLatin1(layout) << c.name << int(kind);
                }
            }
        }
    }
    void everyColumnWritesAsBefore()
    {
        QFETCH(QString, layout);
        QFETCH(QString, column);
        QFETCH(int, kind);
        const QVariant value = valueOf(Kind(kind));
        const bool isKey = column == QStringLiteral("发表号");
        const QString id = QStringLiteral("W1");
        const QVariant key = isKey ? value : QVariant(id);
        const QString earlier = m_earlier->connectionString();
        const QString now = subject(layout);

        // INSERT. Through the view a NULL given for a column with a default
        // takes the default, as a column left out does: the triggers cannot
        // tell the two apart. So the earlier table's answer for NULL is the
        // row inserted without the column.
        const QString insert = isKey ? QStringLiteral("INSERT INTO 总题库 (发表号) VALUES (?)")
                                     : QStringLiteral("INSERT INTO 总题库 (发表号, ") + column + QStringLiteral(") VALUES (?, ?)");
        const db::Params insertParams = isKey ? db::Params{value} : db::Params{id, value};
        const bool omitted = Kind(kind) == Kind::Null && !isKey;
        const QString expectedInsert =
            omitted ? outcome(earlier, QStringLiteral("INSERT INTO 总题库 (发表号) VALUES (?)"), {id}, column, key)
                    : outcome(earlier, insert, insertParams, column, key);
        QCOMPARE(outcome(now, insert, insertParams, column, key), expectedInsert);
        removeQuestion(earlier, key);
        removeQuestion(now, key);

        // UPDATE of a row that exists.
        const QString update = QStringLiteral("UPDATE 总题库 SET ") + column + QStringLiteral(" = ? WHERE 发表号 = ?");
        for (const QString& bank : {earlier, now})
            db::Connection::open(bank).execute(QStringLiteral("INSERT INTO 总题库 (发表号) VALUES (?)"), {id});
        QCOMPARE(outcome(now, update, {value, id}, column, key), outcome(earlier, update, {value, id}, column, key));
        for (const QString& bank : {earlier, now}) {
            removeQuestion(bank, key);
            removeQuestion(bank, id);
        }
        QCOMPARE(rowsIn(now, QStringLiteral("总题库")), 0);
    }

    // Rows come and go in every table together; the counts the data layer
    // reports are rows of 总题库.
    void insertsAndDeletesKeepTheTablesTogether_data() { layouts(); }
    void insertsAndDeletesKeepTheTablesTogether()
    {
        QFETCH(QString, layout);
        const QString cs = subject(layout);
        db::Connection c = db::Connection::open(cs);
        auto everyTable = [&](int rows) {
            for (const QString& table : LayoutTables) {
                if (rowsIn(cs, table) != rows)
                    return table + QStringLiteral(": %1 rows").arg(rowsIn(cs, table));
            }
            return QString();
        };

        QCOMPARE(c.execute(QStringLiteral("INSERT INTO 总题库 (发表号, 试卷号, 问题, 位图, 答题数) VALUES"
                                          " ('D1', 'PD', '一', x'0102', 3), ('D2', 'PD', '二', NULL, 1), ('D3', 'PX', '三', NULL, 0)")),
                 3);
        QCOMPARE(everyTable(3), QString());

        // A new identifier keeps the question's text, picture and counters.
        QCOMPARE(c.execute(QStringLiteral("UPDATE 总题库 SET 发表号 = 'D9', 问题 = '改', 答题数 = 答题数 + 1 WHERE 发表号 = 'D1'")), 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT 问题 || hex(位图) || 答题数 FROM 总题库 WHERE 发表号 = 'D9'")).toString(),
                 QStringLiteral("改01024"));

        // REPLACE replaces the whole question, IGNORE keeps it; neither leaves a stray row.
        QCOMPARE(c.execute(QStringLiteral("INSERT OR REPLACE INTO 总题库 (发表号, 问题) VALUES ('D9', '新')")), 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT typeof(位图) || 答题数 || 问题 FROM 总题库 WHERE 发表号 = 'D9'")).toString(),
                 QStringLiteral("null0新"));
        QCOMPARE(c.execute(QStringLiteral("INSERT OR IGNORE INTO 总题库 (发表号, 问题) VALUES ('D2', '不')")), 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT 问题 FROM 总题库 WHERE 发表号 = 'D2'")).toString(), QStringLiteral("二"));
        QCOMPARE(everyTable(3), QString());
        QVERIFY_THROWS_EXCEPTION(db::Error, c.execute(QStringLiteral("INSERT INTO 总题库 (发表号) VALUES ('D2')")));
        QVERIFY_THROWS_EXCEPTION(db::Error, c.execute(QStringLiteral("INSERT INTO 总题库 (问题) VALUES ('无号')")));
        QCOMPARE(everyTable(3), QString());

        // A deleted question leaves no row behind in any table.
        QCOMPARE(c.execute(QStringLiteral("DELETE FROM 总题库 WHERE 试卷号 IN ('PD', 'PX')")), 2);
        QCOMPARE(everyTable(1), QString());
        QCOMPARE(c.execute(QStringLiteral("DELETE FROM 总题库 WHERE 试卷号 = 'PD'")), 0);
        QCOMPARE(c.execute(QStringLiteral("DELETE FROM 总题库")), 1);
        QCOMPARE(everyTable(0), QString());
    }

    // The mock-test window's recordset: 考题库 joined with 总题库, each
    // written by its own key; a new question learns its stored defaults.
    void recordsetsWriteThroughTheView_data() { layouts(); }
    void recordsetsWriteThroughTheView()
    {
        QFETCH(QString, layout);
        const QString cs = subject(layout);
        db::Connection c = db::Connection::open(cs);
        c.execute(QStringLiteral("INSERT INTO 总题库 (发表号, 性质, 答案) VALUES ('R1', '2', 'B')"));
        c.execute(QStringLiteral("INSERT INTO 考题库 (考试人, 发表号, 考试回答) VALUES ('r', 'R1', '')"));

        db::Recordset rs = c.query(QStringLiteral(
            "SELECT 考题库.主键, 考题库.考试回答, 总题库.发表号, 总题库.答题数, 总题库.答对数, 总题库.审核日期"
            " FROM 考题库 LEFT JOIN 总题库 ON 考题库.发表号 = 总题库.发表号 WHERE 考题库.考试人 = 'r'"));
        rs.bindTable(QStringLiteral("考题库"), QStringLiteral("主键"), {QStringLiteral("主键"), QStringLiteral("考试回答")});
        rs.bindTable(QStringLiteral("总题库"), QStringLiteral("发表号"),
                     {QStringLiteral("发表号"), QStringLiteral("答题数"), QStringLiteral("答对数"), QStringLiteral("审核日期")});
        rs.setValue(QStringLiteral("考试回答"), QStringLiteral("B"));
        rs.setValue(QStringLiteral("答题数"), rs.toInt(QStringLiteral("答题数")) + 1);
        rs.setValue(QStringLiteral("答对数"), rs.toInt(QStringLiteral("答对数")) + 1);
        rs.setValue(QStringLiteral("审核日期"), QStringLiteral("2024-5-6"));
        rs.Update();
        QCOMPARE(c.scalar(QStringLiteral("SELECT 答题数 || 答对数 || 审核日期 FROM 总题库 WHERE 发表号 = 'R1'")).toString(),
                 QStringLiteral("112024-05-06 00:00:00"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT 考试回答 FROM 考题库 WHERE 考试人 = 'r'")).toString(), QStringLiteral("B"));

        // Written meanwhile by another connection: the edit is refused.
        db::Connection::open(cs).execute(QStringLiteral("UPDATE 总题库 SET 答题数 = 9 WHERE 发表号 = 'R1'"));
        rs.setValue(QStringLiteral("答题数"), 2);
        QVERIFY_THROWS_EXCEPTION(db::Error, rs.Update());
        rs.CancelUpdate();

        db::Recordset q = c.query(QStringLiteral("SELECT 发表号, 问题, 表情号, 答题秒数, 得分数 FROM 总题库 WHERE 0"));
        q.bindTable(QStringLiteral("总题库"), QStringLiteral("发表号"));
        q.AddNew();
        q.setValue(QStringLiteral("发表号"), QStringLiteral("R2"));
        q.setValue(QStringLiteral("问题"), QStringLiteral("新题"));
        q.Update();
        QCOMPARE(q.text(QStringLiteral("表情号")), QStringLiteral("100"));
        QCOMPARE(q.toInt(QStringLiteral("答题秒数")), 30);
        QCOMPARE(q.toDouble(QStringLiteral("得分数")), 1.0);
        q.Delete();
        QCOMPARE(rowsIn(cs, QStringLiteral("总题库_正文")), 1);
    }

    void earlierBankIsConvertedWhole()
    {
        auto folder = earlierBankWithQuestions();
        QVERIFY(folder);
        const QString cs = folder->connectionString();
        const QStringList before = snapshot(cs);
        QCOMPARE(before.size(), 43);
        const int mockRows = rowsIn(cs, QStringLiteral("考题库"));
        db::clearPool();

        const QuestionLayoutUpgrade up = UpgradeQuestionLayout(folder->bankPath(), folder->password());
        QCOMPARE(up.outcome, QuestionLayoutUpgrade::Converted);
        QCOMPARE(snapshot(cs), before);
        QCOMPARE(rowsIn(cs, QStringLiteral("考题库")), mockRows);
        QCOMPARE(db::Connection::open(cs)
                     .scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = '总题库'"))
                     .toString(),
                 QStringLiteral("view"));
        QCOMPARE(db::Connection::open(cs).scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // The layout is that of a new bank, and a second open leaves it be.
        QCOMPARE(schemaEntries(cs).filter(QStringLiteral("总题库")), schemaEntries(m_new->connectionString()).filter(QStringLiteral("总题库")));
        QCOMPARE(UpgradeQuestionLayout(folder->bankPath(), folder->password()).outcome, QuestionLayoutUpgrade::Current);
        QCOMPARE(snapshot(cs), before);
    }

    // A conversion that fails part-way, or whose copy does not read back
    // exactly, is undone: the bank file stays byte for byte as it was.
    void failedConversionLeavesTheBank_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("error part-way") << QStringLiteral("throw");
        QTest::newRow("picture row lost") << QStringLiteral("DELETE FROM 总题库_位图 WHERE 位图 IS NOT NULL");
        QTest::newRow("picture byte changed")
            << QStringLiteral("UPDATE 总题库_位图 SET 位图 = substr(位图, 1, length(位图) - 1) || x'00' WHERE 位图 IS NOT NULL");
        QTest::newRow("NULL became a default") << QStringLiteral("UPDATE 总题库_正文 SET 表情号 = '100' WHERE 表情号 IS NULL");
        QTest::newRow("counter changed") << QStringLiteral("UPDATE 总题库_答题 SET 答题数 = 答题数 + 1 WHERE 题号 = 1");
    }
    void failedConversionLeavesTheBank()
    {
        QFETCH(QString, fault);
        auto folder = earlierBankWithQuestions();
        QVERIFY(folder);
        const QByteArray file = fileBytes(folder->bankPath());
        QVERIFY(!file.isEmpty());
        QVERIFY(!QFile::exists(folder->bankPath() + QStringLiteral("-wal")));

        bool probed = false;
        setQuestionLayoutConversionProbe([&](db::Connection& c) {
            probed = true;
            if (fault == QLatin1String("throw"))
                throw db::Error(QStringLiteral("injected"));
            QVERIFY(c.execute(fault) > 0);
        });
        const QuestionLayoutUpgrade up = UpgradeQuestionLayout(folder->bankPath(), folder->password());
        setQuestionLayoutConversionProbe({});
        QVERIFY(probed);
        QCOMPARE(up.outcome, QuestionLayoutUpgrade::Failed);
        QVERIFY(!up.reason.isEmpty());
        db::clearPool();
        QVERIFY(fileBytes(folder->bankPath()) == file);

        // Opened again without the fault, the bank converts.
        QCOMPARE(UpgradeQuestionLayout(folder->bankPath(), folder->password()).outcome, QuestionLayoutUpgrade::Converted);
    }

    // SQLite sorts a view's rows with every column read, rich texts
    // included: over the whole bank, the study buttons' orders must come from
    // an index, so that the first page reads only its own rows.
    void studyOrdersNeedNoSort_data()
    {
        QTest::addColumn<QString>("order");
        for (const char* order : {"顺序", "难点", "随机", "用户"})
            QTest::newRow(order) << QString::fromUtf8(order);
    }
    void studyOrdersNeedNoSort()
    {
        QFETCH(QString, order);
        db::Recordset plan = db::Connection::open(m_new->connectionString())
                                 .query(QStringLiteral("EXPLAIN QUERY PLAN SELECT 发表号, 问题, 选A, 解答, 位图 FROM 总题库")
                                        + BuildStudyOrder(order) + QStringLiteral(" LIMIT 50"));
        QStringList steps;
        for (plan.MoveFirst(); !plan.isEOF(); plan.MoveNext())
            steps << plan.text(QStringLiteral("detail"));
        QVERIFY2(!steps.isEmpty(), "no plan");
        QVERIFY2(steps.filter(QStringLiteral("TEMP B-TREE")).isEmpty(), qPrintable(steps.join(QStringLiteral("; "))));
    }

    void bankThatCannotOpenIsNotTouched()
    {
        TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        const QByteArray file = fileBytes(folder.bankPath());
        const QuestionLayoutUpgrade wrong = UpgradeQuestionLayout(folder.bankPath(), QStringLiteral("not the password"));
        QCOMPARE(wrong.outcome, QuestionLayoutUpgrade::NotOpened);
        QVERIFY(!wrong.reason.isEmpty());
        QCOMPARE(UpgradeQuestionLayout(folder.path() + QStringLiteral("/none.mdb"), folder.password()).outcome,
                 QuestionLayoutUpgrade::NotOpened);
        QVERIFY(!QFile::exists(folder.path() + QStringLiteral("/none.mdb")));
        QCOMPARE(UpgradeQuestionLayout(folder.bankPath(), folder.password()).outcome, QuestionLayoutUpgrade::Current);
        db::clearPool();
        QVERIFY(fileBytes(folder.bankPath()) == file);
    }
};

QTEST_GUILESS_MAIN(TestQuestionLayout)
#include "tst_questionlayout.moc"
