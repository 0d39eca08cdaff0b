#include "BankMaker.h"

namespace tools {
QString makeLocalBank(const QString&, const QString&, const QString&) { return QStringLiteral("not built yet"); }
}
