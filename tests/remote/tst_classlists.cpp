// The classification list download: the five local list tables replaced by
// the server's, each in one transaction that keeps the former rows when its
// copy fails or brings nothing.
#include "RemoteUserFixture.h"
#include "remote/VokTongBu.h"

namespace {

const QString ListColumns = QStringLiteral("排序, 编号, 名称, 英文名, 用户号, 父关联, 父计数, 平计数, 子计数, 释义, 用否");

// Every row of a list table as text, in code order; 用否 read as a flag.
QStringList rowsOf(const QString& connStr, const QString& table)
{
    const bool kinds = table == QStringLiteral("列性质");
    db::Connection c = db::Connection::open(connStr, 0);
    db::Recordset rs = c.query(QStringLiteral("SELECT ") + ListColumns + (kinds ? QStringLiteral(", 得分") : QString())
                               + QStringLiteral(" FROM ") + table + QStringLiteral(" ORDER BY 编号"));
    QStringList rows;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        QStringList values;
        for (const QString& column : ListColumns.split(QStringLiteral(", ")))
            values << (column == QStringLiteral("用否") ? QString::number(rs.toFlag(column)) : rs.text(column));
        if (kinds)
            values << QString::number(rs.toDouble(QStringLiteral("得分")));
        rows << values.join(u'|');
    }
    return rows;
}

int countOf(const QString& connStr, const QString& table, const QString& code)
{
    db::Connection c = db::Connection::open(connStr, 0);
    return c.scalar(QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE 编号 = ?"), {code}).toInt();
}

} // namespace

class TestClassLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fx.tearDown(); }

    void replacesAllFive();
    void stopsAtTheFirstFailingTable_data();
    void stopsAtTheFirstFailingTable();
    void clearAndCopyOneTable();

private:
    // A row of the server's own in each server table and one of the bank's
    // own in each local table, to tell replaced tables from kept ones.
    void markTables();

    RemoteUserFixture m_fx;
};

void TestClassLists::init()
{
    m_fx.setUp();
}

void TestClassLists::markTables()
{
    for (const QString& table : ClassListTables()) {
        m_fx.admin(QStringLiteral("INSERT INTO ") + table
                   + QStringLiteral(" (排序, 编号, 名称, 英文名, 用户号, 父关联, 父计数, 平计数, 子计数, 释义, 用否)"
                                    " VALUES (999, 'SERVER', '服务器行', 'Server row', 'brxadmin', '10', 1, 2, 3, '说明', 0)"));
        db::Connection local = db::Connection::open(LocalConnStr, 0);
        local.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (排序, 编号, 名称) VALUES (998, 'LOCAL', '本地行')"));
    }
}

void TestClassLists::replacesAllFive()
{
    markTables();
    m_fx.admin(QStringLiteral("UPDATE 列性质 SET 得分 = 2.5 WHERE 编号 = '15'"));
    const int kindsLoaded = XingZhiList.Count;

    QVERIFY(DownloadClassLists());
    for (const QString& table : ClassListTables()) {
        QCOMPARE(rowsOf(LocalConnStr, table), rowsOf(m_fx.server->adminConninfo(), table));
        QCOMPARE(countOf(LocalConnStr, table, QStringLiteral("LOCAL")), 0);
    }
    QVERIFY(rowsOf(LocalConnStr, QStringLiteral("列性质")).contains(QStringLiteral("160|15|解答|Free answer|||0|0|0|"
                                                                                   "解答题：键入答案（至多20字），须与标准答案完全一致|1|2.5")));
    // The lists in memory stay as start-up loaded them.
    QCOMPARE(XingZhiList.Count, kindsLoaded);
}

void TestClassLists::stopsAtTheFirstFailingTable_data()
{
    QTest::addColumn<QString>("serverChange");
    QTest::addColumn<int>("failing");

    QTest::newRow("first table empty") << "DELETE FROM 列位置" << 0;
    QTest::newRow("second table empty") << "DELETE FROM 列阶段" << 1;
    QTest::newRow("null user number") << "ALTER TABLE 列性质 ALTER 用户号 DROP NOT NULL; "
                                         "UPDATE 列性质 SET 用户号 = NULL WHERE 编号 = '5'"
                                      << 3;
    QTest::newRow("last table missing") << "DROP TABLE 列难度" << 4;
}

void TestClassLists::stopsAtTheFirstFailingTable()
{
    QFETCH(QString, serverChange);
    QFETCH(int, failing);
    markTables();
    {
        db::Connection c = db::Connection::open(m_fx.server->adminConninfo(), 0);
        c.executeScript(serverChange);
    }
    QStringList before;
    for (const QString& table : ClassListTables())
        before << rowsOf(LocalConnStr, table).join(u'\n');

    QVERIFY(!DownloadClassLists());
    for (int i = 0; i < ClassListTables().size(); ++i) {
        const QString& table = ClassListTables().at(i);
        if (i < failing) {
            QCOMPARE(countOf(LocalConnStr, table, QStringLiteral("SERVER")), 1);
            QCOMPARE(countOf(LocalConnStr, table, QStringLiteral("LOCAL")), 0);
        } else {
            // The failing table keeps its rows; the later ones are untouched.
            QCOMPARE(rowsOf(LocalConnStr, table).join(u'\n'), before.at(i));
        }
    }
}

void TestClassLists::clearAndCopyOneTable()
{
    const QString table = QStringLiteral("列难度");
    const int serverRows = m_fx.adminScalar(QStringLiteral("SELECT count(*) FROM 列难度")).toInt();
    QVERIFY(serverRows > 0);

    QVERIFY(ClearLocalTable(table));
    QVERIFY(rowsOf(LocalConnStr, table).isEmpty());
    QCOMPARE(CopyTableFromServer(table), serverRows);
    QCOMPARE(rowsOf(LocalConnStr, table), rowsOf(m_fx.server->adminConninfo(), table));

    // Only the five list tables pass, and a failed copy appends nothing.
    QVERIFY(!ClearLocalTable(QStringLiteral("总题库")));
    QCOMPARE(CopyTableFromServer(QStringLiteral("用户表")), -1);
    RemoteUserFixture::useServer(DeadServer);
    QCOMPARE(CopyTableFromServer(table), -1);
    QCOMPARE(rowsOf(LocalConnStr, table).size(), serverRows);
}

QTEST_GUILESS_MAIN(TestClassLists)
#include "tst_classlists.moc"
