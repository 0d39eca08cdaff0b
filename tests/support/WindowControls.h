// Finding a window's controls by objectName in GUI tests.
#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace testsupport {

// The control of a window by objectName; the test stops when it is missing.
template <class T = QWidget>
T* controlOf(const QWidget* window, const QString& name)
{
    T* w = window->findChild<T*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

} // namespace testsupport
