// What the Site tab's buttons decide before anything is sent, as plain
// functions: the named field values a batch takes from the setting form and
// the file a backup goes to (the addresses an assignment hands out are
// site/addressplan.h's).
#pragma once

#include "site/fieldvalues.h"
#include "site/writeplan.h"
#include "tavrin/setting_form.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Which groups of the form a batch applies.
struct GroupChoice {
    bool network = false; // everything of the network group except the address
    bool format = false;
    bool external = false;
};

struct FormAssignments {
    QString invalid; // the field whose control stopped it
    std::vector<site::Assignment> assignments;
};

// The named fields of the chosen groups with the values the form's controls
// give them, in block order, as readerctl's `set` takes them. A reader's own
// address is never among them, and the name is no field: the network group
// goes out with each reader's own address and name.
FormAssignments formAssignments(const FormValues &form, GroupChoice choice);

// The fields a batch sends: those of formAssignments, less every field the form
// greys out for its output type, and, when `filled` is given (the form as it
// was last filled from a reader, a file or at start), less every field whose
// value has not changed since. A value the form was filled with that it cannot
// send (a port above 65535 read from a reader) counts as changed. An affix goes
// with its type and a type with its affixes, so that the reader reads the text
// as the form shows it.
FormAssignments sentAssignments(const FormValues &form, GroupChoice choice,
                                const FormValues *filled);

// One reader's part of a preview: "field: before → after" per change.
QStringList changeLines(const std::vector<site::FieldChange> &changes);

// "NAME_A.B.C.D.block". The name comes from the reader, so every character
// outside letters, digits, '-' and '_' becomes '_': the file stays in the
// folder it is saved to whatever the reader calls itself.
QString backupFileName(const QByteArray &name, uint32_t ip);
