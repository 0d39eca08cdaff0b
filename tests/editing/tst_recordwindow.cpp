// The record-window pieces as the question editor uses them: pending values
// dropped on leaving a row (the paper window's writing policy is tested
// with the window), the texts bound boxes show, and the move keys.
#include "PaperFixture.h"
#include "editing/BoundRecord.h"
#include "editing/RecordState.h"
#include "editing/VokShiJuan.h"
#include "platform/ui/DcButton.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

using namespace fixture;
using editing::BoundRecord;
using editing::PendingOnLeave;
using editing::RecordMove;

class TestRecordWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void dropPolicyDropsPendingValuesOnLeaving();
    void addedRowIsWrittenOrDiscarded();
    void refusedWriteKeepsNothingTakenBack();
    void goBeyondTheRemainingRows();
    void writeNotKeptIsReadAgain();
    void fieldText_data();
    void fieldText();
    void moveKeys_data();
    void moveKeys();
    void disabledMoveButtonsLookDisabled_data();
    void disabledMoveButtonsLookDisabled();

private:
    // The papers bound as the question editor binds its rows: pending values dropped on leaving.
    struct Bound {
        // The order of the members matters twice: the tests unpack them by position, and the
        // record, declared last, is destroyed before the boxes it is bound to.
        QLineEdit id;
        QLineEdit name;
        QLineEdit order;
        QLineEdit position;
        BoundRecord record{PendingOnLeave::Drop};
    };
    // Returned on the heap because the record holds the addresses of the boxes; a Bound must not
    // move once bound.
    std::unique_ptr<Bound> bindPapers();

    std::unique_ptr<Bank> m_bank;
};

std::unique_ptr<TestRecordWindow::Bound> TestRecordWindow::bindPapers()
{
    auto b = std::make_unique<Bound>();
    b->record.open(LocalConnStr, PaperWindowSql(false), {}, QStringLiteral("试卷库"), QStringLiteral("编号"));
    // The numbers are the ones that isPending() takes: 1 is the id, 2 the name and 0 the order.
    b->record.bind(1, &b->id, QStringLiteral("编号"));
    b->record.bind(2, &b->name, QStringLiteral("名称"));
    b->record.bind(0, &b->order, QStringLiteral("排序"));
    // This box shows the row's place, counted from 1, and is no column of the table.
    b->record.setPositionBox(&b->position);
    return b;
}

void TestRecordWindow::init()
{
    // A fresh bank with the papers P1 to P3 for each test, since several of them write or delete
    // rows.
    m_bank = standardBank();
    QVERIFY(m_bank);
}

void TestRecordWindow::cleanup()
{
    m_bank.reset();
}

void TestRecordWindow::dropPolicyDropsPendingValuesOnLeaving()
{
    const auto bound = bindPapers();
    auto& [id, name, order, position, record] = *bound;
    record.move(RecordMove::First);
    QCOMPARE(name.text(), QStringLiteral("第一套"));
    QCOMPARE(position.text(), QStringLiteral("1"));

    // Not a number either: dropped, so nothing refuses the move.
    name.setText(QStringLiteral("丢弃"));
    // The order column holds numbers, so trying to write "abc" would fail. The move succeeds only
    // if the value is thrown away without being converted.
    order.setText(QStringLiteral("abc"));
    QVERIFY(record.hasPending());
    record.move(RecordMove::Next);
    QCOMPARE(position.text(), QStringLiteral("2"));
    QCOMPARE(name.text(), QStringLiteral("第二套"));
    QVERIFY(!record.hasPending());
    // Read from the bank and not through the record, so a value that was only dropped from the
    // boxes but still written would be found.
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("名称")).toString(), QStringLiteral("第一套"));

    // Save writes them under either policy.
    name.setText(QStringLiteral("保存"));
    record.writePending();
    QVERIFY(!record.hasPending());
    QCOMPARE(paperColumn(QStringLiteral("P2"), QStringLiteral("名称")).toString(), QStringLiteral("保存"));
}

void TestRecordWindow::addedRowIsWrittenOrDiscarded()
{
    const auto bound = bindPapers();
    auto& [id, name, order, position, record] = *bound;
    record.move(RecordMove::Last);
    // Kept so that the test can return to P3 after the added row is gone.
    const int last = record.recordset().Bookmark();

    record.addNew();
    // The new row stands behind the three stored ones, so its place is 4 although nothing has been
    // inserted yet.
    QCOMPARE(position.text(), QStringLiteral("4"));
    QCOMPARE(id.text(), QString());
    id.setText(QStringLiteral("P9"));
    // Dropping the pending values of an added row takes the row away as well: the count is back at
    // 3.
    record.dropPending();
    QCOMPARE(record.count(), 3);
    record.moveToBookmark(last);
    QCOMPARE(id.text(), QStringLiteral("P3"));

    record.addNew();
    id.setText(QStringLiteral("P1"));   // taken: the insert is refused and the row stays new
    QVERIFY_THROWS_EXCEPTION(db::Error, record.writePending());
    // The refused insert leaves the typed values pending, so correcting the id is enough and no
    // second addNew() is needed.
    QVERIFY(record.isPending(1));
    id.setText(QStringLiteral("P9"));
    name.setText(QStringLiteral("第九套"));
    record.writePending();
    // Exactly one P9 in the bank and four rows in all: the refused try left nothing behind.
    QCOMPARE(papers(QStringLiteral("P9")), 1);
    QCOMPARE(record.count(), 4);
}

void TestRecordWindow::refusedWriteKeepsNothingTakenBack()
{
    const auto bound = bindPapers();
    auto& [id, name, order, position, record] = *bound;
    record.move(RecordMove::First);
    // Makes each UPDATE of the table fail through a trigger, which is dropped by name below.
    failOn(QStringLiteral("试卷库"), QStringLiteral("UPDATE"));
    name.setText(QStringLiteral("一时的名称"));
    QVERIFY_THROWS_EXCEPTION(db::Error, record.writePending());
    QVERIFY(record.isPending(2));

    // The name taken back before the next try is not written by it.
    local().execute(QStringLiteral("DROP TRIGGER 注入故障_试卷库_UPDATE"));
    // This is the stored value again. Had the failed write left its own name in the recordset, the
    // next write could carry that name into the bank.
    name.setText(QStringLiteral("第一套"));
    // A real change beside it, so that the second write has something to store.
    order.setText(QStringLiteral("15"));
    record.writePending();
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("名称")).toString(), QStringLiteral("第一套"));
    QCOMPARE(paperColumn(QStringLiteral("P1"), QStringLiteral("排序")).toInt(), 15);
}

void TestRecordWindow::goBeyondTheRemainingRows()
{
    const auto bound = bindPapers();
    auto& [id, name, order, position, record] = *bound;
    record.move(RecordMove::Last);
    // Deletes P3 through the recordset, past the record's own handling, so that a caller's total
    // of 3 is out of date.
    record.recordset().Delete();
    record.move(RecordMove::Last);
    // The total shown is still 3; only two rows are left.
    QVERIFY_THROWS_EXCEPTION(db::Error, record.goTo(QStringLiteral("3"), 3));
    // The failed jump ends on the last remaining row, with the boxes filled from it, and not on an
    // empty place.
    QCOMPARE(position.text(), QStringLiteral("2"));
    QCOMPARE(id.text(), QStringLiteral("P2"));
    // The first argument is the text as typed, the second the total shown to the user; place 1 is
    // still good under the old total.
    QVERIFY(record.goTo(QStringLiteral("1"), 3));
    QCOMPARE(id.text(), QStringLiteral("P1"));
    QVERIFY(record.moveToKey(QStringLiteral("P2")));
    QCOMPARE(position.text(), QStringLiteral("2"));
    // A key that is not found is answered with false, not with an exception as in goTo().
    QVERIFY(!record.moveToKey(QStringLiteral("P3")));
}

void TestRecordWindow::writeNotKeptIsReadAgain()
{
    // A row written inside a transaction that then rolls back: read again,
    // the recordset holds the bank's values and the boxes stay pending.
    const auto bound = bindPapers();
    auto& [id, name, order, position, record] = *bound;
    record.move(RecordMove::Next);
    name.setText(QStringLiteral("没有留下"));
    {
        db::Connection c = record.connection();
        // Declared after the connection and so ended before it. There is no commit, so the closing
        // brace rolls the write back.
        db::Transaction t(c);
        record.writePending();
        // Inside the transaction the record takes the write as done; it cannot know that the
        // rollback follows.
        QVERIFY(!record.hasPending());
    }
    QCOMPARE(paperColumn(QStringLiteral("P2"), QStringLiteral("名称")).toString(), QStringLiteral("第二套"));
    // Afterwards the two sides differ on purpose: the recordset has the stored name, the box the
    // typed one, and field 2 is pending again.
    QVERIFY(record.rereadRow());
    QCOMPARE(record.recordset().text(QStringLiteral("名称")), QStringLiteral("第二套"));
    QCOMPARE(name.text(), QStringLiteral("没有留下"));
    QVERIFY(record.isPending(2));
    QCOMPARE(id.text(), QStringLiteral("P2"));

    // The next write finds the row as stored.
    record.writePending();
    QCOMPARE(paperColumn(QStringLiteral("P2"), QStringLiteral("名称")).toString(), QStringLiteral("没有留下"));

    // A row gone meanwhile: false.
    local().execute(QStringLiteral("DELETE FROM 试卷库 WHERE 编号 = 'P2'"));
    // The caller learns of a deleted row from the result, without an exception.
    QVERIFY(!record.rereadRow());
}

void TestRecordWindow::fieldText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // The kinds travel as int, which a test column takes without registering a type; fieldText()
    // casts them back.
    const int unknown = int(db::ColumnKind::Unknown);
    const int dateTime = int(db::ColumnKind::DateTime);
    QTest::newRow("null") << QVariant() << unknown << "";
    QTest::newRow("whole") << QVariant(qlonglong(12)) << unknown << "12";
    QTest::newRow("points") << QVariant(0.5) << unknown << "0.5";
    // A whole number held as a double loses its decimals: 2.0 is shown as 2.
    QTest::newRow("whole points") << QVariant(2.0) << unknown << "2";
    // Dates as the windows write them; a time of day is shown as well.
    QTest::newRow("date") << QVariant(QDateTime(QDate(2010, 1, 1), QTime(0, 0))) << dateTime << "2010-01-01";
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2026, 12, 18), QTime(14, 3, 22))) << dateTime
                               << "2026-12-18 14:03:22";
    // The column kind decides, not the type of the value: text in a date column is read as a date,
    // and midnight is left out.
    QTest::newRow("date stored as text") << QVariant(QStringLiteral("2026-12-18 00:00:00")) << dateTime << "2026-12-18";
    QTest::newRow("date-time stored as text") << QVariant(QStringLiteral("2026-12-18 08:00:05")) << dateTime
                                              << "2026-12-18 08:00:05";
    // The same characters as above in a column not known as a date are shown unchanged, midnight
    // included.
    QTest::newRow("date text of a text column") << QVariant(QStringLiteral("2026-12-18 00:00:00")) << unknown
                                                << "2026-12-18 00:00:00";
    // Blanks at both ends are kept; trimming them here would alter the text the user sees and
    // saves.
    QTest::newRow("text") << QVariant(QStringLiteral(" 文字 ")) << unknown << " 文字 ";
}

void TestRecordWindow::fieldText()
{
    QFETCH(QVariant, value);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QCOMPARE(editing::FieldText(value, db::ColumnKind(kind)), text);
}

void TestRecordWindow::moveKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("move");   // -1: none
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << int(RecordMove::First);
    // With Ctrl and Alt together the page key moves by one row, while Ctrl alone, as in the next
    // row, goes to the end.
    QTest::newRow("Ctrl Alt PageUp") << int(Qt::Key_PageUp) << int(Qt::ControlModifier | Qt::AltModifier)
                                     << int(RecordMove::Previous);
    QTest::newRow("Ctrl PageDown") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << int(RecordMove::Last);
    // A key with no meaning here must give no move, so that it is left for others to handle.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << -1;
}

void TestRecordWindow::moveKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, move);
    // Built directly and passed to the function, so neither a window nor the focus plays a part.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    const auto got = editing::MoveForKey(&event);
    // An absent move is turned into -1, which stands for none in the table.
    QCOMPARE(got ? int(*got) : -1, move);
}

void TestRecordWindow::disabledMoveButtonsLookDisabled_data()
{
    QTest::addColumn<int>("move");
    QTest::newRow("first") << int(RecordMove::First);
    QTest::newRow("previous") << int(RecordMove::Previous);
    QTest::newRow("next") << int(RecordMove::Next);
    QTest::newRow("last") << int(RecordMove::Last);
}

void TestRecordWindow::disabledMoveButtonsLookDisabled()
{
    // The darkest ink of the picture: dark on an enabled button, faded grey
    // on a disabled one, as a disabled caption is.
    QFETCH(int, move);
    ui::DcButton button;
    // The same button and icon serve both measurements, so the enabled state is the only
    // difference between them.
    button.setIcon(editing::MoveButtonIcon(RecordMove(move)));
    button.resize(36, 30);
    // Draws the button in its present state and returns its smallest grey value, from 0 for black
    // to 255 for white.
    const auto darkest = [&button] {
        const QImage image = button.grab().toImage();
        int least = 255;
        // The margins of 8 and 10 pixels keep the frame out, which may be darker than the picture.
        // Of 36 by 30 pixels, the inner 16 by 14 are searched.
        for (int y = 8; y < image.height() - 8; ++y) {
            for (int x = 10; x < image.width() - 10; ++x)
                least = std::min(least, qGray(image.pixel(x, y)));
        }
        return least;
    };
    const int enabled = darkest();
    button.setEnabled(false);
    const int disabled = darkest();
    // Makes sure that there is dark ink at all; an empty picture would pass the second check
    // easily.
    QVERIFY2(enabled < 60, qPrintable(QString::number(enabled)));
    // As light as a disabled caption (the style's own greying gave 106).
    const int caption = qGray(button.palette().color(QPalette::Disabled, QPalette::ButtonText).rgb());
    // Up to 10 levels darker than the caption is accepted: against a caption of 120, a value of
    // 110 passes and 109 does not.
    QVERIFY2(disabled >= caption - 10, qPrintable(QStringLiteral("%1 against %2").arg(disabled).arg(caption)));
}

QTEST_MAIN(TestRecordWindow)
#include "tst_recordwindow.moc"
