// One row per control of the dialog's parameter form: its id, the kind of
// control that holds it, and where its value lives in the values the Set
// commands are built from (FormValues) and in a shown block (ShownParameters).
// The dialog reads and fills its form by walking this table.
#pragma once

#include "varnel/exchange/formvalues.h"
#include "varnel/exchange/shownparameters.h"

#include <optional>
#include <string>
#include <vector>

enum class ControlKind {
    Selection,    // drop-down list: the selected index, -1 when none
    SerialText,   // drop-down list read by its text, shown by the item the value begins with
    Address,      // address field, host order
    Text,         // edit, system code page
    DialogInteger // edit exchanged with an integer member of the dialog
};

struct FormControl {
    int id;
    ControlKind kind;
    // The value in FormValues: one of these, by kind (Selection and
    // DialogInteger: number; Address: address; SerialText and Text: text).
    int FormValues::*formNumber = nullptr;
    uint32_t FormValues::*formAddress = nullptr;
    std::string FormValues::*formText = nullptr;
    // The value in ShownParameters: one of these, by kind; the optional ones
    // leave the control as it is when empty.
    int ShownParameters::*shownNumber = nullptr;
    std::optional<int> ShownParameters::*shownOptionalNumber = nullptr;
    uint32_t ShownParameters::*shownAddress = nullptr;
    std::string ShownParameters::*shownText = nullptr;
    std::optional<std::string> ShownParameters::*shownOptionalText = nullptr;
    // The six cloud texts live in arrays: their index here, -1 otherwise.
    int cloudText = -1;
};

// Every control of the form, in the order the dialog fills it.
const std::vector<FormControl> &formControls();
