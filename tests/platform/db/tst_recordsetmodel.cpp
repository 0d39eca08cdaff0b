// A recordset as the read-only model a grid is bound to: cells as the grid
// shows them, captions, reading the rows again.
#include "platform/db/RecordsetModel.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace db;

// Builds one small database for the whole run, opens a Recordset on it and compares what
// RecordsetModel hands a view with the expected strings. initTestCase() writes the file and leaves
// its connection string in m_conn, from which the first test opens its connections. The second
// test needs no database, since it calls the static cellText() with values directly.
class TestRecordsetModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("grid.mdb"));
        Connection c = Connection::create(path, QStringLiteral("pw"));
        // Row B has Null in three columns and a whole number in the REAL column, so Null cells and
        // numbers without a fraction are both covered.
        c.executeScript(QStringLiteral(
            "CREATE TABLE 卷 (编号 TEXT PRIMARY KEY, 名称 TEXT, 分数 REAL, 题数 INTEGER,"
            " 日期 TEXT CHECK (日期 IS NULL OR 日期 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'));"
            "INSERT INTO 卷 VALUES ('A', '甲', 0.5, 12, '2010-01-01 00:00:00');"
            "INSERT INTO 卷 VALUES ('B', NULL, 2, NULL, NULL);"));
        m_conn = localConnectionString(path, QStringLiteral("pw"));
    }

    void cellsCaptionsAndReading()
    {
        // ORDER BY fixes A as row 0 and B as row 1, which the index checks rely on.
        Recordset rs = Connection::open(m_conn).query(QStringLiteral("SELECT 编号, 名称, 分数, 题数 FROM 卷 ORDER BY 编号"));
        RecordsetModel model;
        model.setRecordset(&rs);
        // Two captions for four columns: columns 2 and 3 fall back to their field names.
        model.setCaptions({QStringLiteral("试卷编号"), QStringLiteral("试卷名称")});

        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("试卷编号"));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("题数"));   // no caption: the field
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString());
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("甲"));
        QCOMPARE(model.index(0, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("甲"));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("0.5"));
        QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("2"));
        QCOMPARE(model.index(1, 1).data().toString(), QString());   // Null
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

        // Reading a cell does not move the recordset.
        rs.MoveLast();
        // The recordset stands on B while the model reads A, and it must still stand on B
        // afterwards.
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("A"));
        QCOMPARE(rs.text(QStringLiteral("编号")), QStringLiteral("B"));
        // Valid rows are 0 to 1 and valid fields 0 to 3, so 2 and 4 are the first indexes past
        // each end.
        QVERIFY_THROWS_EXCEPTION(Error, rs.valueAt(2, 0));
        QVERIFY_THROWS_EXCEPTION(Error, rs.valueAt(0, 4));

        Connection::open(m_conn).execute(QStringLiteral("INSERT INTO 卷 (编号) VALUES ('C')"));
        // The spy covers both calls below, so Requery() and reload() together may reset the model
        // just once.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        rs.Requery();
        model.reload();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        model.setRecordset(nullptr);
        QCOMPARE(model.rowCount(), 0);
    }

    void dateTimesInTheBankForm()
    {
        QCOMPARE(RecordsetModel::cellText(QVariant(QDateTime(QDate(2010, 1, 1), QTime(8, 5)))),
                 QStringLiteral("2010-01-01 08:05:00"));
        // The sum is 0.30000000000000004 as a double; the cell must show it rounded.
        QCOMPARE(RecordsetModel::cellText(QVariant(0.1 + 0.2)), QStringLiteral("0.3"));
        QCOMPARE(RecordsetModel::cellText(QVariant(qlonglong(12))), QStringLiteral("12"));
    }

private:
    QTemporaryDir m_dir;
    QString m_conn;
};

QTEST_GUILESS_MAIN(TestRecordsetModel)
#include "tst_recordsetmodel.moc"
