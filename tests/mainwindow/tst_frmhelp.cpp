// The help window: the shipped document, a missing or malformed one, and the
// two web buttons.
#include "SharedState.h"
#include "WindowTest.h"
#include "mainwindow/FrmHelp.h"
#include "platform/ui/HelpViewer.h"
#include "platform/richtext/RichTextBox.h"
#include "core/VokMain.h"
#include "platform/ui/WebOpener.h"
#include "brx_settings.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

// Each test puts the documents it needs into an empty program folder and then opens the window,
// which looks for its text there.
class TestFrmHelp : public QObject, public testsupport::WindowTest<FrmHelp> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void showsTheShippedDocument();
    void keepsTheMissingFileText_data();
    void keepsTheMissingFileText();
    void webButtonsOpenTheirAddresses();
    void f1FindsTheShippedHtml();
    void bothDocumentsSayTheSame();

private:
    QString shipped(const QString& name) const;
    RichTextBox* box() const { return control<RichTextBox>(QStringLiteral("RichTextBox1")); }

    std::unique_ptr<SharedStateGuard> m_state;
    // Deletes the folder and its contents when init puts the next one in its place, or when the
    // test object goes.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestFrmHelp::init()
{
    // Taken before AppFolder and VersionRow are overwritten just below, so that cleanup can give
    // the shared values back.
    m_state = std::make_unique<SharedStateGuard>();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // The closing slash is part of the value, as file names are appended to it directly.
    AppFolder = m_folder->path() + QLatin1Char('/');
    VersionRow = VersionRowRecord{};
}

void TestFrmHelp::cleanup()
{
    closeWindow();
    m_state.reset();
}

QString TestFrmHelp::shipped(const QString& name) const
{
    // QFINDTESTDATA gives an empty string when nothing is found, so callers check the result, or
    // the copy made from it.
    return QFINDTESTDATA(QStringLiteral("../../data/help/") + name);
}

void TestFrmHelp::showsTheShippedDocument()
{
    const QString rtf = shipped(QStringLiteral("BRX帮助.RTF"));
    QVERIFY(!rtf.isEmpty());
    QVERIFY(QFile::copy(rtf, AppFolder + QStringLiteral("BRX帮助.RTF")));

    open();
    QCOMPARE(m_window->objectName(), QStringLiteral("FrmHelp"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("帮助文件"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabelTop"))->text(),
             QStringLiteral("《澜舟智苑》--- 开放的学习与培训平台"));
    const QString text = box()->Text();
    QVERIFY2(text.startsWith(QStringLiteral("澜舟智苑综合培训系统 使用帮助")), qPrintable(text.left(40)));
    for (const char* window : {"设置用户本地数据库中的基础参数", "优化数据库", "模拟测试", "在线考试"})
        QVERIFY2(text.contains(QString::fromUtf8(window)), window);
    QVERIFY(!text.contains(QStringLiteral("无法打开帮助文件")));
}

void TestFrmHelp::keepsTheMissingFileText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("write");
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("not rich text") << QByteArray("plain words, no RTF here") << true;
    // Begins like a rich text header but breaks off inside the first control word, so a test of
    // the opening brace alone would accept it.
    QTest::newRow("truncated RTF header") << QByteArray("{\\rt") << true;
}

void TestFrmHelp::keepsTheMissingFileText()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, write);
    // The file object lives inside this block. Leaving it closes the file and writes out the
    // buffered bytes before the window reads them.
    if (write) {
        QFile f(AppFolder + QStringLiteral("BRX帮助.RTF"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    open();
    // All three rows expect the same text: a file that cannot be read as rich text is treated like
    // one that is absent.
    QCOMPARE(box()->Text(),
             QStringLiteral("\n  程序目录下缺少《BRX帮助.RTF》，无法打开帮助文件!\n\n"
                            "  请重新安装该软件，或拷入《BRX帮助.RTF》。"));
}

void TestFrmHelp::webButtonsOpenTheirAddresses()
{
    ui::WebOpenerRecorder web;
    // The address is read at the click. Clearing it further down, with the window already open,
    // changes what the next click does.
    VersionRow.链接域名 = QStringLiteral("https://www.example.cn/brx");
    open();
    click(QStringLiteral("dcButton1"));
    click(QStringLiteral("dcButton2"));
    QCOMPARE(web.opened().size(), 2);
    QCOMPARE(web.opened().at(0), QStringLiteral("https://www.example.cn/brx"));
    QCOMPARE(web.opened().at(1), ui::webAddressUrl(QString::fromUtf8(brx::settings::NewVersionSearchAddress)));

    // An empty home page is passed on as it is and opens nothing.
    VersionRow.链接域名.clear();
    click(QStringLiteral("dcButton1"));
    QCOMPARE(web.opened().size(), 2);
}

void TestFrmHelp::f1FindsTheShippedHtml()
{
    const QString html = shipped(QStringLiteral("BRX帮助.html"));
    QVERIFY(!html.isEmpty());
    QVERIFY(QFile::copy(html, AppFolder + QStringLiteral("BRX帮助.html")));
    // The name set here ends in CHM and no such file is in the folder. The lookup must settle on
    // the HTML document with the same base name.
    ui::setHelpFile(AppFolder + QStringLiteral("BRX帮助.CHM"));
    QCOMPARE(ui::helpDocument(), AppFolder + QStringLiteral("BRX帮助.html"));
    QFile f(html);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral("优化数据库")));
}

// The paragraphs of a document's plain text, without indents and bullets.
static QStringList paragraphs(const QString& text)
{
    QStringList result;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Indents and bullets can follow one another, so the loop takes them off until neither is
        // left: two wide spaces and then "● " go as 1, 1 and 2 characters. Trimming alone would
        // stop at the bullet.
        while (line.startsWith(QChar(0x3000)) || line.startsWith(QStringLiteral("● ")))
            line.remove(0, line.startsWith(QChar(0x3000)) ? 1 : 2);
        if (!line.trimmed().isEmpty())
            result << line.trimmed();
    }
    return result;
}

void TestFrmHelp::bothDocumentsSayTheSame()
{
    QVERIFY(QFile::copy(shipped(QStringLiteral("BRX帮助.RTF")), AppFolder + QStringLiteral("BRX帮助.RTF")));
    open();
    const QStringList fromRtf = paragraphs(box()->Text());
    // The text shown for a missing document has two paragraphs, so this proves that the real one
    // was loaded before the two are compared.
    QVERIFY(fromRtf.size() > 30);

    QFile f(shipped(QStringLiteral("BRX帮助.html")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QTextDocument html;
    // The HTML goes through a text document so that both sides are compared as plain paragraphs,
    // whatever their markup.
    html.setHtml(QString::fromUtf8(f.readAll()));
    QCOMPARE(fromRtf, paragraphs(html.toPlainText()));

    // Nothing the program does not do: no Flash movies, no compiled help.
    const QString text = fromRtf.join(QLatin1Char('\n'));
    for (const char* word : {"swf", "SWF", "Flash", "CHM", "chm"})
        QVERIFY2(!text.contains(QLatin1String(word)), word);
    // The window and button names quoted are the program's own.
    for (const char* caption : {"设置用户本地数据库中的基础参数", "将软件名称修改为[上面文本框中的临时文字]", "答题记录全部清零",
                                "把单机试题远程化", "程序目录下的数据库文件已损坏或缺少安装环境?"})
        QVERIFY2(text.contains(QString::fromUtf8(caption)), caption);
}

QTEST_MAIN(TestFrmHelp)
#include "tst_frmhelp.moc"
