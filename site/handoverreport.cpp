#include "site/handoverreport.h"

#include "site/readertext.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace site
{

namespace
{

constexpr int CHART_WIDTH = 900;
constexpr int PRINT_ROWS = 40;
const QColor BAR(0x2b, 0x6c, 0xb0);
const QColor GRID(0xd0, 0xd0, 0xd0);
const QColor INK(0x20, 0x20, 0x20);

// Texts from readers and the journal, with their control characters shown.
QString esc(const QString &s)
{
    return escapeControls(s).toHtmlEscaped();
}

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

// The document, its images named by `source` (a data URL in HTML, a
// resource name in the printed document).
QString documentHtml(const HandoverData &d, const HandoverTexts &t,
                     const std::function<QString(const QString &, const QImage &)> &source,
                     bool print)
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\" dir=\"%2\"><head><meta "
                        "charset=\"utf-8\"/><title>%3</title>\n")
             .arg(esc(t.language), t.rightToLeft ? "rtl" : "ltr", esc(t.title));
    // The printed document takes its layout from the table attributes; a
    // browser from the style sheet.
    if (!print)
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
    auto row = [&h](const QString &k, const QString &v) {
        h += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(esc(k), esc(v));
    };
    auto list = [&t](const QVector<QPair<QString, int>> &l) {
        QStringList parts;
        for (const auto &p : l)
            parts << QStringLiteral("%1 (%2)")
                         .arg(p.first.isEmpty() ? t.unknown : p.first)
                         .arg(p.second);
        return parts.join(QStringLiteral(", "));
    };
    row(t.readers, QString::number(d.readers.size()));
    row(t.networks, list(d.networks));
    row(t.firmwareVersions, list(d.firmware));
    row(t.verified, QString::number(d.verified));
    row(t.failed, QString::number(d.failed));
    row(t.drifted, QString::number(d.drifted));
    h += QStringLiteral("</table>\n");

    h += QStringLiteral("<h2>%1</h2>\n").arg(esc(t.pictures));
    const QImage charts[] = {barChart(t.readersPerNetwork, d.networks, t.unknown),
                             barChart(t.readersPerFirmware, d.firmware, t.unknown),
                             timeChart(t.reportsOverTime, d.reportTimes, t.noReports)};
    const QString names[] = {QStringLiteral("networks"), QStringLiteral("firmware"),
                             QStringLiteral("reports")};
    const QString alts[] = {t.readersPerNetwork, t.readersPerFirmware, t.reportsOverTime};
    for (int i = 0; i < 3; ++i)
        h += QStringLiteral("<p><img src=\"%1\" alt=\"%2\" width=\"%3\" height=\"%4\"/></p>\n")
                 .arg(source(names[i], charts[i]), esc(alts[i]))
                 .arg(charts[i].width() * 2 / 3)
                 .arg(charts[i].height() * 2 / 3);

    // A printed table is laid out whole, at a cost that grows faster than its
    // rows: it is printed as tables of PRINT_ROWS rows, each with its header.
    auto tableStart = [&h](const QString &cls, const QStringList &heads) {
        h += QStringLiteral("<table class=\"%1\" border=\"1\" cellspacing=\"0\" "
                            "cellpadding=\"3\" width=\"100%\">\n<thead><tr>")
                 .arg(cls);
        for (const QString &c : heads)
            h += QStringLiteral("<th>%1</th>").arg(esc(c));
        h += QStringLiteral("</tr></thead>\n<tbody>\n");
    };
    auto tableBreak = [&](const QString &cls, const QStringList &heads, int &rows) {
        if (print && ++rows % PRINT_ROWS == 0) {
            h += QStringLiteral("</tbody></table>\n");
            tableStart(cls, heads);
        }
    };
    const QStringList readerHeads{t.name,     t.address,   t.mode,        t.output,    t.server,
                                  t.firmware, t.lastWrite, t.firstReport, t.lastReport};
    h += QStringLiteral("<h2>%1</h2>\n").arg(esc(t.readers));
    tableStart(QStringLiteral("readers"), readerHeads);
    int rows = 0;
    for (const HandoverReader &r : d.readers) {
        tableBreak(QStringLiteral("readers"), readerHeads, rows);
        QString name = esc(r.name);
        if (r.drifted)
            name += QStringLiteral("<br/><span class=\"drift\"><font color=\"#b00020\">%1</font>"
                                   "</span>")
                        .arg(esc(t.driftedFields.arg(r.driftedFields.join(QStringLiteral(", ")))));
        h += QStringLiteral("<tr><td>%1</td>").arg(name);
        for (const QString &c :
             {r.address, r.mode, r.output, r.server, r.firmware.isEmpty() ? t.unknown : r.firmware,
              r.lastWrite, handoverTime(r.firstReport), handoverTime(r.lastReport)})
            h += QStringLiteral("<td>%1</td>").arg(esc(c));
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</tbody></table>\n");

    h += QStringLiteral("<h2>%1</h2>\n").arg(esc(t.journal));
    if (d.journal.isEmpty()) {
        h += QStringLiteral("<p>%1</p>\n").arg(esc(t.nothingRecorded));
    } else {
        const QStringList journalHeads{t.time, t.reader, t.what, t.by, t.result, t.fields};
        tableStart(QStringLiteral("journal"), journalHeads);
        rows = 0;
        for (const HistoryEntry &e : d.journal) {
            if (!e.write && e.result == QLatin1String("unchanged"))
                continue;
            tableBreak(QStringLiteral("journal"), journalHeads, rows);
            QStringList fields;
            for (const FieldRecord &f : e.fields)
                fields << esc(QStringLiteral("%1: %2 → %3").arg(f.field, f.before, f.after));
            QString result = e.result;
            if (!e.reason.isEmpty())
                result += QStringLiteral(": ") + e.reason;
            h += QStringLiteral("<tr><td>%1</td><td>%2 (%3)</td><td>%4</td><td>%5</td><td>%6</td>"
                                "<td>%7</td></tr>\n")
                     .arg(esc(handoverTime(e.time)), esc(e.readerName), esc(e.address), esc(e.kind),
                          esc(QStringLiteral("%1@%2 (%3)").arg(e.user, e.host, e.tool)),
                          esc(result), fields.join(QStringLiteral("<br/>")));
        }
        h += QStringLiteral("</tbody></table>\n");
    }
    h += QStringLiteral("</body></html>\n");
    return h;
}

} // namespace

// A chart's title across its top, in the charts' bold type.
void drawChartTitle(QPainter &p, const QString &title, int margin)
{
    p.setPen(INK);
    p.setFont(chartFont(18, true));
    p.drawText(QRect(margin, 8, CHART_WIDTH - 2 * margin, 28), Qt::AlignLeft | Qt::AlignVCenter,
               title);
}

QImage barChart(const QString &title, const QVector<QPair<QString, int>> &bars,
                const QString &unknownLabel)
{
    constexpr int ROW = 30, TOP = 44, LABELS = 260, MARGIN = 16;
    const int rows = std::max(1, int(bars.size()));
    QImage image(CHART_WIDTH, TOP + rows * ROW + MARGIN, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawChartTitle(p, title, MARGIN);
    int most = 1;
    for (const auto &b : bars)
        most = std::max(most, b.second);
    const int barSpace = CHART_WIDTH - LABELS - 2 * MARGIN - 50;
    p.setFont(chartFont(14));
    for (int i = 0; i < bars.size(); ++i) {
        const int y = TOP + i * ROW;
        const QString label = bars[i].first.isEmpty() ? unknownLabel : bars[i].first;
        p.setPen(INK);
        p.drawText(QRect(MARGIN, y, LABELS - 8, ROW - 6), Qt::AlignRight | Qt::AlignVCenter,
                   QFontMetrics(p.font()).elidedText(label, Qt::ElideMiddle, LABELS - 8));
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
    qint64 first = times.first().toMSecsSinceEpoch(), last = first;
    for (const QDateTime &t : times) {
        first = std::min(first, t.toMSecsSinceEpoch());
        last = std::max(last, t.toMSecsSinceEpoch());
    }
    const qint64 span = std::max<qint64>(last - first, 1000) + 1;
    QVector<int> counts(BUCKETS, 0);
    for (const QDateTime &t : times)
        ++counts[int((t.toMSecsSinceEpoch() - first) * BUCKETS / span)];
    const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    const double w = double(plot.width()) / BUCKETS;
    for (int i = 0; i < BUCKETS; ++i) {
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
    return documentHtml(
               data, texts,
               [](const QString &, const QImage &image) {
                   return QStringLiteral("data:image/png;base64,") +
                          QString::fromLatin1(png(image).toBase64());
               },
               false)
        .toUtf8();
}

QByteArray handoverPdf(const HandoverData &data, const HandoverTexts &texts, QString *error)
{
    QTextDocument document;
    const QString html = documentHtml(
        data, texts,
        [&document](const QString &name, const QImage &image) {
            const QString url = QStringLiteral("chart-%1.png").arg(name);
            document.addResource(QTextDocument::ImageResource, QUrl(url), image);
            return url;
        },
        true);
    QFont font = QGuiApplication::font();
    font.setPointSizeF(8);
    document.setDefaultFont(font);
    document.setHtml(html);
    if (texts.rightToLeft) {
        QTextOption o = document.defaultTextOption();
        o.setTextDirection(Qt::RightToLeft);
        document.setDefaultTextOption(o);
    }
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
    printer.setDocName(texts.title);
    printer.setCreator(QStringLiteral("reader-tools"));
    document.print(&printer);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0) {
        if (error)
            *error = QStringLiteral("the PDF could not be printed");
        return {};
    }
    return f.readAll();
}

} // namespace site
