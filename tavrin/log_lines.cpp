#include "tavrin/log_lines.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void append_log_lines(QPlainTextEdit *pane, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    QTextDocument *doc = pane->document();
    const int limit = doc->maximumBlockCount();
    const int incoming = limit > 0 ? qMin(lines.size(), limit) : lines.size();
    if (limit > 0) {
        // An empty pane has one empty block, which the first line fills.
        const int held = doc->isEmpty() ? 0 : doc->blockCount();
        const int excess = held + incoming - limit;
        if (excess > 0) {
            // The document's own trimming walks the cursor over each dropped
            // line and so lays it out first; positions set inside an edit
            // block are not laid out.
            QTextCursor cursor(doc);
            cursor.beginEditBlock();
            cursor.setPosition(0);
            const int end = excess >= held ? doc->characterCount() - 1
                                           : doc->findBlockByNumber(excess).position();
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            cursor.endEditBlock();
        }
    }
    const QStringList newest =
        incoming < lines.size() ? QStringList(lines.mid(lines.size() - incoming)) : lines;
    pane->appendPlainText(newest.join(QLatin1Char('\n')));
}
