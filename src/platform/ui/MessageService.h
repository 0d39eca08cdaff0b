// Message boxes. Windows and routines call MsgBox(); the program installs a
// QMessageBox-backed service, tests install a recorder that answers from a
// queue and keeps every text shown.
#pragma once

#include <QString>

namespace ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Question, Warning, Critical };
enum class Result { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
    QString text;      // CR LF and LF both become line breaks
    Buttons buttons = Buttons::Ok;
    QString title;     // empty: the application title
    Icon icon = Icon::None;
    int defaultButton = 0;   // 0: the first button, 1: the second, 2: the third
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual Result show(const MessageRequest& request) = 0;
};

// The application title shown when a message names none.
QString applicationTitle();   // "澜舟智苑"

// Installs the service used by MsgBox (not owned). nullptr restores the
// QMessageBox-backed one.
void setMessageService(MessageService* service);
MessageService& messageService();

Result MsgBox(const QString& text, Buttons buttons = Buttons::Ok, const QString& title = {},
              Icon icon = Icon::None, int defaultButton = 0);

} // namespace ui
