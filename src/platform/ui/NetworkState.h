// Whether the machine counts as connected to the network, asked before
// network work.
#pragma once

namespace ui {

// The platform's reachability where a network-information backend loads
// (any connection, local network included, counts: the platform's judgement
// decides); otherwise whether an interface other than loopback is up and
// running.
bool internetConnected();

// Test double: installed for its lifetime, reports the state it is given.
class NetworkStateOverride {
public:
    explicit NetworkStateOverride(bool connected);
    ~NetworkStateOverride();
    NetworkStateOverride(const NetworkStateOverride&) = delete;
    NetworkStateOverride& operator=(const NetworkStateOverride&) = delete;

    void setConnected(bool connected) { m_connected = connected; }
    int queries() const { return m_queries; }

private:
    friend bool internetConnected();
    NetworkStateOverride* m_previous = nullptr;
    bool m_connected = false;
    int m_queries = 0;
};

} // namespace ui
