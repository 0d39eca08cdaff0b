// The exchange routines without a window: the lists of papers to upload and
// to download, the paper row, the questions with their pictures and the
// recount going up; a granted paper coming down.
#include "PaperFixture.h"
#include "core/VokStudyScope.h"
#include "remote/VokMyShangXia.h"
#include "remote/VokSqlKu.h"

#include <QCryptographicHash>
#include <QtTest>

namespace {

// Nothing is expected to listen on port 1 of the loopback address. Tests assign this to
// RemoteConnStr to play a lost server, and connect_timeout limits the wait to two seconds should
// the connection not be refused at once.
const QString DeadServer = QStringLiteral("host=127.0.0.1 port=1 dbname=BrxTiKu100 user=brx password=x connect_timeout=2");

// Byte i is the low eight bits of i * 31 + seed, so seed 7 starts 7, 38, 69. As 31 is odd, each
// run of 256 bytes holds every byte value once, zero included, and a copy that cuts at a zero byte
// or converts text shows up as a mismatch.
QByteArray picture(int bytes, char seed)
{
    QByteArray b(bytes, seed);
    for (int i = 0; i < bytes; ++i)
        b[i] = char((i * 31 + seed) & 0xFF);
    return b;
}

// Pictures are compared by digest, so a mismatch prints 16 bytes instead of up to 50 KB.
QByteArray md5(const QByteArray& b)
{
    return QCryptographicHash::hash(b, QCryptographicHash::Md5);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, with init() and cleanup() around each run.
class TestPaperExchange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { BRX_PAPER_FIXTURE(f); }
    // Several tests leave RemoteConnStr on DeadServer, and a failed check returns from a test
    // early, so the live address is put back here and not at the end of each test. Without a
    // server the string becomes empty.
    void cleanup() { RemoteConnStr = f.server ? f.server->conninfo() : QString(); }

    void uploadList_data();
    void uploadList();
    void remoteList_data();
    void remoteList();
    void remoteListColumns();
    void listFailures();

    void paperRow_data();
    void paperRow();
    void paperRowCarriesTheWholeKind();
    void creditLookup();

    void questionMarks_data();
    void questionMarks();
    void secondUploadKeepsTheServersValues();
    void pictures_data();
    void pictures();
    void questionFailures();

    void uploadLoop();
    void uploadLoopStopsAtTheFirstFailure_data();
    void uploadLoopStopsAtTheFirstFailure();

    void downloadCopy();
    void downloadCopyLostAfterThePaperRow();

private:
    // Walks the whole recordset and leaves the cursor past the last row, so a caller must move it
    // before reading fields again.
    static QStringList ids(db::Recordset& papers)
    {
        QStringList out;
        for (papers.MoveFirst(); !papers.isEOF(); papers.MoveNext())
            out << papers.text(QStringLiteral("编号"));
        return out;
    }
    // Names come back in column order, which lets remoteListColumns() check positions as well as
    // presence. The cursor is not touched.
    static QStringList columnNames(const db::Recordset& papers)
    {
        QStringList out;
        for (const db::Column& column : papers.columns())
            out << column.name;
        return out;
    }
    int localUploads(const QString& paper)
    {
        return f.localValue(QStringLiteral("SELECT 上传数 FROM 试卷库 WHERE 编号 = ?"), {paper}).toInt();
    }
    // Returns the recordset already on its first row, so callers can read fields straight away.
    // The lookup is by 发表号 alone, which finds the question whichever paper it belongs to.
    db::Recordset remoteQuestion(const QString& id)
    {
        db::Recordset rs = f.remoteAdmin().query(QStringLiteral("SELECT * FROM 总题库 WHERE 发表号 = ?"), {id});
        rs.MoveFirst();
        return rs;
    }
    // The local counterpart of remoteQuestion(), with the same table and key, used to show what an
    // upload leaves alone and what a download changes.
    db::Recordset localQuestion(const QString& id)
    {
        db::Recordset rs = f.local().query(QStringLiteral("SELECT * FROM 总题库 WHERE 发表号 = ?"), {id});
        rs.MoveFirst();
        return rs;
    }
    // Uploads the paper's row and questions as the server would take them.
    void uploadPaper(const QString& paper)
    {
        QVERIFY(UploadPaperRecord(paper) >= 2);
        QuestionUploadTally tally;
        QCOMPARE(UploadPaperQuestions(paper, tally), QuestionUploadEnd::Completed);
    }

    // A member and not a local variable, because the lookup helpers above read the same banks as
    // the running test.
    PaperFixture f;
};

// ---- the paper row -----------------------------------------------------------

// ---- the lists -------------------------------------------------------------------

void TestPaperExchange::uploadList_data()
{
    QTest::addColumn<bool>("allPapers");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("his own") << false << QStringList{"p7", "p7b"};
    // p8 has 排序 2 and so stands between p7 (1) and p7b (3), although it is added first.
    QTest::newRow("every paper") << true << QStringList{"p7", "p8", "p7b"};
}

// The local papers in 排序 order with the names of their codes.
void TestPaperExchange::uploadList()
{
    QFETCH(bool, allPapers);
    QFETCH(QStringList, listed);
    // The papers are added out of 排序 order on purpose: a list that merely kept insertion order
    // would start with p8 and fail.
    f.addLocalPaper(QStringLiteral("p8"), QStringLiteral("user8"), 23, {{QStringLiteral("排序"), 2}});
    f.addLocalPaper(QStringLiteral("p7"), QStringLiteral("user7"), 22, {{QStringLiteral("排序"), 1}});
    f.addLocalPaper(QStringLiteral("p7b"), QStringLiteral("user7"), 21,
                    {{QStringLiteral("排序"), 3}, {QStringLiteral("类别"), QStringLiteral("99")}});
    db::Recordset papers;
    QVERIFY(ReadUploadablePapers(QStringLiteral("user7"), allPapers, papers));
    QCOMPARE(ids(papers), listed);
    QCOMPARE(papers.fieldCount(), 17);
    // ids() left the cursor at the end. In both data rows the first paper is p7 and the last is
    // p7b, so the two category checks hold for either list.
    papers.MoveFirst();
    QCOMPARE(papers.text(QStringLiteral("类别")), QStringLiteral("计算机基础"));
    papers.MoveLast();
    QCOMPARE(papers.text(QStringLiteral("类别")), QString());   // a code in no list
}

void TestPaperExchange::remoteList_data()
{
    QTest::addColumn<bool>("everyMark");
    QTest::addColumn<QString>("category");   // "-": none chosen
    QTest::addColumn<QString>("owner");      // "-": none chosen
    QTest::addColumn<QStringList>("listed");
    // Of the marks 5, 3, 9, 0 and 7 the default choice keeps 5, 9 and 7.
    QTest::newRow("marks above 4") << false << "-" << "-" << QStringList{"a5", "c9", "e7"};
    QTest::newRow("every mark") << true << "-" << "-" << QStringList{"a5", "b3", "c9", "d0", "e7"};
    // A code selects by prefix: 20 covers 2001 (a5, b3) and 20 itself (d0). The mark limit still
    // applies and drops b3 with 3 and d0 with 0.
    QTest::newRow("a category and those below it") << false << "20" << "-" << QStringList{"a5"};
    QTest::newRow("every mark of a category") << true << "20" << "-" << QStringList{"a5", "b3", "d0"};
    // Were the underscore taken as an SQL LIKE wildcard, 2_ would also match 20 and 2001 and bring
    // in a5, b3 and d0. Only the literal 2_x may match.
    QTest::newRow("the code's wildcards are its own") << true << "2_" << "-" << QStringList{"e7"};
    // An owner overrides the other two conditions: d0 has mark 0 and category 20, which is not
    // under 30, and is listed all the same.
    QTest::newRow("his own whatever their mark and category") << false << "30" << "user6" << QStringList{"d0"};
}

void TestPaperExchange::remoteList()
{
    QFETCH(bool, everyMark);
    QFETCH(QString, category);
    QFETCH(QString, owner);
    QFETCH(QStringList, listed);
    const struct {
        const char* id;
        const char* owner;
        int mark;
        const char* category;
    } papers[] = {{"a5", "user8", 5, "2001"}, {"b3", "user8", 3, "2001"}, {"c9", "user8", 9, "30"},
                  {"d0", "user6", 0, "20"},   {"e7", "user8", 7, "2_x"}};
    // Counts up once per paper, giving 排序 1 to 5 in array order, so the expected lists can be
    // written in that order.
    int order = 0;
    for (const auto& p : papers)
        f.addRemotePaper(QString::fromUtf8(p.id), QString::fromUtf8(p.owner),
                         {{QStringLiteral("信誉度"), p.mark}, {QStringLiteral("类别"), QString::fromUtf8(p.category)},
                          {QStringLiteral("排序"), ++order}});
    // A "-" in the data leaves the field as RemotePaperChoice constructs it, so those rows also
    // test the defaults.
    RemotePaperChoice choice;
    choice.everyMark = everyMark;
    if (category != QStringLiteral("-"))
        choice.categoryCode = category;
    if (owner != QStringLiteral("-"))
        choice.ownerNo = owner;
    db::Recordset rows;
    QString error;
    QVERIFY(ReadRemotePaperList(choice, rows, &error));
    QCOMPARE(ids(rows), listed);
    // A successful read must leave the error text empty.
    QCOMPARE(error, QString());
}

// The central list adds 下载数, 虚拟金 and 审核日期 (as yyyy-M-d) to the local
// list's columns, and ends after 300 papers.
void TestPaperExchange::remoteListColumns()
{
    // One paper more than the limit. 排序 is 1000 - i, so n301 has 699, the lowest, and comes first,
    // while n1 with 999 is the one cut off.
    f.remoteAdmin().execute(QStringLiteral("INSERT INTO 试卷库 (编号, 用户号, 信誉度, 排序, 类别, 审核日期)"
                                           " SELECT 'n' || i, 'user8', 5, 1000 - i, '2001', '2013-05-06 14:15:16'"
                                           " FROM generate_series(1, 301) i"));
    // Added only so that there is a local list to take the column names from.
    f.addLocalPaper(QStringLiteral("local"), QStringLiteral("user6"), 1);
    db::Recordset remote;
    QVERIFY(ReadRemotePaperList({}, remote, nullptr));
    db::Recordset local;
    QVERIFY(ReadUploadablePapers(QStringLiteral("user6"), false, local));
    QStringList central = columnNames(local);
    // The index counts the local columns, so this insertion comes before the two names appended at
    // the end. With the 17 columns checked in uploadList() the central list has 20.
    central.insert(8, QStringLiteral("下载数"));
    central << QStringLiteral("虚拟金") << QStringLiteral("审核日期");
    QCOMPARE(columnNames(remote), central);
    QCOMPARE(remote.RecordCount(), 300);
    remote.MoveFirst();
    QCOMPARE(remote.text(QStringLiteral("编号")), QStringLiteral("n301"));
    QCOMPARE(remote.text(QStringLiteral("类别")), QStringLiteral("计算机基础"));
    // Month and day carry no leading zero and the time of day is dropped.
    QCOMPARE(remote.text(QStringLiteral("审核日期")), QStringLiteral("2013-5-6"));
}

void TestPaperExchange::listFailures()
{
    // An unreachable server must give both a false result and an error text the caller can show.
    RemoteConnStr = DeadServer;
    db::Recordset rows;
    QString error;
    QVERIFY(!ReadRemotePaperList({}, rows, &error));
    QVERIFY(!error.isEmpty());
    // The same bank file with a wrong password, so the local read fails on opening.
    // ReadUploadablePapers() takes no error text and reports the failure only through its result.
    LocalConnStr = db::localConnectionString(LocalDbPath, QStringLiteral("NotTheBankPassword"));
    QVERIFY(!ReadUploadablePapers(QStringLiteral("user6"), true, rows));
}

void TestPaperExchange::paperRow_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<int>("result");

    // The 3 is a result code and not the raised upload count, although both are 3 in this row:
    // paperRowCarriesTheWholeKind() gets 3 as well for a paper added without any 上传数.
    QTest::newRow("added") << "user6" << 21 << true << 3;
    // The boundary: 20 questions are still too few, while the 21 of the row above are enough.
    QTest::newRow("20 questions") << "user6" << 20 << true << 0;
    // With 25 questions the size is no obstacle, so the result 1 comes from the owner alone.
    QTest::newRow("another's paper") << "user7" << 25 << true << 1;
    QTest::newRow("server down") << "user6" << 25 << false << -2;
}

void TestPaperExchange::paperRow()
{
    QFETCH(QString, owner);
    QFETCH(int, questions);
    QFETCH(bool, serverUp);
    QFETCH(int, result);
    f.addLocalPaper(QStringLiteral("p1"), owner, questions, {{QStringLiteral("上传数"), 2}});
    if (!serverUp)
        RemoteConnStr = DeadServer;

    QCOMPARE(UploadPaperRecord(QStringLiteral("p1")), result);
    // The local count rises before anything is sent, whatever follows.
    QCOMPARE(localUploads(QStringLiteral("p1")), 3);
    // An accepted row carries the count after it was raised, 3 and not 2. With every other result
    // the server holds no paper at all.
    if (result == 3)
        QCOMPARE(f.remoteValue(QStringLiteral("SELECT 上传数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), 3);
    else
        QCOMPARE(f.remoteValue(QStringLiteral("SELECT count(*) FROM 试卷库")).toInt(), 0);

    // A paper that is not in the local bank: nothing sent, nothing changed.
    QCOMPARE(UploadPaperRecord(QStringLiteral("none")), -2);
    QCOMPARE(localUploads(QStringLiteral("p1")), 3);
}

// Codes of two characters must arrive uncut, and a local 修改否 of -1 is stored on the server as 1.
// downloadCopy() checks the way back, from 1 to -1.
void TestPaperExchange::paperRowCarriesTheWholeKind()
{
    f.addLocalPaper(QStringLiteral("p1"), QStringLiteral("user6"), 21,
                    {{QStringLiteral("性质"), QStringLiteral("13")}, {QStringLiteral("难度"), QStringLiteral("12")},
                     {QStringLiteral("修改否"), -1}});
    QCOMPARE(UploadPaperRecord(QStringLiteral("p1")), 3);
    db::Recordset rs = f.remoteAdmin().query(QStringLiteral("SELECT 性质, 难度, 修改否 FROM 试卷库"));
    rs.MoveFirst();
    QCOMPARE(rs.text(QStringLiteral("性质")), QStringLiteral("13"));
    QCOMPARE(rs.text(QStringLiteral("难度")), QStringLiteral("12"));
    QCOMPARE(rs.toInt(QStringLiteral("修改否")), 1);

    // A mark that is no byte fails before the count rises.
    f.addLocalPaper(QStringLiteral("p2"), QStringLiteral("user6"), 21, {{QStringLiteral("虚拟金"), 300}});
    // 300 is beyond 255, the largest byte. Unlike the failures in paperRow(), this one comes
    // before the local count is raised, so 上传数 stays 0.
    QCOMPARE(UploadPaperRecord(QStringLiteral("p2")), -2);
    QCOMPARE(localUploads(QStringLiteral("p2")), 0);
}

// Any mark from the server is returned as it is. The value -1 says the server has no such paper,
// and -2 that no mark could be read, be it NULL or the server out of reach.
void TestPaperExchange::creditLookup()
{
    QCOMPARE(GetRemotePaperCredit(QStringLiteral("p1")), std::int16_t(-1));
    f.addRemotePaper(QStringLiteral("p1"), QStringLiteral("user6"), {{QStringLiteral("信誉度"), 8}});
    QCOMPARE(GetRemotePaperCredit(QStringLiteral("p1")), std::int16_t(8));
    // The column is declared NOT NULL, so the constraint has to go before a NULL mark can be
    // stored.
    f.remoteAdmin().executeScript(QStringLiteral("ALTER TABLE 试卷库 ALTER COLUMN 信誉度 DROP NOT NULL;"
                                                 "UPDATE 试卷库 SET 信誉度 = NULL"));
    QCOMPARE(GetRemotePaperCredit(QStringLiteral("p1")), std::int16_t(-2));
    RemoteConnStr = DeadServer;
    QCOMPARE(GetRemotePaperCredit(QStringLiteral("p1")), std::int16_t(-2));
    // The recount reports a lost server with -1, not with the -2 of the credit lookup; the two
    // results must not be tested alike.
    QCOMPARE(RecountRemotePaper(QStringLiteral("p1")), -1);
}

// ---- questions ---------------------------------------------------------------

void TestPaperExchange::questionMarks_data()
{
    QTest::addColumn<int>("local");
    QTest::addColumn<int>("server");
    QTest::newRow("0") << 0 << 4;
    QTest::newRow("3") << 3 << 7;
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("9") << 9 << 9;
}

void TestPaperExchange::questionMarks()
{
    QFETCH(int, local);
    QFETCH(int, server);
    // The question's paper must already be on the server under this user, since a question for
    // another's paper is refused, as questionFailures() shows.
    f.addRemotePaper(QStringLiteral("p1"), QStringLiteral("user6"));
    f.addLocalQuestion(QStringLiteral("q1"), QStringLiteral("p1"), {{QStringLiteral("信誉度"), local}});
    int pictures = -1;
    QCOMPARE(UploadQuestionRecord(QStringLiteral("q1"), pictures), 1);
    QCOMPARE(remoteQuestion(QStringLiteral("q1")).toInt(QStringLiteral("信誉度")), server);
    // The raised mark is for the server only; the local row keeps its own.
    QCOMPARE(localQuestion(QStringLiteral("q1")).toInt(QStringLiteral("信誉度")), local);
}

// The first upload returns 1 for added, the second 0 for updated. An update replaces the
// question's content and its paper, raises the server's 上传数 by one, and leaves the download,
// answer, rating and audit values and 虚拟金 as the server has them.
void TestPaperExchange::secondUploadKeepsTheServersValues()
{
    f.addRemotePaper(QStringLiteral("p1"), QStringLiteral("user6"));
    // Gives the question a paper of the same user to move to further down.
    f.addRemotePaper(QStringLiteral("p2"), QStringLiteral("user6"));
    f.addLocalQuestion(QStringLiteral("q1"), QStringLiteral("p1"),
                       {{QStringLiteral("答题数"), 40}, {QStringLiteral("答对数"), 30}, {QStringLiteral("性质"), QStringLiteral("13")}});
    int pictures = 0;
    QCOMPARE(UploadQuestionRecord(QStringLiteral("q1"), pictures), 1);
    db::Recordset rs = remoteQuestion(QStringLiteral("q1"));
    QCOMPARE(rs.toInt(QStringLiteral("上传数")), 1);
    QCOMPARE(rs.toInt(QStringLiteral("下载数")), 0);
    QCOMPARE(rs.toInt(QStringLiteral("答题数")), 0);   // local statistics stay local
    QCOMPARE(rs.text(QStringLiteral("性质")), QStringLiteral("13"));

    // These values differ from the local ones, for example 5 answers against 40, so an update that
    // wrote the local statistics over them would be seen.
    f.remoteAdmin().execute(QStringLiteral("UPDATE 总题库 SET 答题数 = 5, 答对数 = 4, 下载数 = 2, 审核员 = 'user9',"
                                           " 审核日期 = '2023-03-04 05:06:07', 虚拟金 = 3, 评价数 = 6"));
    // Moved locally to another paper: it moves on the server too.
    f.local().execute(QStringLiteral("UPDATE 总题库 SET 试卷号 = 'p2', 问题 = '改过' WHERE 发表号 = 'q1'"));
    QCOMPARE(UploadQuestionRecord(QStringLiteral("q1"), pictures), 0);
    rs = remoteQuestion(QStringLiteral("q1"));
    QCOMPARE(rs.toInt(QStringLiteral("上传数")), 2);
    QCOMPARE(rs.toInt(QStringLiteral("下载数")), 2);
    QCOMPARE(rs.toInt(QStringLiteral("答题数")), 5);
    QCOMPARE(rs.toInt(QStringLiteral("答对数")), 4);
    QCOMPARE(rs.toInt(QStringLiteral("评价数")), 6);
    QCOMPARE(rs.text(QStringLiteral("审核员")), QStringLiteral("user9"));
    QCOMPARE(rs.toDateTime(QStringLiteral("审核日期")), QDateTime(QDate(2023, 3, 4), QTime(5, 6, 7)));
    QCOMPARE(rs.toInt(QStringLiteral("虚拟金")), 3);
    QCOMPARE(rs.text(QStringLiteral("试卷号")), QStringLiteral("p2"));
    QCOMPARE(rs.text(QStringLiteral("问题")), QStringLiteral("改过"));
}

void TestPaperExchange::pictures_data()
{
    QTest::addColumn<QString>("type1");
    QTest::addColumn<QString>("type2");
    QTest::addColumn<int>("count");
    QTest::newRow("first picture") << "gif" << "" << 1;
    QTest::newRow("both pictures") << "png" << "jpg" << 2;
    // Only a picture with a type word that is not blank is counted. The bytes are sent in every
    // row, even where the count is 0.
    QTest::newRow("bytes without a type word") << "" << "" << 0;
    QTest::newRow("blank type word") << " " << "swf" << 1;
}

void TestPaperExchange::pictures()
{
    QFETCH(QString, type1);
    QFETCH(QString, type2);
    QFETCH(int, count);
    // The two pictures differ in length and seed, so storing one in the other's column cannot go
    // unnoticed.
    const QByteArray first = picture(50 * 1024, 7);
    const QByteArray second = picture(1234, 9);
    f.addRemotePaper(QStringLiteral("p1"), QStringLiteral("user6"));
    f.addLocalQuestion(QStringLiteral("q1"), QStringLiteral("p1"),
                       {{QStringLiteral("图片"), type1}, {QStringLiteral("位图"), first},
                        {QStringLiteral("图片2"), type2}, {QStringLiteral("位图2"), second}});
    // No valid count is -1, so the row that expects 0 proves that the call sets the variable.
    int pictures = -1;
    QCOMPARE(UploadQuestionRecord(QStringLiteral("q1"), pictures), 1);
    QCOMPARE(pictures, count);
    const db::Recordset rs = remoteQuestion(QStringLiteral("q1"));
    QCOMPARE(md5(rs.bytes(QStringLiteral("位图"))), md5(first));
    QCOMPARE(md5(rs.bytes(QStringLiteral("位图2"))), md5(second));
    // In the blank row this compares a single space, so the type word must be stored untrimmed.
    QCOMPARE(rs.text(QStringLiteral("图片")), type1);
}

void TestPaperExchange::questionFailures()
{
    int pictures = -1;
    // -1 means the question is not in the local bank. The picture count is set to 0 on this path
    // too, so a caller adding it up gets no stale number.
    QCOMPARE(UploadQuestionRecord(QStringLiteral("none"), pictures), -1);
    QCOMPARE(pictures, 0);

    // Another's paper: the server refuses, nothing is stored.
    f.addRemotePaper(QStringLiteral("p7"), QStringLiteral("user7"));
    f.addLocalQuestion(QStringLiteral("q7"), QStringLiteral("p7"), {{QStringLiteral("图片"), QStringLiteral("gif")}});
    QCOMPARE(UploadQuestionRecord(QStringLiteral("q7"), pictures), -2);
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT count(*) FROM 总题库")).toInt(), 0);

    // The same question gives -2 again: from the result alone a refusal cannot be told from a lost
    // server.
    RemoteConnStr = DeadServer;
    QCOMPARE(UploadQuestionRecord(QStringLiteral("q7"), pictures), -2);
}

// ---- the upload loop -------------------------------------------------------------

void TestPaperExchange::uploadLoop()
{
    // More questions than one batch sends.
    const int total = QuestionUploadBatch + 10;
    f.addLocalPaperWithQuestions(QStringLiteral("p1"), QStringLiteral("user6"), total);
    // p1-1 has two pictures and p1-2 has one, hence 2 questions with pictures and 3 pictures in
    // the tally.
    f.local().execute(QStringLiteral("UPDATE 总题库 SET 图片 = 'gif', 图片2 = 'png' WHERE 发表号 = 'p1-1'"));
    f.local().execute(QStringLiteral("UPDATE 总题库 SET 图片 = 'jpg' WHERE 发表号 = 'p1-2'"));
    // The paper row goes first, because the server takes questions only for a paper it holds under
    // this user.
    QCOMPARE(UploadPaperRecord(QStringLiteral("p1")), 3);

    QuestionUploadTally tally;
    QList<int> positions;
    QStringList missing;
    QuestionUploadSteps steps;
    // Lies in the second batch, so at position 3, within the first, it has been listed but its row
    // has not been read yet.
    const QString deleted = QStringLiteral("p1-%1").arg(QuestionUploadBatch + 5);
    // Positions count from 1. A failing QCOMPARE in here marks the test as failed but returns only
    // from the lambda, so the upload still runs on.
    steps.beforeQuestion = [&](const QuestionUploadTally& t, int position) {
        positions << position;
        // The counts before each question, as if they went up one by one.
        QCOMPARE(t.added, position - 1 - t.failed);
        // A question deleted after the listing, before its batch is read, is
        // reported, and the upload goes on.
        if (position == 3)
            f.local().execute(QStringLiteral("DELETE FROM 总题库 WHERE 发表号 = ?"), {deleted});
    };
    steps.missing = [&](const QString& id) { missing << id; };

    QCOMPARE(UploadPaperQuestions(QStringLiteral("p1"), tally, steps), QuestionUploadEnd::Completed);
    // The callback runs for the deleted question as well, so there is one position for each listed
    // question.
    QCOMPARE(positions.size(), total);
    QCOMPARE(positions.last(), total);
    QCOMPARE(missing, QStringList{deleted});
    QCOMPARE(tally.total, total);
    QCOMPARE(tally.added, total - 1);
    QCOMPARE(tally.updated, 0);
    QCOMPARE(tally.failed, 1);
    QCOMPARE(tally.withPictures, 2);
    QCOMPARE(tally.pictures, 3);
    // The server's 总题数 follows the questions actually stored and leaves out the deleted one. An
    // explicit recount arrives at the same number.
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 总题数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), total - 1);
    QCOMPARE(RecountRemotePaper(QStringLiteral("p1")), total - 1);

    // Again: every question is updated.
    QCOMPARE(UploadPaperQuestions(QStringLiteral("p1"), tally), QuestionUploadEnd::Completed);
    QCOMPARE(tally.updated, total - 1);
    QCOMPARE(tally.added, 0);

    f.addLocalPaper(QStringLiteral("p2"), QStringLiteral("user6"), 25);
    // The paper row claims 25 questions but none are in the bank. The result goes by the question
    // rows, not by that number.
    QCOMPARE(UploadPaperQuestions(QStringLiteral("p2"), tally), QuestionUploadEnd::NoQuestions);
}

void TestPaperExchange::uploadLoopStopsAtTheFirstFailure_data()
{
    QTest::addColumn<int>("refused");    // the position of a question the server refuses; 0: none
    QTest::addColumn<int>("lostAfter");  // the server is lost after this position; 0: never
    QTest::addColumn<int>("stopsAt");

    QTest::newRow("refused in the first batch") << 10 << 0 << 10;
    QTest::newRow("refused in the second batch") << QuestionUploadBatch + 20 << 0 << QuestionUploadBatch + 20;
    // The connection is changed at the last position of the first batch, yet that question still
    // counts as added, because its batch has been sent by then. The loss shows only when the
    // second batch is due, at the next position.
    QTest::newRow("server lost after the first batch") << 0 << QuestionUploadBatch << QuestionUploadBatch + 1;
}

void TestPaperExchange::uploadLoopStopsAtTheFirstFailure()
{
    QFETCH(int, refused);
    QFETCH(int, lostAfter);
    QFETCH(int, stopsAt);
    // Leaves questions behind every stopping point, so that storing any of them after the failure
    // would change the counts below.
    const int total = 2 * QuestionUploadBatch + 10;
    f.addLocalPaperWithQuestions(QStringLiteral("p1"), QStringLiteral("user6"), total);
    // The server refuses a question without a kind.
    if (refused > 0)
        f.local().execute(QStringLiteral("UPDATE 总题库 SET 性质 = NULL WHERE 发表号 = ?"),
                          {QStringLiteral("p1-%1").arg(refused)});
    QCOMPARE(UploadPaperRecord(QStringLiteral("p1")), 3);

    QuestionUploadTally tally;
    int last = 0;
    int addedBeforeLast = -1;
    QuestionUploadSteps steps;
    // Called for the failing question too, so last ends on its position. With the refusal at 10,
    // t.added is 9 there.
    steps.beforeQuestion = [&](const QuestionUploadTally& t, int position) {
        last = position;
        addedBeforeLast = t.added;
        // Positions start at 1, so a lostAfter of 0 never matches.
        if (position == lostAfter)
            RemoteConnStr = DeadServer;
    };
    QCOMPARE(UploadPaperQuestions(QStringLiteral("p1"), tally, steps), QuestionUploadEnd::Stopped);
    QCOMPARE(last, stopsAt);
    // A refusal inside a batch does not undo the questions ahead of it: refused at 10, the first 9
    // stay added.
    QCOMPARE(tally.added, stopsAt - 1);
    QCOMPARE(addedBeforeLast, stopsAt - 1);
    RemoteConnStr = f.server->conninfo();
    // Those before the failure are stored, none after it, and the server's
    // paper row counts the questions it holds, not the paper's local count.
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT count(*) FROM 总题库")).toInt(), stopsAt - 1);
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 总题数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), stopsAt - 1);
}

// ---- the download copy --------------------------------------------------------------

void TestPaperExchange::downloadCopy()
{
    f.addRemotePaper(QStringLiteral("r1"), QStringLiteral("user7"),
                     {{QStringLiteral("信誉度"), 7}, {QStringLiteral("总题数"), 3}, {QStringLiteral("修改否"), 1},
                      {QStringLiteral("审核日期"), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))}});
    const QByteArray bytes = picture(20000, 3);
    f.addRemoteQuestion(QStringLiteral("r1-1"), QStringLiteral("r1"),
                        {{QStringLiteral("图片"), QStringLiteral("gif")}, {QStringLiteral("位图"), bytes},
                         {QStringLiteral("图片2"), QStringLiteral("png")}, {QStringLiteral("位图2"), bytes},
                         {QStringLiteral("答题数"), 9}, {QStringLiteral("审核员"), QStringLiteral("user9")}});
    f.addRemoteQuestion(QStringLiteral("r1-2"), QStringLiteral("r1"));
    f.addRemoteQuestion(QStringLiteral("r1-3"), QStringLiteral("r1"), {{QStringLiteral("性质"), QStringLiteral("13")}});
    // A local question of another paper with the same identifier, answered
    // often here: it is overwritten and moves to the downloaded paper.
    f.addLocalPaper(QStringLiteral("mine"), QStringLiteral("user6"), 1);
    f.addLocalQuestion(QStringLiteral("r1-2"), QStringLiteral("mine"),
                       {{QStringLiteral("答题数"), 50}, {QStringLiteral("答对数"), 40}, {QStringLiteral("随机数"), 0.5}});

    db::Recordset paper;
    // The paper row is taken from the server here, and CopyRemotePaper() saves it from this
    // recordset. Only the questions are read during the copy.
    QVERIFY(FetchRemotePaper(QStringLiteral("r1"), 0, paper));
    paper.MoveFirst();
    QCOMPARE(paper.text(QStringLiteral("编号")), QStringLiteral("r1"));

    PaperDownloadTally tally;
    QList<int> positions;
    PaperDownloadSteps steps;
    // Runs after the paper row is saved and counted, so the tally already shows 1.
    steps.paperSaved = [&](const PaperDownloadTally& t) { QCOMPARE(t.papersAdded, 1); };
    steps.questionSaved = [&](const PaperDownloadTally&, int position) { positions << position; };
    QVERIFY(CopyRemotePaper(QStringLiteral("r1"), paper, tally, steps));
    QCOMPARE(positions, (QList<int>{1, 2, 3}));
    QCOMPARE(tally.total, 3);
    // r1-1 and r1-3 are new; r1-2 replaces the local question of that identifier.
    QCOMPARE(tally.added, 2);
    QCOMPARE(tally.overwritten, 1);
    QCOMPARE(tally.withPictures, 1);
    QCOMPARE(tally.pictures, 2);
    QCOMPARE(tally.errors, 0);

    db::Recordset p = f.local().query(QStringLiteral("SELECT * FROM 试卷库 WHERE 编号 = 'r1'"));
    p.MoveFirst();
    // The downloaded paper gets 排序 0 and the local form of 修改否, -1 for the server's 1. The
    // question count and audit date are kept as they were.
    QCOMPARE(p.toInt(QStringLiteral("排序")), 0);
    QCOMPARE(p.toInt(QStringLiteral("修改否")), -1);
    QCOMPARE(p.toInt(QStringLiteral("总题数")), 3);
    QCOMPARE(p.toDateTime(QStringLiteral("审核日期")), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    // Answer statistics start from zero here, whether they came from the server (9 answers on
    // r1-1) or stood in the local row (50 and 40 on r1-2).
    for (const QString& id : {QStringLiteral("r1-1"), QStringLiteral("r1-2"), QStringLiteral("r1-3")}) {
        const db::Recordset q = localQuestion(id);
        QCOMPARE(q.toInt(QStringLiteral("答题数")), 0);
        QCOMPARE(q.toInt(QStringLiteral("答对数")), 0);
        QCOMPARE(q.toDouble(QStringLiteral("随机数")), 0.0);
        QCOMPARE(q.text(QStringLiteral("试卷号")), QStringLiteral("r1"));
    }
    const db::Recordset q1 = localQuestion(QStringLiteral("r1-1"));
    QCOMPARE(md5(q1.bytes(QStringLiteral("位图2"))), md5(bytes));
    // The auditor's name, unlike the statistics, is carried over.
    QCOMPARE(q1.text(QStringLiteral("审核员")), QStringLiteral("user9"));
    QCOMPARE(localQuestion(QStringLiteral("r1-3")).text(QStringLiteral("性质")), QStringLiteral("13"));

    // Once more: the paper row and every question are overwritten.
    QVERIFY(FetchRemotePaper(QStringLiteral("r1"), 1, paper));
    paper.MoveFirst();
    QVERIFY(CopyRemotePaper(QStringLiteral("r1"), paper, tally));
    QCOMPARE(tally.papersOverwritten, 1);
    // The tally is reused from the first copy, which had counted 1 overwritten; 3 and not 4 shows
    // that each copy starts it anew.
    QCOMPARE(tally.overwritten, 3);
}

void TestPaperExchange::downloadCopyLostAfterThePaperRow()
{
    f.addRemotePaper(QStringLiteral("r1"), QStringLiteral("user7"), {{QStringLiteral("信誉度"), 7}, {QStringLiteral("总题数"), 2}});
    f.addRemoteQuestion(QStringLiteral("r1-1"), QStringLiteral("r1"));
    db::Recordset paper;
    QVERIFY(FetchRemotePaper(QStringLiteral("r1"), 0, paper));
    paper.MoveFirst();
    // The server is lost between fetching the paper row and copying, so the row can still be saved
    // while the questions cannot be read.
    RemoteConnStr = DeadServer;

    PaperDownloadTally tally;
    QVERIFY(!CopyRemotePaper(QStringLiteral("r1"), paper, tally));
    QCOMPARE(tally.errors, 1);
    QCOMPARE(tally.papersAdded, 1);
    // The saved paper row is not taken back after the failure. It keeps the server's count of 2
    // although no question arrived, so 总题数 alone does not prove a complete download.
    QCOMPARE(f.localValue(QStringLiteral("SELECT 总题数 FROM 试卷库 WHERE 编号 = 'r1'")).toInt(), 2);
    QCOMPARE(f.localValue(QStringLiteral("SELECT count(*) FROM 总题库 WHERE 试卷号 = 'r1'")).toInt(), 0);

    // Without a grant the server gives no questions.
    RemoteConnStr = f.server->conninfo();
    // The paper row fetched earlier is used again, so with the server back the missing grant is
    // what makes this copy fail.
    f.remoteAdmin().execute(QStringLiteral("DELETE FROM brx_download_grants"));
    QVERIFY(!CopyRemotePaper(QStringLiteral("r1"), paper, tally));
}

// The class with Q_OBJECT is defined in this .cpp, so the code moc generates for it has to be
// included here, after the class.
QTEST_MAIN(TestPaperExchange)
#include "tst_paperexchange.moc"
