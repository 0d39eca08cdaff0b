// The twips module and control tables: the one rounding rule, places kept in
// exact twips, &HBBGGRR colours, and windows made from their rows (also into
// the list a window keeps its controls in).
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// A window that keeps its controls in members, as the program's windows do.
class Form : public QWidget {
public:
    Form()
    {
        // A row names the member to fill, then the control's name, caption, place in twips,
        // tooltip and style, and last an optional click handler. Colours are &HBBGGRR, so 0x0000A0
        // is a dark red.
        const ui::FormRow<Form, QLabel> labels[] = {
            {&Form::title, {"LabTitle", "标题", {360, 120, 3000, 450}, "点击此处", {.size = 16, .bold = true, .fore = 0x0000A0}},
             &Form::titleClick},
            {&Form::plain, {"LabPlain", "说明", {360, 600, 3000, 360}, {}, {.wrap = true}}},
        };
        const ui::FormRow<Form, ui::DcButton> buttons[] = {
            {&Form::ok, {"dcButOk", "确定", {360, 1080, 1500, 540}, {}, {.back = 0xC0FFFF}}, &Form::okClick},
        };
        // Creates the labels and stores each through its member pointer. Only this call passes the
        // list, so the button made by the next one isn't in it.
        ui::addFormControls(this, this, labels, &listed);
        ui::addFormControls(this, this, buttons);
    }
    void titleClick() { ++titleClicks; }
    void okClick() { ++okClicks; }

    // These start as null and are filled in the constructor's body, which runs after the member
    // initialisers.
    QLabel* title = nullptr;
    QLabel* plain = nullptr;
    ui::DcButton* ok = nullptr;
    QList<QWidget*> listed;   // the labels, as a window that keeps its controls in a list
    int titleClicks = 0;
    int okClicks = 0;
};

} // namespace

class TestControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundingRule_data()
    {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("wholeTwips");
        // A pixel is 15 twips: 13360 / 15 = 890.67 gives 891. The next two rows lie on either side
        // of half a pixel.
        QTest::newRow("layout width") << 13360.0 << 891 << 13360;
        QTest::newRow("7 twips") << 7.0 << 0 << 7;
        QTest::newRow("8 twips") << 8.0 << 1 << 8;
        QTest::newRow("negative") << -4590.0 << -306 << -4590;
        // Exact halves go to the even neighbour: 7.5 / 15 = 0.5 gives 0 pixels, while 7.5 twips
        // become 8. In the next row 1.5 pixels give 2 and 22.5 twips give 22.
        QTest::newRow("half a pixel, down to even") << 7.5 << 0 << 8;
        QTest::newRow("half a pixel, up to even") << 22.5 << 2 << 22;
        QTest::newRow("magnified height") << 11070 * 1.6 << 1181 << 17712;
    }
    void roundingRule()
    {
        QFETCH(double, twips);
        QFETCH(int, pixels);
        QFETCH(int, wholeTwips);
        QCOMPARE(ui::twipsToPixels(twips), pixels);
        QCOMPARE(ui::roundTwips(twips), wholeTwips);
        // Whole values must give the same pixels when passed as int; fractional rows are left out
        // because the cast would change them.
        if (twips == int(twips))
            QCOMPARE(ui::twipsToPixels(int(twips)), pixels);
    }

    void placeKeepsExactTwips()
    {
        QWidget parent;
        auto* child = new QWidget(&parent);
        // In pixels -3321 / 15 = -221.4 gives -221 and 17712 / 15 = 1180.8 gives 1181. Going back
        // from 1181 would give 17715, so the exact twips must be remembered apart from the
        // widget's geometry.
        ui::placeTwips(child, -3321, 100, 24480, 17712);
        QCOMPARE(child->geometry(), QRect(-221, 7, 1632, 1181));
        QCOMPARE(ui::twipsGeometry(child), QRect(-3321, 100, 24480, 17712));
        // Only the position changes; the size must keep its exact twips.
        ui::moveTwips(child, 8, 8);
        QCOMPARE(ui::twipsGeometry(child), QRect(8, 8, 24480, 17712));
        // Moved in pixels by someone else: the pixels are what counts.
        child->move(10, 20);
        // The remembered twips no longer match the pixels, so they are given up and the place is
        // worked out anew: 10 * 15 = 150 and 20 * 15 = 300.
        QCOMPARE(ui::twipsGeometry(child).topLeft(), QPoint(150, 300));
    }

    void colours()
    {
        // Red is the lowest byte, the reverse of Qt's order: 0xA0 = 160 is red here, and 0x80 in
        // the top byte is blue.
        QCOMPARE(ui::bgrColor(0x0000A0), QColor(160, 0, 0));
        QCOMPARE(ui::bgrColor(0x800000), QColor(0, 0, 128));
        QCOMPARE(ui::bgrNumber(QColor(1, 2, 3)), 0x030201u);
        QPalette palette;
        palette.setColor(QPalette::Button, QColor(10, 20, 30));
        palette.setColor(QPalette::ButtonText, QColor(40, 50, 60));
        // The high bit marks a Windows system colour by index: 0F is the button face and 12 the
        // button text. Both are taken from the palette; a number without that bit is a plain
        // colour.
        QCOMPARE(ui::oleColor(0x8000000F, palette), QColor(10, 20, 30));
        QCOMPARE(ui::oleColor(0x80000012, palette), QColor(40, 50, 60));
        QCOMPARE(ui::oleColor(0x808080, palette), QColor(128, 128, 128));
    }

    void windowFromItsRows()
    {
        Form form;
        QCOMPARE(form.title, form.findChild<QLabel*>(QStringLiteral("LabTitle")));
        QCOMPARE(form.title->text(), QStringLiteral("标题"));
        QCOMPARE(form.title->toolTip(), QStringLiteral("点击此处"));
        QCOMPARE(ui::twipsGeometry(form.title), QRect(360, 120, 3000, 450));
        QCOMPARE(form.title->font().pointSizeF(), 16.0);
        QVERIFY(form.title->font().bold());
        QCOMPARE(ui::foreColour(form.title), 0x0000A0u);
        QCOMPARE(form.plain->font(), form.font());   // nothing set: the window's own
        QVERIFY(form.plain->wordWrap());
        QVERIFY(!form.title->wordWrap());
        QCOMPARE(ui::backColour(form.ok), 0xC0FFFFu);
        QCOMPARE(form.ok->text(), QStringLiteral("确定"));
        // The list follows the order of the rows.
        QCOMPARE(form.listed, (QList<QWidget*>{form.title, form.plain}));

        // Of these four clicks two count: the right button doesn't trigger the handler, and the
        // plain label was given none.
        QTest::mouseClick(form.title, Qt::LeftButton);
        QTest::mouseClick(form.title, Qt::RightButton);
        QTest::mouseClick(form.plain, Qt::LeftButton);
        QTest::mouseClick(form.ok, Qt::LeftButton);
        QCOMPARE(form.titleClicks, 1);
        QCOMPARE(form.okClicks, 1);
    }

    // One asterisk for each character, wide or narrow, and the real text stays readable through
    // text().
    void passwordBoxShowsAsterisks()
    {
        QLineEdit box;
        ui::makePasswordBox(&box);
        box.setText(QStringLiteral("密码12"));
        QCOMPARE(box.displayText(), QStringLiteral("****"));
        QCOMPARE(box.text(), QStringLiteral("密码12"));
    }

    void controlArrays()
    {
        QCOMPARE(ui::arrayName(QStringLiteral("txtFields"), 28), QStringLiteral("txtFields(28)"));
        QWidget form;
        QMap<int, QLabel*> lblLabels;
        QList<QWidget*> listed;
        // The number in each row becomes the map key and part of the object name. The second row
        // leaves out tooltip and style, which may be omitted.
        ui::addControlArray(lblLabels, &form, QStringLiteral("lblLabels"), {
            {28, "当前试卷", {165, 600, 1185, 390}, "提示", {.bold = true}},
            {0, "当前用户名:", {165, 165, 1620, 270}},
        }, &listed);
        // QMap sorts its keys, so 0 comes before 28 here although the rows have them the other way
        // round.
        QCOMPARE(lblLabels.keys(), (QList<int>{0, 28}));
        QCOMPARE(listed, (QList<QWidget*>{lblLabels.value(28), lblLabels.value(0)}));   // in the rows' order
        QCOMPARE(lblLabels.value(28), form.findChild<QLabel*>(QStringLiteral("lblLabels(28)")));
        QCOMPARE(lblLabels.value(28)->text(), QStringLiteral("当前试卷"));
        QCOMPARE(lblLabels.value(28)->toolTip(), QStringLiteral("提示"));
        QVERIFY(lblLabels.value(28)->font().bold());
        QCOMPARE(ui::twipsGeometry(lblLabels.value(0)), QRect(165, 165, 1620, 270));
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
