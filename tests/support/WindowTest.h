// The window a GUI test drives: opened by its class, its controls found by
// objectName, clicked as the user clicks them, and the message recorder that
// answers what the window asks.
//
//   class TestFrmXxx : public QObject, public testsupport::WindowTest<FrmXxx> {
//       void init() { …; m_messages = std::make_unique<ui::MessageRecorder>(); }
//       void cleanup() { closeWindow(); m_messages.reset(); … }
//       void saves()
//       {
//           open();
//           click(QStringLiteral("cmdUpdate"));
//           QCOMPARE(m_messages->texts(), …);
//       }
//   };
#pragma once

#include "WindowControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageRecorder.h"

#include <QString>
#include <QTest>
#include <QWidget>

#include <memory>

namespace testsupport {

// A left click in the middle of the control, as the user makes it: a button
// clicks, a label or a picture runs its Click, the focus moves as it would.
inline void click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

// The same on the window's control of that name: "cmdNext", "LabA",
// "dcButton1(3)". For windows the test did not open itself (a window the
// launcher opened).
inline void click(const QWidget* window, const QString& name)
{
    click(controlOf(window, name));
}

template <class W>
class WindowTest {
public:
    // A fresh W, shown. A window already open closes once the new one is made.
    W* open()
    {
        create()->show();
        return m_window.get();
    }
    // A fresh W, not shown: a window that closes itself while it loads.
    W* create()
    {
        m_window = std::make_unique<W>();
        return m_window.get();
    }
    // The window closes and is deleted; the message recorder stays.
    void closeWindow() { m_window.reset(); }
    W* window() const { return m_window.get(); }

    template <class T = QWidget>
    T* control(const QString& name) const
    {
        return controlOf<T>(m_window.get(), name);
    }
    // An element of a control array: control("txtFields", 3) is "txtFields(3)".
    template <class T = QWidget>
    T* control(const QString& array, int index) const
    {
        return control<T>(ui::arrayName(array, index));
    }

    void click(QWidget* widget) const { testsupport::click(widget); }
    void click(const QString& name) const { click(control(name)); }
    void click(const QString& array, int index) const { click(ui::arrayName(array, index)); }

protected:
    // Made by the test before the window opens and dropped after it closes.
    std::unique_ptr<ui::MessageRecorder> m_messages;
    std::unique_ptr<W> m_window;
};

} // namespace testsupport
