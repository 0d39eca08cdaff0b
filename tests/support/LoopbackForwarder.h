// A stand-in for a private exam server: listens on a fixed port of both
// loopback addresses (127.0.0.1 and ::1) and hands every PostgreSQL
// connection on to the throwaway server, into the test's own database
// whatever database the client names (a private server's connection string
// always names BrxTiKu100).
//
//     LoopbackForwarder forwarder(3873, server.databaseName());
//     if (!forwarder.isListening())
//         QSKIP(qPrintable(forwarder.error()));   // the port is taken
//
// Clear the data layer's pool before the forwarder goes: pooled connections
// through it are cut.
//
// Port 0 takes a free port of 127.0.0.1 alone (port() tells which). stall()
// makes it a server that stopped answering while its TCP stack still
// acknowledges: every connection, open or new, stays open, what a client
// sends is read and dropped, and nothing comes back.
#pragma once

#include <QString>

#include <memory>

class LoopbackForwarder {
public:
    LoopbackForwarder(quint16 port, const QString& database);
    ~LoopbackForwarder();
    LoopbackForwarder(const LoopbackForwarder&) = delete;
    LoopbackForwarder& operator=(const LoopbackForwarder&) = delete;

    bool isListening() const;
    QString error() const;
    quint16 port() const;
    void stall();

    struct State;

private:
    std::unique_ptr<State> m_state;
};
