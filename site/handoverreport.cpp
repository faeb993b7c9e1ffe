/*
 * Renders gathered handover data as an HTML page or as a PDF, both returned as bytes. The row
 * builders turn the data into plain cell texts that both renderers use, so a changed column
 * reaches both. documentHtml() escapes the cells and embeds the charts as PNG data; handoverPdf()
 * places the same cells and images through PrintedPages, which keeps a running height and starts
 * new pages. Heads, cells, column widths and picture captions are matched by position, so they
 * have to change together. Fonts come from the application, so a QGuiApplication must exist.
 */
#include "site/handoverreport.h"

#include "site/readertext.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextLayout>

#include <algorithm>
#include <functional>

namespace site
{

namespace
{

constexpr int CHART_WIDTH = 900;
const QColor BAR(0x2b, 0x6c, 0xb0);
const QColor GRID(0xd0, 0xd0, 0xd0);
const QColor INK(0x20, 0x20, 0x20);
const QColor HEAD(0xe8, 0xee, 0xf6);
const QColor RULE(0xb0, 0xb0, 0xb0);
const QColor DRIFT(0xb0, 0x00, 0x20);

// Texts from readers and the journal, with their control characters shown.
QString esc(const QString &s)
{
    return escapeControls(s).toHtmlEscaped();
}

// Sized in pixels, not points, because the charts lay out their rows in fixed pixels; a point size
// would grow with the screen's resolution and run out of its row.
QFont chartFont(int pixels, bool bold = false)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The report's tables as plain texts, the same in HTML and PDF. Texts from
// readers and the journal have their control characters shown escaped; a
// line break left in a cell separates two of its lines.
using Table = QVector<QStringList>;

// Same order as summaryValues(), since both renderers pair the two lists by index.
QStringList summaryHeads(const HandoverTexts &t)
{
    return {t.readers, t.networks, t.firmwareVersions, t.verified, t.failed, t.drifted};
}

QStringList summaryValues(const HandoverData &d, const HandoverTexts &t)
{
    auto list = [&t](const QVector<QPair<QString, int>> &l) {
        QStringList parts;
        for (const auto &p : l)
            parts << QStringLiteral("%1 (%2)")
                         .arg(p.first.isEmpty() ? t.unknown : p.first)
                         .arg(p.second);
        return escapeControls(parts.join(QStringLiteral(", ")));
    };
    return {
        QString::number(d.readers.size()), list(d.networks),          list(d.firmware),
        QString::number(d.verified),       QString::number(d.failed), QString::number(d.drifted)};
}

// Nine heads, in the order readerRows() fills its cells. handoverPdf() gives nine widths to match.
QStringList readerHeads(const HandoverTexts &t)
{
    return {t.name,     t.address,   t.mode,        t.output,    t.server,
            t.firmware, t.lastWrite, t.firstReport, t.lastReport};
}

// One row per reader; the drift note of each goes under its name.
Table readerRows(const HandoverData &d, const HandoverTexts &t, QStringList *notes)
{
    Table rows;
    for (const HandoverReader &r : d.readers) {
        QStringList cells{r.name,
                          r.address,
                          r.mode,
                          r.output,
                          r.server,
                          r.firmware.isEmpty() ? t.unknown : r.firmware,
                          r.lastWrite,
                          handoverTime(r.firstReport),
                          handoverTime(r.lastReport)};
        for (QString &c : cells)
            c = escapeControls(c);
        rows.append(cells);
        // Each row gets a note, empty where nothing drifted, so notes and rows share their index.
        // The pointer is used unchecked and must not be null.
        notes->append(r.drifted ? t.driftedFields.arg(r.driftedFields.join(QStringLiteral(", ")))
                                : QString());
    }
    return rows;
}

QStringList journalHeads(const HandoverTexts &t)
{
    return {t.time, t.reader, t.what, t.by, t.result, t.fields};
}

// The writes and the reads that found something changed; the fields one a
// line (reader texts have their line breaks shown escaped, so a line break
// here always separates two fields).
Table journalRows(const HandoverData &d)
{
    Table rows;
    for (const HistoryEntry &e : d.journal) {
        if (!e.write && e.result == QLatin1String("unchanged"))
            continue;
        QStringList fields;
        for (const FieldRecord &f : e.fields)
            fields << escapeControls(QStringLiteral("%1: %2 → %3").arg(f.field, f.before, f.after));
        QString result = e.result;
        if (!e.reason.isEmpty())
            result += QStringLiteral(": ") + e.reason;
        QStringList cells{handoverTime(e.time),
                          QStringLiteral("%1 (%2)").arg(e.readerName, e.address), e.kind,
                          QStringLiteral("%1@%2 (%3)").arg(e.user, e.host, e.tool), result};
        for (QString &c : cells)
            c = escapeControls(c);
        // The joined fields are added after the escaping loop. Added before it, the line breaks
        // that separate them would be escaped with the rest, and the cell would become one long
        // line.
        rows.append(cells << fields.join(QLatin1Char('\n')));
    }
    return rows;
}

// The order is fixed: the captions in documentHtml() are matched to these pictures by index.
QVector<QImage> charts(const HandoverData &d, const HandoverTexts &t)
{
    return {barChart(t.readersPerNetwork, d.networks, t.unknown),
            barChart(t.readersPerFirmware, d.firmware, t.unknown),
            timeChart(t.reportsOverTime, d.reportTimes, t.noReports)};
}

// A cell's text for HTML: escaped, its lines kept apart.
QString htmlCell(const QString &text)
{
    // Splits first, then escapes each line, then joins. Escaping first would turn the line breaks
    // into visible escapes, and adding the break tags before escaping would print them as text.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        l = esc(l);
    return lines.join(QStringLiteral("<br/>"));
}

// The document, its charts inside as PNG data URLs.
QString documentHtml(const HandoverData &d, const HandoverTexts &t)
{
    QString h;
    // One arg() call fills the three places together. Chained calls would scan text already
    // inserted, so a text that itself holds "%2" could be filled in by the next call.
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\" dir=\"%2\"><head><meta "
                        "charset=\"utf-8\"/><title>%3</title>\n")
             .arg(esc(t.language), t.rightToLeft ? "rtl" : "ltr", esc(t.title));
    h += QStringLiteral(
        "<style>body{font-family:sans-serif;font-size:10pt;color:#202020;margin:2em}"
        "table{border-collapse:collapse;margin-bottom:1em}"
        "th,td{border:1px solid #b0b0b0;padding:2px 6px;text-align:start;vertical-align:top}"
        "th{background:#e8eef6}.drift{color:#b00020;font-weight:bold}"
        "img{max-width:100%;margin:0.5em 0}</style>");
    h += QStringLiteral("</head><body>\n");
    h += QStringLiteral("<h1>%1</h1>\n").arg(esc(t.title));
    h += QStringLiteral("<p>%1<br/>%2</p>\n")
             .arg(esc(t.generated.arg(handoverTime(d.generated), d.journalPath)),
                  esc(d.since.isValid() ? t.period.arg(handoverTime(d.since)) : t.wholeJournal));

    h += QStringLiteral("<h2>%1</h2>\n<table class=\"summary\" border=\"1\" cellspacing=\"0\" "
                        "cellpadding=\"3\">\n")
             .arg(esc(t.summary));
    const QStringList keys = summaryHeads(t), values = summaryValues(d, t);
    for (int i = 0; i < keys.size(); ++i)
        h += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(esc(keys[i]), esc(values[i]));
    h += QStringLiteral("</table>\n");

    h += QStringLiteral("<h2>%1</h2>\n").arg(esc(t.pictures));
    const QVector<QImage> pictures = charts(d, t);
    // Captions in the order charts() returns its pictures.
    const QString alts[] = {t.readersPerNetwork, t.readersPerFirmware, t.reportsOverTime};
    // Each picture is shown at two thirds of its pixels: one of 900 by 300 is displayed at 600 by
    // 200.
    for (int i = 0; i < pictures.size(); ++i)
        h += QStringLiteral("<p><img src=\"%1\" alt=\"%2\" width=\"%3\" height=\"%4\"/></p>\n")
                 .arg(QStringLiteral("data:image/png;base64,") +
                          QString::fromLatin1(png(pictures[i]).toBase64()),
                      esc(alts[i]))
                 .arg(pictures[i].width() * 2 / 3)
                 .arg(pictures[i].height() * 2 / 3);

    // Appends to h directly. notes may be shorter than rows, or empty as for the journal, because
    // value(i) gives an empty text past the end.
    auto table = [&h](const QString &cls, const QStringList &heads, const Table &rows,
                      const QStringList &notes) {
        h += QStringLiteral("<table class=\"%1\" border=\"1\" cellspacing=\"0\" "
                            "cellpadding=\"3\" width=\"100%\">\n<thead><tr>")
                 .arg(cls);
        for (const QString &c : heads)
            h += QStringLiteral("<th>%1</th>").arg(esc(c));
        h += QStringLiteral("</tr></thead>\n<tbody>\n");
        for (int i = 0; i < rows.size(); ++i) {
            h += QStringLiteral("<tr>");
            for (int c = 0; c < rows[i].size(); ++c) {
                QString cell = htmlCell(rows[i][c]);
                // The note brings its own markup, so it is added after htmlCell() has escaped the
                // cell, and its text is escaped separately.
                if (c == 0 && !notes.value(i).isEmpty())
                    cell += QStringLiteral("<br/><span class=\"drift\"><font color=\"#b00020\">"
                                           "%1</font></span>")
                                .arg(esc(notes[i]));
                h += QStringLiteral("<td>%1</td>").arg(cell);
            }
            h += QStringLiteral("</tr>\n");
        }
        h += QStringLiteral("</tbody></table>\n");
    };
    h += QStringLiteral("<h2>%1</h2>\n").arg(esc(t.readers));
    QStringList notes;
    const Table readers = readerRows(d, t, &notes);
    table(QStringLiteral("readers"), readerHeads(t), readers, notes);

    h += QStringLiteral("<h2>%1</h2>\n").arg(esc(t.journal));
    if (d.journal.isEmpty())
        h += QStringLiteral("<p>%1</p>\n").arg(esc(t.nothingRecorded));
    else
        table(QStringLiteral("journal"), journalHeads(t), journalRows(d), {});
    h += QStringLiteral("</body></html>\n");
    return h;
}

// The printed report, painted page by page: headings, paragraphs, pictures
// and tables whose header row comes again on each page they run onto. (A
// text document laid out whole took half a minute for a site of a thousand
// readers; this takes a fraction of a second.)
class PrintedPages
{
public:
    // Starts painting at once; ok() tells whether that worked and has to be asked before drawing.
    // Lengths are in printer dots, and mm_ is the number of dots in a millimetre: at 1200 dots per
    // inch, about 47.2.
    PrintedPages(QPrinter *printer, bool rightToLeft)
        : printer_(printer), rtl_(rightToLeft), width_(printer->width()),
          height_(printer->height()), mm_(printer->resolution() / 25.4)
    {
        painter_.begin(printer);
        painter_.setLayoutDirection(rtl_ ? Qt::RightToLeft : Qt::LeftToRight);
        body_ = QGuiApplication::font();
        body_.setPointSizeF(8);
        bold_ = body_;
        bold_.setBold(true);
    }
    bool ok() const { return painter_.isActive(); }
    bool end() { return painter_.end(); }

    void heading(const QString &text, qreal points)
    {
        QFont f = bold_;
        f.setPointSizeF(points);
        // Space above a heading is left out at the top of a page, where y_ is 0.
        y_ += y_ > 0 ? 3 * mm_ : 0;
        paragraph(text, f, INK);
        y_ += 1.5 * mm_;
    }

    void paragraph(const QString &text, const QFont &font, const QColor &color)
    {
        QTextLayout layout;
        const qreal h = lay(layout, text, font, width_);
        // Comes after measuring and before drawing: room() may start a new page and set y_ back to
        // 0, and the draw has to use that new y_.
        room(h);
        painter_.setPen(color);
        layout.draw(&painter_, QPointF(0, y_));
        y_ += h;
    }
    void paragraph(const QString &text) { paragraph(text, body_, INK); }

    void picture(const QImage &image)
    {
        // The size a screen shows it at (two thirds of its pixels at 96 per
        // inch), narrowed to the page.
        qreal w = image.width() * 2.0 / 3 / 96 * 25.4 * mm_;
        // A chart 900 pixels wide counts as 600 at 96 per inch, which is 6.25 inches or 158.75 mm.
        // An A4 page with margins of 12 mm has 186 mm, so it isn't narrowed.
        qreal h = image.height() * 2.0 / 3 / 96 * 25.4 * mm_;
        if (w > width_) {
            h *= width_ / w;
            w = width_;
        }
        // Asks for the picture with a millimetre above and below it, the same total that y_ moves
        // on by.
        room(h + 2 * mm_);
        y_ += mm_;
        const qreal x = rtl_ ? width_ - w : 0;
        painter_.drawImage(QRectF(x, y_, w, h), image);
        y_ += h + mm_;
    }

    // `widths` in parts of the page's width; `notes` go in red under the
    // first cell of their row.
    void table(const QStringList &heads, const Table &rows, const QVector<qreal> &widths,
               const QStringList &notes = {})
    {
        // Holds column edges, one more than there are columns: widths of 0.2 and 0.8 give edges at
        // 0, 0.2 and 1 times the page's width.
        QVector<qreal> x{0};
        for (qreal w : widths)
            x.append(x.last() + w * width_);
        auto headRow = [&] { row(heads, {}, x, true); };
        // Asks for two lines of height, so that the head row isn't begun on the last line of a
        // page.
        room(2 * line(bold_));
        headRow();
        // The first try draws nothing when it is refused, so the same row can be tried again below
        // a repeated head. The second try is forced, so a row is drawn once either way.
        for (int i = 0; i < rows.size(); ++i)
            if (!row(rows[i], notes.value(i), x, false, false)) {
                newPage();
                headRow();
                row(rows[i], notes.value(i), x, false);
            }
        y_ += 2 * mm_;
    }

    // Two columns, the keys as heads.
    void keyTable(const QStringList &keys, const QStringList &values)
    {
        // The keys take three tenths of the width and the values the rest.
        const QVector<qreal> x{0, 0.3 * width_, width_};
        for (int i = 0; i < keys.size(); ++i) {
            if (!row({keys[i], values.value(i)}, {}, x, false, false, true)) {
                newPage();
                row({keys[i], values.value(i)}, {}, x, false, true, true);
            }
        }
        y_ += 2 * mm_;
    }

private:
    // Measured for the printer; metrics for the screen would give a height in the wrong unit.
    qreal line(const QFont &f) const { return QFontMetricsF(f, printer_).lineSpacing(); }

    // Lays `text` out in `width`; its height.
    qreal lay(QTextLayout &layout, const QString &text, const QFont &font, qreal width) const
    {
        QString t = text;
        // QTextLayout breaks lines at the line separator character and not at '\n', so the fields
        // of a journal row would otherwise run together.
        t.replace(QLatin1Char('\n'), QChar::LineSeparator);
        layout.setText(t);
        // Ties the font to the printer, so that its point size is turned into printer dots, the
        // unit of the widths and heights here.
        layout.setFont(QFont(font, printer_));
        QTextOption o;
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        o.setTextDirection(rtl_ ? Qt::RightToLeft : Qt::LeftToRight);
        // AlignAbsolute keeps left and right as they are named. Without it Qt swaps them for
        // right-to-left text, and the AlignRight set below would end up on the left.
        o.setAlignment(Qt::AlignLeading | Qt::AlignAbsolute);
        if (rtl_)
            o.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        layout.setTextOption(o);
        layout.setCacheEnabled(true);
        qreal h = 0;
        layout.beginLayout();
        // createLine() gives an invalid line once the text is used up. The width is set before the
        // height is read, because it decides how much text the line takes.
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            l.setPosition(QPointF(0, h));
            h += l.height();
        }
        layout.endLayout();
        return h;
    }

    // A row of cells; false (nothing drawn) when it does not fit on what is
    // left of the page and `force` is off.
    bool row(const QStringList &cells, const QString &note, const QVector<qreal> &x, bool head,
             bool force = true, bool keyColumn = false)
    {
        const qreal pad = 0.8 * mm_;
        // Cells without a column are dropped, and columns without a cell stay undrawn, so x[c + 1]
        // is within range for each c.
        const int n = std::min(int(cells.size()), int(x.size()) - 1);
        // QTextLayout can't be copied or moved, so the vector gets its full size at once. The
        // extra slot, at index n, is for the note.
        std::vector<QTextLayout> layouts(size_t(n + 1));
        QVector<qreal> heights(n, 0);
        qreal tallest = 0;
        qreal noteHeight = 0;
        for (int c = 0; c < n; ++c) {
            const QFont &f = head || (keyColumn && c == 0) ? bold_ : body_;
            heights[c] = lay(layouts[size_t(c)], escapeControls(cells[c], true), f,
                             x[c + 1] - x[c] - 2 * pad);
            tallest = std::max(tallest, heights[c]);
        }
        if (!note.isEmpty()) {
            noteHeight =
                lay(layouts[size_t(n)], escapeControls(note), bold_, x[1] - x[0] - 2 * pad);
            // The note stands below the first cell's text, so the row has to hold both: a first
            // cell of 10 with a note of 8 needs 18, even if the tallest other cell is 15.
            tallest = std::max(tallest, heights[0] + noteHeight);
        }
        const qreal h = tallest + 2 * pad;
        // Everything is measured by now and nothing is drawn, so the caller can repeat the call on
        // a new page. At the top of a page the row is let through, as another page would offer no
        // more space.
        if (!force && y_ + h > height_ && y_ > 0)
            return false;
        // Grounds, then rules, then texts: one change of pen each.
        QVector<QRectF> boxes;
        for (int c = 0; c < n; ++c) {
            boxes << mirrored(QRectF(x[c], y_, x[c + 1] - x[c], h));
            if (head || (keyColumn && c == 0))
                painter_.fillRect(boxes.last(), HEAD);
        }
        // A pen of width 0 is Qt's cosmetic pen, drawn one device pixel wide.
        painter_.setPen(QPen(RULE, 0));
        painter_.drawRects(boxes);
        painter_.setPen(INK);
        for (int c = 0; c < n; ++c)
            layouts[size_t(c)].draw(&painter_, QPointF(boxes[c].left() + pad, y_ + pad));
        if (!note.isEmpty()) {
            painter_.setPen(DRIFT);
            layouts[size_t(n)].draw(&painter_,
                                    QPointF(mirrored(QRectF(x[0], y_, x[1] - x[0], h)).left() + pad,
                                            y_ + pad + heights[0]));
        }
        y_ += h;
        return true;
    }

    // Columns are reckoned from the left and flipped here for right-to-left reports: on a width of
    // 100, a cell from 0 to 11 lands at 89 to 100. Size and height on the page stay as they are.
    QRectF mirrored(const QRectF &r) const
    {
        return rtl_ ? QRectF(width_ - r.right(), r.top(), r.width(), r.height()) : r;
    }
    // A new page unless `h` fits on this one.
    void room(qreal h)
    {
        // At the top of a page a new one gains nothing, so a block taller than the page doesn't
        // leave a blank page before it.
        if (y_ > 0 && y_ + h > height_)
            newPage();
    }
    void newPage()
    {
        printer_->newPage();
        // The painter goes on with the new page by itself, but y_ has to go back to the top, or
        // drawing would continue at the old height.
        y_ = 0;
    }

    // Not owned; it has to outlive the painter that draws on it.
    QPrinter *printer_;
    QPainter painter_;
    bool rtl_;
    qreal width_, height_, mm_;
    // Where the next block starts on the current page, in printer dots; 0 means the page is still
    // empty.
    qreal y_ = 0;
    QFont body_, bold_;
};

} // namespace

// A chart's title across its top, in the charts' bold type.
void drawChartTitle(QPainter &p, const QString &title, int margin)
{
    // Leaves its pen and font set in the painter, so the charts choose their own again after
    // calling it.
    p.setPen(INK);
    p.setFont(chartFont(18, true));
    p.drawText(QRect(margin, 8, CHART_WIDTH - 2 * margin, 28), Qt::AlignLeft | Qt::AlignVCenter,
               title);
}

QImage barChart(const QString &title, const QVector<QPair<QString, int>> &bars,
                const QString &unknownLabel)
{
    constexpr int ROW = 30, TOP = 44, LABELS = 260, MARGIN = 16;
    // An empty list still gets the height of one row. With three bars the image is 44 + 3 * 30 +
    // 16 = 150 pixels high.
    const int rows = std::max(1, int(bars.size()));
    QImage image(CHART_WIDTH, TOP + rows * ROW + MARGIN, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawChartTitle(p, title, MARGIN);
    // Starts at 1, so that an empty list or zero counts can't cause a division by zero below.
    int most = 1;
    for (const auto &b : bars)
        most = std::max(most, b.second);
    // Leaves 900 - 260 - 32 - 50 = 558 pixels for the longest bar. When the largest count is 40, a
    // count of 10 gets 10 * 558 / 40 = 139 pixels. The longest bar ends at 834, and its number
    // fits between 840 and the image's edge at 900.
    const int barSpace = CHART_WIDTH - LABELS - 2 * MARGIN - 50;
    p.setFont(chartFont(14));
    for (int i = 0; i < bars.size(); ++i) {
        const int y = TOP + i * ROW;
        const QString label = bars[i].first.isEmpty() ? unknownLabel : bars[i].first;
        p.setPen(INK);
        p.drawText(QRect(MARGIN, y, LABELS - 8, ROW - 6), Qt::AlignRight | Qt::AlignVCenter,
                   QFontMetrics(p.font()).elidedText(label, Qt::ElideMiddle, LABELS - 8));
        // Two pixels at least, so that a very small count still shows a bar.
        const int w = std::max(2, bars[i].second * barSpace / most);
        p.fillRect(QRect(MARGIN + LABELS, y + 3, w, ROW - 12), BAR);
        p.drawText(QRect(MARGIN + LABELS + w + 6, y, 60, ROW - 6), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(bars[i].second));
    }
    p.setPen(GRID);
    p.drawLine(MARGIN + LABELS, TOP, MARGIN + LABELS, TOP + rows * ROW - 6);
    return image;
}

QImage timeChart(const QString &title, const QVector<QDateTime> &times, const QString &empty)
{
    constexpr int HEIGHT = 300, TOP = 44, BOTTOM = 40, LEFT = 60, MARGIN = 16, BUCKETS = 48;
    QImage image(CHART_WIDTH, HEIGHT, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawChartTitle(p, title, MARGIN);
    p.setFont(chartFont(14));
    const QRect plot(LEFT, TOP, CHART_WIDTH - LEFT - MARGIN, HEIGHT - TOP - BOTTOM);
    p.setPen(GRID);
    p.drawRect(plot);
    if (times.isEmpty()) {
        p.setPen(INK);
        p.drawText(plot, Qt::AlignCenter, empty);
        return image;
    }
    // Looks for both ends, so the times don't have to come in order.
    qint64 first = times.first().toMSecsSinceEpoch(), last = first;
    for (const QDateTime &t : times) {
        first = std::min(first, t.toMSecsSinceEpoch());
        last = std::max(last, t.toMSecsSinceEpoch());
    }
    // The added 1 keeps the latest report inside the last bucket: with 9600 ms between the ends,
    // 9600 * 48 / 9601 is 47, while dividing by 9600 would give 48, past the end of counts. The
    // minimum of 1000 keeps reports at one single moment from dividing by almost nothing; they
    // fall into bucket 0.
    const qint64 span = std::max<qint64>(last - first, 1000) + 1;
    QVector<int> counts(BUCKETS, 0);
    for (const QDateTime &t : times)
        ++counts[int((t.toMSecsSinceEpoch() - first) * BUCKETS / span)];
    const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    const double w = double(plot.width()) / BUCKETS;
    for (int i = 0; i < BUCKETS; ++i) {
        // The fullest bucket reaches 4 pixels below the top of the frame and the others are scaled
        // to it. The frame is 216 high, so with a largest count of 8, a count of 2 is drawn 53
        // pixels high.
        const int h = counts[i] * (plot.height() - 4) / most;
        p.fillRect(QRectF(plot.left() + i * w + 1, plot.bottom() - h, w - 2, h), BAR);
    }
    p.setPen(INK);
    p.drawText(QRect(0, plot.top() - 2, LEFT - 6, 20), Qt::AlignRight | Qt::AlignTop,
               QString::number(most));
    p.drawText(QRect(0, plot.bottom() - 18, LEFT - 6, 20), Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("0"));
    // Seconds where the run was short enough for them to tell the ends apart.
    const QString format = span < 3600 * 1000 ? QStringLiteral("yyyy-MM-dd HH:mm:ss'Z'")
                                              : QStringLiteral("yyyy-MM-dd HH:mm'Z'");
    const QString from = QDateTime::fromMSecsSinceEpoch(first, Qt::UTC).toString(format);
    const QString to = QDateTime::fromMSecsSinceEpoch(last, Qt::UTC).toString(format);
    p.drawText(QRect(plot.left(), plot.bottom() + 6, plot.width() / 2, 24),
               Qt::AlignLeft | Qt::AlignTop, from);
    p.drawText(QRect(plot.center().x(), plot.bottom() + 6, plot.width() / 2, 24),
               Qt::AlignRight | Qt::AlignTop, to);
    return image;
}

QByteArray handoverHtml(const HandoverData &data, const HandoverTexts &texts)
{
    // The bytes have to be UTF-8, because the page's head declares that encoding.
    return documentHtml(data, texts).toUtf8();
}

// Returns an empty array on failure, with the reason in error unless that is null.
QByteArray handoverPdf(const HandoverData &d, const HandoverTexts &t, QString *error)
{
    // The printer writes a file of its own; the caller writes the bytes
    // where the user asked, through the safe writer.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        if (error)
            *error =
                QStringLiteral("no temporary folder for the PDF: %1").arg(folder.errorString());
        return {};
    }
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    printer.setDocName(t.title);
    printer.setCreator(QStringLiteral("reader-tools"));
    {
        // Lives in a block of its own, so that painting has ended and the printer has finished the
        // file before it is opened below.
        PrintedPages pages(&printer, t.rightToLeft);
        if (!pages.ok()) {
            if (error)
                *error = QStringLiteral("the PDF could not be printed");
            return {};
        }
        pages.heading(t.title, 16);
        pages.paragraph(t.generated.arg(handoverTime(d.generated), d.journalPath) +
                        QLatin1Char('\n') +
                        (d.since.isValid() ? t.period.arg(handoverTime(d.since)) : t.wholeJournal));
        pages.heading(t.summary, 12);
        pages.keyTable(summaryHeads(t), summaryValues(d, t));
        pages.heading(t.pictures, 12);
        for (const QImage &image : charts(d, t))
            pages.picture(image);
        pages.heading(t.readers, 12);
        QStringList notes;
        const Table readers = readerRows(d, t, &notes);
        // One width for each of the nine heads; together they make 1, the full width of the page.
        pages.table(readerHeads(t), readers, {0.11, 0.09, 0.09, 0.09, 0.16, 0.10, 0.16, 0.10, 0.10},
                    notes);
        pages.heading(t.journal, 12);
        if (d.journal.isEmpty())
            pages.paragraph(t.nothingRecorded);
        else
            pages.table(journalHeads(t), journalRows(d), {0.11, 0.15, 0.06, 0.16, 0.14, 0.38});
        pages.end();
    }
    // Judges the printing by its file: one that can't be opened or is empty counts as failed.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0) {
        if (error)
            *error = QStringLiteral("the PDF could not be printed");
        return {};
    }
    // Reads the whole file now, since the temporary folder is removed with it on return.
    return f.readAll();
}

} // namespace site
