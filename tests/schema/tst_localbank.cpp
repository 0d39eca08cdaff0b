// The local bank as the bank maker makes it: encrypted, with the schema's
// keys and checks, and with the rows a newcomer needs to start at once.
#include "BankMaker.h"
#include "platform/db/Db.h"
#include "TempProgramFolder.h"
#include "core/VokJiaMiStr.h"
#include "brx_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Starts from MoveFirst, so the same result can be passed again for another field, as
// sixteenQuestionKinds does. An empty result gives an empty list.
QStringList column(db::Recordset rs, const QString& field)
{
    QStringList out;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        out << rs.text(field);
    return out;
}

// Only db::Error counts as a failure; another exception goes on to the test. The reason for the
// error is not told, so callers should pass statements with just one thing wrong. A statement that
// succeeds has taken effect when false is returned.
bool fails(db::Connection& c, const QString& sql, const db::Params& params = {})
{
    try {
        c.execute(sql, params);
    } catch (const db::Error&) {
        return true;
    }
    return false;
}

} // namespace

// Each test works on a newly made program folder and looks at its bank through ordinary
// connections. Rows inserted by one test or data row are therefore not there for the next, and
// short keys such as 'q1' and 'p1' can be used again and again.
class TestLocalBank : public QObject {
    Q_OBJECT

private:
    // Owned by the fixture and replaced for each test and data row. It is still null while the
    // _data functions run, so they must not use it.
    TempProgramFolder* m_folder = nullptr;
    db::Connection open() { return db::Connection::open(m_folder->connectionString()); }

private Q_SLOTS:
    void init()
    {
        m_folder = new TempProgramFolder;
        // When this check fails in init, Qt Test does not run the test function, so the tests may
        // take a valid folder for granted.
        QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
    }
    // Connections are local variables of the test functions and are gone by now, so the folder is
    // removed after its users.
    void cleanup()
    {
        delete m_folder;
        m_folder = nullptr;
    }

    void programFolderIsLaidOut()
    {
        QVERIFY(QFileInfo(m_folder->bankPath()).isFile());
        QVERIFY(QFileInfo(m_folder->picFolder()).isDir());
        QVERIFY(QFileInfo(m_folder->examPicFolder()).isDir());
        // The bank must be made with the very password that the settings hold for the local
        // database, or a program relying on that setting could not open it.
        QCOMPARE(m_folder->password(), QString::fromUtf8(brx::settings::LocalDbPassword));
    }

    void bankIsUnreadableWithoutPassword()
    {
        QFile f(m_folder->bankPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An unencrypted SQLite file begins with a fixed header of 16 bytes. The size is checked
        // first, because a shorter read would differ from the header too and pass for encryption.
        const QByteArray head = f.read(16);
        QCOMPARE(head.size(), 16);
        // The length 16 is given explicitly because the header ends in a zero byte. Without it
        // QByteArray would stop at that byte and hold 15 bytes, and the comparison would be
        // unequal for a plain file as well.
        QVERIFY(head != QByteArray("SQLite format 3\0", 16));

        // Both a wrong password and none must be refused by open itself, not only by the first
        // query afterwards.
        const QString wrong = db::localConnectionString(m_folder->bankPath(), QStringLiteral("not the password"));
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection::open(wrong));
        const QString none = db::localConnectionString(m_folder->bankPath(), QString());
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection::open(none));
    }

    void configurationRowIsShipped()
    {
        db::Connection c = open();
        db::Recordset rs = c.query(QStringLiteral("SELECT * FROM 版本表"));
        QCOMPARE(rs.RecordCount(), 1);
        rs.MoveFirst();
        QCOMPARE(rs.text(QStringLiteral("软件ID")), QStringLiteral("BrxTiKu100"));
        QCOMPARE(rs.text(QStringLiteral("软件显示")), QStringLiteral("澜舟智苑综合培训系统"));
        // The fallback -1 in these reads differs from each expected number, so a column without a
        // value cannot pass for the 0 or 1 that is wanted.
        QCOMPARE(rs.toDouble(QStringLiteral("新版号"), -1), 1.0);
        QCOMPARE(rs.toDouble(QStringLiteral("原版号"), -1), 1.0);
        QCOMPARE(rs.toInt(QStringLiteral("本机计数"), -1), 0);
        QCOMPARE(rs.text(QStringLiteral("初用日期")), QStringLiteral("2010-01-01 00:00:00"));
        // Columns that the push to the server and the start counter read must
        // hold values, not NULL; without a central server they are empty.
        for (const char* name : {"新版说明", "SQL数据库", "SQL串地址", "备注", "本机计数"})
            QVERIFY2(!rs.isNull(QString::fromUtf8(name)), name);
        QCOMPARE(rs.text(QStringLiteral("SQL数据库")), QString());
        QCOMPARE(rs.text(QStringLiteral("SQL串地址")), QString());
    }

    // The row counts matter as much as the values: exactly one user is shipped, and the tables for
    // papers, questions and mock tests must have none.
    void singleMachineUserIsShipped()
    {
        db::Connection c = open();
        db::Recordset rs = c.query(QStringLiteral("SELECT * FROM 用户表"));
        QCOMPARE(rs.RecordCount(), 1);
        rs.MoveFirst();
        QCOMPARE(rs.text(QStringLiteral("用户号")), QStringLiteral("单机用户"));
        QCOMPARE(rs.text(QStringLiteral("密码")), QString());
        QCOMPARE(rs.toInt(QStringLiteral("信誉度"), -1), 1);
        QCOMPARE(rs.toInt(QStringLiteral("排序"), -1), 99);
        QCOMPARE(rs.toInt(QStringLiteral("考题数"), -1), 120);
        QCOMPARE(rs.toInt(QStringLiteral("考试分钟"), -1), 60);
        QCOMPARE(rs.toInt(QStringLiteral("已用分钟"), -1), 0);
        QCOMPARE(rs.toInt(QStringLiteral("背景色"), -1), 1);
        QCOMPARE(rs.text(QStringLiteral("试卷号")), QString());
        QCOMPARE(rs.text(QStringLiteral("考题号")), QString());
        // Papers, questions and mock tests start empty.
        for (const char* table : {"总题库", "试卷库", "考题库"})
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromUtf8(table)).toInt(), 0);
    }

    void sixteenQuestionKinds()
    {
        db::Connection c = open();
        // Sorted by 排序 and not by 编号, because the codes are text and would come out as 0, 1, 10,
        // 11 and so on. SQLite's typeof gives the type actually stored in each row, which a
        // declared column type alone does not settle.
        db::Recordset rs = c.query(
            QStringLiteral("SELECT 编号, typeof(编号) AS t, 名称, 得分, 用否 FROM 列性质 ORDER BY 排序"));
        QStringList codes;
        // Builds the expected codes "0" to "15". Of these, eight sort before "2" as text: 0, 1 and
        // 10 to 15. That is the count checked at the end; compared as numbers it would be only 2.
        for (int k = 0; k < 16; ++k)
            codes << QString::number(k);
        QCOMPARE(column(rs, QStringLiteral("编号")), codes);
        QCOMPARE(column(rs, QStringLiteral("t")), QStringList(16, QStringLiteral("text")));
        QCOMPARE(column(rs, QStringLiteral("名称")).mid(0, 2), (QStringList{QStringLiteral("知识"), QStringLiteral("判断")}));
        // The kinds' default points: 0.5 / 1 (kinds 1-7) / 2 (kinds 8-14) / 5.
        int k = 0;
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext(), ++k) {
            const double expected = k == 0 ? 0.5 : k <= 7 ? 1 : k <= 14 ? 2 : 5;
            QCOMPARE(rs.toDouble(QStringLiteral("得分")), expected);
            QVERIFY(rs.toFlag(QStringLiteral("用否")));
        }
        // As text, "10" sorts before "2": the study order by kind relies on it.
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM 列性质 WHERE 编号 < '2'")).toInt(), 8);
    }

    // Beside the table, each row gives the exact number of shipped entries and the longest code
    // allowed in that list. Adding a default entry means changing the count here.
    void defaultListsAreConsistent_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("maxCodeLength");
        QTest::newRow("列位置") << QStringLiteral("列位置") << 8 << 20;
        QTest::newRow("列阶段") << QStringLiteral("列阶段") << 9 << 4;
        QTest::newRow("列类别") << QStringLiteral("列类别") << 10 << 8;
        QTest::newRow("列难度") << QStringLiteral("列难度") << 5 << 1;
    }
    void defaultListsAreConsistent()
    {
        QFETCH(QString, table);
        QFETCH(int, rows);
        QFETCH(int, maxCodeLength);
        db::Connection c = open();
        // The order by 排序 is part of the test: the loop expects a parent to have been read before
        // its children.
        db::Recordset rs = c.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY 排序"));
        QCOMPARE(rs.RecordCount(), rows);
        // Counts the direct children found under each parent, to be compared with the stored 子计数
        // once all rows are read.
        QHash<QString, int> childCount;
        QSet<QString> seen;
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
            const QString code = rs.text(QStringLiteral("编号"));
            const QString parent = rs.text(QStringLiteral("父关联"));
            QVERIFY2(!code.isEmpty() && code.size() <= maxCodeLength, qPrintable(code));
            // A code may occur only once in a list; it is added to the set at the end of the pass,
            // after this test.
            QVERIFY2(!seen.contains(code), qPrintable(code));
            QVERIFY2(!rs.text(QStringLiteral("名称")).trimmed().isEmpty(), qPrintable(code));
            // Codes are prefix-hierarchical and a parent comes before its children.
            if (!parent.isEmpty()) {
                // The child's code must be longer than the parent's as well as begin with it, so
                // an entry cannot be its own parent. With a parent "01", a code "0102" would pass
                // and "01" would not.
                QVERIFY2(code.startsWith(parent) && code.size() > parent.size(), qPrintable(code));
                // Proves two things at once: that the parent exists in this list and that it comes
                // earlier in the sort order.
                QVERIFY2(seen.contains(parent), qPrintable(code));
                ++childCount[parent];
            }
            seen.insert(code);
            QVERIFY(rs.toFlag(QStringLiteral("用否")));
            QCOMPARE(rs.toInt(QStringLiteral("父计数"), -1), 0);
            QCOMPARE(rs.toInt(QStringLiteral("平计数"), -1), 0);
            QVERIFY(!rs.isNull(QStringLiteral("用户号")));
        }
        // Needs a second pass, because a parent's count is complete only after all its children
        // were read. value() gives 0 for a code that is missing from the hash, so entries without
        // children must store 0.
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
            QCOMPARE(rs.toInt(QStringLiteral("子计数")), childCount.value(rs.text(QStringLiteral("编号"))));
    }

    // An empty first value means that the key to clash with is already in the shipped bank and
    // nothing has to be inserted beforehand.
    void duplicateKeyFails_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("试卷库.编号") << QStringLiteral("INSERT INTO 试卷库 (编号) VALUES (?)")
                                  << QStringLiteral("abc201001011200") << QStringLiteral("abc201001011200");
        QTest::newRow("总题库.发表号") << QStringLiteral("INSERT INTO 总题库 (发表号) VALUES (?)")
                                    << QStringLiteral("abc20100101A001") << QStringLiteral("abc20100101A001");
        QTest::newRow("用户表.用户号") << QStringLiteral("INSERT INTO 用户表 (用户号) VALUES (?)")
                                    << QStringLiteral("Alice") << QStringLiteral("Alice");
        // User numbers are unique without regard to letter case, while paper and question numbers
        // are not: paperAndQuestionKeysAreExact stores "abc…" and "ABC…" side by side.
        QTest::newRow("用户表.用户号 in other letter case") << QStringLiteral("INSERT INTO 用户表 (用户号) VALUES (?)")
                                                     << QStringLiteral("Alice") << QStringLiteral("ALICE");
        QTest::newRow("用户表: the shipped user") << QStringLiteral("INSERT INTO 用户表 (用户号) VALUES (?)")
                                             << QString() << QStringLiteral("单机用户");
        QTest::newRow("版本表: the shipped row") << QStringLiteral("INSERT INTO 版本表 (软件ID) VALUES (?)")
                                            << QString() << QStringLiteral("BrxTiKu100");
    }
    void duplicateKeyFails()
    {
        QFETCH(QString, insert);
        QFETCH(QString, first);
        QFETCH(QString, second);
        db::Connection c = open();
        // The first insert must succeed and report one row. Otherwise the failure of the second
        // could have another cause than the duplicate key.
        if (!first.isEmpty())
            QCOMPARE(c.execute(insert, {first}), 1);
        QVERIFY(fails(c, insert, {second}));
    }

    // The counterpart of duplicateKeyFails: the same number in other letter case is another paper
    // or question, so both inserts must succeed.
    void paperAndQuestionKeysAreExact()
    {
        db::Connection c = open();
        c.execute(QStringLiteral("INSERT INTO 试卷库 (编号) VALUES ('abc201001011200')"));
        QCOMPARE(c.execute(QStringLiteral("INSERT INTO 试卷库 (编号) VALUES ('ABC201001011200')")), 1);
        c.execute(QStringLiteral("INSERT INTO 总题库 (发表号) VALUES ('abc20100101A001')"));
        QCOMPARE(c.execute(QStringLiteral("INSERT INTO 总题库 (发表号) VALUES ('ABC20100101A001')")), 1);
    }

    // Each statement leaves out the key column and fills another. This needs its own test because
    // SQLite, unlike other databases, accepts NULL in a primary key that is not an integer unless
    // NOT NULL is declared.
    void keysRefuseNull_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::newRow("试卷库") << QStringLiteral("INSERT INTO 试卷库 (名称) VALUES ('x')");
        QTest::newRow("总题库") << QStringLiteral("INSERT INTO 总题库 (问TXT) VALUES ('x')");
        QTest::newRow("用户表") << QStringLiteral("INSERT INTO 用户表 (密码) VALUES ('x')");
        QTest::newRow("版本表") << QStringLiteral("INSERT INTO 版本表 (软件名称) VALUES ('x')");
    }
    void keysRefuseNull()
    {
        QFETCH(QString, insert);
        db::Connection c = open();
        QVERIFY(fails(c, insert));
    }

    void columnChecks_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        const QString user = QStringLiteral("INSERT INTO 用户表 (用户号) VALUES (?)");
        QTest::newRow("user number of 8") << user << QStringLiteral("abcdefgh") << true;
        // The limit counts characters and not bytes: these eight take 24 bytes in UTF-8 and are
        // still accepted.
        QTest::newRow("user number of 8 Chinese") << user << QStringLiteral("一二三四五六七八") << true;
        QTest::newRow("user number of 9") << user << QStringLiteral("abcdefghi") << false;
        const QString name = QStringLiteral("INSERT INTO 试卷库 (编号, 名称) VALUES ('p1', ?)");
        // The limits are tested on both sides, here 50 and 51 characters, so a limit that is off
        // by one in either direction is noticed.
        QTest::newRow("paper name of 50") << name << QString(50, QChar(0x8bd5)) << true;
        QTest::newRow("paper name of 51") << name << QString(51, QChar(0x8bd5)) << false;
        const QString answer = QStringLiteral("INSERT INTO 总题库 (发表号, 答案) VALUES ('q1', ?)");
        QTest::newRow("answer of 20") << answer << QString(20, QLatin1Char('A')) << true;
        QTest::newRow("answer of 21") << answer << QString(21, QLatin1Char('A')) << false;
        const QString date = QStringLiteral("INSERT INTO 总题库 (发表号, 发表日期) VALUES ('q1', ?)");
        // The one accepted form has 19 characters, with leading zeros and a space between date and
        // time. Fixed width makes such texts sort in order of time, which "2024-3-5" would break.
        QTest::newRow("canonical date") << date << QStringLiteral("2024-03-05 08:09:10") << true;
        QTest::newRow("date alone") << date << QStringLiteral("2024-03-05") << false;
        QTest::newRow("short date") << date << QStringLiteral("2024-3-5 08:09:10") << false;
        QTest::newRow("ISO T form") << date << QStringLiteral("2024-03-05T08:09:10") << false;
        QTest::newRow("empty date") << date << QString() << false;
        const QString examTime = QStringLiteral("INSERT INTO 考题库 (考试人, 考试时间) VALUES ('u', ?)");
        QTest::newRow("mock-test time") << examTime << QStringLiteral("2024-12-31 23:59:59") << true;
        QTest::newRow("mock-test time with fraction") << examTime << QStringLiteral("2024-12-31 23:59:59.5") << false;
    }
    void columnChecks()
    {
        // The statements reuse the keys 'p1' and 'q1'. As each row has its own bank, they cannot
        // collide, and a refusal comes from the value under test.
        QFETCH(QString, sql);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        db::Connection c = open();
        // An empty text is still a value (not NULL) for the date check.
        const db::Value v = value.isNull() ? db::Value(QString(QLatin1String(""))) : db::Value(value);
        QCOMPARE(!fails(c, sql, {v}), accepted);
    }

    void codesKeepTheirText()
    {
        db::Connection c = open();
        // Binds the number 10 and the text "01" to two code columns. Both must come back as text:
        // a column with numeric affinity would turn "01" into 1 and lose the leading zero.
        c.execute(QStringLiteral("INSERT INTO 总题库 (发表号, 性质, 位置) VALUES ('q1', ?, ?)"), {10, QStringLiteral("01")});
        db::Recordset rs = c.query(QStringLiteral("SELECT typeof(性质) AS t, 性质, 位置 FROM 总题库"));
        rs.MoveFirst();
        QCOMPARE(rs.text(QStringLiteral("t")), QStringLiteral("text"));
        QCOMPARE(rs.text(QStringLiteral("性质")), QStringLiteral("10"));
        QCOMPARE(rs.text(QStringLiteral("位置")), QStringLiteral("01"));
    }

    void newRowsTakeTheDefaults()
    {
        db::Connection c = open();
        c.execute(QStringLiteral("INSERT INTO 总题库 (发表号) VALUES ('q1')"));
        db::Recordset q = c.query(QStringLiteral("SELECT * FROM 总题库"));
        q.MoveFirst();
        QCOMPARE(q.text(QStringLiteral("表情号")), QStringLiteral("100"));
        QCOMPARE(q.toInt(QStringLiteral("答题秒数"), -1), 30);
        QCOMPARE(q.toDouble(QStringLiteral("得分数"), -1), 1.0);
        // Null is tested apart from the value so that a counter without a default fails as such.
        // New questions must start with real zeros, since adding to NULL in SQL gives NULL again.
        for (const char* counter : {"答题数", "答对数", "上传数", "下载数", "修改数", "信誉度", "虚拟金", "排序"})
            QVERIFY2(!q.isNull(QString::fromUtf8(counter)) && q.toInt(QString::fromUtf8(counter), -1) == 0, counter);
        QCOMPARE(q.text(QStringLiteral("审核日期")), QStringLiteral("2010-01-01 00:00:00"));
        // The two picture columns start differently: 位图 is NULL, whereas 图片 is a text that is
        // empty but not NULL.
        QVERIFY(q.isNull(QStringLiteral("位图")));
        QCOMPARE(q.text(QStringLiteral("图片")), QString());
        QVERIFY(!q.isNull(QStringLiteral("图片")));

        c.execute(QStringLiteral("INSERT INTO 试卷库 (编号) VALUES ('p1')"));
        db::Recordset p = c.query(QStringLiteral("SELECT * FROM 试卷库"));
        p.MoveFirst();
        QCOMPARE(p.toInt(QStringLiteral("上传数"), -1), 0);
        QCOMPARE(p.toInt(QStringLiteral("修改否"), -1), 0);
        // Only the form of the two dates is checked, not the moment they name. The anchors ^ and $
        // refuse additions such as fractions of a second.
        const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
        QVERIFY(stamp.match(p.text(QStringLiteral("新建日期"))).hasMatch());
        QVERIFY(stamp.match(p.text(QStringLiteral("修改日期"))).hasMatch());

        // A user row added with the account values alone leaves the rest NULL,
        // so that loading the user gives the defaults.
        c.execute(QStringLiteral("INSERT INTO 用户表 (用户号, 密码, 信誉度, 位关联) VALUES ('u1', 'pw', 7, '')"));
        db::Recordset u = c.query(QStringLiteral("SELECT * FROM 用户表 WHERE 用户号 = 'u1'"));
        u.MoveFirst();
        for (const char* name : {"位置", "排序", "考题数", "考试分钟", "已用分钟", "背景色", "试卷号", "考题号"})
            QVERIFY2(u.isNull(QString::fromUtf8(name)), name);

        // The flag's default is -1 and not 1, so SQL that asks for 用否 = 1 would miss such rows.
        c.execute(QStringLiteral("INSERT INTO 列难度 (编号) VALUES ('9')"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT 用否 FROM 列难度 WHERE 编号 = '9'")).toInt(), -1);
    }

    void mockTestKeysRiseInDrawOrder()
    {
        db::Connection c = open();
        // The sort values belong to q0 to q4 in this order. Ascending they are 0.1, 0.2, 0.4, 0.7
        // and 0.9, which is q1, q4, q3, q0, q2, and the limit of 3 keeps q1, q4, q3.
        const double keys[] = {0.7, 0.1, 0.9, 0.4, 0.2};
        for (int i = 0; i < 5; ++i)
            c.execute(QStringLiteral("INSERT INTO 总题库 (发表号, 随机数) VALUES (?, ?)"), {QStringLiteral("q%1").arg(i), keys[i]});
        // The order of the SELECT decides the order of the inserts, and with it the rising 主键.
        // Reading the mock test back by 主键 must therefore give the questions in the order drawn,
        // although 随机数 is not copied.
        c.execute(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号) "
                                 "SELECT '无', 'u1', 发表号 FROM 总题库 ORDER BY 随机数 LIMIT ?"),
                  {3});
        QCOMPARE(column(c.query(QStringLiteral("SELECT 发表号 FROM 考题库 ORDER BY 主键")), QStringLiteral("发表号")),
                 (QStringList{QStringLiteral("q1"), QStringLiteral("q4"), QStringLiteral("q3")}));
    }

    void makerRefusesAnExistingFile()
    {
        // Read inside a lambda so that the file object is closed again before the maker is called
        // on the same path.
        const QByteArray before = [this] {
            QFile f(m_folder->bankPath());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // makeLocalBank reports through its result: an empty text means success, anything else is
        // the error. The byte comparison afterwards shows that the refusal came before the
        // existing file was touched.
        const QString error = tools::makeLocalBank(m_folder->bankPath(), m_folder->password());
        QVERIFY(!error.isEmpty());
        QFile f(m_folder->bankPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void makerStoresTheConnectionEnciphered()
    {
        // The password contains a single and a double quote, so that a maker which pasted the
        // value into its SQL or quoted it wrongly would break or alter it.
        const QString conninfo = QStringLiteral("host=db.example port=5432 dbname=BrxTiKu100 user=brx password=it's\"secret");
        // Makes a second folder beside the fixture's, because the fixture's bank is made without a
        // connection.
        TempProgramFolder folder(conninfo);
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        db::Connection c = db::Connection::open(folder.connectionString());
        db::Recordset rs = c.query(QStringLiteral("SELECT SQL数据库, SQL串地址 FROM 版本表 WHERE 软件ID = 'BrxTiKu100'"));
        rs.MoveFirst();
        const QString main = rs.text(QStringLiteral("SQL数据库"));
        QVERIFY(!main.contains(QStringLiteral("secret")));
        // The same function with the same key also deciphers, since applying an XOR twice gives
        // back the original. Both columns must yield the full connection text, quotes included.
        QCOMPARE(SeededXorCipher(main, brx::settings::CipherKey), conninfo);
        QCOMPARE(SeededXorCipher(rs.text(QStringLiteral("SQL串地址")), brx::settings::CipherKey), conninfo);
    }

    void makerLeavesNothingOnFailure()
    {
        QTemporaryDir dir;
        // The folders in this path do not exist and the maker is expected not to create them, so
        // it fails before there is a file.
        const QString path = dir.filePath(QStringLiteral("sub/missing/BrxTiKu100.mdb"));
        QVERIFY(!tools::makeLocalBank(path, m_folder->password()).isEmpty());
        QVERIFY(!QFile::exists(path));
        // Here the folder exists and only the password is empty, so this failure has another
        // cause. It too must leave no file behind, as makerRefusesAnExistingFile shows that a
        // leftover would block the next attempt.
        QVERIFY(!tools::makeLocalBank(dir.filePath(QStringLiteral("x.mdb")), QString()).isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.mdb"))));
    }
};

// These tests need no window system, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestLocalBank)
#include "tst_localbank.moc"
