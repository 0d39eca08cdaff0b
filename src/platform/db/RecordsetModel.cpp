/*
 * Presents a recordset to Qt views as a flat, read-only table. Views ask for counts, headers and
 * cells on demand, and each answer is read from the recordset at that moment, so a changed row set
 * has to be announced through a model reset. Without a recordset the table is empty.
 */
#include "platform/db/RecordsetModel.h"

namespace db {

RecordsetModel::RecordsetModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void RecordsetModel::setRecordset(const Recordset* recordset)
{
    beginResetModel();
    m_rs = recordset;
    endResetModel();
}

void RecordsetModel::setCaptions(const QStringList& captions)
{
    // With no columns the last section would be -1, so the signal is skipped; the captions are
    // still kept for a later recordset.
    m_captions = captions;
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void RecordsetModel::reload()
{
    beginResetModel();
    endResetModel();
}

QString RecordsetModel::cellText(const Value& value)
{
    if (!value.isValid())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3, where
        // seventeen digits would give 0.30000000000000004.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() || !m_rs ? 0 : m_rs->RecordCount();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_rs ? 0 : m_rs->fieldCount();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    // The tip shows a cell whole where its column is too narrow.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !m_rs || !index.isValid() || index.row() >= m_rs->RecordCount()
        || index.column() >= m_rs->fieldCount())
        return {};
    return cellText(m_rs->valueAt(index.row(), index.column()));
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString();   // record selectors carry no numbers
    // Captions go by position: with two captions and three fields, section 2 falls through to the
    // field's name.
    if (section >= 0 && section < m_captions.size())
        return m_captions.at(section);
    if (m_rs && section >= 0 && section < m_rs->fieldCount())
        return m_rs->columns().at(section).name;
    return {};
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace db
