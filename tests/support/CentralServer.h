// A central bank of its own for one test, on the throwaway PostgreSQL server
// that test.sh starts (tools/throwaway-postgres.sh: its superuser conninfo is
// in BRX_TEST_PG_CONNINFO, the login role's certificates in
// BRX_TEST_PG_CERTS).
//
// The fixture works only on a server that server/setup.sh --test-server set
// up: it refuses any other, so that no test ever changes a real central
// server. Each fixture clones the bank that setup.sh made there (kept as
// brx_test_template) into a fresh database and drops it again when it goes;
// after changing server/*.sql, start a new throwaway server. Without
// BRX_TEST_PG_CONNINFO the fixture reports "no central server":
//
//     CentralServer server;
//     BRX_REQUIRE_CENTRAL(server);   // QSKIP without a server, QFAIL on a broken or real one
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

    // The login role brx on this test's database, as an installation
    // connects: over TLS, with the role's certificate (named by absolute
    // paths), no password.
    QString conninfo() const { return m_conninfo; }
    // The superuser on this test's database (for fixtures and checks that
    // need rights the program does not have).
    QString adminConninfo() const { return m_adminConninfo; }
    QString databaseName() const { return m_database; }

    // The folder of the test server's brx-ca.crt, brx-client.crt and
    // brx-client.key; empty without one.
    static QString certificateFolder();
    // Copies the three files into a program folder, as an installation keeps
    // them (the key readable by its owner only).
    static bool installCertificates(const QString& folder);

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
