// The handover report drawn: one HTML file that stands alone (its charts
// inside as PNG data), and a PDF printed by Qt's print support from the same
// document. The texts come in from the caller, so that a window's report
// follows its language; the defaults are English.
#pragma once

#include "site/handover.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace site
{

struct HandoverTexts {
    bool rightToLeft = false;
    QString language = QStringLiteral("en");
    QString title = QStringLiteral("Site handover report");
    QString generated = QStringLiteral("Generated %1 from the journal %2");
    QString period = QStringLiteral("Period: from %1");
    QString wholeJournal = QStringLiteral("Period: the whole journal");
    QString summary = QStringLiteral("Summary");
    QString readers = QStringLiteral("Readers");
    QString networks = QStringLiteral("Networks");
    QString firmwareVersions = QStringLiteral("Firmware versions");
    QString verified = QStringLiteral("Verified");
    QString failed = QStringLiteral("Failed");
    QString drifted = QStringLiteral("Drifted");
    QString pictures = QStringLiteral("Pictures");
    QString readersPerNetwork = QStringLiteral("Readers per network");
    QString readersPerFirmware = QStringLiteral("Readers per firmware version");
    QString reportsOverTime = QStringLiteral("Reports over time during acceptance");
    QString noReports = QStringLiteral("No acceptance reports in this period.");
    QString unknown = QStringLiteral("unknown");
    QString name = QStringLiteral("Name");
    QString address = QStringLiteral("Address");
    QString mode = QStringLiteral("DHCP");
    QString output = QStringLiteral("Output");
    QString server = QStringLiteral("Server");
    QString firmware = QStringLiteral("Firmware");
    QString lastWrite = QStringLiteral("Last verified write");
    QString firstReport = QStringLiteral("First report");
    QString lastReport = QStringLiteral("Last report");
    QString driftedFields = QStringLiteral("drifted: %1");
    QString journal = QStringLiteral("Journal of the period");
    QString time = QStringLiteral("Time (UTC)");
    QString reader = QStringLiteral("Reader");
    QString what = QStringLiteral("What");
    QString by = QStringLiteral("By");
    QString result = QStringLiteral("Result");
    QString fields = QStringLiteral("Fields");
    QString nothingRecorded = QStringLiteral("Nothing recorded in this period.");
};

// The charts, painted with QPainter.
QImage barChart(const QString &title, const QVector<QPair<QString, int>> &bars,
                const QString &unknownLabel);
QImage timeChart(const QString &title, const QVector<QDateTime> &times, const QString &empty);

// The report as one HTML document with its charts as data URLs.
QByteArray handoverHtml(const HandoverData &data, const HandoverTexts &texts);
// The report as PDF bytes; empty with `error` set when it cannot be printed.
QByteArray handoverPdf(const HandoverData &data, const HandoverTexts &texts, QString *error);

} // namespace site
