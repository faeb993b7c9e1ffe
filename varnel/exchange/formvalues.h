// What the dialog's controls hold, by control id, read into plain values
// before a command is built or taken from a block before it is shown.
// Selections are drop-down indexes (-1 when nothing is selected), texts are in
// the system code page (UTF-8 here), addresses are host order (most
// significant byte = first dotted octet).
#pragma once

#include <cstdint>
#include <map>
#include <string>

// The form's own names live in this namespace (the other window has its own).
namespace varnelform
{

struct ControlValue {
    int number = 0;       // a selection or an integer
    uint32_t address = 0; // an address field
    std::string text;     // an edit, or a drop-down read by its text
};

} // namespace varnelform

struct FormValues {
    std::map<int, varnelform::ControlValue> controls;

    varnelform::ControlValue &operator[](int id) { return controls[id]; }
    // The value of control `id`; all zero and empty when the form has none.
    const varnelform::ControlValue &operator[](int id) const
    {
        static const varnelform::ControlValue none;
        const auto found = controls.find(id);
        return found == controls.end() ? none : found->second;
    }
    bool has(int id) const { return controls.count(id) != 0; }
};
