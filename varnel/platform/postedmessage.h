// A window message queued on the event loop (PostMessage). The toolkit delivers
// it to the widget that stands for the window, which hands it to WindowProc.
#pragma once

#include "varnel/platform/wintypes.h"

#include <QEvent>
#include <functional>

class PostedMessageEvent : public QEvent
{
public:
    PostedMessageEvent(UINT message, WPARAM wParam, LPARAM lParam,
                       std::function<void()> afterDispatch = {}, std::function<bool()> again = {})
        : QEvent(eventType()), m_message(message), m_wParam(wParam), m_lParam(lParam),
          m_afterDispatch(std::move(afterDispatch)), m_again(std::move(again))
    {
    }
    static QEvent::Type eventType();

    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    // Run once the window has handled the message (the sockets glue re-arms
    // its notifier here, so one datagram gives one message).
    std::function<void()> m_afterDispatch;
    // True when, once handled, the same message is due again at once (the
    // sockets glue: another datagram is waiting). It is then handled again
    // before the toolkit gets to paint, the way the platform lets painting
    // wait until the message queue is empty; after a time slice the rest waits
    // for the event loop's next pass (through `m_afterDispatch` when there is
    // one, else at the back of the queue) so that the window still paints and
    // its timers run under a flood.
    std::function<bool()> m_again;
};

// Delivers a posted message to the window object of `widget`; false when the
// event is not a posted message.
bool AfxDispatchPostedMessage(QWidget *widget, QEvent *event);
