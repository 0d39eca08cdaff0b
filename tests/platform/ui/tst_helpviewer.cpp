/*
 * Checks how the help document is located beside a configured help file name, and that F1 and
 * `showHelp()` open one shared viewer window. The documents are written once into a temporary
 * directory, and each test sets the help file it needs. Viewers are found among the application's
 * top-level windows by object name, and `cleanup` closes them so that each test starts with none
 * open.
 */
#include "platform/ui/FormBase.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MessageRecorder.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace ui;

namespace {

// Top-level widgets include hidden ones, so a viewer that was closed but still exists is not
// counted.
QList<QWidget*> openViewers()
{
    QList<QWidget*> viewers;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("HelpViewer") && w->isVisible())
            viewers << w;
    }
    return viewers;
}

} // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The file is flushed and closed when `file` goes out of scope, so it can be read as soon as
    // this returns.
    void writeFile(const QString& name, const QByteArray& text)
    {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Done once for the whole run. The F1 tests below rely on it, as the forms they create set
        // up no help key themselves.
        installHelpKey();
        writeFile("BRX帮助.html", "<html><head><meta charset=\"utf-8\"></head><body><h1>澜舟智苑帮助</h1>"
                                 "<p>顺序学习：按发表号逐题学习。</p></body></html>");
        writeFile("旧帮助.htm", "<html><body><p>old help</p></body></html>");
    }

    void cleanup()
    {
        for (QWidget* viewer : openViewers())
            viewer->close();
        // Waits until no viewer is visible, since the next test may count viewers or expect none.
        QTRY_VERIFY(openViewers().isEmpty());
    }

    void documentIsFoundBesideTheCompiledHelpName_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("found");
        QTest::newRow("chm name, html beside it") << "BRX帮助.CHM" << "BRX帮助.html";
        QTest::newRow("chm name, htm beside it") << "旧帮助.chm" << "旧帮助.htm";
        QTest::newRow("html itself") << "BRX帮助.html" << "BRX帮助.html";
        // An empty `found` stands for no document, and `helpDocument()` must then return an empty
        // string, not a path to a missing file.
        QTest::newRow("missing") << "无此文件.CHM" << "";
    }
    void documentIsFoundBesideTheCompiledHelpName()
    {
        QFETCH(QString, given);
        QFETCH(QString, found);
        setHelpFile(m_dir.filePath(given));
        QCOMPARE(helpDocument(), found.isEmpty() ? QString() : m_dir.filePath(found));
    }

    void f1OnAWindowOpensTheViewerOnce()
    {
        setHelpFile(m_dir.filePath("BRX帮助.CHM"));
        MessageRecorder messages;
        FormBase form;
        auto* box = new QLineEdit(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QTest::keyClick(box, Qt::Key_F1);
        QCOMPARE(openViewers().size(), 1);
        auto* browser = openViewers().first()->findChild<QTextBrowser*>("helpBrowser");
        QVERIFY(browser);
        QVERIFY(browser->toPlainText().contains(QStringLiteral("顺序学习：按发表号逐题学习。")));
        // F1 was pressed in the box, so this confirms that the key opened help without leaving
        // text behind.
        QVERIFY(box->text().isEmpty());

        QTest::keyClick(&form, Qt::Key_F1);   // a second F1 keeps the one viewer
        QCOMPARE(openViewers().size(), 1);
        QCOMPARE(messages.count(), 0);
    }

    void missingDocumentGivesAMessage()
    {
        setHelpFile(m_dir.filePath("无此文件.CHM"));
        MessageRecorder messages;
        FormBase form;
        form.show();
        QTest::keyClick(&form, Qt::Key_F1);
        QVERIFY(openViewers().isEmpty());
        QCOMPARE(messages.count(), 1);
        // The help file was set with the ending CHM, yet the message has to name the html path,
        // the document the user would need to supply.
        QVERIFY(messages.last().text.contains(m_dir.filePath("无此文件.html")));
        QVERIFY(messages.last().text.startsWith(QStringLiteral("找不到帮助文档")));
    }

    void helpButtonsOpenTheSameViewer()
    {
        setHelpFile(m_dir.filePath("BRX帮助.CHM"));
        QWidget* viewer = showHelp();
        QVERIFY(viewer);
        QCOMPARE(viewer->objectName(), QStringLiteral("HelpViewer"));
        // The second call must return the same widget, so help buttons bring back the open viewer
        // instead of adding another.
        QCOMPARE(showHelp(), viewer);
    }
};

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
