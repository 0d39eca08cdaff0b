/*
 * Decides whether the machine is connected by asking up to three sources in turn: an installed
 * override, the platform's reachability, then the network interfaces. A reachability of Unknown,
 * or no usable backend, leads on to the interfaces. Overrides nest through g_override, each
 * restoring the one before it, so they must be destroyed in reverse order of creation.
 */
#include "platform/ui/NetworkState.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace ui {

namespace {

NetworkStateOverride* g_override = nullptr;

bool anInterfaceIsUp()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : interfaces) {
        const auto flags = nic.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

const QNetworkInformation* reachabilityBackend()
{
    // The static makes this a single attempt per process; a failed load is remembered and not
    // tried again.
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    if (!loaded)
        return nullptr;
    const QNetworkInformation* info = QNetworkInformation::instance();
    // A backend may load without being able to report reachability, and then counts as absent.
    return info && info->supports(QNetworkInformation::Feature::Reachability) ? info : nullptr;
}

} // namespace

bool internetConnected()
{
    if (g_override) {
        ++g_override->m_queries;
        return g_override->m_connected;
    }
    if (const QNetworkInformation* info = reachabilityBackend()) {
        switch (info->reachability()) {
        case QNetworkInformation::Reachability::Disconnected:
            return false;
        case QNetworkInformation::Reachability::Local:
        case QNetworkInformation::Reachability::Site:
        case QNetworkInformation::Reachability::Online:
            return true;
        case QNetworkInformation::Reachability::Unknown:
            break;
        }
    }
    return anInterfaceIsUp();
}

NetworkStateOverride::NetworkStateOverride(bool connected)
    : m_previous(g_override)
    , m_connected(connected)
{
    g_override = this;
}

NetworkStateOverride::~NetworkStateOverride()
{
    g_override = m_previous;
}

} // namespace ui
