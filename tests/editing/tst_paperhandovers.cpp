// The paper windows opened as the program opens them: from the main window's
// own buttons through the window launcher, the real windows registered by
// name, and the hand-overs between the list, the paper window and the user
// settings window.
#include "PaperFixture.h"
#include "WindowTest.h"
#include "core/VokMain.h"
#include "editing/EditingWindows.h"
#include "mainwindow/FrmLogin.h"
#include "mainwindow/MainWindows.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Screen.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace fixture;

// QObject has to be the first base, as moc requires. The main window under test and m_messages
// come with the WindowTest base.
class TestPaperHandOvers : public QObject, public testsupport::WindowTest<FrmLogin> {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void registeredByName();
    void paperManagementThroughTheList_data();
    void paperManagementThroughTheList();
    void onePaperOverTheList();
    void editPaperButton_data();
    void editPaperButton();
    void userSettingsViewOpensThePaper();

private:
    std::unique_ptr<Bank> m_bank;
    std::unique_ptr<ui::ScreenSizeOverride> m_screen;
    // Notes the name of each window opened and hands the window to the test's callback.
    std::unique_ptr<ui::LauncherRecorder> m_launcher;
    // What look() read from each window while it was shown; the checks run after the windows have
    // closed.
    QList<Seen> m_seen;
};

// Once for the whole run: the launcher creates windows by name, so both groups must be registered
// before any button is pressed.
void TestPaperHandOvers::initTestCase()
{
    RegisterMainWindows();
    RegisterEditingWindows();
}

// The bank, message recorder and screen size have to be in place before open() builds the main
// window. The launcher recorder comes after it, so opened() lists only what the buttons open.
void TestPaperHandOvers::init()
{
    m_bank = standardBank();
    QVERIFY(m_bank);
    m_messages = std::make_unique<ui::MessageRecorder>();
    m_screen = std::make_unique<ui::ScreenSizeOverride>(QSize(1920 * 15, 1080 * 15));
    open();
    m_launcher = std::make_unique<ui::LauncherRecorder>(ui::LauncherRecorder::Mode::CreateReal);
    m_seen.clear();
}

// Undoes init() backwards, so the main window closes while its bank, message recorder and screen
// size still stand.
void TestPaperHandOvers::cleanup()
{
    m_launcher.reset();
    closeWindow();
    m_screen.reset();
    m_messages.reset();
    m_bank.reset();
}

void TestPaperHandOvers::registeredByName()
{
    for (const char* name : {"FrmShiJuan", "FrmShiJuanBiao"}) {
        QVERIFY(ui::isWindowRegistered(QString::fromUtf8(name)));
        // The caller owns the created window, hence the unique_ptr. Its object name must equal the
        // registered name, because the callbacks below tell the windows apart by it.
        std::unique_ptr<QWidget> w(ui::createWindow(QString::fromUtf8(name)));
        QVERIFY(w);
        QCOMPARE(w->objectName(), QString::fromUtf8(name));
    }
}

void TestPaperHandOvers::paperManagementThroughTheList_data()
{
    QTest::addColumn<QString>("listButton");
    QTest::addColumn<bool>("adding");
    QTest::newRow("添加新试卷") << "Com添加试卷" << true;
    QTest::newRow("转换为单记录格式") << "Com单卷格式" << false;
}

void TestPaperHandOvers::paperManagementThroughTheList()
{
    QFETCH(QString, listButton);
    QFETCH(bool, adding);
    // Stops the time, because the id of a new paper is built from the user name and the minute:
    // 单机用户 followed by 202403010800.
    ui::ManualClock clock;   // 2024-03-01 08:00
    // Called for each window shown, so one function plays the user in both. It notes the window
    // first, since the action after that may close it.
    m_launcher->setOnShown([&](QWidget* window) {
        m_seen << look(window);
        if (window->objectName() == QStringLiteral("FrmShiJuanBiao")) {
            auto* grid = controlOf<ui::DataGrid>(window, QStringLiteral("grdDataGrid"));
            // Rows count from 0, so this is the second paper. The signal is sent by hand to make
            // sure the list learns of the choice.
            grid->setCurrentRow(1);
            Q_EMIT grid->selChange();
            testsupport::click(window, listButton);
        } else {
            qobject_cast<QDialog*>(window)->reject();
        }
    });
    click(QStringLiteral("dcBut试卷管理"));

    QCOMPARE(m_launcher->opened(), (QStringList{QStringLiteral("FrmShiJuanBiao"), QStringLiteral("FrmShiJuan")}));
    // Checked before at(1) is read below.
    QCOMPARE(m_seen.size(), 2);
    QCOMPARE(m_seen.at(1).found, QStringLiteral("3"));
    QCOMPARE(m_seen.at(1).adding, adding);
    // The row picked in the list was the second one, yet the window over all three papers starts
    // at P1: these buttons do not carry the choice over.
    QCOMPARE(m_seen.at(1).shownId, adding ? QStringLiteral("单机用户202403010800")
                                          : QStringLiteral("P1"));
    // The hand-over globals must be empty again, or the next paper window would open on an old id
    // or in an old mode.
    QVERIFY(EditPaperId.isEmpty());
    QVERIFY(EditPaperMode.isEmpty());
    QVERIFY(!ui::busyPointerOn());
}

void TestPaperHandOvers::onePaperOverTheList()
{
    // A QPointer turns null if the list is deleted, so the check after the paper window cannot
    // touch a window that is gone.
    QPointer<QWidget> list;
    bool listShownBeneath = false;
    m_launcher->setOnShown([&](QWidget* window) {
        m_seen << look(window);
        if (window->objectName() == QStringLiteral("FrmShiJuanBiao")) {
            list = window;
            auto* grid = controlOf<ui::DataGrid>(window, QStringLiteral("grdDataGrid"));
            grid->setCurrentRow(2);
            Q_EMIT grid->selChange();
            // The callback runs again inside this click, for the paper window, and closes it. Only
            // then does the click return to the list.
            testsupport::click(window, QStringLiteral("Com查看数据"));
            // Back from the paper window: the list is still there.
            listShownBeneath = list && list->isVisible();
            qobject_cast<QDialog*>(window)->reject();
        } else {
            qobject_cast<QDialog*>(window)->reject();
        }
    });
    click(QStringLiteral("dcBut试卷管理"));

    QCOMPARE(m_launcher->opened(), (QStringList{QStringLiteral("FrmShiJuanBiao"), QStringLiteral("FrmShiJuan")}));
    QCOMPARE(m_seen.at(1).title, QStringLiteral("管理 -- 单个试卷集的相关信息"));
    // Here the choice does carry over: row 2 is P3, and the window finds that 1 paper instead of
    // all 3.
    QCOMPARE(m_seen.at(1).shownId, QStringLiteral("P3"));
    QCOMPARE(m_seen.at(1).found, QStringLiteral("1"));
    QVERIFY(listShownBeneath);
    QVERIFY(EditPaperId.isEmpty());
}

void TestPaperHandOvers::editPaperButton_data()
{
    QTest::addColumn<QString>("currentPaper");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("found");
    QTest::newRow("current paper") << "P3" << false << "1";
    // Without a current paper the button opens the window for adding, over all three papers.
    QTest::newRow("no current paper") << "" << true << "3";
}

void TestPaperHandOvers::editPaperButton()
{
    QFETCH(QString, currentPaper);
    QFETCH(bool, adding);
    QFETCH(QString, found);
    // Set after init() has opened the main window, so the button has to read the value when it is
    // pressed.
    CurrentUser.试卷号 = currentPaper;
    m_launcher->setOnShown([&](QWidget* window) {
        m_seen << look(window);
        qobject_cast<QDialog*>(window)->reject();
    });
    click(QStringLiteral("dcBut编辑试卷"));
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmShiJuan")});
    QCOMPARE(m_seen.at(0).adding, adding);
    QCOMPARE(m_seen.at(0).found, found);
    // A new paper's id depends on the time, which is not stopped here, so only a known paper's id
    // is compared.
    if (!adding)
        QCOMPARE(m_seen.at(0).shownId, currentPaper);
    QVERIFY(EditPaperId.isEmpty());
    QVERIFY(EditPaperMode.isEmpty());
}

void TestPaperHandOvers::userSettingsViewOpensThePaper()
{
    // The user's stored paper is P1 while P2 is picked below, so the result shows which of the two
    // the button follows.
    local().execute(QStringLiteral("UPDATE 用户表 SET 试卷号 = 'P1' WHERE 用户号 = '单机用户'"));
    m_launcher->setOnShown([&](QWidget* window) {
        m_seen << look(window);
        if (window->objectName() == QStringLiteral("FrmUserGL")) {
            auto* papers = controlOf<QComboBox>(window, QStringLiteral("ComboShiJuan"));
            // Setting the index from code does not send activated, which Qt keeps for choices by
            // the user, so the signal is sent separately.
            papers->setCurrentIndex(2);
            Q_EMIT papers->activated(2);
            // Opens the paper window from the settings window, which is not rejected here; the
            // callback closes only the paper window.
            testsupport::click(window, QStringLiteral("CommanDR"));
        } else {
            qobject_cast<QDialog*>(window)->reject();
        }
    });
    click(QStringLiteral("dcBut设置"));
    // The settings window unloads before it asks, so the paper window is always a fresh one.
    QCOMPARE(m_launcher->opened(), (QStringList{QStringLiteral("FrmUserGL"), QStringLiteral("FrmShiJuan")}));
    QCOMPARE(m_seen.at(1).shownId, QStringLiteral("P2"));
    QCOMPARE(m_seen.at(1).title, QStringLiteral("管理 -- 单个试卷集的相关信息"));
}

QTEST_MAIN(TestPaperHandOvers)
#include "tst_paperhandovers.moc"
