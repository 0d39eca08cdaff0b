// Base of the program's dialog windows: the window behaviours the original
// forms had as properties (key preview, control box, topmost, fixed size,
// centred) and placement of controls in twips.
#pragma once

#include <QDialog>
#include <QPointer>

class QKeyEvent;

namespace ui {

// Enter on the main keyboard or on the keypad.
bool isEnterKey(const QKeyEvent* event);

class FormBase : public QDialog {
    Q_OBJECT
public:
    explicit FormBase(QWidget* parent = nullptr);
    ~FormBase() override;

    // Key preview: previewKey() sees every key press in the window once,
    // before the control that has the focus. On by default.
    void setKeyPreview(bool on);
    bool keyPreview() const { return m_keyPreview; }

    // QDialog's own keys: Esc rejects and Enter clicks the default button.
    // Off by default, as the original forms had no such keys: then Esc does
    // not close the window and no push button reacts to Enter. A window with
    // a default button turns them on.
    void setDialogKeys(bool on);
    bool dialogKeys() const { return m_dialogKeys; }

    // The title bar's close button; the window never has minimise or
    // maximise buttons. Both settings may change while the window is shown
    // (also while it runs modally): it stays open where it is.
    void setControlBox(bool on);
    void setStayOnTop(bool on);
    bool stayOnTop() const { return m_stayOnTop; }
    // Off: the user cannot drag the window elsewhere; it goes back to where
    // it was placed. The program itself may still move it. On by default.
    void setMovable(bool on) { m_movable = on; }
    bool movable() const { return m_movable; }
    void setFixedSizeTwips(int width, int height);
    // Centred on the screen each time it is shown. On by default.
    void setCentred(bool on) { m_centred = on; }

    void placeTwips(QWidget* child, int left, int top, int width, int height);

    // Ends the window from its load (a load that failed): a window not yet
    // shown is never shown, and exec() returns Rejected at once; a shown one
    // closes as done(Rejected) would.
    void closeFromLoad();
    bool closedFromLoad() const { return m_closedFromLoad; }

public Q_SLOTS:
    int exec() override;

protected:
    // Return true to keep the key from the control (the original handler set
    // the key code to 0); the default lets every key through.
    virtual bool previewKey(QKeyEvent* event);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void updateWindowFlags();
    void applyDialogKeysToButtons();
    void centreOnScreen();

    bool m_keyPreview = true;
    bool m_dialogKeys = false;
    bool m_controlBox = true;
    bool m_stayOnTop = false;
    bool m_centred = true;
    bool m_movable = true;
    bool m_closedFromLoad = false;
    QPoint m_placedAt;            // where the program last put the window
    bool m_returnPending = false;
    // The key press last previewed and the widget it has reached: Qt hands an
    // unhandled key on to each parent, and the filter must not see it again.
    const QEvent* m_lastKey = nullptr;
    QPointer<QWidget> m_lastKeyReceiver;
};

} // namespace ui
