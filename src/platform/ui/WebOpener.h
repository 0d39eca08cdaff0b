// Opens a web address in the user's browser. Addresses come from the
// configuration row, which the central server distributes, so only http and
// https addresses are opened: a file, a program or a script never runs.
#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// The URL that would be opened for an address: http and https addresses
// with a host; an address without a scheme that starts with "www." reads as
// http. Anything else gives an empty text.
QString webAddressUrl(const QString& address);

// True when the address was handed to the browser; false when it was refused
// or the desktop could not open it.
bool openWebAddress(const QString& address);

// Test double: installed for its lifetime, records the URLs that would have
// opened (refused addresses are not recorded).
class WebOpenerRecorder {
public:
    WebOpenerRecorder();
    ~WebOpenerRecorder();
    WebOpenerRecorder(const WebOpenerRecorder&) = delete;
    WebOpenerRecorder& operator=(const WebOpenerRecorder&) = delete;

    const QStringList& opened() const { return m_opened; }

private:
    friend bool openWebAddress(const QString&);
    WebOpenerRecorder* m_previous = nullptr;
    QStringList m_opened;
};

} // namespace ui
