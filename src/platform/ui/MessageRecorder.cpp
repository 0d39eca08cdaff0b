/*
 * Takes the place of the current message service while it lives, so messages are answered and
 * recorded without a dialog. Each request passes through show, which runs the hook, picks the
 * answer and stores both.
 */
#include "platform/ui/MessageRecorder.h"

#include "platform/ui/BusyPointer.h"

namespace ui {

namespace {

Result firstButton(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Result::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Result::Yes;
    case Buttons::RetryCancel:
        return Result::Retry;
    }
    return Result::Ok;
}

} // namespace

MessageRecorder::MessageRecorder()
    : m_previous(&messageService())
{
    setMessageService(this);
}

MessageRecorder::~MessageRecorder()
{
    // Puts back the service found at construction, so nested recorders must end in reverse order.
    setMessageService(m_previous);
}

void MessageRecorder::queueAnswer(Result answer)
{
    m_answers.enqueue(answer);
}

QStringList MessageRecorder::texts() const
{
    QStringList result;
    for (const RecordedMessage& message : m_messages)
        result << message.request.text;
    return result;
}

const MessageRequest& MessageRecorder::last() const
{
    Q_ASSERT(!m_messages.isEmpty());
    return m_messages.last().request;
}

Result MessageRecorder::show(const MessageRequest& request)
{
    // Runs before the queue is read, so the hook can still queue the answer to this very message;
    // last() does not include it yet.
    if (m_onShow)
        m_onShow(request);
    const Result answer = m_answers.isEmpty() ? firstButton(request.buttons) : m_answers.dequeue();
    m_messages.append({request, answer, busyPointerOn()});
    return answer;
}

} // namespace ui
