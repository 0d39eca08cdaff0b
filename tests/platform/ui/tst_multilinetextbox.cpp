// The multi-line text box: line breaks as CR LF, and a limit that counts them
// as two characters, for typing and pasting alike.
#include "platform/ui/MultiLineTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

using ui::MultiLineTextBox;

// The limit is checked through the public text, so a line break has to cost the same two
// characters that Text() returns for it.
class TestMultiLineTextBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineBreaksAreCrLf_data()
    {
        QTest::addColumn<QString>("set");
        // The three rows differ only in their break characters and share one expected result, so
        // setText has to normalise each style.
        QTest::newRow("CR LF") << QStringLiteral("一\r\n二\r\n三");
        QTest::newRow("LF") << QStringLiteral("一\n二\n三");
        QTest::newRow("CR") << QStringLiteral("一\r二\r三");
    }
    void lineBreaksAreCrLf()
    {
        QFETCH(QString, set);
        MultiLineTextBox box;
        box.setText(set);
        QCOMPARE(box.Text(), QStringLiteral("一\r\n二\r\n三"));
    }

    void typingStopsAtTheLimit()
    {
        MultiLineTextBox box;
        // Traced with limit 6: "ab" takes 2, the break 2 and "cd" 2, so "e" and "f" are refused.
        box.setMaxLength(6);
        box.show();
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, QStringLiteral("cdef"));
        QCOMPARE(box.Text(), QStringLiteral("ab\r\ncd"));
        // A line break needs two characters of room.
        QTest::keyClick(&box, Qt::Key_Backspace);
        // After the backspace 5 of 6 characters are used; the break would make 7, so it is refused
        // whole.
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.Text(), QStringLiteral("ab\r\nc"));
        // Replacing a selection frees its room.
        box.selectAll();
        // The first digit replaces the selected text, then typing goes on to 6; "789" is dropped.
        QTest::keyClicks(&box, QStringLiteral("123456789"));
        QCOMPARE(box.Text(), QStringLiteral("123456"));
    }

    void pasteIsClipped()
    {
        MultiLineTextBox box;
        box.setMaxLength(7);
        box.show();
        box.setText(QStringLiteral("x"));
        // The expected string needs the paste to land behind "x".
        box.moveCursor(QTextCursor::End);
        // With limit 7, "x" leaves room for 6: "1", a break, "2" and a break fill it, so "3456" is
        // cut off.
        QApplication::clipboard()->setText(QStringLiteral("1\r\n2\r\n3456"));
        box.paste();
        QCOMPARE(box.Text(), QStringLiteral("x1\r\n2\r\n"));
    }

    void settingTheTextIsNotLimited()
    {
        MultiLineTextBox box;
        box.setMaxLength(3);
        box.setText(QStringLiteral("12345"));
        QCOMPARE(box.Text(), QStringLiteral("12345"));
    }
};

QTEST_MAIN(TestMultiLineTextBox)
#include "tst_multilinetextbox.moc"
