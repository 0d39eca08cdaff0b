// Handing the single-machine user's papers and questions over to a named user.
#include "BankRows.h"
#include "SharedState.h"
#include "core/VokLocal.h"

#include <QtTest>

using namespace testrows;

namespace {
// Four characters long, and the substr(编号, 1, 4) check in collisionStopsAndRerunContinues relies
// on that length.
const QString Default = QStringLiteral("单机用户");
}

// Qt Test calls init and cleanup around every test function, so each test starts with its own bank
// and adds the rows it needs itself.
class HandOverTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void nothingToHandOver();
    void fullHandOver();
    void onlyLeadingNumbersAreRewritten();
    void collisionStopsAndRerunContinues();
    void longOwnerNumberStillFits();
    void failuresGiveMinusOne();

private:
    // Runs the settings window's sequence for the new owner.
    static void handOver(const QString& owner, int* ids = nullptr, int* refs = nullptr, int* qids = nullptr);

    // Declared before m_folder: members are destroyed in reverse order, so even without cleanup
    // the folder object goes before the guard.
    std::unique_ptr<SharedStateGuard> m_state;
    std::unique_ptr<TempProgramFolder> m_folder;
};

void HandOverTest::init()
{
    // The guard has to exist before the calls below change shared values. failuresGiveMinusOne,
    // for one, overwrites LocalConnStr and does not put it back itself.
    m_state = std::make_unique<SharedStateGuard>();
    ResetCurrentUser();
    m_folder = useFreshBank();
    BRX_REQUIRE_BANK(m_folder);
}

void HandOverTest::cleanup()
{
    m_folder.reset();
    db::clearPool();
    m_state.reset();
}

// A failed QVERIFY returns from this helper only, not from the calling test. The outputs then keep
// the values the caller gave them, so the comparisons after the call must not match those by
// accident.
void HandOverTest::handOver(const QString& owner, int* ids, int* refs, int* qids)
{
    // The owner is changed apart from the numbers: a rename that stops later with -1 leaves the
    // rows with the new owner and some of the old numbers.
    QVERIFY(GiveDefaultPapers(owner));
    const int a = RenameDefaultPaperIds(owner);
    QVERIFY(GiveDefaultQuestions(owner));
    const int b = RenameDefaultPaperRefs(owner);
    const int c = RenameDefaultQuestionIds(owner);
    // The counts are held in locals until all five steps have run; a null pointer, the default,
    // drops the count but not the step.
    if (ids)
        *ids = a;
    if (refs)
        *refs = b;
    if (qids)
        *qids = c;
}

void HandOverTest::nothingToHandOver()
{
    addPaper(QStringLiteral("bob202401011200"), {{"用户号", "bob"}});
    QCOMPARE(CountUserPapers(Default), 0);
    QCOMPARE(CountUserQuestions(Default), 0);
    // -9 is neither a success count nor the failure value -1, so an output that was never written
    // cannot pass for 0.
    int ids = -9, refs = -9, qids = -9;
    handOver(QStringLiteral("bob"), &ids, &refs, &qids);
    QCOMPARE(ids, 0);
    QCOMPARE(refs, 0);
    QCOMPARE(qids, 0);
    QCOMPARE(CountUserPapers(QStringLiteral("bob")), 1);
}

// Follows one paper, its two questions and the references to them: 单机用户202401011200 must become
// alice202401011200 in every table that stores it.
void HandOverTest::fullHandOver()
{
    const QString paper = Default + QStringLiteral("202401011200");
    addPaper(paper, {{"用户号", Default}});
    addQuestion(Default + QStringLiteral("20240101A001"), {{"用户号", Default}, {"试卷号", paper}});
    addQuestion(Default + QStringLiteral("20240101A002"), {{"用户号", Default}, {"试卷号", paper}});
    // alice already has the default user's paper as her current one, so her row holds a reference
    // that has to follow the rename.
    addUser(QStringLiteral("alice"), {{"试卷号", paper}});
    insertRow(QStringLiteral("考题库"), {{"考试人", Default}, {"发表号", Default + QStringLiteral("20240101A001")}});

    QCOMPARE(CountUserPapers(Default), 1);
    QCOMPARE(CountUserQuestions(Default), 2);
    int ids = 0, refs = 0, qids = 0;
    handOver(QStringLiteral("alice"), &ids, &refs, &qids);
    // One paper number, two questions pointing at it and two question identifiers. The rewritten
    // rows in 用户表 and 考题库 are not part of these counts.
    QCOMPARE(ids, 1);
    QCOMPARE(refs, 2);
    QCOMPARE(qids, 2);

    QCOMPARE(CountUserPapers(Default), 0);
    QCOMPARE(CountUserQuestions(Default), 0);
    QCOMPARE(column(QStringLiteral("SELECT 编号 || '/' || 用户号 FROM 试卷库")),
             QStringList{"alice202401011200/alice"});
    QCOMPARE(column(QStringLiteral("SELECT 发表号 || '/' || 试卷号 || '/' || 用户号 FROM 总题库 ORDER BY 发表号")),
             (QStringList{"alice20240101A001/alice202401011200/alice", "alice20240101A002/alice202401011200/alice"}));
    // The references follow: a stored mock test and a user's current paper.
    QCOMPARE(scalar(QStringLiteral("SELECT 发表号 FROM 考题库")).toString(), QStringLiteral("alice20240101A001"));
    QCOMPARE(scalar(QStringLiteral("SELECT 试卷号 FROM 用户表 WHERE 用户号 = 'alice'")).toString(),
             QStringLiteral("alice202401011200"));

    // A second run finds nothing left.
    handOver(QStringLiteral("alice"), &ids, &refs, &qids);
    QCOMPARE(ids + refs + qids, 0);
}

// Three rows separate the rules for owner, identifier and reference. A match counts only at the
// start of a value, and one replacement is made per value.
void HandOverTest::onlyLeadingNumbersAreRewritten()
{
    // Inside, not at the start: untouched.
    addPaper(QStringLiteral("x单机用户1"), {{"用户号", Default}});
    // Owned by another user, but the paper reference begins with the default number.
    addQuestion(QStringLiteral("q-other"), {{"用户号", "carol"}, {"试卷号", Default + QStringLiteral("1")}});
    // Only the leading number is replaced, not a later occurrence.
    addQuestion(Default + QStringLiteral("单机用户"), {{"用户号", Default}, {"试卷号", "P"}});

    int ids = 0, refs = 0, qids = 0;
    handOver(QStringLiteral("dan"), &ids, &refs, &qids);
    QCOMPARE(ids, 0);
    // The reference is rewritten by its text, not by the question's owner: carol's q-other goes
    // from 单机用户1 to dan1 and stays hers.
    QCOMPARE(refs, 1);
    // 单机用户单机用户 becomes dan单机用户; replacing each occurrence would give dandan.
    QCOMPARE(qids, 1);
    // The owner changes although the number does not, since the one depends on 用户号 and the other
    // on the start of 编号.
    QCOMPARE(column(QStringLiteral("SELECT 编号 || '/' || 用户号 FROM 试卷库")), QStringList{"x单机用户1/dan"});
    QCOMPARE(column(QStringLiteral("SELECT 发表号 || '/' || 试卷号 || '/' || 用户号 FROM 总题库 ORDER BY 发表号")),
             (QStringList{"dan单机用户/P/dan", "q-other/dan1/carol"}));
}

// Renaming walks the rows and stops at the first number already taken. Rows renamed before that
// point stay renamed, so the same sequence can be run again to continue.
void HandOverTest::collisionStopsAndRerunContinues()
{
    // dan already has a paper and a question with the numbers the hand-over makes.
    for (const char* t : {"202401011200", "202401011300", "202401011400"})
        addPaper(Default + QString::fromUtf8(t), {{"用户号", Default}});
    addPaper(QStringLiteral("dan202401011300"), {{"用户号", "dan"}});
    for (const char* t : {"20240101A001", "20240101A002"})
        addQuestion(Default + QString::fromUtf8(t), {{"用户号", Default}, {"试卷号", Default + QStringLiteral("202401011200")}});
    addQuestion(QStringLiteral("dan20240101A002"), {{"用户号", "dan"}, {"试卷号", "dan202401011300"}});
    // References to rows the first run cannot rename.
    addUser(QStringLiteral("dan"), {{"试卷号", Default + QStringLiteral("202401011300")}});
    insertRow(QStringLiteral("考题库"), {{"考试人", "dan"}, {"发表号", Default + QStringLiteral("20240101A002")}});

    int ids = 0, refs = 0, qids = 0;
    handOver(QStringLiteral("dan"), &ids, &refs, &qids);
    // The 1200 paper was renamed, 1300 met dan's own paper and 1400 was not reached. The result is
    // -1, not the 1 that was done.
    QCOMPARE(ids, -1);
    // Both questions point at the 1200 paper, which did go over, so the stop among the papers does
    // not hold these back.
    QCOMPARE(refs, 2);
    QCOMPARE(qids, -1);
    // Owned by dan now, but two paper numbers and one identifier are left.
    QCOMPARE(CountDefaultIdentifiers(), 3);
    // A reference follows only a row that was renamed.
    QCOMPARE(scalar(QStringLiteral("SELECT 试卷号 FROM 用户表 WHERE 用户号 = 'dan'")).toString(),
             Default + QStringLiteral("202401011300"));
    QCOMPARE(scalar(QStringLiteral("SELECT 发表号 FROM 考题库")).toString(), Default + QStringLiteral("20240101A002"));
    // The collision stops each walk; nothing is lost and the keys stay unique.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 试卷库")).toInt(), 4);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 总题库")).toInt(), 3);
    QCOMPARE(CountUserPapers(Default), 0);   // the owners changed regardless
    // Counted by the leading four characters, independently of CountDefaultIdentifiers; the two
    // papers here and one question make up its 3.
    const int leftPapers =
        scalar(QStringLiteral("SELECT COUNT(*) FROM 试卷库 WHERE substr(编号, 1, 4) = ?"), {Default}).toInt();
    QCOMPARE(leftPapers, 2);   // the first paper went over before the collision

    // Once the old rows are out of the way, a rerun finishes the rest.
    local().execute(QStringLiteral("UPDATE 试卷库 SET 编号 = 'old-paper' WHERE 编号 = 'dan202401011300'"));
    local().execute(QStringLiteral("UPDATE 总题库 SET 发表号 = 'old-question' WHERE 发表号 = 'dan20240101A002'"));
    handOver(QStringLiteral("dan"), &ids, &refs, &qids);
    QCOMPARE(ids, leftPapers);
    // Both paper references were rewritten in the first run, so none is left to count.
    QCOMPARE(refs, 0);
    QCOMPARE(qids, 1);
    QCOMPARE(CountDefaultIdentifiers(), 0);
    // instr looks at any position, which is stricter than the check of the leading characters
    // above.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 试卷库 WHERE instr(编号, ?) > 0"), {Default}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE instr(发表号, ?) > 0"), {Default}).toInt(), 0);
    QCOMPARE(column(QStringLiteral("SELECT 编号 FROM 试卷库 ORDER BY 编号")),
             (QStringList{"dan202401011200", "dan202401011300", "dan202401011400", "old-paper"}));
    // This reference still held the default number after the first run; it follows now because its
    // paper was renamed in this one.
    QCOMPARE(scalar(QStringLiteral("SELECT 试卷号 FROM 用户表 WHERE 用户号 = 'dan'")).toString(),
             QStringLiteral("dan202401011300"));
    QCOMPARE(scalar(QStringLiteral("SELECT 发表号 FROM 考题库")).toString(), QStringLiteral("dan20240101A002"));
}

// Eight characters of owner and twelve of the old number make 20, where the default user's four
// made 16. The length read back shows that nothing was cut off.
void HandOverTest::longOwnerNumberStillFits()
{
    const QString owner = QStringLiteral("abcdefgh");
    addPaper(Default + QStringLiteral("202401011200"), {{"用户号", Default}});
    addQuestion(Default + QStringLiteral("20240101A001"), {{"用户号", Default}, {"试卷号", Default + QStringLiteral("202401011200")}});
    int ids = 0, refs = 0, qids = 0;
    handOver(owner, &ids, &refs, &qids);
    QCOMPARE(ids, 1);
    QCOMPARE(refs, 1);
    QCOMPARE(qids, 1);
    QCOMPARE(scalar(QStringLiteral("SELECT length(编号) FROM 试卷库")).toInt(), 20);
    QCOMPARE(scalar(QStringLiteral("SELECT length(发表号) FROM 总题库")).toInt(), 20);
}

void HandOverTest::failuresGiveMinusOne()
{
    // Points the routines at a folder that does not exist, so opening the bank fails. Counts and
    // renames must then give -1, which a caller can tell from 0 for nothing found.
    LocalConnStr = QStringLiteral("Driver=SQLCipher;Dbq=/nonexistent/x.mdb;Pwd=x;");
    QCOMPARE(CountUserPapers(Default), -1);
    QCOMPARE(CountUserQuestions(Default), -1);
    QVERIFY(!GiveDefaultPapers(QStringLiteral("dan")));
    QVERIFY(!GiveDefaultQuestions(QStringLiteral("dan")));
    QCOMPARE(RenameDefaultPaperIds(QStringLiteral("dan")), -1);
    QCOMPARE(RenameDefaultPaperRefs(QStringLiteral("dan")), -1);
    QCOMPARE(RenameDefaultQuestionIds(QStringLiteral("dan")), -1);
    QCOMPARE(CountDefaultIdentifiers(), -1);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(HandOverTest)
#include "tst_handover.moc"
