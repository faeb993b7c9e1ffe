// One update of the window for many events: the first event after a quiet
// spell is shown at once; those that follow within the interval are gathered
// and shown together when it ends. A burst of replies or reports then costs a
// few layouts and paints instead of one per event, and what the window shows
// once the burst is over is the same.
//
// What is gathered may be too much to show in one go without holding the
// window up: `apply` may then show a part and call again(); the rest follows
// part by part on the event loop's next passes, with painting and reading in
// between.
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
    // Shows everything that is waiting now, all parts (before something that
    // must come after it).
    void flush();
    // Called by `apply` when it showed only a part: the next part follows on
    // the event loop's next pass, without waiting for the interval.
    void again();

private:
    void interval_over();
    void next_part();

    std::function<void()> apply;
    QTimer quiet;
    QTimer next_pass;
    bool pending = false;
};
