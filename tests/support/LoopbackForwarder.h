// A stand-in for a private exam server: listens on a fixed port of both
// loopback addresses (127.0.0.1 and ::1) and hands every connection on to the
// throwaway server byte for byte, so TLS runs end to end and the client
// verifies the server's certificate (which names both addresses and
// localhost). A private server's connection string names BrxTiKu100, the
// bank that setup.sh made on the throwaway server.
//
//     LoopbackForwarder forwarder(3873);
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
    explicit LoopbackForwarder(quint16 port);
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
