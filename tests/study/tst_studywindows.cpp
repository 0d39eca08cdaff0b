// The study folder's windows open by name, and the main window's study
// command leads to the study window, whose edit button hands over to the
// question editor and brings the user back to the main window.
#include "StudyFixture.h"
#include "mainwindow/FrmLogin.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/NetworkState.h"
#include "platform/ui/Screen.h"
#include "study/FrmKuanPing.h"
#include "study/StudyWindows.h"

#include <QPushButton>
#include <QtTest>

using namespace study_test;

class TestStudyWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { RegisterStudyWindows(); }
    void init() { m_bank = std::make_unique<StudyBank>(); }
    void cleanup() { m_bank.reset(); }

    void studyWindowOpensByName()
    {
        addQuestions(1);
        QVERIFY(ui::isWindowRegistered(QStringLiteral("FrmKuanPing")));
        ui::MessageRecorder messages;
        std::unique_ptr<QWidget> window(ui::createWindow(QStringLiteral("FrmKuanPing")));
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("FrmKuanPing"));
        QVERIFY(messages.messages().isEmpty());
    }

    void sequentialStudyToEditorAndBack()
    {
        addQuestions(3, QStringLiteral("14"), QStringLiteral("abc"));
        ui::NetworkStateOverride network(false);
        ui::ScreenSizeOverride screen(QSize(1920 * 15, 1080 * 15));
        ui::MessageRecorder messages;
        EditQuestionId.clear();
        FrmLogin login;
        login.show();

        ui::LauncherRecorder launcher(ui::LauncherRecorder::Mode::CreateReal);
        QString caption;
        launcher.setOnShown([&](QWidget* window) {
            if (window->objectName() != u"FrmKuanPing")
                return;
            caption = window->windowTitle();
            // Answer the typed question so the panel with the edit button shows.
            window->findChild<QPushButton*>(QStringLiteral("dcButHuiDa"))->click();
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("dcButEdit")), Qt::LeftButton);
        });
        QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("dcBut顺序学习")), Qt::LeftButton);

        QCOMPARE(launcher.opened(), (QStringList{QStringLiteral("FrmKuanPing"), QStringLiteral("FrmTianJia")}));
        QVERIFY(caption.startsWith(QStringLiteral("顺序学习  ---  ")));
        QCOMPARE(EditQuestionId, QStringLiteral("q01"));
        QVERIFY(login.isVisible());
        QVERIFY(!ui::findOpenWindow(QStringLiteral("FrmKuanPing")));
        QVERIFY(messages.messages().isEmpty());
    }

private:
    std::unique_ptr<StudyBank> m_bank;
};

QTEST_MAIN(TestStudyWindows)
#include "tst_studywindows.moc"
