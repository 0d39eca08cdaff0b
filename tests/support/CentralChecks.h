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
