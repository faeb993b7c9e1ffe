// Texts that come from readers (names, values) shown to people: a control
// character in them is shown escaped (\xNN, \u{NNNN} for bidirectional
// embeddings, overrides and isolates), so that it cannot move a terminal's
// cursor, turn a line around or break a document it is written into.
#pragma once

#include <QString>

namespace site
{

// Line breaks and tabs are kept where `keepLines` is set.
QString escapeControls(const QString &text, bool keepLines = false);

} // namespace site
