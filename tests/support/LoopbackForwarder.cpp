/*
 * Accepts TCP connections on loopback and copies bytes both ways between each client and the
 * PostgreSQL server named in the environment. The constructor opens the listening sockets and
 * starts one acceptor thread, which starts a relay thread for each client. The threads share the
 * State object and follow its two atomic flags, stopping and stalled. The destructor must join the
 * acceptor before the relays, since the acceptor is what adds to their list.
 */
#include "LoopbackForwarder.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Bounds how long a relay waiting in poll() takes to notice that a flag has changed.
constexpr int PollMilliseconds = 100;

// Quotes around the value are optional, and the value ends at the first space or quote: port =
// '5433' gives 5433. A missing or empty value gives the fallback.
QString conninfoValue(const QString& conninfo, const QString& key, const QString& fallback)
{
    const QRegularExpression re(QStringLiteral(R"((?:^|\s)%1\s*=\s*'?([^'\s]+))").arg(key));
    const auto m = re.match(conninfo);
    return m.hasMatch() ? m.captured(1) : fallback;
}

int listenOn(const char* address, quint16 port)
{
    const bool v6 = std::strchr(address, ':') != nullptr;
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Address reuse lets a fixed port be bound again while closed connections of an earlier run
    // still linger on it.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    int bound = -1;
    if (v6) {
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(port);
        ::inet_pton(AF_INET6, address, &a.sin6_addr);
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    } else {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &a.sin_addr);
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    if (bound != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Tries the resolved addresses in turn until one accepts, as a name like localhost may stand for
// both an IPv6 and an IPv4 address. The caller owns the descriptor; -1 means that none accepted.
int connectTo(const QByteArray& host, const QByteArray& port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

quint16 boundPort(int fd)
{
    sockaddr_in a{};
    socklen_t length = sizeof a;
    return ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0 ? ntohs(a.sin_port) : 0;
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return; otherwise SIGPIPE would end the test process.
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

struct LoopbackForwarder::State {
    QByteArray targetHost;
    QByteArray targetPort;
    std::vector<int> listeners;
    quint16 port = 0;
    // A pipe whose read end sits in the acceptor's poll list; a byte written to it ends a wait
    // that has no timeout.
    int wake[2] = {-1, -1};
    std::atomic<bool> stopping{false};
    std::atomic<bool> stalled{false};
    std::thread acceptor;
    std::mutex mutex;
    std::vector<std::thread> relays;
    QString error;

    // Waits until fd is readable; false when stopping or on an error.
    bool waitReadable(int fd)
    {
        // A timeout returns 0 and goes round again, which is where stopping gets noticed.
        while (!stopping) {
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, PollMilliseconds);
            if (r > 0)
                return true;
            if (r < 0)
                return false;
        }
        return false;
    }

    // Reads and drops what the client sends, answering nothing, until the
    // forwarder goes.
    void hold(int client)
    {
        char buffer[65536];
        while (waitReadable(client) && ::recv(client, buffer, sizeof buffer, 0) > 0) { }
    }

    void pump(int a, int b)
    {
        char buffer[65536];
        while (!stopping) {
            // Tested on every round, so a connection already open stalls too, at the latest after
            // one poll interval once the relay is back here. The server's side stays open but is
            // no longer read.
            if (stalled) {
                hold(a);
                return;
            }
            pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
            const int r = ::poll(p, 2, PollMilliseconds);
            if (r < 0)
                return;
            for (int i = 0; i < 2; ++i) {
                // Hangups and errors count as readable, so that recv() reports them and the relay
                // ends. Skipped, they would make poll() return at once on every round.
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::recv(p[i].fd, buffer, sizeof buffer, 0);
                // 1 - i is the other side: bytes from the client (0) go to the server (1) and the
                // reverse. The end of either side ends the whole relay.
                if (n <= 0 || !writeAll(p[1 - i].fd, buffer, n))
                    return;
            }
        }
    }

    // Runs on a thread of its own and owns the client's descriptor. A client that arrives after
    // stall() is held without a connection to the server being made.
    void relay(int client)
    {
        int upstream = -1;
        if (stalled) {
            hold(client);
        } else {
            upstream = connectTo(targetHost, targetPort);
            if (upstream >= 0)
                pump(client, upstream);
        }
        ::close(client);
        if (upstream >= 0)
            ::close(upstream);
    }

    void accept()
    {
        std::vector<pollfd> fds;
        for (int fd : listeners)
            fds.push_back({fd, POLLIN, 0});
        // The pipe goes last because the loop below stops one short of the end: with two listeners
        // the list has three entries and only 0 and 1 are accepted from.
        fds.push_back({wake[0], POLLIN, 0});
        while (!stopping) {
            if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0)
                return;
            for (size_t i = 0; i + 1 < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN))
                    continue;
                const int client = ::accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0)
                    continue;
                std::lock_guard lock(mutex);
                relays.emplace_back([this, client] { relay(client); });
            }
        }
    }
};

LoopbackForwarder::LoopbackForwarder(quint16 port)
    : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    const QString super = qEnvironmentVariable("BRX_TEST_PG_CONNINFO");
    s.targetHost = conninfoValue(super, QStringLiteral("host"), QStringLiteral("127.0.0.1")).toUtf8();
    s.targetPort = conninfoValue(super, QStringLiteral("port"), QStringLiteral("5432")).toUtf8();
    for (const char* address : {"127.0.0.1", "::1"}) {
        const int fd = listenOn(address, port);
        // One address that cannot be had gives up the whole forwarder; a listener already open is
        // closed below.
        if (fd < 0) {
            s.error = QStringLiteral("port %1 of %2 is taken").arg(port).arg(QLatin1String(address));
            break;
        }
        s.listeners.push_back(fd);
        s.port = port != 0 ? port : boundPort(fd);
        if (port == 0)
            break; // a free port of one address cannot be had for the other
    }
    if (!s.error.isEmpty() || ::pipe2(s.wake, O_CLOEXEC) != 0) {
        if (s.error.isEmpty())
            s.error = QStringLiteral("no pipe");
        for (int fd : s.listeners)
            ::close(fd);
        s.listeners.clear();
        return;
    }
    // Started last, so that the failure paths above leave no thread behind. The reference stays
    // valid because State lives on the heap and the destructor joins the thread before State is
    // freed.
    s.acceptor = std::thread([&s] { s.accept(); });
}

LoopbackForwarder::~LoopbackForwarder()
{
    State& s = *m_state;
    // Raised before the byte is written, so that the acceptor finds it set when it wakes. The
    // relays see it at their next poll timeout.
    s.stopping = true;
    if (s.acceptor.joinable()) {
        const char byte = 0;
        (void)::write(s.wake[1], &byte, 1);
        s.acceptor.join();
    }
    // No lock is needed here, as the acceptor has ended and the list can no longer grow.
    for (std::thread& t : s.relays)
        t.join();
    for (int fd : s.listeners)
        ::close(fd);
    for (int fd : s.wake) {
        if (fd >= 0)
            ::close(fd);
    }
}

// The constructor empties the list on failure, so this also covers a pipe that could not be made.
bool LoopbackForwarder::isListening() const
{
    return !m_state->listeners.empty();
}

QString LoopbackForwarder::error() const
{
    return m_state->error;
}

quint16 LoopbackForwarder::port() const
{
    return m_state->port;
}

// There is no way back: the flag stays set for the life of the forwarder.
void LoopbackForwarder::stall()
{
    m_state->stalled = true;
}
