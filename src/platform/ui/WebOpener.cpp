/*
 * Turns an address into a complete http or https URL and opens it through the desktop, or only
 * records it while a WebOpenerRecorder is installed.
 */
#include "platform/ui/WebOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace ui {

namespace {
WebOpenerRecorder* g_recorder = nullptr;
}

QString webAddressUrl(const QString& address)
{
    QString text = address.trimmed();
    // Without a scheme the address would parse as a relative path with no host, and the check
    // below would refuse it.
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

bool openWebAddress(const QString& address)
{
    const QString url = webAddressUrl(address);
    if (url.isEmpty())
        return false;
    if (g_recorder) {
        g_recorder->m_opened << url;
        return true;
    }
    return QDesktopServices::openUrl(QUrl(url));
}

WebOpenerRecorder::WebOpenerRecorder()
    : m_previous(g_recorder)
{
    g_recorder = this;
}

WebOpenerRecorder::~WebOpenerRecorder()
{
    // Restores the recorder that was active before, so nested recorders must end in reverse order.
    g_recorder = m_previous;
}

} // namespace ui
