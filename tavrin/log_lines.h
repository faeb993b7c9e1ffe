// Appending a burst of lines to a log pane that keeps only its newest lines.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
class QStringList;
QT_END_NAMESPACE

// Appends each of `lines` as a line of its own at the end of `pane`. When the
// pane's document has a maximum block count, the oldest lines that the new
// ones push out are removed first, in one edit: the pane never lays out a line
// only to drop it. Of more new lines than the pane holds, the newest are kept.
void append_log_lines(QPlainTextEdit *pane, const QStringList &lines);
