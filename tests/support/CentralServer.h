// A central bank of its own for one test, on the throwaway PostgreSQL server
// that test.sh starts (its superuser conninfo is in BRX_TEST_PG_CONNINFO).
//
// The first fixture of a test binary makes sure the server holds the login
// role brx and a template database loaded with server/schema.sql,
// functions.sql and roles.sql (built once per run and shared by every test
// binary); every fixture then clones the template into a fresh database and
// drops it again when it goes. Without BRX_TEST_PG_CONNINFO the fixture
// reports "no central server":
//
//     CentralServer server;
//     BRX_REQUIRE_CENTRAL(server);   // QSKIP without a server, QFAIL on a broken one
//     db::Connection c = db::Connection::open(server.conninfo());
#pragma once

#include <QString>

class CentralServer {
public:
    CentralServer();
    ~CentralServer();
    CentralServer(const CentralServer&) = delete;
    CentralServer& operator=(const CentralServer&) = delete;

    // True when BRX_TEST_PG_CONNINFO is not set (the test skips).
    bool noServer() const { return m_noServer; }
    // True when this test's database is ready.
    bool isReady() const { return !m_noServer && m_error.isEmpty(); }
    // Why the database could not be made.
    QString error() const { return m_error; }

    // The login role brx on this test's database, as an installation connects.
    QString conninfo() const { return m_conninfo; }
    // The superuser on this test's database (for fixtures and checks that
    // need rights the program does not have).
    QString adminConninfo() const { return m_adminConninfo; }
    QString databaseName() const { return m_database; }

private:
    bool m_noServer = false;
    QString m_error;
    QString m_database;
    QString m_conninfo;
    QString m_adminConninfo;
};

#define BRX_REQUIRE_CENTRAL(server)                          \
    do {                                                     \
        if ((server).noServer())                             \
            QSKIP("no central server");                      \
        if (!(server).isReady())                             \
            QFAIL(qPrintable((server).error()));             \
    } while (false)
