// Checks the central-bank tests share.
#pragma once

#include "CentralServer.h"
#include "platform/db/Db.h"

// True when the statement is refused.
inline bool fails(db::Connection& c, const QString& sql, const db::Params& params = {})
{
    try {
        c.query(sql, params);
    } catch (const db::Error&) {
        return true;
    }
    return false;
}

// Makes an account as server administration does.
inline void createAccount(const CentralServer& server, const QString& user, const QString& password, int level)
{
    db::Connection admin = db::Connection::open(server.adminConninfo());
    admin.query(QStringLiteral("SELECT brx_create_account(?::text, ?::text, ?::smallint, ''::text)"),
                {user, password, level});
}

// SQL that rewrites the failed password checks counted under a guard name as
// `checks` failures in a window that began `seconds` ago. `guardName` is SQL
// that gives the name (brx_account_guard(?::text), brx_exam_guard(…)); the
// parameters are the seconds, the checks, then those of `guardName`.
inline QString agedGuardCount(const QString& guardName)
{
    return QStringLiteral("SELECT setval(brx_guard_counter(n)::regclass, brx_guard_pack(brx_guard_now() - ?::bigint,"
                          " ?::bigint, brx_guard_writer(brx_guard_value(n)))) FROM %1 n")
        .arg(guardName);
}
