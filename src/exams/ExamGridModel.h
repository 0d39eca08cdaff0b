// The editable grid of the administrators' windows (exam categories and
// examinees): the rows read from the central bank, shown column by column in
// a fixed layout that windows read by position. Typed cells stay pending on
// their row until the row is written through the window's writer, by key and
// at the version it was read; the server refuses a row changed meanwhile. A
// grid may end in an empty new-row line, where typing makes a new row.
#pragma once

#include "platform/db/Db.h"
#include "exams/VokSqlKuExam.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

#include <functional>

class ExamGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The writes of one table. save gets an empty key for a new row.
    struct Writer {
        std::function<GridWrite(const QString& key, const QString& version, const QVariantMap& values)> save;
        std::function<GridWrite(const QString& key, const QString& version)> remove;
    };

    // columns: the field shown in each grid column (a field may show twice);
    // keyField: the column that names a row to the writer (it may be one the
    // grid does not show); readOnly: fields never typed into.
    ExamGridModel(const QStringList& columns, const QString& keyField, const QStringList& readOnly,
                  bool newRowLine, Writer writer, QObject* parent = nullptr);

    // The description shown when a command needs a row and there is none.
    static QString noCurrentRowText();

    // Replaces the rows by those of the recordset (fields by name, the
    // version from 版本); pending edits are dropped.
    void setRows(const db::Recordset& rows);
    void clearRows();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Rows of data, without the new-row line.
    int dataRows() const { return int(m_rows.size()); }
    bool isNewRowLine(int row) const { return m_newRowLine && row == m_rows.size(); }
    bool isPending(int row) const;
    // The text of a cell by grid position ("" for the new-row line).
    QString cellText(int row, int column) const;

    // Writes the row's pending edit; true when there was none or it was
    // written, else false with the server's description.
    bool submitRow(int row, QString* error);
    // Writes every pending row in order; stops at the first failure.
    bool submitAll(QString* error);
    // Deletes the row on the server (a row typed but never written is
    // dropped); false with the description when refused.
    bool removeRowAt(int row, QString* error);

private:
    struct Row {
        QVector<QVariant> values;   // per field
        QVector<bool> dirty;
        QString key;                // as read or last written; empty for a new row
        QString version;
        bool stored = false;
    };

    int fieldOf(int column) const { return m_columnFields.at(column); }
    Row emptyRow() const;

    QStringList m_fields;           // distinct fields, the key field among them
    QVector<int> m_columnFields;    // grid column -> field
    QVector<db::ColumnKind> m_kinds;
    QVector<bool> m_readOnly;
    int m_keyField = -1;
    bool m_newRowLine = false;
    Writer m_writer;
    QVector<Row> m_rows;
};
