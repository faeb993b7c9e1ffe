#include "site/siteplan.h"

#include <QSet>

namespace site
{

namespace
{

struct Cell {
    QByteArray text;
};

struct Line {
    int number = 0;
    QVector<Cell> cells;
};

// Splits the file into lines of cells. A quoted cell may hold commas, quotes
// written twice and line breaks. False with a message for an unclosed quote or
// text after a closing quote.
bool splitCsv(const QByteArray &csv, QVector<Line> &lines, QString &error)
{
    int pos = csv.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    int lineNo = 1;
    int lineStart = pos;
    Line line{lineNo, {}};
    Cell cell;
    bool quoted = false, wasQuoted = false, any = false;
    auto endCell = [&] {
        line.cells.append(cell);
        cell = Cell();
        wasQuoted = false;
    };
    auto endLine = [&] {
        endCell();
        // A line of one empty cell is blank.
        if (line.cells.size() > 1 || !line.cells.front().text.trimmed().isEmpty() || any)
            lines.append(line);
        line = Line{lineNo + 1, {}};
        any = false;
    };
    for (; pos < csv.size(); ++pos) {
        const char c = csv[pos];
        if (quoted) {
            if (c == '"') {
                if (pos + 1 < csv.size() && csv[pos + 1] == '"') {
                    cell.text += '"';
                    ++pos;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n')
                    ++lineNo;
                cell.text += c;
            }
            continue;
        }
        if (c == '"' && cell.text.trimmed().isEmpty() && !wasQuoted) {
            cell.text.clear();
            quoted = wasQuoted = any = true;
        } else if (c == ',') {
            endCell();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && pos + 1 < csv.size() && csv[pos + 1] == '\n')
                ++pos;
            endLine();
            ++lineNo;
            lineStart = pos + 1;
        } else if (wasQuoted && c != ' ' && c != '\t') {
            error = QStringLiteral("line %1, column %2: text after a closing quote")
                        .arg(lineNo)
                        .arg(pos - lineStart + 1);
            return false;
        } else {
            cell.text += c;
        }
    }
    if (quoted) {
        error = QStringLiteral("line %1: a quote is not closed").arg(line.number);
        return false;
    }
    if (!cell.text.isEmpty() || !line.cells.isEmpty() || wasQuoted)
        endLine();
    return true;
}

QString cellText(const Cell &c)
{
    return QString::fromUtf8(c.text.trimmed());
}

} // namespace

SitePlan parseSitePlan(const QByteArray &csv)
{
    SitePlan plan;
    QVector<Line> lines;
    if (!splitCsv(csv, lines, plan.error))
        return plan;
    if (lines.isEmpty()) {
        plan.error = QStringLiteral("the plan is empty; its first row is reader,FIELD,FIELD,...");
        return plan;
    }
    const Line &head = lines.front();
    if (cellText(head.cells.front()) != QLatin1String("reader")) {
        plan.error =
            QStringLiteral("line %1, column 1: the first column is \"reader\"").arg(head.number);
        return plan;
    }
    QVector<const proto::FieldInfo *> columns;
    for (int i = 1; i < head.cells.size(); ++i) {
        const QString name = cellText(head.cells[i]);
        const proto::FieldInfo *f = proto::findField(name.toStdString());
        const QString where = QStringLiteral("line %1, column %2").arg(head.number).arg(i + 1);
        if (!f) {
            plan.error = QStringLiteral("%1: \"%2\" is no field (readerctl fields lists them)")
                             .arg(where, name);
            return plan;
        }
        if (columns.contains(f)) {
            plan.error = QStringLiteral("%1: the column %2 is there twice").arg(where, name);
            return plan;
        }
        columns.append(f);
    }
    QSet<QString> readers;
    QVector<PlanRow> rows;
    for (int l = 1; l < lines.size(); ++l) {
        const Line &line = lines[l];
        PlanRow row;
        row.line = line.number;
        row.reader = cellText(line.cells.front());
        if (row.reader.isEmpty()) {
            plan.error = QStringLiteral("line %1, column 1: no reader").arg(line.number);
            return plan;
        }
        if (readers.contains(row.reader)) {
            plan.error = QStringLiteral("line %1, column 1: reader %2 has a row already")
                             .arg(line.number)
                             .arg(row.reader);
            return plan;
        }
        readers.insert(row.reader);
        if (line.cells.size() > columns.size() + 1) {
            plan.error =
                QStringLiteral("line %1, column %2: more cells than the header has columns")
                    .arg(line.number)
                    .arg(columns.size() + 2);
            return plan;
        }
        for (int i = 1; i < line.cells.size(); ++i) {
            const QByteArray value = line.cells[i].text.trimmed();
            if (value.isEmpty())
                continue;
            row.assignments.push_back(Assignment{columns[i - 1], value.toStdString()});
        }
        std::string why;
        if (!checkAssignments(row.assignments, why)) {
            // Name the cell of the field the check refused.
            int column = 1;
            for (int i = 1; i < line.cells.size(); ++i)
                if (why.rfind(std::string(columns[i - 1]->name) + ":", 0) == 0)
                    column = i + 1;
            plan.error = QStringLiteral("line %1, column %2: %3")
                             .arg(line.number)
                             .arg(column)
                             .arg(QString::fromStdString(why));
            return plan;
        }
        rows.append(row);
    }
    plan.rows = rows;
    plan.ok = true;
    return plan;
}

} // namespace site
