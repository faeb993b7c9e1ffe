// The Site tab on a large site: the real window refreshes while N simulated
// readers answer, then applies the setting form's format group to all of them
// with read-back verification. Prints the rows listed and the time to the last
// row, the time to all verified, and how live the window stayed: the longest
// gap between two events the application processed while each run went on (a
// 10 ms timer keeps an event always due, so a gap is time the loop was held).
//
//   bench_sitetab N     (run by bench/sitetab/run in a namespace)
#include "tavrin/sitetab.h"
#include "tavrin/widget.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace
{

// Notes the longest time between two events delivered by the application.
class GapWatch : public QObject
{
public:
    void restart()
    {
        clock_.start();
        last_ = 0;
        longest_ = 0;
    }
    qint64 longest() const { return longest_; }

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        if (clock_.isValid()) {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        }
        return false;
    }

private:
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int expected = argc > 1 ? std::atoi(argv[1]) : 1000;

    Widget w;
    w.resize(1180, 700);
    w.show();
    auto *tab = w.findChild<SiteTab *>();
    w.findChild<QTabWidget *>("tabWidget")->setCurrentWidget(tab);
    // The refresh runs with the time-out users get.

    GapWatch gaps;
    app.installEventFilter(&gaps);
    QTimer tick;
    tick.start(10);
    QSignalSpy done(tab, &SiteTab::workFinished);

    // Refresh: rows, time of the last new row, time to the end (firmware read).
    QElapsedTimer clock;
    qint64 lastRow = 0;
    QObject::connect(tab->model(), &QAbstractItemModel::rowsInserted,
                     [&] { lastRow = clock.elapsed(); });
    gaps.restart();
    clock.start();
    tab->refresh();
    done.wait(120000);
    const qint64 refreshMs = clock.elapsed();
    int withFirmware = 0;
    for (int r = 0; r < tab->model()->rowCount(); ++r)
        withFirmware += tab->model()->reader(r).firmware.isEmpty() ? 0 : 1;
    std::printf("refresh: %d of %d readers listed (%d lost), last row after %lld ms, firmware of "
                "%d read, done after %lld ms (%lld ms after the last row: the tab's quiet time and "
                "the firmware reads); longest event gap %lld ms\n",
                tab->model()->rowCount(), expected, expected - tab->model()->rowCount(),
                static_cast<long long>(lastRow), withFirmware, static_cast<long long>(refreshMs),
                static_cast<long long>(refreshMs - lastRow),
                static_cast<long long>(gaps.longest()));

    // Apply the format group to every reader, each verified by reading back:
    // the form's output type is edited so that every reader changes; the
    // preview reads every block first, then the confirmed writes go out.
    tab->model()->setAllChecked(true);
    w.findChild<QComboBox *>("comboBox_output_type")->setCurrentIndex(5);
    done.clear();
    gaps.restart();
    clock.restart();
    tab->applyToChecked(GroupChoice{false, true, false});
    done.wait(600000);
    const qint64 previewMs = clock.elapsed();
    std::printf("apply format group: preview of %d readers read in %lld ms\n",
                tab->model()->rowCount(), static_cast<long long>(previewMs));
    done.clear();
    if (tab->sendPreview())
        done.wait(600000);
    const qint64 applyMs = clock.elapsed();
    // After Send: the check of the addresses, the writes and the check after them.
    const qint64 sentMs = applyMs - previewMs;
    int verified = 0;
    for (int r = 0; r < tab->model()->rowCount(); ++r)
        verified +=
            tab->model()->reader(r).outcome == SiteInventoryModel::Outcome::Verified ? 1 : 0;
    std::printf("apply format group: %d of %d verified in %lld ms after Send (%.0f readers/s), "
                "%lld ms with the preview; longest event gap %lld ms\n",
                verified, tab->model()->rowCount(), static_cast<long long>(sentMs),
                sentMs > 0 ? 1000.0 * verified / sentMs : 0.0, static_cast<long long>(applyMs),
                static_cast<long long>(gaps.longest()));
    return verified == expected ? 0 : 1;
}
