#include "site/siteplan.h"

#include "protocol/files.h"

#include <QSet>

namespace site
{

namespace
{

struct Cell {
    QByteArray text; // at most MAX_CELL_BYTES + 1 bytes of it
    qint64 size = 0; // its whole size
};

struct Line {
    int number = 0;
    QVector<Cell> cells; // at most the cells asked for
    int cellCount = 0;   // all its cells
};

// The lines of a plan one at a time, so that memory follows the rows kept,
// never the size of the file: a line keeps at most the cells its reader asks
// for, a cell at most one byte more than any value may have. A quoted cell
// may hold commas, quotes written twice and line breaks.
class CsvLines
{
public:
    explicit CsvLines(const QByteArray &csv)
        : csv_(csv), pos_(csv.startsWith("\xEF\xBB\xBF") ? 3 : 0)
    {
    }

    // The next line that is not blank, with at most `maxCells` cells kept.
    // False at the end, or with `error` set for an unclosed quote or text
    // after a closing quote.
    bool next(Line &line, int maxCells, QString &error)
    {
        while (pos_ < csv_.size()) {
            if (!readLine(line, maxCells, error))
                return false;
            // A line of one empty cell is blank.
            if (line.cellCount > 1 || !line.cells.front().text.trimmed().isEmpty() || quotedAny_)
                return true;
        }
        return false;
    }

private:
    bool readLine(Line &line, int maxCells, QString &error)
    {
        line = Line{lineNo_, {}, 0};
        Cell cell;
        bool quoted = false, wasQuoted = false;
        quotedAny_ = false;
        const int lineStart = pos_;
        const auto add = [&cell](char c) {
            // Leading white space is no part of a value (cells are trimmed).
            if (cell.text.isEmpty() && (c == ' ' || c == '\t' || c == '\r' || c == '\n'))
                return;
            if (cell.text.size() <= int(MAX_CELL_BYTES))
                cell.text += c;
            ++cell.size;
        };
        const auto endCell = [&] {
            if (line.cellCount++ < maxCells)
                line.cells.append(cell);
            cell = Cell();
            wasQuoted = false;
        };
        for (; pos_ < csv_.size(); ++pos_) {
            const char c = csv_[pos_];
            if (quoted) {
                if (c == '"') {
                    if (pos_ + 1 < csv_.size() && csv_[pos_ + 1] == '"') {
                        add('"');
                        ++pos_;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n')
                        ++lineNo_;
                    add(c);
                }
                continue;
            }
            if (c == '"' && cell.text.trimmed().isEmpty() && !wasQuoted) {
                cell = Cell();
                quoted = wasQuoted = quotedAny_ = true;
            } else if (c == ',') {
                endCell();
            } else if (c == '\n' || c == '\r') {
                if (c == '\r' && pos_ + 1 < csv_.size() && csv_[pos_ + 1] == '\n')
                    ++pos_;
                ++pos_;
                ++lineNo_;
                endCell();
                return true;
            } else if (wasQuoted && c != ' ' && c != '\t') {
                error = QStringLiteral("line %1, column %2: text after a closing quote")
                            .arg(lineNo_)
                            .arg(pos_ - lineStart + 1);
                return false;
            } else {
                add(c);
            }
        }
        if (quoted) {
            error = QStringLiteral("line %1: a quote is not closed").arg(line.number);
            return false;
        }
        endCell();
        return true;
    }

    const QByteArray &csv_;
    int pos_ = 0;
    int lineNo_ = 1;
    bool quotedAny_ = false;
};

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
    CsvLines lines(csv);
    Line head;
    // A header with more cells than there are fields names one twice or one
    // that is none: the cells past that are not kept.
    const int fieldCount = int(proto::parameterFields().size());
    if (!lines.next(head, fieldCount + 2, plan.error)) {
        if (plan.error.isEmpty())
            plan.error =
                QStringLiteral("the plan is empty; its first row is reader,FIELD,FIELD,...");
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
    if (head.cellCount > head.cells.size())
        refuse(QStringLiteral("line %1: %2 columns, more than the %3 fields there are")
                   .arg(head.number)
                   .arg(head.cellCount - 1)
                   .arg(fieldCount));
    if (!errors.isEmpty()) {
        finish();
        return plan;
    }
    QSet<QString> readers;
    QVector<PlanRow> rows;
    Line line;
    QString splitError;
    while (lines.next(line, columns.size() + 2, splitError)) {
        if (rows.size() >= MAX_PLAN_ROWS) {
            refuse(QStringLiteral("line %1: more than %2 readers; split the plan")
                       .arg(line.number)
                       .arg(MAX_PLAN_ROWS));
            break;
        }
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
        if (go && line.cellCount > columns.size() + 1)
            go = refuse(QStringLiteral("line %1, column %2: more cells than the header has columns")
                            .arg(line.number)
                            .arg(columns.size() + 2));
        QVector<int> cellOf; // the column of each assignment, counted from 1
        for (int i = 1; go && i < line.cells.size() && i <= columns.size(); ++i) {
            const QByteArray value = line.cells[i].text.trimmed();
            if (value.isEmpty())
                continue;
            if (size_t(value.size()) > MAX_CELL_BYTES) {
                // Only its first bytes are kept: its size is the cell's.
                go = refuse(QStringLiteral("line %1, column %2: %3: a value of %4 bytes, longer "
                                           "than any field takes")
                                .arg(line.number)
                                .arg(i + 1)
                                .arg(QString::fromLatin1(columns[i - 1]->name))
                                .arg(line.cells[i].size));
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
    if (!splitError.isEmpty()) {
        plan.error = splitError;
        return plan;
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
