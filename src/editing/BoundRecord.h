// The record window's bound text boxes: the control array txtFields bound to
// the columns of the current row of the window's own recordset, the position
// box that follows every move, and the moves themselves (first, previous,
// next, last with a beep at the ends, Go to a typed position, append).
//
// Showing a row fills every bound box with its column's text. What the user
// or the window then puts into a box is the row's pending value of that
// column: Save writes it (writePending), Cancel drops it (dropPending), and
// leaving the row does what the window chose at construction:
//   PendingOnLeave::Write  the changed boxes are written, uncleaned, before
//                          the move; a refused write stops the move (the
//                          paper window);
//   PendingOnLeave::Drop   they are dropped (the question editor).
//
// The recordset is the data layer's static snapshot with edits written by
// key; work on it that is no move (Requery, Delete of the current row) is
// followed by showRow() and showPosition(). Failures of the data layer leave this class as db::Error; the window
// turns them into its messages.
//
//   editing::BoundRecord record(editing::PendingOnLeave::Write);
//   record.open(LocalConnStr, sql, params, "试卷库", "编号");
//   record.bind(0, txtFields[0], "排序");
//   record.setPositionBox(TextJiLu);
//   record.move(editing::RecordMove::First);
#pragma once

#include "platform/db/Db.h"

#include <QMap>
#include <QPointer>
#include <QString>

class QLineEdit;
class QWidget;
namespace ui {
class MultiLineTextBox;
}

namespace editing {

enum class PendingOnLeave { Write, Drop };
enum class RecordMove { First, Previous, Next, Last };

class BoundRecord {
public:
    explicit BoundRecord(PendingOnLeave onLeave);
    BoundRecord(const BoundRecord&) = delete;
    BoundRecord& operator=(const BoundRecord&) = delete;

    // Opens the window's recordset on a connection of its own and makes its
    // rows editable in `table` by `key`. The position box then follows every
    // move. Throws db::Error.
    void open(const QString& connStr, const QString& sql, const db::Params& params, const QString& table,
              const QString& key);
    // The same on a keyed query: the rows' keys are read now and each row
    // when it is first shown, so a large selection opens at once.
    void open(const QString& connStr, const db::KeyedQuery& query);
    // Lets the recordset go (the window closes); nothing pending is written.
    void close();
    db::Recordset& recordset() { return m_rs; }
    const db::Recordset& recordset() const { return m_rs; }

    int count() const { return m_rs.RecordCount(); }
    // True while the recordset has a current row.
    bool hasRow() const { return !m_rs.isBOF() && !m_rs.isEOF(); }

    // ---- the bound boxes ----------------------------------------------------
    // Binds txtFields(index) to a column (a box of one line or of several).
    void bind(int index, QLineEdit* box, const QString& column);
    void bind(int index, ui::MultiLineTextBox* box, const QString& column);
    // TextJiLu: shows the current row's position (1 for the first row) after
    // every move and after a row is appended.
    void setPositionBox(QLineEdit* box);
    // Writes the position now, for changes that are no move (a row deleted).
    void showPosition();

    QWidget* box(int index) const;
    QString column(int index) const;
    QString text(int index) const;
    void setText(int index, const QString& text);

    // Fills every bound box from the current row (empty boxes without one);
    // afterwards nothing is pending.
    void showRow();
    // The box's text differs from what showRow put into it.
    bool isPending(int index) const;
    bool hasPending() const;

    // ---- writing --------------------------------------------------------------
    // Puts every pending box into the current row and writes the row (a new
    // row is inserted), together with what the window has put into the
    // recordset's row itself. On a refusal the boxes keep their texts and
    // stay pending, a stored row keeps its values (so a value taken back in
    // its box is not written by the next try) and a new row stays unwritten.
    // Throws db::Error.
    void writePending();
    // Drops the pending values: the row keeps what it had (a new row is
    // discarded) and the boxes show the current row again.
    void dropPending();
    // What leaving the row does with pending values (see PendingOnLeave).
    void leaveRow();
    // After a write the bank did not keep (the transaction it ran in rolled
    // back once the row was written): reads the row again by its key, so the
    // recordset holds what the bank holds and the next write finds the row as
    // stored. The boxes keep their texts; what differs from the bank stays
    // pending. False when the row is no longer there. Throws db::Error.
    bool rereadRow();

    // ---- moves --------------------------------------------------------------
    // Leaves the row and moves. Next past the last row and Previous before
    // the first beep and stay on the last or first row. Shows the row.
    void move(RecordMove move);
    // Leaves the row and goes to a row remembered by its bookmark; shows it.
    void moveToBookmark(int bookmark);
    // Go: `typed` is the position box's text and `total` the row count the
    // window showed. A text at or below a single blank puts "1" into the
    // position box and moves nothing (false). Otherwise the leading number,
    // to the nearest whole number (halves to even) and held to 1..total, is
    // written into the position box and the window goes to the first row and
    // that many rows less one forward (true). A position beyond the rows the
    // recordset still has (rows deleted since the total was shown) throws
    // db::Error without moving, the position box showing the current row.
    bool goTo(const QString& typed, int total);
    // Leaves the row and goes to the row with that key (the bound table's
    // key column); shows it. False, without moving, when no row has it.
    bool moveToKey(const db::Value& key);
    // Leaves the row and appends an empty row, which becomes current and is
    // shown; its values are written by writePending.
    void addNew();

    // The recordset's connection, for writes that share a transaction with
    // writePending. Throws db::Error.
    db::Connection connection() const { return m_rs.connection(); }

private:
    struct Binding {
        QPointer<QWidget> box;
        QString column;
        QString shown;   // the text showRow put into the box
    };

    // Binds the recordset just opened to its table and key, and follows its moves.
    void bindOpened(const QString& table, const QString& key);
    // The text a bound box shows for the current row's column.
    QString columnText(const QString& column) const;
    static QString boxText(const QWidget* box);
    static void setBoxText(QWidget* box, const QString& text);

    PendingOnLeave m_onLeave;
    db::Recordset m_rs;
    QString m_key;   // the bound table's key column
    QMap<int, Binding> m_bindings;
    QPointer<QLineEdit> m_positionBox;
};

// The text a bound box shows for a column value: Null empty, numbers as
// plain decimals without trailing zeros, and a date-time (a value of a
// date-time column, also one stored as text) as the date "yyyy-MM-dd", with
// " HH:mm:ss" only when it has a time of day, as the windows write dates.
QString FieldText(const db::Value& value, db::ColumnKind kind = db::ColumnKind::Unknown);

} // namespace editing
