#pragma once
#include <QString>

namespace tools {
// Creates a new encrypted local bank at `path` with the schema and the shipped
// rows. Returns an empty text on success, else what went wrong.
QString makeLocalBank(const QString& path, const QString& password, const QString& centralConninfo = {});
}
