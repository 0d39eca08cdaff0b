// The study folder's windows open by name, and the main window's study and
// mock-test commands lead to their windows, whose edit buttons hand over to
// the question editor and bring the user back to the main window.
#include "StudyFixture.h"
#include "mainwindow/FrmLogin.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/NetworkState.h"
#include "platform/ui/Screen.h"
#include "core/VokLocal.h"
#include "study/FrmKaoShi.h"
#include "study/FrmKuanPing.h"
#include "study/StudyWindows.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace study_test;

// Runs the real windows from the main window's buttons. A launcher recorder creates each window
// the command asks for and calls back when it is shown; the callback plays the user and clicks
// inside that window. Checks on what was opened, which messages came up and what the bank holds
// follow after the outer click has returned. Anything that belongs to a window must be copied out
// within the callback, since the window may be gone by then.
class TestStudyWindows : public QObject, public testsupport::WindowTest<FrmLogin> {
    Q_OBJECT

private Q_SLOTS:
    // Once is enough for all tests, as the registry of names is not undone between them.
    void initTestCase() { RegisterStudyWindows(); }
    void init() { m_bank = std::make_unique<StudyBank>(); }
    void cleanup()
    {
        // The window goes first, while the message recorder and the bank it may still use on
        // closing exist.
        closeWindow();
        m_messages.reset();
        m_bank.reset();
    }

    void studyWindowOpensByName()
    {
        QVERIFY(ui::isWindowRegistered(QStringLiteral("FrmKaoShi")));
        addQuestions(1);
        QVERIFY(ui::isWindowRegistered(QStringLiteral("FrmKuanPing")));
        m_messages = std::make_unique<ui::MessageRecorder>();
        std::unique_ptr<QWidget> window(ui::createWindow(QStringLiteral("FrmKuanPing")));
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("FrmKuanPing"));
        QVERIFY(m_messages->messages().isEmpty());
    }

    void sequentialStudyToEditorAndBack()
    {
        // Kind 14 opens the answer panel even without an explanation, and the panel holds the edit
        // button.
        addQuestions(3, QStringLiteral("14"), QStringLiteral("abc"));
        ui::NetworkStateOverride network(false);
        // Sizes are in twips, 15 to the pixel: 28800 by 16200 here.
        ui::ScreenSizeOverride screen(QSize(1920 * 15, 1080 * 15));
        m_messages = std::make_unique<ui::MessageRecorder>();
        // Emptied so that the identifier checked at the end can come only from this run.
        EditQuestionId.clear();
        open();

        ui::LauncherRecorder launcher(ui::LauncherRecorder::Mode::CreateReal);
        QString caption;
        launcher.setOnShown([&](QWidget* window) {
            // The callback also runs for the editor FrmTianJia, which has none of these buttons.
            if (window->objectName() != u"FrmKuanPing")
                return;
            // Kept now, because the study window is closed by the time the caption is compared.
            caption = window->windowTitle();
            // Answer the typed question so the panel with the edit button shows.
            testsupport::click(window, QStringLiteral("dcButHuiDa"));
            testsupport::click(window, QStringLiteral("dcButEdit"));
        });
        click(QStringLiteral("dcBut顺序学习"));

        QCOMPARE(launcher.opened(), (QStringList{QStringLiteral("FrmKuanPing"), QStringLiteral("FrmTianJia")}));
        QVERIFY(caption.startsWith(QStringLiteral("顺序学习  ---  ")));
        QCOMPARE(EditQuestionId, QStringLiteral("q01"));
        QVERIFY(m_window->isVisible());
        // Going to the editor must close the study window, not leave it hidden behind the main
        // one.
        QVERIFY(!ui::findOpenWindow(QStringLiteral("FrmKuanPing")));
        QVERIFY(m_messages->messages().isEmpty());
    }

    void mockTestOpensFromMainWindow_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("new test") << false;
        QTest::newRow("continued test") << true;
    }

    void mockTestOpensFromMainWindow()
    {
        QFETCH(bool, stored);
        addQuestions(20);
        ui::NetworkStateOverride network(false);
        m_messages = std::make_unique<ui::MessageRecorder>();   // continue: yes; seal: yes
        if (stored) {
            // 16 of the 20 questions are drawn, so the row count tells this stored test from a new
            // one, which would have 20.
            QVERIFY(BuildMockTest(ScopeClause{}, 16));
            local().execute(QStringLiteral("UPDATE 考题库 SET 考试回答 = 'C'"));
        }
        open();

        ui::LauncherRecorder launcher(ui::LauncherRecorder::Mode::CreateReal);
        int rows = 0;
        QString answered;
        launcher.setOnShown([&](QWidget* window) {
            auto* test = qobject_cast<FrmKaoShi*>(window);
            QVERIFY(test);
            // Read before the exit button is clicked, while the window still holds its rows.
            rows = test->testRowCount();
            answered = test->rows().text(QStringLiteral("考试回答"));
            testsupport::click(window, QStringLiteral("dcButMyExit"));
        });
        click(QStringLiteral("dcBut模拟测试"));

        QCOMPARE(launcher.opened(), QStringList{QStringLiteral("FrmKaoShi")});
        QCOMPARE(rows, stored ? 16 : 20);   // a new test draws the whole small bank
        QCOMPARE(answered, stored ? QStringLiteral("C") : QString());
        // A stored test first asks whether to continue and then whether to seal; a new one asks
        // just the second question.
        QCOMPARE(m_messages->texts().size(), stored ? 2 : 1);
        QCOMPARE(m_messages->last().title, QStringLiteral("封卷："));
        QVERIFY(m_window->isVisible());
    }

    void mockTestToEditorAndBack()
    {
        addQuestions(15);
        ui::NetworkStateOverride network(false);
        m_messages = std::make_unique<ui::MessageRecorder>();
        CurrentUser.信誉度 = 9;
        EditQuestionId.clear();
        open();

        ui::LauncherRecorder launcher(ui::LauncherRecorder::Mode::CreateReal);
        QString shown;
        launcher.setOnShown([&](QWidget* window) {
            if (window->objectName() != u"FrmKaoShi")
                return;
            // Answer the first question, then edit the one shown next.
            testsupport::click(window, QStringLiteral("LabA"));
            // The draw decides which question comes second, so its identifier is taken from the
            // label instead of being written out here.
            shown = window->findChild<QLabel*>(QStringLiteral("lblLabels(9)"))->text();
            testsupport::click(window, QStringLiteral("dcButEdit"));
        });
        click(QStringLiteral("dcBut模拟测试"));

        QCOMPARE(launcher.opened(), (QStringList{QStringLiteral("FrmKaoShi"), QStringLiteral("FrmTianJia")}));
        QCOMPARE(EditQuestionId, shown);
        QVERIFY(m_window->isVisible());
        QVERIFY(!ui::findOpenWindow(QStringLiteral("FrmKaoShi")));
        // Leaving for the editor does not ask about sealing, unlike the exit button in the test
        // above.
        QVERIFY(m_messages->messages().isEmpty());
        // The test stays stored as it was left.
        QCOMPARE(CurrentUser.考题号, QStringLiteral("模拟考试"));
        // Exactly one answer is stored, the one clicked before editing. 考题号 must also stay in the
        // user's row of 用户表, not just in memory.
        QCOMPARE(local().scalar(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 考试回答 = 'A'")).toInt(), 1);
        QCOMPARE(local().scalar(QStringLiteral("SELECT 考题号 FROM 用户表 WHERE 用户号 = ?"), {CurrentUser.用户号}).toString(),
                 QStringLiteral("模拟考试"));
    }

private:
    std::unique_ptr<StudyBank> m_bank;
};

QTEST_MAIN(TestStudyWindows)
#include "tst_studywindows.moc"
