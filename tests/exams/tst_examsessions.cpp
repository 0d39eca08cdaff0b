// The examinee's password and exam on the central bank, as the login role
// can call them: failed checks counted and locked within one statement, across
// sessions and whatever the caller rolls back, without disturbing an exam
// under way; the exam's time and result kept by the server; and the passwords
// a build or a category reset leaves behind.
#include "ExamFixture.h"

using namespace exams_test;

namespace {

// The checks of one statement, in the order of the passwords: their receipts.
QStringList tryInOneStatement(db::Connection& c, const QStringList& passwords)
{
    QStringList quoted;
    for (const QString& p : passwords)
        quoted << QLatin1Char('"') + p + QLatin1Char('"');
    return c
        .scalar(QStringLiteral("SELECT string_agg(brx_exam_try_password('K', 'e1', p), ',' ORDER BY o)"
                               " FROM unnest(?::text[]) WITH ORDINALITY AS u(p, o)"),
                {QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}')})
        .toString()
        .split(QLatin1Char(','));
}

QList<int> results(db::Connection& c, const QStringList& receipts)
{
    QList<int> out;
    for (const QString& r : receipts)
        out << checkResult(c, r).result;
    return out;
}

} // namespace

class TestExamSessions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void lockedWithinOneStatement();
    void lockedAcrossSessions();
    void rolledBackChecksTellNothing();
    void lockAndFailuresExpire();
    void handInOnceOnly_data();
    void handInOnceOnly();
    void timeKeptByTheServer();
    void validityByTheServersClock();
    void buildAndResetVoidOldPasswords();

private:
    // Stores the answer to question n of e1's set through the session.
    int answer(db::Connection& c, const QString& key, int n, const QString& text) const;
    // e1's stored result: his row's figures and his set's answers and scores.
    QString storedResult() const;

    std::unique_ptr<ExamServer> m_db;
};

void TestExamSessions::init()
{
    m_db = std::make_unique<ExamServer>();
    BRX_REQUIRE_EXAMS(*m_db);
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55"));
    m_db->addQuestion(QStringLiteral("Q1"), QStringLiteral("2"), QStringLiteral("A"), 2);
    m_db->addQuestion(QStringLiteral("Q2"), QStringLiteral("2"), QStringLiteral("B"), 1);
    m_db->exec(QStringLiteral(
        "INSERT INTO 考题库 (考类, 考试人, 发表号, 顺序号) VALUES ('K', 'e1', 'Q1', 1), ('K', 'e1', 'Q2', 2)"));
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 考试分钟 = 30, 总题数 = 2"));
    m_db->createAccount(AdminAccount1(), AdminPassword, 9);
}

void TestExamSessions::cleanup()
{
    m_db.reset();
}

int TestExamSessions::answer(db::Connection& c, const QString& key, int n, const QString& text) const
{
    const db::Recordset row = m_db->query(
        QStringLiteral("SELECT 主键, xmin::text AS 版本 FROM 考题库 WHERE 考试人 = 'e1' AND 顺序号 = ?"), {n});
    return c
        .scalar(QStringLiteral(
                    "SELECT 状态 FROM brx_exam_answer(?::text, ?::integer, ?::text, ?::text, localtimestamp)"),
                {key, row.value(QStringLiteral("主键")), row.value(QStringLiteral("版本")), text})
        .toInt();
}

QString TestExamSessions::storedResult() const
{
    return m_db
        ->scalar(QStringLiteral(
            "SELECT concat_ws('|', s.考毕否, s.百分分, s.已用分钟, s.总对数, s.总题分, s.单选对数,"
            " (SELECT string_agg(concat_ws('/', k.考试回答, k.考试得分), ';' ORDER BY k.顺序号) FROM 考题库 k"
            "  WHERE k.考类 = s.考类 AND k.考试人 = s.考试人))"
            " FROM 考生表 s WHERE s.考试人 = 'e1'"))
        .toString();
}

// ---- failed checks ---------------------------------------------------------------------------------

// A hundred guesses in one statement: five are judged, the rest (the right
// one among them) refused. The examinee who signed in before answers and
// hands in all the same.
void TestExamSessions::lockedWithinOneStatement()
{
    db::Connection examinee = m_db->login();
    const QString key = openSession(examinee, QStringLiteral("55"));
    QVERIFY(!key.isEmpty());

    db::Connection attacker = m_db->login();
    QStringList guesses;
    for (int p = 0; p < 100; ++p)
        guesses << QString::number(p);
    const QList<int> outcomes = results(attacker, tryInOneStatement(attacker, guesses));
    QCOMPARE(outcomes.size(), 100);
    QCOMPARE(outcomes.mid(0, 5), QList<int>(5, 0));
    QCOMPARE(outcomes.mid(5), QList<int>(95, 2)); // "55" too
    // Six wrong, then the right one: refused.
    QCOMPARE(results(attacker, tryInOneStatement(attacker, {QStringLiteral("1"), QStringLiteral("55")})),
             (QList<int>{2, 2}));

    QCOMPARE(answer(examinee, key, 1, QStringLiteral("A")), 1);
    QCOMPARE(examinee.scalar(QStringLiteral("SELECT brx_exam_finish(?::text, 3)"), {key}).toInt(), 1);
    QCOMPARE(examinee.query(QStringLiteral("SELECT * FROM brx_exam_mark('e1', 'K', ?::text, NULL, NULL)"), {key})
                 .RecordCount(),
             1);
    QCOMPARE(storedResult(), QStringLiteral("1|66.67|3|1|3|1|A/2;0"));
}

// Six wrong checks, each from a database session of its own, lock the seventh
// with the right password; an exam under way goes on.
void TestExamSessions::lockedAcrossSessions()
{
    db::Connection examinee = m_db->login();
    const QString key = openSession(examinee, QStringLiteral("55"));

    std::vector<db::Connection> sessions;
    QSet<int> backends;
    for (int i = 0; i < 7; ++i) {
        sessions.push_back(m_db->login());
        backends << sessions.back().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    }
    QCOMPARE(backends.size(), 7);
    QList<int> outcomes;
    for (int i = 0; i < 6; ++i)
        outcomes << checkResult(sessions[i], tryPassword(sessions[i], QString::number(100 + i))).result;
    QCOMPARE(outcomes, (QList<int>{0, 0, 0, 0, 0, 2}));
    const PasswordCheck right = checkResult(sessions[6], tryPassword(sessions[6], QStringLiteral("55")));
    QCOMPARE(right.result, 2);
    QVERIFY(right.key.isEmpty());

    QCOMPARE(answer(examinee, key, 2, QStringLiteral("B")), 1);
    QCOMPARE(examinee.scalar(QStringLiteral("SELECT brx_exam_minutes(?::text, 4)"), {key}).toInt(), 1);
    QCOMPARE(examinee.query(QStringLiteral("SELECT * FROM brx_exam_questions(?::text, 10)"), {key}).RecordCount(), 2);
    QCOMPARE(examinee.scalar(QStringLiteral("SELECT brx_exam_finish(?::text, 5)"), {key}).toInt(), 1);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("百分分")).toFloat(),
             33.33f);
}

// A check's outcome is told only once it is committed: inside the caller's
// transaction, under a savepoint, or from a second session before the commit,
// the receipt tells nothing; rolled back, it is gone.
void TestExamSessions::rolledBackChecksTellNothing()
{
    db::Connection c = m_db->login();
    c.begin();
    const QString receipt = tryPassword(c, QStringLiteral("55"));
    db::Connection other = m_db->login();
    QVERIFY(fails(other, QStringLiteral("SELECT * FROM brx_exam_password_result(?::text)"), {receipt}));
    QVERIFY(fails(c, QStringLiteral("SELECT * FROM brx_exam_password_result(?::text)"), {receipt}));
    c.rollback();
    QVERIFY(fails(c, QStringLiteral("SELECT * FROM brx_exam_password_result(?::text)"), {receipt}));

    c.begin();
    c.execute(QStringLiteral("SAVEPOINT s"));
    const QString saved = tryPassword(c, QStringLiteral("55"));
    c.execute(QStringLiteral("RELEASE SAVEPOINT s"));
    QVERIFY(fails(c, QStringLiteral("SELECT * FROM brx_exam_password_result(?::text)"), {saved}));
    c.rollback();
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM brx_examinee_sessions")), 0);

    // Committed, the outcome is told once.
    const QString told = tryPassword(c, QStringLiteral("55"));
    QCOMPARE(checkResult(c, told).result, 1);
    QVERIFY(fails(c, QStringLiteral("SELECT * FROM brx_exam_password_result(?::text)"), {told}));
}

// A lock lasts ten minutes; failures older than ten minutes count no more.
void TestExamSessions::lockAndFailuresExpire()
{
    db::Connection c = m_db->login();
    results(c,
            tryInOneStatement(c, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    m_db->exec(QStringLiteral("UPDATE brx_examinee_failures SET 失败时间 = ARRAY(SELECT t - interval '11 minutes'"
                              " FROM unnest(失败时间) t)"));
    QCOMPARE(results(c,
                     tryInOneStatement(c,
                                       {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                        QStringLiteral("8"), QStringLiteral("55")})),
             (QList<int>{0, 0, 0, 0, 1}));
    QCOMPARE(results(c, tryInOneStatement(c, {QStringLiteral("9"), QStringLiteral("55")})), (QList<int>{0, 2}));
    QVERIFY(m_db->scalar(QStringLiteral("SELECT 锁定至 - clock_timestamp() BETWEEN interval '9 minutes'"
                                        " AND interval '10 minutes' FROM brx_examinee_failures"))
                .toBool());
    m_db->exec(QStringLiteral("UPDATE brx_examinee_failures SET 锁定至 = clock_timestamp() - interval '1 second'"));
    QVERIFY(!openSession(c, QStringLiteral("55")).isEmpty());
}

// ---- the exam's time and result ------------------------------------------------------------------------

void TestExamSessions::handInOnceOnly_data()
{
    QTest::addColumn<QString>("call");    // the session key, then the row's 主键 and version where named
    QTest::addColumn<QVariant>("answer"); // what the call gives
    QTest::newRow("finish again") << QStringLiteral("SELECT brx_exam_finish(?::text, 29)") << QVariant(2);
    QTest::newRow("minutes") << QStringLiteral("SELECT brx_exam_minutes(?::text, 29)") << QVariant(0);
    QTest::newRow("answer") << QStringLiteral("SELECT 状态 FROM brx_exam_answer(?::text, ?::integer, ?::text, 'B',"
                                              " localtimestamp)")
                            << QVariant(2);
    QTest::newRow("his own mark") << QStringLiteral("SELECT 百分分 FROM brx_exam_mark('e1', 'K', ?::text, NULL, NULL)")
                                  << QVariant(66.67f);
}

// After the hand-in the examinee's calls change nothing: the finish, the
// minutes and answers are refused, and marking again stores the same result.
void TestExamSessions::handInOnceOnly()
{
    QFETCH(QString, call);
    QFETCH(QVariant, answer);
    db::Connection c = m_db->login();
    const QString key = openSession(c, QStringLiteral("55"));
    QCOMPARE(this->answer(c, key, 1, QStringLiteral("A")), 1);
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_finish(?::text, 7)"), {key}).toInt(), 1);
    QCOMPARE(
        c.query(QStringLiteral("SELECT * FROM brx_exam_mark('e1', 'K', ?::text, NULL, NULL)"), {key}).RecordCount(), 1);
    const QString before = storedResult();
    QCOMPARE(before, QStringLiteral("1|66.67|7|1|3|1|A/2;0"));

    db::Params params{key};
    if (call.contains(QStringLiteral("?::integer"))) {
        const db::Recordset row = m_db->query(
            QStringLiteral("SELECT 主键, xmin::text AS 版本 FROM 考题库 WHERE 顺序号 = 2"));
        params << row.value(QStringLiteral("主键")) << row.value(QStringLiteral("版本"));
    }
    const QVariant got = c.scalar(call, params);
    if (answer.typeId() == QMetaType::Float)
        QCOMPARE(got.toFloat(), answer.toFloat());
    else
        QCOMPARE(got.toInt(), answer.toInt());
    QCOMPARE(storedResult(), before);
}

// Minutes grow only, up to 考试分钟; the server's clock measures them too, and
// answers stop when the minutes left at the session's start (and two more)
// have passed; the hand-in still goes through.
void TestExamSessions::timeKeptByTheServer()
{
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 已用分钟 = 20"));
    db::Connection c = m_db->login();
    const QString key = openSession(c, QStringLiteral("55"));
    // The login's reading and writing of his data start no exam time; the
    // first work on the exam does.
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_login(?::text)"), {key}).RecordCount(), 1);
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_enter(?::text, '张三', '一部', '1234567', localtimestamp)"),
                      {key})
                 .toInt(),
             1);
    QVERIFY(m_db->scalar(QStringLiteral("SELECT 开始 FROM brx_examinee_sessions")).isNull());
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_questions(?::text, 10)"), {key}).RecordCount(), 2);
    QCOMPARE(m_db->count(QStringLiteral("SELECT 基准分钟 FROM brx_examinee_sessions WHERE 开始 IS NOT NULL")), 20);
    for (const int given : {25, -3, 21, 2147483647, 10}) {
        QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_minutes(?::text, ?::integer)"), {key, given}).toInt(), 1);
    }
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("已用分钟")).toInt(), 30);

    // Ten minutes were left when the session began: 11 minutes later the
    // answer is still taken, 13 minutes later it is not.
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 已用分钟 = 20"));
    m_db->exec(QStringLiteral("UPDATE brx_examinee_sessions SET 开始 = clock_timestamp() - interval '11 minutes'"));
    QCOMPARE(answer(c, key, 1, QStringLiteral("A")), 1);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("已用分钟")).toInt(), 30);
    m_db->exec(QStringLiteral("UPDATE brx_examinee_sessions SET 开始 = clock_timestamp() - interval '13 minutes'"));
    QCOMPARE(answer(c, key, 2, QStringLiteral("B")), 2);
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_finish(?::text, 0)"), {key}).toInt(), 1);
    QCOMPARE(storedResult(), QStringLiteral("1|66.67|30|0|0|0|A/2;0"));
}

// The row's validity is judged by the server's clock, whatever time the
// caller sends.
void TestExamSessions::validityByTheServersClock()
{
    db::Connection c = m_db->login();
    const QString key = openSession(c, QStringLiteral("55"));
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 有效日 = date_trunc('day', localtimestamp) - interval '1 second'"));
    const db::Recordset row = m_db->query(
        QStringLiteral("SELECT 主键, xmin::text AS 版本 FROM 考题库 WHERE 顺序号 = 1"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT 状态 FROM brx_exam_answer(?::text, ?::integer, ?::text, 'A',"
                                     " '2000-01-01'::timestamp)"),
                      {key, row.value(QStringLiteral("主键")), row.value(QStringLiteral("版本"))})
                 .toInt(),
             2);
    QCOMPARE(checkResult(c, tryPassword(c, QStringLiteral("55"))).result, 0);
    QVERIFY(m_db->scalar(QStringLiteral("SELECT 考试回答 FROM 考题库 WHERE 顺序号 = 1")).isNull());
}

// ---- passwords left behind ---------------------------------------------------------------------------------

// A new set gives a new password and ends the old exam's sessions; a reset of
// the category voids the passwords: an empty one admits nobody.
void TestExamSessions::buildAndResetVoidOldPasswords()
{
    db::Connection c = m_db->login();
    const QString old = openSession(c, QStringLiteral("55"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_build(?::text, ?::text, 'e1', 'K', '{Q1}', '777',"
                                     " localtimestamp, localtimestamp + interval '20 days')"),
                      {AdminAccount1(), AdminPassword})
                 .toInt(),
             1);
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_login(?::text)"), {old}).RecordCount(), 0);
    QVERIFY(openSession(c, QStringLiteral("55")).isEmpty());
    const QString fresh = openSession(c, QStringLiteral("777"));
    QVERIFY(!fresh.isEmpty());

    c.scalar(QStringLiteral("SELECT brx_exam_reset_category(?::text, ?::text, 'K')"), {AdminAccount1(), AdminPassword});
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_login(?::text)"), {fresh}).RecordCount(), 0);
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 有效日 = localtimestamp + interval '1 day'")); // listed again
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("密码")).toString(),
             QString());
    for (const QString& password : {QStringLiteral("777"), QString()})
        QCOMPARE(checkResult(c, tryPassword(c, password)).result, 0);
}

QTEST_GUILESS_MAIN(TestExamSessions)
#include "tst_examsessions.moc"
