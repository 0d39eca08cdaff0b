// The online exam window's clock and the ending of an exam, on a central
// bank of its own with the manual clock: counted and saved minutes, the
// forced hand-in and a marking that fails, the mark, sealing, the hand-in's
// judgement and the result; a hand-in once under an open box, Enter on a
// focused button, and answers kept through a dropped network.
#include "ExamWindowFixture.h"

using namespace exams_test;

namespace {

const QString TimeUp = QStringLiteral("考试时间已用完，已完成强制交卷！");
const QString NetworkFailed = QStringLiteral("网络出错误了！");
const QString HandInTitle = QStringLiteral("是要交卷吗？");
const QString Reread = QStringLiteral("考试过程中，因多次修改同一道试题的数据，现需要重新提取远程数据！");

bool isReport(const QString& text)
{
    return text.startsWith(QStringLiteral("[考生]：e1"));
}

} // namespace

class TestFrmKsKaoShiTime : public ExamWindowTest {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void minutesCountedAndSaved();
    void forcedHandIn();
    void markingFailsAtTheLimit();
    void finishRefusedJudgesNothing();
    void examOverOnTheServer();
    void markThenAnswer();
    void seal_data();
    void seal();
    void handIn_data();
    void handIn();
    void handInRefused();
    void resultInReview();
    void oneHandInUnderTheConfirmation_data();
    void oneHandInUnderTheConfirmation();
    void enterOnFocusedNext();
    void droppedNetwork();
    void sealKeepsWaitingAnswers();
    void zeroCharacterInTypedAnswer();

private:
    // The server stores and scores the answer as the answer button has it.
    void answerOnServer(int position, const QString& answer) const;
    // Closes this test's database to new connections and ends its sessions,
    // or opens it again.
    void dropNetwork(bool dropped) const;
    // The network dropped for as long as it lives.
    class NetworkDown {
    public:
        explicit NetworkDown(const TestFrmKsKaoShiTime* test)
            : m_test(test)
        {
            m_test->dropNetwork(true);
        }
        ~NetworkDown() { m_test->dropNetwork(false); }
        NetworkDown(const NetworkDown&) = delete;
        NetworkDown& operator=(const NetworkDown&) = delete;

    private:
        const TestFrmKsKaoShiTime* m_test;
    };
    void useMinutes(int used) const
    {
        m_db->exec(QStringLiteral("UPDATE 考生表 SET 已用分钟 = ?"), {used});
    }
};

void TestFrmKsKaoShiTime::init()
{
    setUpExam();
}

void TestFrmKsKaoShiTime::cleanup()
{
    tearDownExam();
}

void TestFrmKsKaoShiTime::answerOnServer(int position, const QString& answer) const
{
    const db::Recordset row = m_db->query(
        QStringLiteral("SELECT 主键, xmin::text AS 版本 FROM 考题库 WHERE 考试人 = 'e1' AND 顺序号 = ?"), {position});
    QCOMPARE(SaveExamAnswer(row.toInt(QStringLiteral("主键")), row.text(QStringLiteral("版本")), answer, Now()).status,
             ExamAnswerResult::Stored);
}

void TestFrmKsKaoShiTime::dropNetwork(bool dropped) const
{
    db::Connection super = db::Connection::open(qEnvironmentVariable("BRX_TEST_PG_CONNINFO"), 0);
    const QString name = m_db->server().databaseName();
    super.execute(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS %2").arg(name, dropped ? "false" : "true"));
    if (dropped)
        super.query(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                   " WHERE datname = ? AND pid <> pg_backend_pid()"),
                    {name});
    // The pool's idle connections went with the sessions; the test's own
    // reads must not pick up a dead one.
    db::clearPool();
}

// ---- the clock ----------------------------------------------------------------------------------

void TestFrmKsKaoShiTime::minutesCountedAndSaved()
{
    addSet(smallSet());
    useMinutes(10);
    openExam();
    m_clock->advanceSeconds(59);
    QCOMPARE(m_window->minuteTicks(), 59);
    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 10);
    m_clock->advanceSeconds(1);
    QCOMPARE(m_window->minuteTicks(), 0);
    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 11);
    QCOMPARE(CurrentExaminee.已用分钟, 11);
    QCOMPARE(control<QLabel>(QStringLiteral("labTime1"))->text(), QStringLiteral("79"));
    QCOMPARE(control<QLabel>(QStringLiteral("labTime2"))->text(), QStringLiteral("90"));
    QCOMPARE(m_messages->count(), 0);
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmKsKaoShiTime::forcedHandIn()
{
    addSet(smallSet());
    useMinutes(89);
    openExam();
    goTo(3);
    clickOption(u'C');   // right
    passMinute();

    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 90);
    QCOMPARE(control<QLabel>(QStringLiteral("labTime1"))->text(), QStringLiteral("0"));
    QCOMPARE(control<QLabel>(QStringLiteral("labTime2"))->text(), QStringLiteral("90"));
    QCOMPARE(m_messages->count(), 2);
    QVERIFY(isReport(m_messages->texts().at(0)));
    QCOMPARE(m_messages->texts().at(1), TimeUp);
    QVERIFY(!m_window->examMode());
    QCOMPARE(button(QStringLiteral("dcButMyExit"))->caption(), QStringLiteral("退出"));
    QCOMPARE(examinee(QStringLiteral("考毕否")).toInt(), 1);
    QCOMPARE(gridColour(3), RightColour);
    QCOMPARE(gridColour(1), WrongColour);
    // Review mode: the question on screen read again with its right answer.
    QCOMPARE(shownPosition(), 4);
    QCOMPARE(label(18)->text(), QStringLiteral("ABCDE"));

    // The clock counts nothing more.
    m_messages->clear();
    passMinute();
    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 90);
    QCOMPARE(m_messages->count(), 0);
}

// The time is up and the paper handed in, but the marking fails: the window
// says what happened and offers what still works. The server takes no more
// answers or minutes, so the options, the answer button, the seal and the
// clock rest; the examinee browses and hands in again to have it marked.
void TestFrmKsKaoShiTime::markingFailsAtTheLimit()
{
    addSet(smallSet());
    useMinutes(89);
    refuseMarking();
    openExam();
    goTo(3);
    clickOption(u'C'); // right
    goTo(1);

    passMinute();
    QCOMPARE(m_messages->count(), 1); // and no forced message
    const QString told = m_messages->texts().at(0);
    QVERIFY(told.startsWith(NetworkFailed));
    QVERIFY(told.contains(QStringLiteral("试卷已经交上")));
    QVERIFY(told.contains(QStringLiteral("提交试卷")));
    QVERIFY(m_window->examMode());
    QVERIFY(m_window->handedIn());
    QCOMPARE(examinee(QStringLiteral("考毕否")).toInt(), 1);      // the finish went through
    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 90);
    QCOMPARE(gridColour(3), RightColour);
    QCOMPARE(gridColour(1), WrongColour);

    // Nothing more to answer: a tick changes nothing and names no wrong cause.
    clickOption(u'A');
    QCOMPARE(shownTicks(), QString());
    QVERIFY(button(QStringLiteral("ButHuiDa"))->isHidden());
    QVERIFY(button(QStringLiteral("CmdBiaoJi"))->isHidden());
    QCOMPARE(button(QStringLiteral("dcButMyExit"))->caption(), QStringLiteral("退出"));
    goTo(7);
    QVERIFY(button(QStringLiteral("ButHuiDa"))->isHidden());
    QVERIFY(control<QLineEdit>(QStringLiteral("TextHuiDa"))->isReadOnly());
    passMinute();
    QCOMPARE(m_messages->count(), 1);
    QVERIFY(!m_messages->texts().contains(Reread));
    QCOMPARE(stored(1), QVariant());

    // Handed in again, it is marked.
    m_db->exec(QStringLiteral("DROP TRIGGER refuse_marking ON 考生表"));
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("dcButTiJiao"));
    QCOMPARE(m_messages->count(), 3);
    QVERIFY(isReport(m_messages->texts().at(2)));
    QVERIFY(!m_window->examMode());
    QCOMPARE(examinee(QStringLiteral("总对数")).toInt(), 1);
}

// The server refuses the hand-in: nothing is judged, the exam goes on as it
// was.
void TestFrmKsKaoShiTime::finishRefusedJudgesNothing()
{
    addSet(smallSet());
    m_db->exec(QStringLiteral("CREATE FUNCTION refuse_finish() RETURNS trigger LANGUAGE plpgsql AS $$"
                              " BEGIN IF NEW.考毕否 <> OLD.考毕否 THEN RAISE EXCEPTION 'no finish'; END IF;"
                              " RETURN NEW; END $$"));
    m_db->exec(QStringLiteral("CREATE TRIGGER refuse_finish BEFORE UPDATE ON 考生表"
                              " FOR EACH ROW EXECUTE FUNCTION refuse_finish()"));
    openExam();
    goTo(3);
    clickOption(u'C');
    CurrentExaminee.百分分 = 12.5f;
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("dcButTiJiao"));
    QCOMPARE(m_messages->texts(),
             (QStringList{QStringLiteral("请确认是否【提交所有答案】，完成本次远程考试？"), RemoteDbErrorText}));
    QVERIFY(m_window->examMode());
    QVERIFY(!m_window->handedIn());
    QCOMPARE(gridColour(3), Answered);
    QCOMPARE(gridColour(1), Unanswered);
    QCOMPARE(CurrentExaminee.百分分, 12.5f);
    QCOMPARE(examinee(QStringLiteral("考毕否")).toInt(), 0);
    // Still answering.
    goTo(2);
    clickOption(u'A');
    QCOMPARE(stored(2).toString(), QStringLiteral("A"));
    QCOMPARE(m_messages->count(), 2);
}

// The server's clock says the time is up (or the exam is closed elsewhere):
// the answer is refused, the examinee told, and the paper handed in.
void TestFrmKsKaoShiTime::examOverOnTheServer()
{
    addSet(smallSet());
    openExam();
    m_db->exec(QStringLiteral("UPDATE brx_examinee_sessions SET 开始 = clock_timestamp() - interval '100 minutes'"));
    goTo(3);
    clickOption(u'C');
    QCOMPARE(m_messages->count(), 2);
    QVERIFY(m_messages->texts().at(0).contains(QStringLiteral("考试时间已到")));
    QVERIFY(isReport(m_messages->texts().at(1)));
    QVERIFY(!m_window->examMode());
    QVERIFY(stored(3).isNull());
    QCOMPARE(examinee(QStringLiteral("考毕否")).toInt(), 1);
    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 90); // measured by the server, up to the limit
}

// ---- mark and seal ---------------------------------------------------------------------------------

void TestFrmKsKaoShiTime::markThenAnswer()
{
    addSet(smallSet());
    openExam();
    goTo(7);
    QCOMPARE(button(QStringLiteral("CmdBiaoJi"))->caption(), QStringLiteral("标记 7"));
    click(QStringLiteral("CmdBiaoJi"));
    QCOMPARE(gridColour(7), Marked);
    QVERIFY(stored(7, QStringLiteral("标记人")).toString().isEmpty());   // nothing stored
    control<QLineEdit>(QStringLiteral("TextHuiDa"))->setText(QStringLiteral("x"));
    click(QStringLiteral("ButHuiDa"));
    QCOMPARE(gridColour(7), Answered);
}

void TestFrmKsKaoShiTime::seal_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestFrmKsKaoShiTime::seal()
{
    QFETCH(bool, yes);
    addSet(smallSet());
    useMinutes(30);
    openExam();
    m_clock->advanceSeconds(20);
    m_messages->queueAnswer(yes ? ui::Result::Yes : ui::Result::No);
    click(QStringLiteral("dcButMyExit"));

    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().text, QStringLiteral("请确认，是否要封卷，有时间再来考试？"));
    QCOMPARE(m_messages->last().title, QStringLiteral("封卷"));
    QCOMPARE(m_messages->last().buttons, ui::Buttons::YesNo);
    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), yes ? 31 : 30);
    QCOMPARE(m_window->isHidden(), yes);
    if (!yes) {
        m_clock->advanceSeconds(40);   // the clock ran on
        QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 31);
    }
}

// ---- hand-in ---------------------------------------------------------------------------------------

void TestFrmKsKaoShiTime::handIn_data()
{
    QTest::addColumn<QList<double>>("points");
    QTest::addColumn<QStringList>("answers");    // "" unanswered; answers of kind 2 are "A"
    QTest::addColumn<float>("percentage");
    QTest::addColumn<QList<unsigned>>("colours");
    QTest::newRow("2, 2, 1 with two right") << QList<double>{2, 2, 1} << QStringList{"A", "A", ""} << 80.0f
                                            << QList<unsigned>{RightColour, RightColour, WrongColour};
    QTest::newRow("17 of 30") << QList<double>{10, 7, 13} << QStringList{"A", "A", "B"} << 56.67f
                              << QList<unsigned>{RightColour, RightColour, WrongColour};
    QTest::newRow("all worth 0") << QList<double>{0, 0} << QStringList{"A", ""} << 0.0f
                                 << QList<unsigned>{RightColour, WrongColour};
    QTest::newRow("case counts") << QList<double>{1, 1} << QStringList{"a", "A"} << 50.0f
                                 << QList<unsigned>{WrongColour, RightColour};
}

void TestFrmKsKaoShiTime::handIn()
{
    QFETCH(QList<double>, points);
    QFETCH(QStringList, answers);
    QFETCH(float, percentage);
    QFETCH(QList<unsigned>, colours);
    QList<SetQuestion> set;
    for (int i = 0; i < points.size(); ++i)
        set << SetQuestion{QStringLiteral("H%1").arg(i + 1), QStringLiteral("2"), QStringLiteral("A"), points[i]};
    addSet(set);
    useMinutes(12);
    logIn();
    for (int i = 0; i < answers.size(); ++i) {
        if (!answers[i].isEmpty())
            answerOnServer(i + 1, answers[i]);
    }
    open();
    goTo(2);
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("dcButTiJiao"));

    QCOMPARE(m_messages->count(), 2);
    QCOMPARE(m_messages->texts().at(0), QStringLiteral("请确认是否【提交所有答案】，完成本次远程考试？"));
    QCOMPARE(m_messages->messages().at(0).request.title, HandInTitle);
    QVERIFY(isReport(m_messages->texts().at(1)));
    QCOMPARE(CurrentExaminee.百分分, percentage);
    QCOMPARE(examinee(QStringLiteral("百分分")).toFloat(), percentage);   // the marking's own figure agrees
    QCOMPARE(examinee(QStringLiteral("考毕否")).toInt(), 1);
    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 12);
    for (int n = 1; n <= colours.size(); ++n)
        QCOMPARE(gridColour(n), colours[n - 1]);
    QVERIFY(!m_window->examMode());
    QCOMPARE(button(QStringLiteral("dcButTiJiao"))->caption(), QStringLiteral("查看成绩"));
    QCOMPARE(button(QStringLiteral("dcButMyExit"))->caption(), QStringLiteral("退出"));
    QVERIFY(control<QWidget>(QStringLiteral("cmdNext"))->isHidden());
    QVERIFY(control<QWidget>(QStringLiteral("CmdBiaoJi"))->isHidden());
    QCOMPARE(shownPosition(), 2);
    QVERIFY(!button(QStringLiteral("ButHuiDa"))->isHidden());

    click(QStringLiteral("dcButMyExit"));   // 退出: closes, stores nothing
    QVERIFY(m_window->isHidden());
    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 12);
}

void TestFrmKsKaoShiTime::handInRefused()
{
    addSet(smallSet());
    openExam();
    m_messages->queueAnswer(ui::Result::No);
    click(QStringLiteral("dcButTiJiao"));
    QCOMPARE(m_messages->count(), 1);
    QVERIFY(m_window->examMode());
    QCOMPARE(examinee(QStringLiteral("考毕否")).toInt(), 0);
    QCOMPARE(gridColour(1), Unanswered);
    passMinute();
    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 1);
}

void TestFrmKsKaoShiTime::resultInReview()
{
    addSet(smallSet());
    logIn();
    answerOnServer(3, QStringLiteral("C"));
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 考毕否 = 1, 总对数 = 0"));
    logIn();
    open();
    click(QStringLiteral("dcButTiJiao"));
    QCOMPARE(m_messages->count(), 1);
    QVERIFY(isReport(m_messages->last().text));
    QVERIFY(m_messages->last().text.contains(QStringLiteral("总对数：1")));
    QCOMPARE(examinee(QStringLiteral("总对数")).toInt(), 1);   // marked again
    QCOMPARE(gridColour(3), RightColour);
    QCOMPARE(gridColour(1), WrongColour);

    CurrentExaminee.考试人.clear();
    click(QStringLiteral("dcButTiJiao"));
    QCOMPARE(m_messages->last().text, QStringLiteral("[考试人]、[考类]为空，不能查看此考生的考试成绩！"));
}

// ---- faults ------------------------------------------------------------------------------------------

void TestFrmKsKaoShiTime::oneHandInUnderTheConfirmation_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("reports");
    QTest::addColumn<bool>("forced");
    QTest::newRow("yes: the examinee's hand-in alone") << true << 1 << false;
    QTest::newRow("no: the minute's hand-in once the box has closed") << false << 1 << true;
}

void TestFrmKsKaoShiTime::oneHandInUnderTheConfirmation()
{
    QFETCH(bool, yes);
    QFETCH(int, reports);
    QFETCH(bool, forced);
    addSet(smallSet());
    useMinutes(89);
    openExam();
    m_messages->setOnShow([this](const ui::MessageRequest& request) {
        // The last minute ends while the examinee reads the question.
        if (request.title == HandInTitle)
            passMinute();
    });
    m_messages->queueAnswer(yes ? ui::Result::Yes : ui::Result::No);
    click(QStringLiteral("dcButTiJiao"));

    const QStringList texts = m_messages->texts();
    QCOMPARE(int(std::count_if(texts.begin(), texts.end(), isReport)), reports);
    QCOMPARE(texts.contains(TimeUp), forced);
    QCOMPARE(texts.size(), 1 + reports + (forced ? 1 : 0));
    QVERIFY(!m_window->examMode());
    QCOMPARE(CurrentExaminee.已用分钟, 90);
    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 90);
}

void TestFrmKsKaoShiTime::enterOnFocusedNext()
{
    addSet(smallSet());
    openExam();
    auto* next = button(QStringLiteral("cmdNext"));
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Return);
    QCOMPARE(shownPosition(), 2);
    QTest::keyClick(next, Qt::Key_Enter);
    QCOMPARE(shownPosition(), 3);
}

void TestFrmKsKaoShiTime::droppedNetwork()
{
    addSet(smallSet());
    openExam();
    goTo(3);
    const NetworkDown down(this);

    clickOption(u'C');
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
    QCOMPARE(shownPosition(), 3);   // in place, the answer on screen
    QCOMPARE(shownTicks(), QStringLiteral("C√"));
    QCOMPARE(label(14)->text(), QStringLiteral("C"));
    QCOMPARE(m_window->waitingAnswer(3), QStringLiteral("C"));
    QCOMPARE(gridColour(3), Unanswered);

    // Away and back: the answer given shows again.
    click(QStringLiteral("cmdNext"));
    goTo(3);
    QCOMPARE(shownTicks(), QStringLiteral("C√"));

    // A minute that cannot be saved; a hand-in that cannot store the answer.
    m_messages->clear();
    passMinute();
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("dcButTiJiao"));
    QCOMPARE(m_messages->texts().last(), RemoteDbErrorText);
    QVERIFY(m_window->examMode());

    dropNetwork(false);
    QVERIFY(stored(3).isNull());   // the server unchanged
    QCOMPARE(examinee(QStringLiteral("考毕否")).toInt(), 0);
    m_messages->clear();
    passMinute();   // saved, and the answer with it
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 2);
    QCOMPARE(stored(3).toString(), QStringLiteral("C"));
    QCOMPARE(stored(3, QStringLiteral("考试得分")).toFloat(), 1.0f);
    QCOMPARE(m_window->waitingAnswer(3), QString());
    QCOMPARE(gridColour(3), Answered);

    // The set is read again on a connection of its own.
    goTo(4);
    goTo(3);
    QCOMPARE(shownTicks(), QStringLiteral("C√"));
    QCOMPARE(label(16)->text(), QString());   // the score stays on the server
    QCOMPARE(m_messages->count(), 0);
}

// Sealing while an answer waits for the server: the seal says so and the
// window stays; once the server is back the seal stores it and closes.
void TestFrmKsKaoShiTime::sealKeepsWaitingAnswers()
{
    addSet(smallSet());
    useMinutes(30);
    openExam();
    goTo(3);
    const NetworkDown down(this);
    clickOption(u'C');
    QCOMPARE(m_window->waitingAnswer(3), QStringLiteral("C"));

    m_messages->clear();
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("dcButMyExit"));
    QCOMPARE(m_messages->count(), 2);
    QVERIFY(m_messages->texts().at(1).contains(QStringLiteral("封卷")));
    QVERIFY(!m_window->isHidden());
    QVERIFY(m_window->examMode());
    QCOMPARE(m_window->waitingAnswer(3), QStringLiteral("C"));
    QCOMPARE(CurrentExaminee.已用分钟, 30);

    dropNetwork(false);
    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 30);
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("dcButMyExit"));
    QVERIFY(m_window->isHidden());
    QCOMPARE(stored(3).toString(), QStringLiteral("C"));
    QCOMPARE(examinee(QStringLiteral("已用分钟")).toInt(), 31);
}

// A U+0000 in a typed answer is bad input: refused with its own message,
// nothing waits, and the hand-in goes through.
void TestFrmKsKaoShiTime::zeroCharacterInTypedAnswer()
{
    addSet(smallSet());
    openExam();
    goTo(7);
    control<QLineEdit>(QStringLiteral("TextHuiDa"))->setText(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    click(QStringLiteral("ButHuiDa"));
    QCOMPARE(m_messages->count(), 1);
    QVERIFY(m_messages->texts().at(0).contains(QStringLiteral("不能保存的字符")));
    QCOMPARE(m_window->waitingAnswer(7), QString());
    QCOMPARE(shownPosition(), 7);
    QVERIFY(stored(7).isNull());

    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("dcButTiJiao"));
    QVERIFY(isReport(m_messages->texts().last()));
    QVERIFY(!m_window->examMode());
}

QTEST_MAIN(TestFrmKsKaoShiTime)
#include "tst_frmkskaoshitime.moc"
