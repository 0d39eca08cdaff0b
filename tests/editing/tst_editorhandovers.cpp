// The question editor opened as the program opens it, by name through the
// window launcher: from the main window's 编辑试题 button, from the study
// window's edit button on one question, and its own hand-over to the paper
// window (设置试卷), which recounts the paper first.
#include "EditorFixture.h"
#include "WindowTest.h"
#include "editing/EditingWindows.h"
#include "mainwindow/FrmLogin.h"
#include "mainwindow/MainWindows.h"
#include "platform/ui/Screen.h"
#include "study/StudyWindows.h"

#include <QDialog>

using namespace editorfixture;

// Clicks buttons on a real FrmLogin window and lets a recording launcher create the windows they
// ask for. The callback given to setOnShown takes a snapshot of a window as it appears, then
// clicks on to the next window or rejects the dialog. The checks follow after the outer click, on
// the names the launcher recorded and on the snapshots, both in opening order.
class TestEditorHandOvers : public QObject, public testsupport::WindowTest<FrmLogin> {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void registeredByName();
    void editQuestionsButton();
    void studyWindowEditsItsQuestion();
    void paperSetupRecountsAndOpensThePaper();

private:
    std::unique_ptr<EditorBank> m_bank;
    std::unique_ptr<ui::ScreenSizeOverride> m_screen;
    std::unique_ptr<ui::LauncherRecorder> m_launcher;
    QList<Seen> m_seen;
};

void TestEditorHandOvers::initTestCase()
{
    RegisterMainWindows();
    RegisterEditingWindows();
    RegisterStudyWindows();
}

void TestEditorHandOvers::init()
{
    m_bank = std::make_unique<EditorBank>();
    QVERIFY(m_bank->start());
    local().execute(QStringLiteral("UPDATE 用户表 SET 试卷号 = 'E1' WHERE 用户号 = '单机用户'"));
    m_screen = std::make_unique<ui::ScreenSizeOverride>(QSize(1280 * 15, 720 * 15));
    open();
    // Set again after open(), so a test starts from E1 whatever opening the window left here.
    CurrentUser.试卷号 = QStringLiteral("E1");
    // Created after open(), so opened() lists what the test's own click brings up.
    m_launcher = std::make_unique<ui::LauncherRecorder>(ui::LauncherRecorder::Mode::CreateReal);
    m_seen.clear();
}

void TestEditorHandOvers::cleanup()
{
    // The window is closed while its bank, clock, message recorder and screen size still exist;
    // the bank goes last.
    m_launcher.reset();
    closeWindow();
    m_screen.reset();
    m_bank.reset();
}

void TestEditorHandOvers::registeredByName()
{
    QVERIFY(ui::isWindowRegistered(QStringLiteral("FrmTianJia")));
    // The caller owns the window that createWindow returns.
    std::unique_ptr<QWidget> w(ui::createWindow(QStringLiteral("FrmTianJia")));
    QVERIFY(w);
    QCOMPARE(w->objectName(), QStringLiteral("FrmTianJia"));
}

void TestEditorHandOvers::editQuestionsButton()
{
    EditQuestionId = QStringLiteral("E1-3");   // left over: the button empties it
    m_launcher->setOnShown([&](QWidget* window) {
        m_seen << look(window);
        qobject_cast<QDialog*>(window)->reject();
    });
    click(QStringLiteral("dcBut录入试题"));
    // A failed comparison leaves the function, so at(0) below is not reached with an empty list.
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmTianJia")});
    QCOMPARE(m_seen.at(0).caption, QStringLiteral("  《编辑卷》"));
    QCOMPARE(m_seen.at(0).found, QStringLiteral("5"));
    QCOMPARE(m_seen.at(0).shownId, QStringLiteral("E1-1"));
    QVERIFY(m_seen.at(0).handedOverId.isEmpty());
}

void TestEditorHandOvers::studyWindowEditsItsQuestion()
{
    m_launcher->setOnShown([&](QWidget* window) {
        m_seen << look(window);
        if (window->objectName() == QStringLiteral("FrmKuanPing")) {
            // One step on from E1-1 gives E1-2, the question the editor must receive. The edit
            // click then enters this callback a second time, for the editor.
            testsupport::click(window, QStringLiteral("cmdNext"));
            testsupport::click(window, QStringLiteral("dcButEdit"));
        } else {
            qobject_cast<QDialog*>(window)->reject();
        }
    });
    click(QStringLiteral("dcBut顺序学习"));
    QCOMPARE(m_launcher->opened(), (QStringList{QStringLiteral("FrmKuanPing"), QStringLiteral("FrmTianJia")}));
    const Seen& editor = m_seen.at(1);
    QCOMPARE(editor.caption, QStringLiteral("  管理【单条试题记录】"));
    QCOMPARE(editor.handedOverId, QStringLiteral("E1-2"));
    QCOMPARE(editor.shownId, QStringLiteral("E1-2"));
    QCOMPARE(editor.found, QStringLiteral("1"));
    QVERIFY(EditQuestionId.isEmpty());
}

void TestEditorHandOvers::paperSetupRecountsAndOpensThePaper()
{
    // No count can be -1, so a paper window that never opened is told apart from a count of 0.
    int countWhenPaperOpened = -1;
    m_launcher->setOnShown([&](QWidget* window) {
        m_seen << look(window);
        if (window->objectName() == QStringLiteral("FrmTianJia")) {
            testsupport::click(window, QStringLiteral("cmdLast"));
            testsupport::click(window, QStringLiteral("ComManSetup"));
        } else {
            // Read while the paper window is being shown. The fixture stores E1 with 总题数 0 and
            // adds its five questions separately, so a 5 here proves the recount came before the
            // opening.
            countWhenPaperOpened = paperColumn(QStringLiteral("E1"), QStringLiteral("总题数")).toInt();
            qobject_cast<QDialog*>(window)->reject();
        }
    });
    click(QStringLiteral("dcBut录入试题"));
    QCOMPARE(m_launcher->opened(), (QStringList{QStringLiteral("FrmTianJia"), QStringLiteral("FrmShiJuan")}));
    QCOMPARE(m_seen.at(1).shownId, QStringLiteral("E1"));
    QCOMPARE(m_seen.at(1).found, QStringLiteral("1"));
    QCOMPARE(m_seen.at(1).caption, QStringLiteral("管理试卷集"));
    QCOMPARE(countWhenPaperOpened, 5);
    QVERIFY(EditQuestionId.isEmpty());
    QVERIFY(EditPaperId.isEmpty());
}

QTEST_MAIN(TestEditorHandOvers)
#include "tst_editorhandovers.moc"
