// One update of the window for many events: the first event after a quiet
// spell is shown at once; those that follow within the interval are gathered
// and shown together when it ends. A burst of replies or reports then costs a
// few layouts and paints instead of one per event, and what the window shows
// once the burst is over is the same.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class PacedUpdate : public QObject
{
public:
    // `apply` shows whatever the caller has gathered since it last ran.
    PacedUpdate(int interval_ms, std::function<void()> apply, QObject *parent = nullptr);

    // Something new is waiting to be shown.
    void request();
    // Shows what is waiting now (before something that must come after it).
    void flush();

private:
    void interval_over();

    std::function<void()> apply;
    QTimer quiet;
    bool pending = false;
};
