// Test double for MsgBox: installs itself for its lifetime, answers from a
// queue and keeps every message asked for, in order.
#pragma once

#include "platform/ui/MessageService.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

namespace ui {

struct RecordedMessage {
    MessageRequest request;
    Result answer = Result::Ok;
    bool busyPointerOn = false;   // the busy pointer's state while the message showed
};

class MessageRecorder final : public MessageService {
public:
    MessageRecorder();
    ~MessageRecorder() override;
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // The answer to the next message; with the queue empty a message gets
    // its first button (OK, Yes, Retry).
    void queueAnswer(Result answer);
    int pendingAnswers() const { return int(m_answers.size()); }

    // Runs while a message "shows", before it is answered: lets a test look
    // at the state the program is in at that moment.
    void setOnShow(std::function<void(const MessageRequest&)> onShow) { m_onShow = std::move(onShow); }

    const QList<RecordedMessage>& messages() const { return m_messages; }
    int count() const { return int(m_messages.size()); }
    QStringList texts() const;
    const MessageRequest& last() const;   // the latest request; count() must be above 0
    void clear() { m_messages.clear(); }

    Result show(const MessageRequest& request) override;

private:
    MessageService* m_previous = nullptr;
    QQueue<Result> m_answers;
    QList<RecordedMessage> m_messages;
    std::function<void(const MessageRequest&)> m_onShow;
};

} // namespace ui
