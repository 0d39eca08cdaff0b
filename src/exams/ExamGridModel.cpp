/*
 * Holds table rows in memory, tracks which fields were typed into, and sends only those fields to
 * the writer. Values are stored per distinct field, and grid columns map onto fields, so two
 * columns can show one value and the key can be held without being shown. setRows fills the rows;
 * setData marks fields dirty; submitRow sends them with the row's key and version, and clears the
 * marks once the write succeeds. The optional new-row line is counted in rowCount but has no entry
 * in m_rows until something is typed there.
 */
#include "exams/ExamGridModel.h"

#include "platform/db/RecordsetModel.h"

ExamGridModel::ExamGridModel(const QStringList& columns, const QString& keyField, const QStringList& readOnly,
                             bool newRowLine, Writer writer, QObject* parent)
    : QAbstractTableModel(parent)
    , m_newRowLine(newRowLine)
    , m_writer(std::move(writer))
{
    // Columns A, B, A with key K give the fields A, B, K and the column map 0, 1, 0; K becomes
    // field 2 and has no grid column.
    for (const QString& field : columns) {
        if (!m_fields.contains(field))
            m_fields << field;
        m_columnFields << int(m_fields.indexOf(field));
    }
    if (!m_fields.contains(keyField))
        m_fields << keyField;
    m_keyField = int(m_fields.indexOf(keyField));
    // Fields count as text until setRows learns their real kind from a recordset.
    m_kinds.fill(db::ColumnKind::Text, m_fields.size());
    m_readOnly.fill(false, m_fields.size());
    for (const QString& field : readOnly) {
        if (m_fields.contains(field))
            m_readOnly[m_fields.indexOf(field)] = true;
    }
}

QString ExamGridModel::noCurrentRowText()
{
    return QStringLiteral("当前记录不存在（BOF 或 EOF）");
}

ExamGridModel::Row ExamGridModel::emptyRow() const
{
    Row r;
    r.values.resize(m_fields.size());
    r.dirty.fill(false, m_fields.size());
    return r;
}

void ExamGridModel::setRows(const db::Recordset& rows)
{
    beginResetModel();
    m_rows.clear();
    // A field the recordset lacks keeps -1 here, and its cells stay without a value instead of
    // failing the load.
    QVector<int> source(m_fields.size(), -1);
    for (int f = 0; f < m_fields.size(); ++f) {
        source[f] = rows.fieldIndex(m_fields.at(f));
        if (source[f] >= 0)
            m_kinds[f] = rows.columns().at(source[f]).kind;
    }
    const int versionColumn = rows.fieldIndex(QStringLiteral("版本"));
    // Walking moves the cursor, so it is done on a local recordset object; the parameter is const.
    db::Recordset walk = rows;
    if (walk.RecordCount() > 0) {
        for (walk.MoveFirst(); !walk.isEOF(); walk.MoveNext()) {
            Row r = emptyRow();
            for (int f = 0; f < m_fields.size(); ++f) {
                if (source[f] >= 0)
                    r.values[f] = walk.value(source[f]);
            }
            // The key is kept apart from the cell value, so that editing the key cell does not
            // lose the name under which the row is stored.
            r.key = r.values.at(m_keyField).toString();
            r.version = versionColumn >= 0 ? walk.value(versionColumn).toString() : QString();
            r.stored = true;
            m_rows << r;
        }
    }
    endResetModel();
}

void ExamGridModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int ExamGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_rows.size()) + (m_newRowLine ? 1 : 0);
}

int ExamGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columnFields.size());
}

QVariant ExamGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cellText(index.row(), index.column());
}

QVariant ExamGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columnFields.size() ? QVariant(m_fields.at(fieldOf(section))) : QVariant();
    if (isNewRowLine(section))
        return QStringLiteral("*");
    return isPending(section) ? QStringLiteral("✎") : QString();
}

Qt::ItemFlags ExamGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_readOnly.at(fieldOf(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ExamGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_readOnly.at(fieldOf(index.column())))
        return false;
    const int field = fieldOf(index.column());
    const QString typed = value.toString();
    const int row = index.row();
    if (isNewRowLine(row)) {
        if (typed.isEmpty())
            return false;
        // Typing into the new-row line makes a row of its own; a fresh line follows.
        beginInsertRows({}, row + 1, row + 1);
        m_rows << emptyRow();
        endInsertRows();
    } else if (typed == cellText(row, index.column())) {
        return false;
    }
    // Taken only after the append above, which may move the rows in memory.
    Row& r = m_rows[row];
    r.values[field] = typed;
    r.dirty[field] = true;
    // The field may show in more than one column.
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row + 1);
    return true;
}

bool ExamGridModel::isPending(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return false;
    const Row& r = m_rows.at(row);
    // A row not yet stored counts as pending whatever its marks say.
    return !r.stored || r.dirty.contains(true);
}

QString ExamGridModel::cellText(int row, int column) const
{
    // The new-row line has no entry in m_rows, so it ends here as blank text.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columnFields.size())
        return {};
    return db::RecordsetModel::cellText(m_rows.at(row).values.at(fieldOf(column)));
}

bool ExamGridModel::submitRow(int row, QString* error)
{
    if (!isPending(row))
        return true;
    Row& r = m_rows[row];
    QVariantMap values;
    for (int f = 0; f < m_fields.size(); ++f) {
        if (!r.dirty.at(f))
            continue;
        // Clearing a date cell sends a null value, while clearing a text cell sends an empty
        // string.
        const QString typed = r.values.at(f).toString();
        // An empty cell of a number or date column holds no value.
        values.insert(m_fields.at(f),
                      typed.isEmpty() && m_kinds.at(f) != db::ColumnKind::Text ? QVariant() : QVariant(typed));
    }
    // The row is addressed by the key last read or written; a newly typed key travels among the
    // values.
    const GridWrite w = m_writer.save(r.stored ? r.key : QString(), r.version, values);
    // On failure the marks, key and version stay as they were, so the same edit can be submitted
    // again.
    if (!w.ok) {
        if (error)
            *error = w.error;
        return false;
    }
    // The next write needs the version this one produced; with the old one the row would look
    // changed by someone else.
    r.version = w.version;
    r.key = r.values.at(m_keyField).toString();
    r.stored = true;
    r.dirty.fill(false);
    emit headerDataChanged(Qt::Vertical, row, row);
    return true;
}

bool ExamGridModel::submitAll(QString* error)
{
    for (int row = 0; row < m_rows.size(); ++row) {
        // Rows written before a failure stay written. A repeated call passes over them, as they
        // are no longer pending.
        if (!submitRow(row, error))
            return false;
    }
    return true;
}

bool ExamGridModel::removeRowAt(int row, QString* error)
{
    // The new-row line has the index m_rows.size(), so it is refused here too.
    if (row < 0 || row >= m_rows.size()) {
        if (error)
            *error = noCurrentRowText();
        return false;
    }
    const Row& r = m_rows.at(row);
    if (r.stored) {
        // The stored record goes first, and the grid row only after that succeeds, so a refusal
        // leaves the row and its pending edits in place.
        const GridWrite w = m_writer.remove(r.key, r.version);
        if (!w.ok) {
            if (error)
                *error = w.error;
            return false;
        }
    }
    beginRemoveRows({}, row, row);
    m_rows.remove(row);
    endRemoveRows();
    return true;
}
