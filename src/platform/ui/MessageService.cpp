#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

struct ButtonChoice {
    QMessageBox::StandardButton button;
    Result result;
    const char* caption;
};

// The buttons of each set in their on-screen order, with the captions the
// Chinese platform showed (the mnemonic letters included).
QList<ButtonChoice> buttonChoices(Buttons buttons)
{
    const ButtonChoice ok{QMessageBox::Ok, Result::Ok, "确定"};
    const ButtonChoice cancel{QMessageBox::Cancel, Result::Cancel, "取消"};
    const ButtonChoice yes{QMessageBox::Yes, Result::Yes, "是(&Y)"};
    const ButtonChoice no{QMessageBox::No, Result::No, "否(&N)"};
    const ButtonChoice retry{QMessageBox::Retry, Result::Retry, "重试(&R)"};
    switch (buttons) {
    case Buttons::Ok: return {ok};
    case Buttons::OkCancel: return {ok, cancel};
    case Buttons::YesNo: return {yes, no};
    case Buttons::YesNoCancel: return {yes, no, cancel};
    case Buttons::RetryCancel: return {retry, cancel};
    }
    return {ok};
}

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QString screenText(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

class QtMessageService final : public MessageService {
public:
    Result show(const MessageRequest& request) override
    {
        // Parent the box to the window in front so it opens over it, also
        // over a window kept on top of the others.
        QWidget* parent = QApplication::activeModalWidget();
        if (!parent)
            parent = QApplication::activeWindow();

        QMessageBox box(parent);
        // A window kept above all others would hide a box that is not.
        if (parent && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.setTextFormat(Qt::PlainText);
        box.setText(screenText(request.text));
        box.setWindowTitle(request.title.isEmpty() ? applicationTitle() : request.title);
        box.setIcon(boxIcon(request.icon));

        const QList<ButtonChoice> choices = buttonChoices(request.buttons);
        QMessageBox::StandardButtons standard;
        for (const ButtonChoice& choice : choices)
            standard |= choice.button;
        box.setStandardButtons(standard);
        for (const ButtonChoice& choice : choices)
            box.button(choice.button)->setText(QString::fromUtf8(choice.caption));

        const int defaultIndex =
            (request.defaultButton >= 0 && request.defaultButton < choices.size()) ? request.defaultButton : 0;
        box.setDefaultButton(choices.at(defaultIndex).button);

        box.exec();
        const auto clicked = box.standardButton(box.clickedButton());
        for (const ButtonChoice& choice : choices) {
            if (choice.button == clicked)
                return choice.result;
        }
        // Closed without a button: read it as the box's way out, Cancel where
        // it has one, otherwise its last button (OK, No).
        for (const ButtonChoice& choice : choices) {
            if (choice.result == Result::Cancel)
                return Result::Cancel;
        }
        return choices.last().result;
    }
};

QtMessageService& qtService()
{
    static QtMessageService service;
    return service;
}

MessageService* g_service = nullptr;

} // namespace

QString applicationTitle()
{
    return QStringLiteral("澜舟智苑");
}

void setMessageService(MessageService* service)
{
    g_service = service;
}

MessageService& messageService()
{
    return g_service ? *g_service : qtService();
}

Result MsgBox(const QString& text, Buttons buttons, const QString& title, Icon icon, int defaultButton)
{
    MessageRequest request;
    request.text = text;
    request.buttons = buttons;
    request.title = title;
    request.icon = icon;
    request.defaultButton = defaultButton;
    return messageService().show(request);
}

} // namespace ui
