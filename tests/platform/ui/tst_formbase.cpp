/*
 * Drives real windows built on `FormBase` with simulated keys, clicks and moves, and checks how
 * they treat keys, window flags, position, size and early closing. `TestForm` and its edit box
 * write to one shared log as a key passes through them, so the key tests can check both how often
 * a key was previewed and in which order it travelled. The log is emptied before each test. The
 * later tests cover `DcButton`, whose wrapped caption is judged from the pixels it paints.
 */
#include "platform/ui/DcButton.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>

using namespace ui;

namespace {

// Shared by every `TestForm` and `LoggingEdit`, so with two windows open the entries of both land
// here in the order they happened.
QStringList g_log;

// Return and keypad Enter get the same name, so tests may send either and compare with "Enter".
// Other keys use their `QKeySequence` text, such as "A".
QString keyName(const QKeyEvent* event)
{
    return isEnterKey(event) ? QStringLiteral("Enter") : QKeySequence(event->key()).toString();
}

class LoggingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // Logs before handing the key on, so an entry means the key arrived here, whether or not the
    // line edit makes use of it.
    void keyPressEvent(QKeyEvent* event) override
    {
        g_log << "edit:" + keyName(event);
        QLineEdit::keyPressEvent(event);
    }
};

class TestForm : public FormBase {
public:
    TestForm()
    {
        setObjectName("FrmTest");
        // At 15 twips to a pixel this is 400 by 300 pixels, the size `sizesAndPlacesAreInTwips`
        // expects.
        setFixedSizeTwips(6000, 4500);
        edit = new LoggingEdit(this);
        edit->setObjectName("Text1");
        placeTwips(edit, 300, 300, 3000, 375);
        frame = new QFrame(this);
        // The label sits inside the frame, two levels below the window, so a key sent to it has to
        // pass through a nested parent on its way up.
        label = new QLabel("标签", frame);
        button = new DcButton("确定", this);
        button->setObjectName("dcButton1");
        pushButton = new QPushButton("普通", this);
        // A default button is what `QDialog` clicks on Enter. Having one here lets the tests
        // notice when the dialog's own key handling gets through.
        pushButton->setDefault(true);
    }
    // The result of `previewKey`: true keeps the key from the control, false lets it go on.
    bool swallow = false;
    std::function<void()> onPreview;   // what the window does with a key
    LoggingEdit* edit;
    QFrame* frame;
    QLabel* label;
    DcButton* button;
    QPushButton* pushButton;

protected:
    // The entry is logged before `onPreview` runs, because that callback may show a message and
    // receive further key events while this call is still open.
    bool previewKey(QKeyEvent* event) override
    {
        g_log << "preview:" + keyName(event);
        if (onPreview)
            onPreview();
        return swallow;
    }
};

// Counts log entries containing "preview:". The edit box's "edit:" entries do not match, so a key
// seen by both the window and the box counts once.
int previews()
{
    return int(g_log.filter("preview:").size());
}

} // namespace

class TestFormBase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so counts never
    // carry over from one row to the next.
    void init() { g_log.clear(); }

    void previewSeesEnterOnceBeforeTheControl_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("focused box") << "edit";
        QTest::newRow("window") << "form";
        QTest::newRow("nested label") << "label";
        QTest::newRow("through the platform window") << "handle";
    }
    // Enter is sent to the focused box, the window, a nested label or the platform window.
    // Whatever the route, and however many parents the event climbs through, the window must
    // preview it exactly once and no button may be clicked.
    void previewSeesEnterOnceBeforeTheControl()
    {
        QFETCH(QString, target);
        TestForm form;
        form.setDialogKeys(false);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        // A key sent to the platform window is delivered to the focus widget, so the "handle" row
        // reaches the box only because it has the focus.
        form.edit->setFocus();
        QSignalSpy dcClicks(form.button, &QPushButton::clicked);
        QSignalSpy pushClicks(form.pushButton, &QPushButton::clicked);

        if (target == "edit")
            QTest::keyClick(form.edit, Qt::Key_Return);
        else if (target == "form")
            QTest::keyClick(&form, Qt::Key_Return);
        else if (target == "label")
            QTest::keyClick(form.label, Qt::Key_Enter);
        else
            QTest::keyClick(form.windowHandle(), Qt::Key_Return);

        QCOMPARE(previews(), 1);
        QCOMPARE(g_log.first(), QStringLiteral("preview:Enter"));
        // Only these two routes end in the edit box. The other two go to the label or the window,
        // so no "edit:" entry is expected for them.
        if (target == "edit" || target == "handle")
            QCOMPARE(g_log, (QStringList{"preview:Enter", "edit:Enter"}));
        QCOMPARE(dcClicks.count(), 0);
        QCOMPARE(pushClicks.count(), 0);
        QVERIFY(form.isVisible());
    }

    // A window that ignored repeats by comparing key codes alone would drop the second A. The four
    // previews are A, A, b and c, while the text is "abc" because the A sent to the window never
    // reaches the box.
    void sameKeyAgainOnTheParentIsANewPress()
    {
        TestForm form;
        form.show();
        QTest::keyClick(form.edit, Qt::Key_A);   // taken by the box
        QTest::keyClick(&form, Qt::Key_A);
        QTest::keyClicks(form.edit, "bc");
        QCOMPARE(previews(), 4);
        QCOMPARE(form.edit->text(), QStringLiteral("abc"));
    }

    void pressReleasedUnderAMessageIsPreviewedOnce_data()
    {
        QTest::addColumn<QString>("releasedOn");
        QTest::newRow("the message") << "message";
        QTest::newRow("the focused control") << "control";
    }
    void pressReleasedUnderAMessageIsPreviewedOnce()
    {
        // A person lets the key go while the message its handler shows is
        // open; the press, which the focused button does not take, then goes
        // on up to the window and must not be handled a second time there.
        QFETCH(QString, releasedOn);
        TestForm form;
        form.show();
        QWidget messageBox;
        MessageRecorder messages;
        // Runs inside the `MsgBox` call, which itself runs inside the preview of the press. The
        // release therefore arrives before the press has finished travelling.
        messages.setOnShow([&](const MessageRequest&) {
            QWidget* at = releasedOn == "message" ? &messageBox : static_cast<QWidget*>(form.button);
            QTest::keyRelease(at, Qt::Key_PageDown);
        });
        form.onPreview = [] { MsgBox(QStringLiteral("已经到达了数据库尾部！")); };
        form.button->setFocus();
        // Only a press is sent, since the release comes from the callback above. A `keyClick`
        // would add a second release after the handler had returned.
        QTest::keyPress(form.button, Qt::Key_PageDown);
        QCOMPARE(previews(), 1);
        QCOMPARE(messages.count(), 1);

        // The next press is a new one, wherever it lands.
        QTest::keyRelease(form.button, Qt::Key_PageDown);
        // Sent straight to the window, not the button, so a guard against double handling must not
        // mistake it for the earlier press still on its way up.
        QTest::keyPress(&form, Qt::Key_PageDown);
        QCOMPARE(previews(), 2);
    }

    void controlStillGetsKeysUnlessPreviewSwallowsThem()
    {
        TestForm form;
        form.show();
        QTest::keyClicks(form.edit, "12");
        QCOMPARE(form.edit->text(), QStringLiteral("12"));
        // From here the preview claims each key, so "34" never reaches the box. The keys are still
        // previewed, which makes four in all.
        form.swallow = true;
        QTest::keyClicks(form.edit, "34");
        QCOMPARE(form.edit->text(), QStringLiteral("12"));
        QCOMPARE(previews(), 4);
    }

    // With key preview off, `previewKey` must not be called even though the box inside the window
    // receives the key.
    void previewOffSeesNothing()
    {
        TestForm form;
        form.setKeyPreview(false);
        form.show();
        QTest::keyClick(form.edit, Qt::Key_PageDown);
        QCOMPARE(previews(), 0);
    }

    void otherWindowsKeysAreNotPreviewed()
    {
        TestForm form;
        TestForm other;
        form.show();
        other.show();
        QTest::keyClick(other.edit, Qt::Key_F12);
        // Both windows write to the same log, so a preview by `form` as well would make this 2.
        QCOMPARE(previews(), 1);   // only `other` saw it
    }

    void dialogKeysAreOffUnlessSwitchedOn()
    {
        TestForm form;
        // Hands Enter and Escape back to `QDialog`: the first clicks the default button, the
        // second rejects the dialog and hides it.
        form.setDialogKeys(true);
        form.show();
        QSignalSpy pushClicks(form.pushButton, &QPushButton::clicked);
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(pushClicks.count(), 1);   // QDialog's default button
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));

        // A form left at its defaults must ignore both keys, so a stray Enter or Escape neither
        // presses a button nor closes the window.
        TestForm quiet;
        quiet.show();
        QSignalSpy quietClicks(quiet.pushButton, &QPushButton::clicked);
        QTest::keyClick(&quiet, Qt::Key_Return);
        QTest::keyClick(&quiet, Qt::Key_Escape);
        QCOMPARE(quietClicks.count(), 0);
        QVERIFY(quiet.isVisible());
    }

    void windowFlagsFollowTheSettings()
    {
        TestForm form;
        QVERIFY(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        form.setControlBox(false);
        form.setStayOnTop(true);
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        form.show();
        // Qt hides a widget when its window flags are set, so the form has to show itself again to
        // pass the next check.
        form.setStayOnTop(false);
        QVERIFY(form.isVisible());   // changing flags keeps a shown window shown
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // The online exam window turns topmost while it runs modally; changing
    // a flag must neither close it nor end its exec().
    void flagsChangeWhileTheWindowRunsModally_data()
    {
        QTest::addColumn<bool>("topmost");
        QTest::newRow("stay on top") << true;
        QTest::newRow("no control box") << false;
    }
    // Hiding a `QDialog` ends its `exec()`, and setting window flags hides a window. The form must
    // get through the change without its modal loop returning early.
    void flagsChangeWhileTheWindowRunsModally()
    {
        QFETCH(bool, topmost);
        TestForm form;
        bool stillShown = false;
        Qt::WindowFlags flags;
        QPoint before, after;
        // A zero timer fires once `exec()` is running its event loop, which is the only way to act
        // on the window while this function is blocked there. The locals captured by reference
        // stay alive because `exec()` returns only later.
        QTimer::singleShot(0, &form, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            before = form.pos();
            if (topmost)
                form.setStayOnTop(true);
            else
                form.setControlBox(false);
            // The state is read in a later turn of the event loop, so a delayed hide or move
            // caused by the flag change would be seen. Only then is the dialog accepted.
            QTimer::singleShot(20, &form, [&] {
                stillShown = form.isVisible();
                flags = form.windowFlags();
                after = form.pos();
                form.accept();
            });
        });
        // A loop ended by the flag change would return before `accept()` and give Rejected.
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QVERIFY(stillShown);
        QCOMPARE(after, before);
        // Each row changes one flag. With `topmost` true, the window is on top and keeps its close
        // button; with false, it is not on top and has lost the close button. Both flags therefore
        // equal `topmost`.
        QCOMPARE(flags.testFlag(Qt::WindowStaysOnTopHint), topmost);
        QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), topmost);
    }

    void immovableWindowReturnsWhenDragged_data()
    {
        QTest::addColumn<bool>("movable");
        QTest::newRow("movable") << true;
        QTest::newRow("not movable") << false;
    }
    void immovableWindowReturnsWhenDragged()
    {
        QFETCH(bool, movable);
        TestForm form;
        form.setMovable(movable);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint placed = form.pos();

        // Moving the platform window goes around `QWidget::move`, so the form sees it as a move
        // from outside, unlike the call to `move` further down.
        form.windowHandle()->setPosition(placed + QPoint(-100, -80));   // the user drags it
        if (movable) {
            QTRY_VERIFY(form.pos() != placed);
            // A movable window must also stay where it was dropped, so the position is checked
            // again after time for a late return.
            QTest::qWait(20);
            QVERIFY(form.pos() != placed);
        } else {
            QTRY_COMPARE(form.pos(), placed);
        }

        // The program still places it, and that place then holds.
        form.move(placed + QPoint(30, 40));
        QTRY_COMPARE(form.pos(), placed + QPoint(30, 40));
        form.windowHandle()->setPosition(0, 0);
        QTest::qWait(20);
        // The last drag goes to 0,0. A movable window stays there and the comparison is false; an
        // immovable one goes back to the place set by `move`, not the one it opened at, and the
        // comparison is true.
        QCOMPARE(form.pos() == placed + QPoint(30, 40), !movable);
    }

    void sizesAndPlacesAreInTwips()
    {
        TestForm form;
        QCOMPARE(form.size(), QSize(400, 300));
        // The box was placed at 300, 300 with size 3000 by 375 twips. Divided by 15 that gives 20,
        // 20, 200 and 25.
        QCOMPARE(form.edit->geometry(), QRect(20, 20, 200, 25));
    }

    void windowOpensCentredOnTheScreen()
    {
        TestForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint offset = form.frameGeometry().center() - area.center();
        // `QRect::center()` rounds to whole pixels, so even and odd sizes can differ by one
        // without the window being off centre.
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1, qPrintable(QString("offset %1,%2").arg(offset.x()).arg(offset.y())));
    }

    void dcButtonCarriesCaptionColoursAndClicks()
    {
        DcButton button;
        button.setCaption("顺序学习");
        button.setBackColor(bgrColor(0xFF0000));   // &HFF0000 is blue
        button.setForeColor(bgrColor(255));         // 255 is red
        QCOMPARE(button.caption(), QStringLiteral("顺序学习"));
        QCOMPARE(button.backColor(), QColor(0, 0, 255));
        QCOMPARE(button.foreColor(), QColor(255, 0, 0));
        QVERIFY(!button.autoDefault());
        QSignalSpy clicks(&button, &QPushButton::clicked);
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        // A disabled button takes no clicks, so the count stays at the one click made before.
        button.setEnabled(false);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
    }

    void dcButtonWrapsLongCaption()
    {
        // A caption four characters wide on a button two characters wide:
        // wrapped, its ink lies in two bands of rows, each inside the button.
        const auto inkBands = [](DcButton& button) {
            button.setForeColor(Qt::black);
            button.setBackColor(Qt::white);
            const QImage image = button.grab().toImage();
            int bands = 0;
            bool inBand = false;
            int widest = 0;
            // Scans row by row, leaving out three pixels at each edge so the button's border is
            // not taken for text. `right` stays -1 in a row without dark pixels.
            for (int y = 0; y < image.height(); ++y) {
                int left = image.width(), right = -1;
                for (int x = 3; x < image.width() - 3; ++x) {
                    if (qGray(image.pixel(x, y)) < 80) {
                        left = qMin(left, x);
                        right = qMax(right, x);
                    }
                }
                const bool ink = right >= 0 && y > 3 && y < image.height() - 3;
                if (ink)
                    widest = qMax(widest, right - left + 1);
                // Counts only the step from a blank row to an inked one. Ink in rows 8 to 18 and
                // 24 to 34, for example, adds one at row 8 and one at row 24, giving two bands.
                bands += ink && !inBand ? 1 : 0;
                inBand = ink;
            }
            return QPair<int, int>(bands, widest);
        };
        QFont font("宋体");
        font.setPointSizeF(12);
        font.setBold(true);
        DcButton wrapped("提交试卷");
        wrapped.setFont(font);
        // At 96 dots per inch a 12 point character is about 16 pixels wide. Four need 64 and
        // cannot fit into 50, while two need 32 and can.
        wrapped.setFixedSize(50, 44);
        wrapped.setWordWrap(true);
        QVERIFY(wrapped.wordWrap());
        const auto [lines, width] = inkBands(wrapped);
        QCOMPARE(lines, 2);
        QVERIFY2(width <= 44, qPrintable(QString::number(width)));

        // Same caption, font and size but no word wrap, so the caption must stay in one band. This
        // shows that the two bands above come from wrapping.
        DcButton single("提交试卷");
        single.setFont(font);
        single.setFixedSize(50, 44);
        QCOMPARE(inkBands(single).first, 1);
    }

    void closeFromLoadEndsTheWindow()
    {
        // Before it is shown: exec() returns at once and shows nothing.
        TestForm failed;
        failed.closeFromLoad();
        // A safety net: if `exec()` did block, this would end it after two seconds with Accepted,
        // so the comparison fails instead of the run hanging.
        QTimer::singleShot(2000, &failed, [&failed] { failed.done(QDialog::Accepted); });
        QCOMPARE(failed.exec(), int(QDialog::Rejected));
        QVERIFY(!failed.isVisible());

        // Once shown: it closes.
        TestForm shown;
        shown.show();
        shown.closeFromLoad();
        QVERIFY(!shown.isVisible());
        QCOMPARE(shown.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestFormBase)
#include "tst_formbase.moc"
