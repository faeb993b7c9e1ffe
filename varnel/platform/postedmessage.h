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
                       std::function<void()> afterDispatch = {})
        : QEvent(eventType()), m_message(message), m_wParam(wParam), m_lParam(lParam),
          m_afterDispatch(std::move(afterDispatch))
    {
    }
    static QEvent::Type eventType();

    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    // Run once the window has handled the message (the sockets glue re-arms
    // its notifier here, so one datagram gives one message).
    std::function<void()> m_afterDispatch;
};

// Delivers a posted message to the window object of `widget`; false when the
// event is not a posted message.
bool AfxDispatchPostedMessage(QWidget *widget, QEvent *event);
