/*
 * Ties edit boxes to the columns of a recordset's current row. Each binding remembers the text
 * last shown, and a box is pending when its text differs from that. The moves share one order:
 * leaveRow settles the old row while it is still current, the recordset moves, and showRow reloads
 * the boxes and their remembered texts. The position box follows through the recordset's
 * onMoveComplete callback, which is set on opening.
 */
#include "editing/BoundRecord.h"

#include "core/VokGeShi.h"
#include "core/VokNumber.h"
#include "platform/ui/Beep.h"
#include "platform/ui/MultiLineTextBox.h"

#include <QLineEdit>

namespace editing {

namespace {

// Leaves out the time when it is exactly midnight, so a pure date shows without zeros.
QString DateText(const QDateTime& dt)
{
    return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd")) : db::dateTimeText(dt);
}

} // namespace

QString FieldText(const db::Value& value, db::ColumnKind kind)
{
    if (!value.isValid())
        return {};
    // A date column may deliver its value as text. Text that cannot be parsed is returned
    // unchanged, so the user still sees what is stored.
    if (kind == db::ColumnKind::DateTime && value.metaType().id() == QMetaType::QString) {
        const QDateTime dt = db::parseDateTime(value.toString());
        return dt.isValid() ? DateText(dt) : value.toString();
    }
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return DateText(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText(value.toDouble());
    default:
        return value.toString();
    }
}

BoundRecord::BoundRecord(PendingOnLeave onLeave)
    : m_onLeave(onLeave)
{
}

void BoundRecord::open(const QString& connStr, const QString& sql, const db::Params& params, const QString& table,
                       const QString& key)
{
    db::Connection c = db::Connection::open(connStr);
    m_rs = c.query(sql, params);
    bindOpened(table, key);
}

void BoundRecord::open(const QString& connStr, const db::KeyedQuery& query)
{
    db::Connection c = db::Connection::open(connStr);
    m_rs = c.queryByKey(query);
    bindOpened(query.table, query.key);
}

void BoundRecord::bindOpened(const QString& table, const QString& key)
{
    m_rs.bindTable(table, key);
    m_key = key;
    // The callback captures this, so the object must stay at its address while the recordset can
    // call it.
    m_rs.onMoveComplete = [this] { showPosition(); };
}

void BoundRecord::close()
{
    m_rs = db::Recordset();
}

// ---- the bound boxes --------------------------------------------------------------

void BoundRecord::bind(int index, QLineEdit* box, const QString& column)
{
    // The box's present text becomes the remembered one, so a box does not count as pending before
    // a row is shown. Binding an index again replaces the earlier binding.
    m_bindings.insert(index, Binding{box, column, box->text()});
}

void BoundRecord::bind(int index, ui::MultiLineTextBox* box, const QString& column)
{
    m_bindings.insert(index, Binding{box, column, box->Text()});
}

void BoundRecord::setPositionBox(QLineEdit* box)
{
    m_positionBox = box;
}

QWidget* BoundRecord::box(int index) const
{
    return m_bindings.value(index).box;
}

QString BoundRecord::column(int index) const
{
    return m_bindings.value(index).column;
}

QString BoundRecord::boxText(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* lines = qobject_cast<const ui::MultiLineTextBox*>(box))
        return lines->Text();
    return {};
}

void BoundRecord::setBoxText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* lines = qobject_cast<ui::MultiLineTextBox*>(box))
        lines->setText(text);
}

QString BoundRecord::text(int index) const
{
    return boxText(m_bindings.value(index).box);
}

void BoundRecord::setText(int index, const QString& text)
{
    setBoxText(m_bindings.value(index).box, text);
}

QString BoundRecord::columnText(const QString& column) const
{
    if (!hasRow())
        return {};
    const int i = m_rs.fieldIndex(column);
    return FieldText(m_rs.value(column), i >= 0 ? m_rs.columns().at(i).kind : db::ColumnKind::Unknown);
}

void BoundRecord::showRow()
{
    for (Binding& b : m_bindings) {
        if (!b.box)
            continue;
        setBoxText(b.box, columnText(b.column));
        // Read back from the box, since a box may alter the text it is given; comparing with the
        // column's text could make an untouched box look pending.
        b.shown = boxText(b.box);
    }
}

bool BoundRecord::isPending(int index) const
{
    const auto it = m_bindings.constFind(index);
    return it != m_bindings.constEnd() && it->box && boxText(it->box) != it->shown;
}

bool BoundRecord::hasPending() const
{
    for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it) {
        if (isPending(it.key()))
            return true;
    }
    return false;
}

// ---- writing ----------------------------------------------------------------------

void BoundRecord::writePending()
{
    if (!hasRow())
        return;
    try {
        for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it) {
            if (isPending(it.key()))
                m_rs.setValue(it->column, boxText(it->box));
        }
        if (m_rs.editing())
            m_rs.Update();
    } catch (const db::Error&) {
        // The boxes still hold what was to be written; a stored row goes back
        // to what it was read with.
        if (m_rs.editing() && !m_rs.isNewRow())
            m_rs.CancelUpdate();
        throw;
    }
    // Reached only after a successful write. When the write throws, the old remembered texts stay,
    // so the boxes remain pending and can be written again.
    for (Binding& b : m_bindings)
        b.shown = boxText(b.box);
}

void BoundRecord::dropPending()
{
    if (m_rs.editing())
        m_rs.CancelUpdate();
    showRow();
    showPosition();
}

bool BoundRecord::rereadRow()
{
    // Taken before Requery, because the row has to be found again by its key afterwards.
    const db::Value key = m_rs.value(m_key);
    m_rs.Requery();
    if (!m_rs.seekKey(key))
        return false;
    // Only the remembered texts are renewed; the boxes keep what was typed, which is pending
    // wherever it differs from the fresh row.
    for (Binding& b : m_bindings)
        b.shown = columnText(b.column);
    return true;
}

// In Write mode an error from writePending passes through to the caller, so the move that follows
// does not happen. Otherwise typed text is not saved, and the next showRow overwrites it.
void BoundRecord::leaveRow()
{
    if (m_onLeave == PendingOnLeave::Write)
        writePending();
    else if (m_rs.editing())
        m_rs.CancelUpdate();
}

// ---- moves ------------------------------------------------------------------------

void BoundRecord::move(RecordMove move)
{
    leaveRow();
    switch (move) {
    case RecordMove::First:
        m_rs.MoveFirst();
        break;
    case RecordMove::Last:
        m_rs.MoveLast();
        break;
    case RecordMove::Next:
        if (!m_rs.isEOF())
            m_rs.MoveNext();
        // Stepping past the last row beeps and returns to it. With no rows there is neither a beep
        // nor a move back. Previous mirrors this at the first row.
        if (m_rs.isEOF() && count() > 0) {
            ui::beep();
            m_rs.MoveLast();
        }
        break;
    case RecordMove::Previous:
        if (!m_rs.isBOF())
            m_rs.MovePrevious();
        if (m_rs.isBOF() && count() > 0) {
            ui::beep();
            m_rs.MoveFirst();
        }
        break;
    }
    showRow();
}

void BoundRecord::moveToBookmark(int bookmark)
{
    leaveRow();
    m_rs.setBookmark(bookmark);
    showRow();
}

bool BoundRecord::goTo(const QString& typed, int total)
{
    const QString t = TrimBlanks(typed);
    if (!SortsAfterBlank(t)) {
        if (m_positionBox)
            m_positionBox->setText(QStringLiteral("1"));
        return false;
    }
    int target = RoundHalfEven(LeadingNumber(t));
    if (target < 1)
        target = 1;
    if (target > total)
        target = total;
    // total comes from the caller and may exceed the rows now in the recordset. With 12 typed,
    // total 10 and 8 rows, the target becomes 10 and this throws before leaveRow, so the current
    // row and its pending text are untouched.
    if (target > count()) {
        showPosition();
        throw db::Error(QStringLiteral("没有第 %1 条记录：现在只有 %2 条。").arg(target).arg(count()));
    }
    if (m_positionBox)
        m_positionBox->setText(QString::number(target));
    leaveRow();
    m_rs.MoveFirst();
    for (int i = 1; i < target; ++i)
        m_rs.MoveNext();
    showRow();
    return true;
}

bool BoundRecord::moveToKey(const db::Value& key)
{
    // The old row is settled even if the key is then not found; in that case the boxes are not
    // reloaded.
    leaveRow();
    if (!m_rs.seekKey(key))
        return false;
    showRow();
    return true;
}

void BoundRecord::addNew()
{
    leaveRow();
    m_rs.AddNew();
    // Loads the new row's values into the boxes and remembers them, so only what is typed from now
    // on is pending.
    showRow();
    showPosition();
}

void BoundRecord::showPosition()
{
    if (m_positionBox)
        m_positionBox->setText(QString::number(m_rs.AbsolutePosition()));
}

} // namespace editing
