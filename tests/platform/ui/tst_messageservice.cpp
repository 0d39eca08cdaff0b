/*
 * Checks `MsgBox` in two ways: with a `MessageRecorder` alive, which answers at once and keeps
 * each request, and without one, when a real `QMessageBox` appears. The recorder tests cover
 * queued and default answers, nesting and the busy pointer. The real box blocks its caller, so
 * those tests arm `whenBoxShows` before calling `MsgBox`; its callback inspects the box and
 * presses a button or key from within the modal loop. What it saw is compared after `MsgBox`
 * returns.
 */
#include "platform/ui/BusyPointer.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace ui;

// Qt Test stores data columns as variants, so both types must be known to the meta-type system
// before `addColumn` and `QFETCH` can use them.
Q_DECLARE_METATYPE(ui::Buttons)
Q_DECLARE_METATYPE(ui::Result)

class TestMessageService : public QObject {
    Q_OBJECT

    // Runs `act` on the message box once it is on screen.
    static void whenBoxShows(std::function<void(QMessageBox*)> act)
    {
        // The timer has to be running before `MsgBox` is called, because the calling function gets
        // no further turn until the box closes. It ticks inside the box's own event loop.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            // The cast fails for other modal windows, such as the dialog in the topmost test, so
            // polling goes on until a message box is the active one.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                poll->deleteLater();
                // Stopped before `act` runs, so that if events are processed there, a second tick
                // cannot act on the box again.
                poll->stop();
                act(box);
            }
        });
        poll->start(5);
    }

private Q_SLOTS:
    void recorderKeepsRequestsAndAnswersInOrder()
    {
        MessageRecorder recorder;
        // Answers are used first in, first out: the first message gets No, the second Cancel. The
        // third finds the queue empty and gets its first button, Ok.
        recorder.queueAnswer(Result::No);
        recorder.queueAnswer(Result::Cancel);

        QCOMPARE(MsgBox(QStringLiteral("确定删除？\r\n删除后不能恢复。"), Buttons::YesNo, QStringLiteral("删除"),
                        Icon::Question, 1),
                 Result::No);
        QCOMPARE(MsgBox(QStringLiteral("保存吗？"), Buttons::YesNoCancel), Result::Cancel);
        QCOMPARE(MsgBox(QStringLiteral("完成。")), Result::Ok);

        QCOMPARE(recorder.count(), 3);
        // The recorder keeps the text as passed, with "\r\n" intact. Line ends are converted only
        // for the real box.
        QCOMPARE(recorder.texts(), (QStringList{QStringLiteral("确定删除？\r\n删除后不能恢复。"),
                                                QStringLiteral("保存吗？"), QStringLiteral("完成。")}));
        const RecordedMessage& first = recorder.messages().at(0);
        QCOMPARE(first.request.title, QStringLiteral("删除"));
        QCOMPARE(first.request.buttons, Buttons::YesNo);
        QCOMPARE(first.request.icon, Icon::Question);
        QCOMPARE(first.request.defaultButton, 1);
        QCOMPARE(first.answer, Result::No);
        QCOMPARE(recorder.messages().at(1).answer, Result::Cancel);
        // The third call gave no title, and the request keeps it empty. The application's default
        // title is seen only on the real box.
        QCOMPARE(recorder.last().title, QString());
        QCOMPARE(recorder.pendingAnswers(), 0);
    }

    void recorderAnswersFirstButtonWhenQueueEmpty_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Result>("answer");
        QTest::newRow("Ok") << Buttons::Ok << Result::Ok;
        QTest::newRow("OkCancel") << Buttons::OkCancel << Result::Ok;
        QTest::newRow("YesNo") << Buttons::YesNo << Result::Yes;
        QTest::newRow("YesNoCancel") << Buttons::YesNoCancel << Result::Yes;
        QTest::newRow("RetryCancel") << Buttons::RetryCancel << Result::Retry;
    }
    void recorderAnswersFirstButtonWhenQueueEmpty()
    {
        QFETCH(Buttons, buttons);
        QFETCH(Result, answer);
        MessageRecorder recorder;
        // No answer is queued, so the result depends on the button set alone and must be its first
        // button.
        QCOMPARE(MsgBox(QStringLiteral("?"), buttons), answer);
    }

    void recorderSeesStateWhileMessageShows()
    {
        MessageRecorder recorder;
        QList<bool> busySeen;
        // The callback runs while the message counts as showing, so it sees the pointer state of
        // that moment and not the one after `MsgBox` returns.
        recorder.setOnShow([&](const MessageRequest&) { busySeen << busyPointerOn(); });
        {
            // The guard lives only to the end of this block, so the first message is shown with
            // the busy pointer on and the second with it off.
            BusyPointerGuard busy;
            MsgBox(QStringLiteral("忙"));
        }
        MsgBox(QStringLiteral("闲"));
        QCOMPARE(busySeen, (QList<bool>{true, false}));
        QCOMPARE(recorder.messages().at(0).busyPointerOn, true);
        QCOMPARE(recorder.messages().at(1).busyPointerOn, false);
    }

    void nestedRecordersRestoreTheOuterOne()
    {
        MessageRecorder outer;
        {
            // The newest recorder takes the messages. When it is destroyed at the end of the block
            // the outer one receives them again, so `outer` holds only the second text.
            MessageRecorder inner;
            MsgBox(QStringLiteral("内"));
            QCOMPARE(inner.count(), 1);
        }
        MsgBox(QStringLiteral("外"));
        QCOMPARE(outer.texts(), QStringList{QStringLiteral("外")});
    }

    void qtBoxShowsTextTitleButtonsAndDefault_data()
    {
        QTest::addColumn<Buttons>("buttons");
        // An index counted from 0 into the button set, as is `click`. In the YesNoCancel row, 2
        // makes Cancel the default while 1 clicks No, so the two cannot be confused.
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("click");
        QTest::addColumn<Result>("result");
        QTest::newRow("Ok") << Buttons::Ok << 0 << QStringList{"确定"} << 0 << Result::Ok;
        QTest::newRow("OkCancel, cancel") << Buttons::OkCancel << 0 << QStringList{"确定", "取消"} << 1
                                          << Result::Cancel;
        QTest::newRow("YesNo, default No") << Buttons::YesNo << 1 << QStringList{"是(&Y)", "否(&N)"} << 0
                                           << Result::Yes;
        QTest::newRow("YesNoCancel, No") << Buttons::YesNoCancel << 2 << QStringList{"是(&Y)", "否(&N)", "取消"} << 1
                                         << Result::No;
        QTest::newRow("RetryCancel") << Buttons::RetryCancel << 0 << QStringList{"重试(&R)", "取消"} << 0
                                     << Result::Retry;
    }
    void qtBoxShowsTextTitleButtonsAndDefault()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, defaultButton);
        QFETCH(QStringList, captions);
        QFETCH(int, click);
        QFETCH(Result, result);

        QString text, title, defaultCaption;
        QStringList shownCaptions;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        whenBoxShows([&](QMessageBox* box) {
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            defaultCaption = box->defaultButton()->text();
            QStringList byCaption;
            // The order of `buttons()` can depend on the platform's layout. Collecting captions in
            // this fixed order gives a list comparable with the expected one; a missing button
            // makes it shorter.
            for (const char* c : {"是(&Y)", "否(&N)", "确定", "重试(&R)", "取消"}) {
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QString::fromUtf8(c))
                        byCaption << b->text();
            }
            shownCaptions = byCaption;
            for (QAbstractButton* b : box->buttons()) {
                // The click ends the modal loop, so everything needed from the box has been copied
                // out before this point.
                if (b->text() == captions.at(click))
                    b->click();
            }
        });
        const Result answer = MsgBox(QStringLiteral("第一行\r\n第二行"), buttons, {}, Icon::Warning, defaultButton);

        QCOMPARE(answer, result);
        // The carriage return is dropped, so the box shows two lines separated by a single "\n".
        QCOMPARE(text, QStringLiteral("第一行\n第二行"));
        // The call passed an empty title, so the box has to fall back to the application's own.
        QCOMPARE(title, QStringLiteral("澜舟智苑"));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(shownCaptions, captions);
        QCOMPARE(defaultCaption, captions.at(defaultButton));
    }

    void qtBoxKeepsGivenTitleAndPlainText()
    {
        QString title, text;
        Qt::TextFormat format = Qt::AutoText;
        whenBoxShows([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        MsgBox(QStringLiteral("<b>a</b>\r\rb"), Buttons::Ok, QStringLiteral("注意屏幕分辨率："));
        QCOMPARE(title, QStringLiteral("注意屏幕分辨率："));
        // Each lone "\r" counts as a line end of its own, so two of them become two newlines, not
        // one.
        QCOMPARE(text, QStringLiteral("<b>a</b>\n\nb"));
        // As plain text the tags in "<b>a</b>" are shown literally. Automatic detection could take
        // them for markup.
        QCOMPARE(format, Qt::PlainText);
    }

    void boxOverATopmostWindowIsTopmostToo_data()
    {
        QTest::addColumn<bool>("topmost");
        QTest::newRow("topmost window") << true;
        QTest::newRow("ordinary window") << false;
    }
    void boxOverATopmostWindowIsTopmostToo()
    {
        QFETCH(bool, topmost);
        QDialog window;
        window.setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        // Makes the dialog the active modal window, the one the message box is expected to take as
        // its parent.
        window.setWindowModality(Qt::ApplicationModal);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QWidget* owner = nullptr;
        bool boxOnTop = false;
        whenBoxShows([&](QMessageBox* box) {
            owner = box->parentWidget();
            boxOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            box->button(QMessageBox::Yes)->click();
        });
        QCOMPARE(MsgBox(QStringLiteral("请确认是否交卷？"), Buttons::YesNo), Result::Yes);
        QCOMPARE(owner, &window);
        // An ordinary box could open behind a topmost window while blocking it, leaving the user
        // stuck. Over an ordinary window the flag must stay off.
        QCOMPARE(boxOnTop, topmost);
    }

    void qtBoxEscapeAnswers_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Result>("result");
        QTest::newRow("Ok") << Buttons::Ok << Result::Ok;
        QTest::newRow("OkCancel") << Buttons::OkCancel << Result::Cancel;
        // This set has no Cancel button, so Escape must count as No. With Ok alone, it gives Ok.
        QTest::newRow("YesNo") << Buttons::YesNo << Result::No;
    }
    void qtBoxEscapeAnswers()
    {
        QFETCH(Buttons, buttons);
        QFETCH(Result, result);
        whenBoxShows([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(MsgBox(QStringLiteral("?"), buttons), result);
    }
};

QTEST_MAIN(TestMessageService)
#include "tst_messageservice.moc"
