/*
 * Reads and edits the current user's profile on the central server, looks up accounts and changes
 * passwords. A profile page first takes its row from OpenCurrentUserRow and later hands that
 * recordset to SaveCurrentUserEdits, which reuses its connection; the account check and the
 * password change open connections of their own. Database errors are caught and logged here, so
 * callers see only a result value.
 */
#include "exams/VokYcUser.h"

#include "core/DataAccess.h"
#include "core/VokMain.h"
#include "core/VokRemoteUser.h"
#include "platform/db/Db.h"
#include "platform/db/DbLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

std::optional<db::Recordset> OpenCurrentUserRow(const QStringList& columns)
{
    try {
        db::Connection c = openRemote(DefaultCommandTimeout);
        // The column names are pasted in as SQL text, since a placeholder cannot stand for a name,
        // so callers must pass fixed names, never typed text. The number and the credential are
        // bound.
        db::Recordset rs = c.query(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                                       + QStringLiteral(" FROM brx_profile(?::text, ?::text)"),
                                   {CurrentUser.用户号, RemoteCredential()});
        if (rs.RecordCount() == 0) {
            db::logFault(lcRemoteDb(), "OpenCurrentUserRow", QStringLiteral("没有此用户：") + CurrentUser.用户号);
            return std::nullopt;
        }
        rs.MoveFirst();
        return rs;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "OpenCurrentUserRow", e);
        return std::nullopt;
    }
}

bool SaveCurrentUserEdits(const db::Recordset& row, const ProfileEdits& edits, QString* error)
{
    if (edits.isEmpty())
        return true;
    QJsonObject changes;
    // A column listed twice keeps its last value, since insert replaces the key.
    for (const auto& [column, value] : edits)
        changes.insert(column, QJsonValue::fromVariant(value));
    try {
        db::Connection c = row.connection();
        c.execute(QStringLiteral("SELECT brx_profile_save(?::text, ?::text, ?::jsonb)"),
                  {CurrentUser.用户号, RemoteCredential(),
                   QString::fromUtf8(QJsonDocument(changes).toJson(QJsonDocument::Compact))});
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "SaveCurrentUserEdits", e);
        *error = e.description();
        return false;
    }
}

bool IsRemoteAdministrator()
{
    // Decided from CurrentUser in memory, without asking the server.
    return IsAdminAccount(CurrentUser.用户号) && CurrentUser.信誉度 >= 8;
}

int RemoteAccountExists(const QString& userNo)
{
    try {
        db::Connection c = openRemote(DefaultCommandTimeout);
        const db::Value found =
            c.scalar(QStringLiteral("SELECT 1 FROM 用户表 WHERE lower(用户号) = lower(?::text)"), {userNo});
        // No matching row gives an invalid value, hence 0. A failed query gives -1, so callers
        // must not test the result as a plain truth value.
        return found.isValid() ? 1 : 0;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "RemoteAccountExists", e);
        return -1;
    }
}

int ChangeRemotePassword(const QString& userNo, const QString& oldPassword, const QString& newPassword)
{
    // Without administrator standing no operator is named, so the server
    // compares the old password, which is always the typed one.
    const bool administrator = IsRemoteAdministrator();
    const db::Value operatorNo = administrator ? db::Value(CurrentUser.用户号) : db::Null();
    const db::Value operatorPassword = administrator ? db::Value(RemoteCredential()) : db::Null();
    try {
        db::Connection c = openRemote(DefaultCommandTimeout);
        const db::Value answer =
            c.scalar(QStringLiteral("SELECT brx_set_password(?::text, ?::text, ?::text, ?::text, ?::text)"),
                     {userNo, oldPassword, newPassword, operatorNo, operatorPassword});
        bool ok = false;
        // An answer that is no number, or lies outside 0 to 2, counts as an error: 2 is passed on,
        // 3 becomes -1.
        const int result = answer.toInt(&ok);
        return ok && result >= 0 && result <= 2 ? result : -1;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "ChangeRemotePassword", e);
        return -1;
    }
}
