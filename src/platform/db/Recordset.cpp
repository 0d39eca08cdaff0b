/*
 * Keeps a query result in memory behind a movable cursor and writes edited rows back to their
 * tables. Columns must be set before tables are bound, because binding, reading and editing find
 * fields through the name index. An edit snapshots the row into m_current, changes m_rows in
 * place, and goes through Update to SQL at once or, in batch mode, when UpdateBatch runs. Rows,
 * ids and, for keyed recordsets, keys are parallel lists, so adding or removing a row must touch
 * each of them. Keyed recordsets hold only key values at first and fetch a row when it is first
 * needed.
 */
#include "ConnectionImpl.h"

#include <cmath>
#include <utility>

namespace db {

int Recordset::fieldIndex(const QString& name) const
{
    return m_index.value(name.toLower(), -1);
}

void Recordset::requireRow() const
{
    // Positions -1 and m_rows.size() are legal resting places for the cursor but hold no record.
    // An empty recordset sits at 0, which fails the second test.
    if (m_pos < 0 || m_pos >= m_rows.size())
        throw Error(QStringLiteral("当前记录不存在（BOF 或 EOF）"));
}

void Recordset::setColumns(QVector<Column> columns)
{
    m_columns = std::move(columns);
    m_index.clear();
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString key = m_columns[i].name.toLower();
        // With duplicate names the first column wins: for id, name, id the lookup of "id" gives 0,
        // and the third column is reachable only by ordinal.
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

void Recordset::setRows(QVector<QVector<Value>> rows)
{
    m_rows = std::move(rows);
    m_ids.clear();
    m_ids.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_ids.push_back(m_nextId++);
    m_pos = 0;
}

QString Recordset::keyedRowSql(const KeyedQuery& query)
{
    // Only the key value is bound. Table and column names go into the text as they are, so they
    // must already be valid SQL.
    return QStringLiteral("SELECT ") + query.columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + query.table
           + QStringLiteral(" WHERE ") + query.key + QStringLiteral(" = ?");
}

void Recordset::readKeys()
{
    const QueryResult r = m_conn->query(QStringLiteral("SELECT ") + m_keyed->key + QStringLiteral(" FROM ")
                                            + m_keyed->table + QLatin1Char(' ') + m_keyed->clause,
                                        m_keyed->params);
    m_keys.clear();
    m_keys.reserve(r.rows.size());
    for (const QVector<Value>& row : r.rows)
        m_keys.push_back(row.value(0));
    // An empty inner vector marks a row as not loaded yet; rowAt relies on this.
    setRows(QVector<QVector<Value>>(m_keys.size()));
}

const QVector<Value>& Recordset::rowAt(int pos) const
{
    // The caller must have checked pos. The reference points into m_rows and must not be kept
    // across a call that adds, removes or replaces rows.
    QVector<Value>& row = m_rows[pos];
    if (m_keyed && row.isEmpty()) {
        // The row is read on first access and then cached, so it can be newer than the key list. A
        // record deleted in between shows up here as an empty result.
        QueryResult r = m_conn->query(keyedRowSql(*m_keyed), {m_keys.at(pos)});
        if (r.rows.isEmpty())
            throw Error(QStringLiteral("这条记录已经不在了（") + m_keyed->table + QStringLiteral("：")
                        + m_keys.at(pos).toString() + QStringLiteral("）"));
        row = std::move(r.rows.first());
    }
    return row;
}

QVector<Value>& Recordset::rowAt(int pos)
{
    // as_const selects the const overload, which does the loading; without it this function would
    // call itself forever.
    std::as_const(*this).rowAt(pos);
    return m_rows[pos];
}

void Recordset::moveTo(int pos)
{
    if (m_editMode != EditMode::None)
        Update();   // leaving an edited row writes it, as the original did
    // If Update throws, this line is not reached and the cursor stays on the edited row. With 3
    // rows the result lies between -1 and 3.
    m_pos = std::clamp(pos, -1, static_cast<int>(m_rows.size()));
    if (onMoveComplete)
        onMoveComplete();
}

void Recordset::MoveFirst() { moveTo(0); }
void Recordset::MoveLast() { moveTo(m_rows.isEmpty() ? 0 : static_cast<int>(m_rows.size()) - 1); }

void Recordset::MoveNext()
{
    if (isEOF())
        throw Error(QStringLiteral("已经到了最后一条记录之后"));
    moveTo(m_pos + 1);
}

void Recordset::MovePrevious()
{
    if (isBOF())
        throw Error(QStringLiteral("已经到了第一条记录之前"));
    moveTo(m_pos - 1);
}

int Recordset::AbsolutePosition() const
{
    // Positions are 1-based for callers, and 0 means there is no current record.
    return (m_pos >= 0 && m_pos < m_rows.size()) ? m_pos + 1 : 0;
}

void Recordset::setAbsolutePosition(int position)
{
    if (position < 1 || position > m_rows.size())
        throw Error(QStringLiteral("记录位置超出范围"));
    moveTo(position - 1);
}

int Recordset::Bookmark() const
{
    requireRow();
    // The id belongs to the row, not to its index, so a bookmark still finds its row after others
    // are removed.
    return m_ids[m_pos];
}

void Recordset::setBookmark(int bookmark)
{
    const int i = m_ids.indexOf(bookmark);
    if (i < 0)
        throw Error(QStringLiteral("书签无效"));
    moveTo(i);
}

Value Recordset::value(int index) const
{
    requireRow();
    if (index < 0 || index >= m_columns.size())
        throw Error(QStringLiteral("字段序号超出范围：") + QString::number(index));
    return rowAt(m_pos)[index];
}

Value Recordset::valueAt(int row, int index) const
{
    // Reads any row without moving the cursor, so no open edit is written and onMoveComplete is
    // not called.
    if (row < 0 || row >= m_rows.size())
        throw Error(QStringLiteral("记录位置超出范围"));
    if (index < 0 || index >= m_columns.size())
        throw Error(QStringLiteral("字段序号超出范围：") + QString::number(index));
    return rowAt(row)[index];
}

Value Recordset::value(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw Error(QStringLiteral("没有这个字段：") + field);
    return value(i);
}

QString Recordset::text(const QString& field) const
{
    const Value v = value(field);
    if (!v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return dateTimeText(v.toDateTime());
    return v.toString();
}

int Recordset::toInt(const QString& field, int ifNull) const
{
    const Value v = value(field);
    if (!v.isValid())
        return ifNull;
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        // Numeric text may carry a fraction, so it is parsed as a double and then rounded. In the
        // default rounding mode halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw Error(QStringLiteral("类型不符：") + field);
        return static_cast<int>(std::nearbyint(d));
    }
    if (v.metaType().id() == QMetaType::Double)
        return static_cast<int>(std::nearbyint(v.toDouble()));
    return v.toInt();
}

double Recordset::toDouble(const QString& field, double ifNull) const
{
    const Value v = value(field);
    if (!v.isValid())
        return ifNull;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("类型不符：") + field);
    return d;
}

bool Recordset::toFlag(const QString& field) const
{
    const Value v = value(field);
    if (!v.isValid())
        return false;
    // Any nonzero number counts as true, including -1.
    return v.toDouble() != 0;
}

QDateTime Recordset::toDateTime(const QString& field, const QDateTime& ifNull) const
{
    const Value v = value(field);
    if (!v.isValid())
        return ifNull;
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    const QDateTime dt = parseDateTime(v.toString());
    if (!dt.isValid())
        throw Error(QStringLiteral("日期格式不对：") + field);
    return dt;
}

QByteArray Recordset::bytes(const QString& field) const
{
    const Value v = value(field);
    return v.isValid() ? v.toByteArray() : QByteArray();
}

// ---- edits ------------------------------------------------------------------

void Recordset::bindTable(const QString& table, const QString& keyColumn, const QStringList& columns)
{
    // Updates and deletes address the record by this column, so its value has to be among the
    // fields read.
    if (fieldIndex(keyColumn) < 0)
        throw Error(QStringLiteral("记录集中没有键字段：") + keyColumn);
    // Order matters: the first table bound is the one that Delete and an unkeyed seekKey work on.
    m_targets.push_back(Target{table, keyColumn, columns});
    if (m_conn) {
        // Columns the connection reports as dates kept in text become DateTime, which changes how
        // setValue coerces values assigned to them.
        for (const QString& c : m_conn->dateTextColumns(table)) {
            const int i = fieldIndex(c);
            if (i >= 0 && m_columns[i].kind == ColumnKind::Text)
                m_columns[i].kind = ColumnKind::DateTime;
        }
    }
}

void Recordset::setValue(const QString& field, const Value& v)
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw Error(QStringLiteral("没有这个字段：") + field);
    if (m_targets.isEmpty())
        throw Error(QStringLiteral("记录集是只读的"));
    // The first assignment opens the edit; later ones reuse the same snapshot, so the originals
    // stay those from before the edit.
    if (m_editMode == EditMode::None) {
        requireRow();
        if (onWillChangeRecord)
            onWillChangeRecord();
        m_editMode = EditMode::Editing;
        // rowAt also loads a keyed row that is still empty, which the indexed write below depends
        // on.
        m_current = Change{EditMode::Editing, m_pos, rowAt(m_pos), QVector<bool>(m_columns.size(), false)};
    }
    m_rows[m_pos][i] = coerceForColumn(m_columns[i].kind, v);
    m_current.dirty[i] = true;
}

void Recordset::AddNew()
{
    if (m_targets.isEmpty())
        throw Error(QStringLiteral("记录集是只读的"));
    if (m_editMode != EditMode::None)
        Update();
    if (onWillChangeRecord)
        onWillChangeRecord();
    m_rows.push_back(QVector<Value>(m_columns.size()));
    m_ids.push_back(m_nextId++);
    // A placeholder keeps m_keys aligned until the insert supplies the real key.
    if (m_keyed)
        m_keys.push_back(Null());
    m_pos = static_cast<int>(m_rows.size()) - 1;
    m_editMode = EditMode::Adding;
    m_current = Change{EditMode::Adding, m_pos, m_rows[m_pos], QVector<bool>(m_columns.size(), false)};
}

void Recordset::CancelUpdate()
{
    if (m_editMode == EditMode::Adding) {
        m_rows.removeAt(m_current.row);
        m_ids.removeAt(m_current.row);
        if (m_keyed)
            m_keys.removeAt(m_current.row);
        // The cursor goes to the last remaining row, not to where it was before AddNew. With 3
        // rows plus the new one at index 3, it ends at 2.
        m_pos = std::min(m_current.row, static_cast<int>(m_rows.size()) - 1);
        if (m_pos < 0)
            m_pos = 0;
    } else if (m_editMode == EditMode::Editing) {
        m_rows[m_current.row] = m_current.original;
    }
    m_editMode = EditMode::None;
}

void Recordset::Update()
{
    if (m_editMode == EditMode::None)
        return;
    Change ch = m_current;
    if (m_batch) {
        // The change records the row index, the originals and the dirty flags; the new values are
        // read from m_rows when it is written.
        m_pending.push_back(ch);
        m_editMode = EditMode::None;
        return;
    }
    // On failure the row keeps its edited values and stays in edit mode, so
    // the caller may correct it or cancel.
    writeChange(ch);
    m_editMode = EditMode::None;
}

void Recordset::UpdateBatch()
{
    if (m_editMode != EditMode::None)
        Update();
    while (!m_pending.isEmpty()) {
        writeChange(m_pending.first());
        // A change leaves the queue only after it was written, so after a failure it is still
        // first and the next call starts with it.
        m_pending.removeFirst();
    }
}

QVector<int> Recordset::targetColumns(const Target& t) const
{
    QVector<int> cols;
    // An explicit list is used as given, minus names the recordset does not have.
    if (!t.columns.isEmpty()) {
        for (const QString& c : t.columns) {
            const int i = fieldIndex(c);
            if (i >= 0)
                cols.push_back(i);
        }
        return cols;
    }
    // Every column not claimed by another target.
    for (int i = 0; i < m_columns.size(); ++i) {
        bool claimed = false;
        for (const Target& other : m_targets)
            if (&other != &t && other.columns.contains(m_columns[i].name, Qt::CaseInsensitive))
                claimed = true;
        if (!claimed)
            cols.push_back(i);
    }
    return cols;
}

void Recordset::writeChange(const Change& ch)
{
    if (!m_conn)
        throw Error(QStringLiteral("记录集没有连接"));
    for (const Target& t : m_targets)
        writeToTarget(t, ch);
}

void Recordset::writeToTarget(const Target& t, const Change& ch)
{
    const QVector<int> cols = targetColumns(t);
    QStringList names;
    Params values;
    for (int i : cols) {
        if (ch.dirty[i]) {
            names << m_columns[i].name;
            values << m_rows[ch.row][i];
        }
    }
    const bool pg = m_conn->engine() == Engine::PostgreSQL;
    if (ch.mode == EditMode::Adding) {
        // A further table gets no row when none of its columns were set, while the first table is
        // inserted into even with no values.
        if (names.isEmpty() && &t != &m_targets.first())
            return;
        QVector<Column> wanted;
        for (int i : cols)
            wanted.push_back(m_columns[i]);
        // Results are matched by position: stored[k] belongs to cols[k]. Copying them back lets
        // the row show what the insert returned, such as a key.
        const QVector<Value> stored = m_conn->insertRow(t.table, names, values, wanted, t.key);
        for (int k = 0; k < cols.size() && k < stored.size(); ++k)
            m_rows[ch.row][cols[k]] = stored[k];
        if (m_keyed && &t == &m_targets.first())
            m_keys[ch.row] = m_rows[ch.row].value(fieldIndex(m_keyed->key));
        return;
    }
    if (names.isEmpty())
        return;
    const int keyIndex = fieldIndex(t.key);
    QStringList sets;
    for (const QString& n : names)
        sets << n + QStringLiteral(" = ?");
    QString sql = QStringLiteral("UPDATE ") + t.table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
        + QStringLiteral(" WHERE ") + t.key + QStringLiteral(" = ?");
    Params params = values;
    // The original key is used because the key itself may have been edited: changing 5 to 6 must
    // still find 5. Parameters follow the order of the placeholders: new values, key, then the
    // checks below.
    params << ch.original[keyIndex];
    // Optimistic check: the written columns still hold what was read. Floating
    // point and byte columns are left out: their text form does not compare
    // exactly and pictures are too large to send back.
    for (int i : cols) {
        if (!ch.dirty[i] || m_columns[i].kind == ColumnKind::Real || m_columns[i].kind == ColumnKind::Blob)
            continue;
        // A plain = never matches NULL, so a column that was NULL when read needs these null-safe
        // forms. Changing name from A to B on key 7 binds B, 7, A.
        sql += QStringLiteral(" AND ") + m_columns[i].name
            + (pg ? QStringLiteral(" IS NOT DISTINCT FROM ?") : QStringLiteral(" IS ?"));
        params << ch.original[i];
    }
    if (m_conn->execute(sql, params) == 0)
        throw Error(QStringLiteral("记录已被修改或删除，无法保存（") + t.table + QStringLiteral("）"));
}

void Recordset::Delete()
{
    requireRow();
    if (m_targets.isEmpty())
        throw Error(QStringLiteral("记录集是只读的"));
    // A new row has not been inserted yet, so dropping it from memory is enough.
    if (m_editMode == EditMode::Adding) {
        CancelUpdate();
        return;
    }
    if (m_editMode == EditMode::Editing)
        CancelUpdate();
    const Target& t = m_targets.first();
    const Value key = rowAt(m_pos)[fieldIndex(t.key)];
    if (m_conn->execute(QStringLiteral("DELETE FROM ") + t.table + QStringLiteral(" WHERE ") + t.key
                            + QStringLiteral(" = ?"),
                        {key})
        == 0)
        throw Error(QStringLiteral("记录已被删除"));
    // Memory changes only after the database delete succeeded. m_pos stays, so the next row slides
    // under the cursor; deleting index 2 of 3 leaves it at 2, past the end.
    m_rows.removeAt(m_pos);
    m_ids.removeAt(m_pos);
    if (m_keyed)
        m_keys.removeAt(m_pos);
}

void Recordset::Requery()
{
    if (!m_conn)
        throw Error(QStringLiteral("记录集没有连接"));
    m_editMode = EditMode::None;
    // Queued changes refer to rows by index and would point at the wrong records after the reload,
    // so they are dropped unwritten.
    m_pending.clear();
    const int keep = m_pos;
    if (m_keyed)
        readKeys();
    else
        setRows(m_conn->query(m_sql, m_params).rows);
    // Loading resets m_pos, hence the saved copy. The index is restored, not the record: position
    // 9 with 4 rows left becomes 3.
    m_pos = m_rows.isEmpty() ? 0 : std::clamp(keep, 0, static_cast<int>(m_rows.size()) - 1);
    if (onMoveComplete)
        onMoveComplete();
}

bool Recordset::seekKey(const Value& key)
{
    if (m_targets.isEmpty() && !m_keyed)
        throw Error(QStringLiteral("记录集没有键字段"));
    int found = -1;
    if (m_keyed) {
        // Searching the key list needs no query and loads no rows.
        found = m_keys.indexOf(key);
    } else {
        const int k = fieldIndex(m_targets.first().key);
        for (int i = 0; i < m_rows.size() && found < 0; ++i) {
            if (m_rows[i].value(k) == key)
                found = i;
        }
    }
    // A miss leaves the cursor and any open edit untouched; a hit goes through moveTo, which
    // writes the edit first.
    if (found < 0)
        return false;
    moveTo(found);
    return true;
}

Connection Recordset::connection() const
{
    if (!m_conn)
        throw Error(QStringLiteral("记录集没有连接"));
    return Connection(m_conn);
}

} // namespace db
