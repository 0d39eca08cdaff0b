// The exam windows open by name through the window launcher.
#include "exams/ExamsWindows.h"
#include "core/VokMain.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/WindowLauncher.h"

#include <QWidget>
#include <QtTest>

#include <memory>

class TestExamsWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        RegisterExamsWindows();
        // No server: each window opens all the same and reports it.
        RemoteConnStr = QStringLiteral("host=127.0.0.1 port=1 dbname=BrxTiKu100 user=brx password=x connect_timeout=2");
    }

    void windowsOpenByName_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"FrmKsDengLu", "FrmKsKaoShi", "FrmKsLeibie", "FrmKsKaoSheng"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void windowsOpenByName()
    {
        QFETCH(QString, name);
        QVERIFY(ui::isWindowRegistered(name));
        ui::MessageRecorder messages;
        std::unique_ptr<QWidget> w(ui::createWindow(name));
        QVERIFY(w);
        QCOMPARE(w->objectName(), name);
    }
};

QTEST_MAIN(TestExamsWindows)
#include "tst_examswindows.moc"
