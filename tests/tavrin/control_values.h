// What a test puts in a form control: a box's item (with its text where the
// box is read by its text), a line's text, a check box's state.
#pragma once

#include "tavrin/setting_form.h"

inline ControlValue item(int index, const QString &text = QString())
{
    ControlValue v;
    v.index = index;
    v.text = text;
    return v;
}

inline ControlValue text(const QString &t)
{
    ControlValue v;
    v.text = t;
    return v;
}

inline ControlValue checked(bool on)
{
    ControlValue v;
    v.checked = on;
    return v;
}
