// The local engine under typed SQL: the rows a statement changed, and the
// rows-only confinement the SQL console runs under.
#include "platform/db/Db.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace db;

// Runs SQL against a small database that init() builds before each test and cleanup() deletes
// after it, so no test sees another's changes. One group checks the row count that execute()
// returns, the others what a connection accepts while a RowsOnly object lives. That object
// confines the connection from its construction to the end of its block, which is why the tests
// put it in an inner scope and then use the same connection again outside.
class TestSqliteTyped : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_connStr = localConnectionString(m_dir.filePath(QStringLiteral("typed.mdb")), QStringLiteral("Typed_pw1"));
        Connection c = Connection::create(m_dir.filePath(QStringLiteral("typed.mdb")), QStringLiteral("Typed_pw1"));
        // The keys are assigned as 1, 2 and 3. The view can be updated just because of its
        // trigger, which writes to both t and log for each view row.
        c.executeScript(QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT);"
                                       "INSERT INTO t (v) VALUES ('a'), ('b'), ('c');"
                                       "CREATE TABLE log (v TEXT);"
                                       "CREATE VIEW w AS SELECT k, v FROM t;"
                                       "CREATE TRIGGER w_update INSTEAD OF UPDATE ON w BEGIN"
                                       " UPDATE t SET v = new.v WHERE k = old.k; INSERT INTO log VALUES (new.v); END;"));
    }
    void cleanup()
    {
        // The pool is emptied before the file is removed, so that no connection kept there
        // outlasts its database; the next init() uses the same path again.
        clearPool();
        QFile::remove(m_dir.filePath(QStringLiteral("typed.mdb")));
    }

    // sqlite3_changes() keeps the count of the last statement that wrote.
    void statementThatWritesNothingChangedNoRow()
    {
        Connection c = Connection::open(m_connStr);
        QCOMPARE(c.execute(QStringLiteral("UPDATE t SET v = 'x'")), 3);
        QCOMPARE(c.execute(QStringLiteral("SELECT count(*) FROM t")), 0);
        QCOMPARE(c.execute(QStringLiteral("UPDATE t SET v = 'y' WHERE k = 99")), 0);
        // Two view rows match and the trigger makes two writes for each; the expected count is the
        // 2 view rows, not the 4 table writes.
        QCOMPARE(c.execute(QStringLiteral("UPDATE w SET v = 'z' WHERE k <= 2")), 2);
        QCOMPARE(c.execute(QStringLiteral("SELECT 1")), 0);
    }

    void rowsOnly_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("read") << "SELECT v FROM t" << true;
        QTest::newRow("write") << "UPDATE t SET v = 'x' WHERE k = 1" << true;
        // The trigger's own writes to t and log run under the confinement too and must pass.
        QTest::newRow("write through a view's trigger") << "UPDATE w SET v = 'x' WHERE k = 1" << true;
        QTest::newRow("insert, delete") << "DELETE FROM t WHERE k = 3" << true;
        QTest::newRow("drop view") << "DROP VIEW w" << false;
        QTest::newRow("drop table") << "DROP TABLE log" << false;
        QTest::newRow("create") << "CREATE TABLE n (a)" << false;
        QTest::newRow("alter") << "ALTER TABLE t ADD COLUMN z" << false;
        QTest::newRow("new key") << "PRAGMA rekey = 'other'" << false;
        QTest::newRow("pragma") << "PRAGMA journal_mode = DELETE" << false;
        QTest::newRow("attach") << "ATTACH DATABASE ':memory:' AS other" << false;
        // If this got through, the transaction would stay open and the inTransaction() check after
        // the block would fail.
        QTest::newRow("transaction") << "BEGIN IMMEDIATE" << false;
        QTest::newRow("savepoint") << "SAVEPOINT s" << false;
    }
    void rowsOnly()
    {
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        Connection c = Connection::open(m_connStr);
        {
            const RowsOnly typed(c);
            bool refused = false;
            try {
                c.execute(sql);
            } catch (const Error& e) {
                refused = true;
                // The text is checked so that another failure, such as a syntax error, does not
                // pass for a refusal.
                QVERIFY(e.description().startsWith(QStringLiteral("此处只能读写数据记录")));
            }
            QCOMPARE(refused, !allowed);
        }
        // Afterwards the program's own statements run as before.
        QCOMPARE(c.execute(QStringLiteral("CREATE TABLE later (a)")), 0);
        QVERIFY(!c.inTransaction());
        // All three objects must still exist, which shows that the refused DROP statements had no
        // effect.
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('t', 'w', 'log')")).toInt(), 3);
    }

    // A statement the program prepared and keeps is prepared anew under the
    // confinement, so it meets it.
    void keptStatementMeetsTheConfinement()
    {
        Connection c = Connection::open(m_connStr);
        // A new database has user_version 0. The same text runs before, during and after the
        // confinement, so a statement kept from the first call would be found again by the second.
        QCOMPARE(c.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 0);
        {
            const RowsOnly typed(c);
            QVERIFY_THROWS_EXCEPTION(Error, c.scalar(QStringLiteral("PRAGMA user_version")));
        }
        QCOMPARE(c.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 0);
    }

private:
    QTemporaryDir m_dir;
    QString m_connStr;
};

QTEST_GUILESS_MAIN(TestSqliteTyped)
#include "tst_sqlitetyped.moc"
