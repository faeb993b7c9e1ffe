// tavrin's window under flood (bench/flood/run): the real window, offscreen,
// with the test tab open when asked. At one second it searches as a user
// would; when the real reader R1 is listed it selects it (which reads its
// parameters) and then presses the format group's Set. Prints the figures of
// probe.h; "report" is when the real report's card (13572468) was shown. The
// window shows the tab the user works in: the setting tab, or the test tab
// when it is open. It is bounded once its list can take no more rows (full, or
// the search's reply window over) and its log pane is full or no longer grows
// (the same length for a second).
//
//   bench_flood_tavrin SECONDS none|tcp|udp PORT
#include "bench/flood/probe.h"
#include "protocol/searchwindow.h"
#include "tavrin/widget.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    const char *tab = argc > 2 ? argv[2] : "none";
    const QString port = argc > 3 ? QString::fromLatin1(argv[3]) : QStringLiteral("8080");

    Widget w;
    w.show();
    auto *list = w.findChild<QListWidget *>(QStringLiteral("listWidget_device"));
    auto *log = w.findChild<QPlainTextEdit *>(QStringLiteral("plainTextEdit_result"));
    auto *id = w.findChild<QLabel *>(QStringLiteral("label_id"));
    if (std::strcmp(tab, "none") == 0)
        w.findChild<QTabWidget *>(QStringLiteral("tabWidget"))
            ->setCurrentWidget(w.findChild<QWidget *>(QStringLiteral("setting")));
    else {
        w.findChild<QComboBox *>(QStringLiteral("comboBox_type"))
            ->setCurrentIndex(std::strcmp(tab, "udp") == 0 ? 2 : 0);
        w.findChild<QLineEdit *>(QStringLiteral("lineEdit_port"))->setText(port);
        w.findChild<QPushButton *>(QStringLiteral("pushButton_open"))->click();
    }

    qint64 listedMs = -1, readMs = -1, reportMs = -1, now = 0, searchedAt = -1;
    int logLines = 0;
    qint64 logSteadySince = 0;
    bool searched = false, selected = false, written = false;
    // The log's new lines, looked at as they come (reading the whole pane
    // would itself stall the window); a burst's lines come several at once,
    // so each line read is marked, and the look back stops at the first mark.
    QObject::connect(log, &QPlainTextEdit::textChanged, [&] {
        for (QTextBlock b = log->document()->lastBlock(); b.isValid() && b.userState() != 1;
             b = b.previous()) {
            b.setUserState(1);
            if (selected && readMs < 0 &&
                b.text().endsWith(QLatin1String("get parameter success!")))
                readMs = now;
        }
    });
    flood::Probe probe([&](qint64 t) {
        now = t;
        if (!searched && t >= 1000) {
            searched = true;
            searchedAt = t;
            w.findChild<QPushButton *>(QStringLiteral("pushButton_search_device"))->click();
        }
        const int lines = log->document()->blockCount();
        if (lines != logLines) {
            logLines = lines;
            logSteadySince = t;
        }
        const bool listBounded = list->count() >= Widget::MAX_READERS ||
                                 (searched && t > searchedAt + proto::SEARCH_REPLY_WINDOW_MS);
        const bool logBounded = lines >= Widget::LOG_LINE_LIMIT || t - logSteadySince >= 1000;
        if (listBounded && logBounded)
            probe.bounded(t);
        if (listedMs < 0) {
            const QList<QListWidgetItem *> r1 =
                list->findItems(QStringLiteral("R1"), Qt::MatchExactly);
            if (!r1.isEmpty()) {
                listedMs = t;
                selected = true;
                list->setCurrentItem(r1.first());
            }
        }
        if (readMs >= 0 && !written) {
            written = true;
            w.findChild<QPushButton *>(QStringLiteral("pushButton_set_format"))->click();
        }
        if (reportMs < 0 && id->toolTip() == QLatin1String("13572468"))
            reportMs = t;
    });
    probe.ready();
    probe.run(seconds);
    probe.print(list->count(), listedMs, readMs, reportMs);
    return 0;
}
