#include "site/siteplan.h"

#include "protocol/files.h"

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

// A text of the file as a message quotes it: cut to a readable length.
QString quoted(const QString &text)
{
    return QString::fromStdString(proto::shortened(text.toStdString()));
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
    QStringList errors;
    // Stops collecting once the limit is reached; false then.
    const auto refuse = [&errors](const QString &error) {
        if (errors.size() < MAX_PLAN_ERRORS)
            errors << error;
        return errors.size() < MAX_PLAN_ERRORS;
    };
    const auto finish = [&plan, &errors] {
        plan.errors = errors;
        plan.error = errors.join(QLatin1Char('\n'));
    };
    const Line &head = lines.front();
    const QString first = cellText(head.cells.front());
    if (head.cells.size() == 1 && first.contains(QLatin1Char(';'))) {
        plan.error = QStringLiteral("line %1: the header has no comma but semicolons; separate "
                                    "the cells with commas (reader,FIELD,FIELD,...), as a "
                                    "spreadsheet does when it saves \"CSV (comma-separated)\"")
                         .arg(head.number);
        plan.errors << plan.error;
        return plan;
    }
    if (first != QLatin1String("reader"))
        refuse(
            QStringLiteral("line %1, column 1: the first column is \"reader\"").arg(head.number));
    QVector<const proto::FieldInfo *> columns;
    for (int i = 1; i < head.cells.size(); ++i) {
        const QString name = cellText(head.cells[i]);
        const proto::FieldInfo *f = proto::findField(name.toStdString());
        const QString where = QStringLiteral("line %1, column %2").arg(head.number).arg(i + 1);
        if (!f)
            refuse(QStringLiteral("%1: \"%2\" is no field (readerctl fields lists them)")
                       .arg(where, quoted(name)));
        else if (columns.contains(f))
            refuse(QStringLiteral("%1: the column %2 is there twice").arg(where, name));
        columns.append(f);
    }
    if (!errors.isEmpty()) {
        finish();
        return plan;
    }
    QSet<QString> readers;
    QVector<PlanRow> rows;
    for (int l = 1; l < lines.size(); ++l) {
        const Line &line = lines[l];
        PlanRow row;
        row.line = line.number;
        row.reader = cellText(line.cells.front());
        bool go = true;
        if (row.reader.isEmpty())
            go = refuse(QStringLiteral("line %1, column 1: no reader").arg(line.number));
        else if (readers.contains(row.reader))
            go = refuse(QStringLiteral("line %1, column 1: reader %2 has a row already")
                            .arg(line.number)
                            .arg(quoted(row.reader)));
        readers.insert(row.reader);
        if (go && line.cells.size() > columns.size() + 1)
            go = refuse(QStringLiteral("line %1, column %2: more cells than the header has columns")
                            .arg(line.number)
                            .arg(columns.size() + 2));
        QVector<int> cellOf; // the column of each assignment, counted from 1
        for (int i = 1; go && i < line.cells.size() && i <= columns.size(); ++i) {
            const QByteArray value = line.cells[i].text.trimmed();
            if (value.isEmpty())
                continue;
            if (size_t(value.size()) > MAX_CELL_BYTES) {
                go = refuse(QStringLiteral("line %1, column %2: %3: a value of %4 bytes, longer "
                                           "than any field takes")
                                .arg(line.number)
                                .arg(i + 1)
                                .arg(QString::fromLatin1(columns[i - 1]->name))
                                .arg(value.size()));
                continue;
            }
            row.assignments.push_back(Assignment{columns[i - 1], value.toStdString()});
            cellOf.append(i + 1);
        }
        // Every refused cell of the row: the check stops at the first, which
        // is then taken out and the rest checked again.
        std::vector<Assignment> left = row.assignments;
        QVector<int> leftCells = cellOf;
        std::string why;
        while (go && !left.empty() && !checkAssignments(left, why)) {
            size_t bad = left.size();
            for (size_t i = 0; i < left.size(); ++i)
                if (why.rfind(std::string(left[i].field->name) + ":", 0) == 0)
                    bad = i;
            go = refuse(QStringLiteral("line %1, column %2: %3")
                            .arg(line.number)
                            .arg(bad < left.size() ? leftCells[int(bad)] : 1)
                            .arg(QString::fromStdString(proto::shortened(why, 200))));
            if (bad == left.size())
                break;
            left.erase(left.begin() + long(bad));
            leftCells.remove(int(bad));
        }
        if (!go)
            break;
        rows.append(row);
    }
    if (!errors.isEmpty()) {
        if (errors.size() >= MAX_PLAN_ERRORS)
            errors << QStringLiteral("(the check stopped after %1 errors)").arg(MAX_PLAN_ERRORS);
        finish();
        return plan;
    }
    plan.rows = rows;
    plan.ok = true;
    return plan;
}

} // namespace site
