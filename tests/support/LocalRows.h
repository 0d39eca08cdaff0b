// Rows written straight into the local bank of a test's program folder (the
// one LocalConnStr names), for fixtures that need more than the shipped rows.
#pragma once

#include "core/VokMain.h"
#include "platform/db/Db.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

namespace testsupport {

using Row = QMap<QString, QVariant>;

inline db::Connection local()
{
    return db::Connection::open(LocalConnStr);
}

// One row: the columns are the keys, every value a parameter.
inline void insertRow(const QString& table, const Row& row)
{
    QStringList marks;
    db::Params values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        marks << QStringLiteral("?");
        values << it.value();
    }
    local().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, QStringList(row.keys()).join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                    values);
}

} // namespace testsupport
