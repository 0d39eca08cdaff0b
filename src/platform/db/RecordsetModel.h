// A recordset as a read-only table model, the data source a grid is bound to.
// The model reads the rows in place (the recordset is not copied and its
// current row does not move); after the recordset is read again, reload()
// tells the views.
#pragma once

#include "platform/db/Db.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace db {

class RecordsetModel : public QAbstractTableModel {
public:
    explicit RecordsetModel(QObject* parent = nullptr);

    // The recordset shown (not owned; it must outlive its use here), and the
    // column captions, one per field (missing ones show the field's name).
    void setRecordset(const Recordset* recordset);
    void setCaptions(const QStringList& captions);
    const Recordset* recordset() const { return m_rs; }

    // The recordset's rows changed (read again, a row added or deleted).
    void reload();

    // A value as a grid cell shows it: Null empty, date-times in the bank's
    // form, numbers in plain decimals.
    static QString cellText(const Value& value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const Recordset* m_rs = nullptr;
    QStringList m_captions;
};

} // namespace db
