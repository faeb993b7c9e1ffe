// The next painting of a control's window, watched through an event filter
// by a control that brings itself up to date just before it (the list box and
// the status bar).
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

class NextWindowPaint
{
public:
    // Starts watching the window of `control` with `filter`; once is enough.
    void watch(QWidget *control, QObject *filter)
    {
        if (m_window)
            return;
        m_window = control->window();
        m_window->installEventFilter(filter);
    }
    bool isDue(QObject *watched, QEvent *event) const
    {
        return m_window && watched == m_window && event->type() == QEvent::UpdateRequest;
    }
    void stop(QObject *filter)
    {
        if (m_window)
            m_window->removeEventFilter(filter);
        m_window = nullptr;
    }

private:
    QPointer<QWidget> m_window;
};
