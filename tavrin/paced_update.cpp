#include "tavrin/paced_update.h"

PacedUpdate::PacedUpdate(int interval_ms, std::function<void()> apply, QObject *parent)
    : QObject(parent), apply(std::move(apply))
{
    quiet.setSingleShot(true);
    quiet.setInterval(interval_ms);
    connect(&quiet, &QTimer::timeout, this, &PacedUpdate::interval_over);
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
    if (!pending)
        return;
    pending = false;
    apply();
}

void PacedUpdate::interval_over()
{
    if (!pending)
        return;
    pending = false;
    apply();
    quiet.start();
}
