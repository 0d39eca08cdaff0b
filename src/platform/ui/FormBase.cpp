#include "platform/ui/FormBase.h"

#include "platform/ui/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace ui {

bool isEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

FormBase::FormBase(QWidget* parent)
    : QDialog(parent)
{
    updateWindowFlags();
    // Keys go to the focused control first and then up through its parents;
    // an application filter is the one place that sees them before that.
    qApp->installEventFilter(this);
}

FormBase::~FormBase()
{
    qApp->removeEventFilter(this);
}

void FormBase::setKeyPreview(bool on)
{
    m_keyPreview = on;
}

void FormBase::setDialogKeys(bool on)
{
    m_dialogKeys = on;
    applyDialogKeysToButtons();
}

void FormBase::setControlBox(bool on)
{
    m_controlBox = on;
    updateWindowFlags();
}

void FormBase::setStayOnTop(bool on)
{
    m_stayOnTop = on;
    updateWindowFlags();
}

void FormBase::setFixedSizeTwips(int width, int height)
{
    setFixedSize(twipsToPixels(width), twipsToPixels(height));
}

void FormBase::placeTwips(QWidget* child, int left, int top, int width, int height)
{
    ui::placeTwips(child, left, top, width, height);
}

void FormBase::closeFromLoad()
{
    m_closedFromLoad = true;
    if (isVisible())
        done(Rejected);
    else
        setResult(Rejected);
}

int FormBase::exec()
{
    if (m_closedFromLoad)
        return Rejected;
    return QDialog::exec();
}

bool FormBase::previewKey(QKeyEvent*)
{
    return false;
}

bool FormBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        // A new press may reuse the address of the last one. (A release that
        // comes while the press is still being handled, under a message box
        // its handler shows, is undone below.)
        m_lastKey = nullptr;
        return false;
    }
    if (event->type() != QEvent::KeyPress || !m_keyPreview)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;

    if (event == m_lastKey && m_lastKeyReceiver && m_lastKeyReceiver->parentWidget() == widget) {
        // The same press handed on to the parent: previewed already.
        m_lastKeyReceiver = widget;
        return false;
    }
    m_lastKey = event;
    m_lastKeyReceiver = widget;
    const QPointer<FormBase> self = this;
    const QPointer<QWidget> receiver = widget;
    const bool swallowed = previewKey(static_cast<QKeyEvent*>(event));
    if (!self)
        return swallowed;
    // The handler may have run an event loop (a message box) in which the key
    // was released or other keys came: this press goes on up the parents
    // from here all the same, and must not be previewed again on the way.
    m_lastKey = event;
    m_lastKeyReceiver = receiver;
    return swallowed;
}

void FormBase::keyPressEvent(QKeyEvent* event)
{
    const bool dialogKey = event->key() == Qt::Key_Escape || isEnterKey(event);
    if (!m_dialogKeys && dialogKey) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FormBase::showEvent(QShowEvent* event)
{
    applyDialogKeysToButtons();
    if (m_centred)
        centreOnScreen();
    m_placedAt = pos();
    QDialog::showEvent(event);
}

void FormBase::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (!event->spontaneous()) {
        m_placedAt = pos();   // the program moved it
        return;
    }
    if (m_movable || !isVisible() || pos() == m_placedAt || m_returnPending)
        return;
    // Dragged by the user: put it back once the window system has settled.
    m_returnPending = true;
    QTimer::singleShot(0, this, [this] {
        m_returnPending = false;
        if (!m_movable && pos() != m_placedAt)
            move(m_placedAt);
    });
}

void FormBase::updateWindowFlags()
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_controlBox)
        flags |= Qt::WindowCloseButtonHint;
    if (m_stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    if (isVisible() && windowHandle()) {
        // setWindowFlags() would hide the window to re-create it, and hiding
        // a dialog ends its exec(): change the shown window in place.
        overrideWindowFlags(flags);
        windowHandle()->setFlags(flags);
        return;
    }
    setWindowFlags(flags);
}

void FormBase::applyDialogKeysToButtons()
{
    if (m_dialogKeys)
        return;
    const auto buttons = findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        button->setDefault(false);
        button->setAutoDefault(false);
    }
}

void FormBase::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

} // namespace ui
