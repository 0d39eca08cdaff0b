/*
 * Turns a database fault into one warning line: the Error form joins description and engine
 * detail, then hands the text to the QString form, which masks it whole and writes it.
 */
#include "platform/db/DbLog.h"

Q_LOGGING_CATEGORY(lcLocalDb, "brx.localdb")
Q_LOGGING_CATEGORY(lcRemoteDb, "brx.remotedb")
Q_LOGGING_CATEGORY(lcFiles, "brx.files")

namespace db {

void logFault(const QLoggingCategory& category, const char* routine, const Error& error)
{
    logFault(category, routine,
             error.detail().isEmpty() ? error.description() : error.description() + QStringLiteral(" (") + error.detail()
                                                                   + QLatin1Char(')'));
}

void logFault(const QLoggingCategory& category, const char* routine, const QString& description)
{
    // QMessageLogger used directly does not consult the category's filter, so it is asked here
    // first, which also spares the masking when warnings are off.
    if (category.isWarningEnabled())
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).warning("%s: %s", routine,
                                                                             qUtf8Printable(maskSecrets(description)));
}

} // namespace db
