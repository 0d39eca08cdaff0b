// Transparent rich-text boxes: what lies beneath shows through, nothing
// else of the box changes, and a second call changes nothing.
#include "platform/richtext/RichTextBox.h"
#include "display/VokTouMingR.h"

#include <QTextEdit>
#include <QtTest>

namespace {

// Paints a parent window with a text box over it and reads single pixels, so transparency is
// judged by what is drawn and not just by palette entries. One data-driven test runs this for a
// plain QTextEdit and for a RichTextBox; another checks the box's own palette, font and flags
// after one call and after two.
QColor pixelAt(QWidget& window, QPoint at)
{
    return window.grab().toImage().pixelColor(at);
}

} // namespace

class TestVokTouMingR : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void backgroundAndSiblingShowThrough_data();
    void backgroundAndSiblingShowThrough();
    void onlyTheBackgroundChanges();
    void nullControlIsIgnored();
};

void TestVokTouMingR::backgroundAndSiblingShowThrough_data()
{
    QTest::addColumn<bool>("richTextBox");
    QTest::newRow("text edit") << false;
    QTest::newRow("rich-text box") << true;
}

void TestVokTouMingR::backgroundAndSiblingShowThrough()
{
    QFETCH(bool, richTextBox);
    QWidget window;
    window.resize(300, 200);
    QPalette red = window.palette();
    red.setColor(QPalette::Window, Qt::red);
    window.setPalette(red);
    window.setAutoFillBackground(true);

    auto* sibling = new QWidget(&window);   // a control under the box
    sibling->setGeometry(150, 0, 150, 200);
    QPalette green = sibling->palette();
    green.setColor(QPalette::Window, Qt::green);
    sibling->setPalette(green);
    sibling->setAutoFillBackground(true);

    QTextEdit* box = richTextBox ? new RichTextBox(&window) : new QTextEdit(&window);
    box->setGeometry(20, 20, 260, 160);
    box->setFrameShape(QFrame::NoFrame);
    box->setPlainText(QStringLiteral("题目"));
    box->raise();

    // The box covers x 20 to 279 and y 20 to 179, and the sibling starts at x 150. So x 60 has
    // just the window beneath it and x 240 has the sibling, while y 150 lies below the single line
    // of text and hits no glyph.
    const QPoint overWindow(60, 150);
    const QPoint overSibling(240, 150);
    // The opaque state comes first: without it, red and green could also come from a box that
    // never covered anything.
    QCOMPARE(pixelAt(window, overWindow), box->palette().color(QPalette::Base));

    MakeWindowTransparent(box);
    QCOMPARE(pixelAt(window, overWindow), QColor(Qt::red));
    QCOMPARE(pixelAt(window, overSibling), QColor(Qt::green));
}

void TestVokTouMingR::onlyTheBackgroundChanges()
{
    QTextEdit box;
    QPalette palette = box.palette();
    palette.setColor(QPalette::Text, Qt::blue);
    box.setPalette(palette);
    box.setFont(QFont(QStringLiteral("宋体"), 15));
    box.setReadOnly(true);

    MakeWindowTransparent(&box);
    const QPalette once = box.palette();
    QCOMPARE(once.color(QPalette::Text), QColor(Qt::blue));
    QCOMPARE(box.font().pointSize(), 15);
    QVERIFY(box.isReadOnly());
    QCOMPARE(once.color(QPalette::Base).alpha(), 0);
    QVERIFY(!box.viewport()->autoFillBackground());

    MakeWindowTransparent(&box);
    QCOMPARE(box.palette(), once);
}

void TestVokTouMingR::nullControlIsIgnored()
{
    // There is no result to compare; the test passes when the call returns.
    MakeWindowTransparent(nullptr);
}

QTEST_MAIN(TestVokTouMingR)
#include "tst_voktoumingr.moc"
