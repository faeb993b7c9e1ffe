/*
 * Runs apply at once while the quiet timer is idle, and otherwise marks the request pending for
 * the timer's end. With an interval of 100 ms, requests at 0, 30 and 60 ms give two runs, at 0 and
 * 100.
 */
#include "tavrin/paced_update.h"

PacedUpdate::PacedUpdate(int interval_ms, std::function<void()> apply, QObject *parent)
    : QObject(parent), apply(std::move(apply))
{
    quiet.setSingleShot(true);
    quiet.setInterval(interval_ms);
    connect(&quiet, &QTimer::timeout, this, &PacedUpdate::interval_over);
    next_pass.setSingleShot(true);
    next_pass.setInterval(0);
    connect(&next_pass, &QTimer::timeout, this, &PacedUpdate::next_part);
}

void PacedUpdate::request()
{
    if (quiet.isActive()) {
        pending = true;
        return;
    }
    pending = false;
    apply();
    quiet.start();
}

void PacedUpdate::flush()
{
    // apply() sets `pending` again while parts remain.
    while (pending) {
        // Cleared before the call, since clearing afterwards would wipe out what again() set.
        pending = false;
        apply();
    }
}

void PacedUpdate::again()
{
    pending = true;
    next_pass.start();
}

void PacedUpdate::interval_over()
{
    if (!pending)
        return;
    pending = false;
    apply();
    quiet.start();
}

void PacedUpdate::next_part()
{
    // A flush may already have shown the rest.
    if (!pending)
        return;
    pending = false;
    apply();
}
