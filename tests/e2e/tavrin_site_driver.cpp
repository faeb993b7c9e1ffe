// Drives tavrin's Site tab against simulated readers in other network
// namespaces (set up by tavrin_site.sh): a refresh lists every reader once with
// its firmware, the setting form's format group applied to three readers and
// verified, a reader that acknowledges without storing shown as not verified,
// a backup put back by a restore, and planned addresses that skip a taken one,
// each reader verified at its new address. The simulator's saved blocks are
// the proof. With --screenshot FILE it searches from the Setting tab, lists the
// readers, applies a group and saves a picture of the tab.
//
// Environment: E2E_READERS "NAME@ADDRESS@FIRMWARE,..." (every reader that must
// answer), E2E_STATE the simulator's state directory (NAME.block files),
// E2E_SILENT the reader that acknowledges without storing.
#include "tavrin/sitetab.h"
#include "tavrin/widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>

namespace
{

struct Expected {
    QString address;
    QString firmware;
};

QMap<QString, Expected> expectedReaders()
{
    QMap<QString, Expected> r;
    for (const QString &item : qEnvironmentVariable("E2E_READERS").split(',', Qt::SkipEmptyParts))
        r.insert(item.section('@', 0, 0), {item.section('@', 1, 1), item.section('@', 2)});
    return r;
}

QByteArray savedBlock(const QString &name)
{
    QFile f(qEnvironmentVariable("E2E_STATE") + "/" + name + ".block");
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Dotted address at a block offset, read here apart from the code under test.
QString dotted(const QByteArray &b, int off)
{
    return QString("%1.%2.%3.%4")
        .arg(uint8_t(b[off + 3]))
        .arg(uint8_t(b[off + 2]))
        .arg(uint8_t(b[off + 1]))
        .arg(uint8_t(b[off]));
}

} // namespace

class TavrinSite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refreshListsEveryReaderOnce();
    void rangesAreRemembered();
    void applyFormatToThree();
    void readerThatDoesNotStoreIsNotVerified();
    void backupThenRestore();
    void assignSkipsTakenAddress();
    void cleanupTestCase();

private:
    // Model row of a reader, by name.
    int row(const QString &name) const
    {
        for (int r = 0; r < tab->model()->rowCount(); ++r)
            if (tab->model()->reader(r).name() == name.toUtf8())
                return r;
        return -1;
    }
    QString cell(const QString &name, int column) const
    {
        return tab->model()->index(row(name), column).data().toString();
    }
    void checkOnly(const QStringList &names)
    {
        tab->findChild<QPushButton *>("pushButton_site_check_none")->click();
        for (const QString &n : names) {
            QVERIFY(row(n) >= 0);
            tab->model()->setData(tab->model()->index(row(n), SiteInventoryModel::Name),
                                  Qt::Checked, Qt::CheckStateRole);
        }
    }
    // Runs `start` and waits for the tab's run to end.
    bool run(const std::function<bool()> &start, int timeoutMs = 20000)
    {
        QSignalSpy done(tab, &SiteTab::workFinished);
        if (!start())
            return false;
        return done.count() > 0 || done.wait(timeoutMs);
    }
    QString status() const { return tab->findChild<QLabel *>("label_site_status")->text(); }

    std::unique_ptr<Widget> w;
    SiteTab *tab = nullptr;
    QMap<QString, Expected> readers;
    QTemporaryDir backups;
};

void TavrinSite::initTestCase()
{
    readers = expectedReaders();
    QVERIFY(readers.size() >= 4);
    for (const QString &name : readers.keys())
        QCOMPARE(savedBlock(name).size(), 720);
    w.reset(new Widget);
    w->show();
    tab = w->findChild<SiteTab *>();
    QVERIFY(tab);
    auto *tabs = w->findChild<QTabWidget *>("tabWidget");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->widget(2), tab);
    tabs->setCurrentWidget(tab);
}

void TavrinSite::refreshListsEveryReaderOnce()
{
    // Twice: the second refresh finds the same readers and adds no row.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(run([&] { return tab->refresh(); }));
        QStringList names;
        for (int r = 0; r < tab->model()->rowCount(); ++r)
            names << QString::fromUtf8(tab->model()->reader(r).name());
        names.sort();
        QCOMPARE(names, readers.keys());
    }
    for (auto it = readers.cbegin(); it != readers.cend(); ++it) {
        QCOMPARE(cell(it.key(), SiteInventoryModel::Address), it->address);
        QCOMPARE(cell(it.key(), SiteInventoryModel::Firmware), it->firmware);
        const QModelIndex i = tab->model()->index(row(it.key()), 0);
        QVERIFY(!i.data(SiteInventoryModel::StaleRole).toBool());
        QVERIFY(!i.data(SiteInventoryModel::DuplicateRole).toBool());
    }
    QCOMPARE(tab->view()->model()->rowCount(), readers.size());
    QVERIFY2(status().startsWith(QString::number(readers.size()) + " readers listed"),
             qPrintable(status()));
}

// Ranges survive the tab (they are in the tool's settings); a bad one is
// refused and changes nothing.
void TavrinSite::rangesAreRemembered()
{
    const QStringList ranges{"198.51.100.16/28", "192.0.2.99"};
    QVERIFY(tab->setSearchRanges(ranges));
    QString error;
    QVERIFY(!tab->setSearchRanges({"192.0.2.0/33"}, &error));
    QVERIFY2(error.contains("192.0.2.0/33"), qPrintable(error));
    SiteTab other;
    QCOMPARE(other.searchRanges(), ranges);
    // The ranges are searched too, and find nobody new.
    QVERIFY(run([&] { return tab->refresh(); }));
    QCOMPARE(tab->model()->rowCount(), readers.size());
    QVERIFY(tab->setSearchRanges({}));
}

void TavrinSite::applyFormatToThree()
{
    const QStringList three = readers.keys().mid(0, 3);
    const QString silent = qEnvironmentVariable("E2E_SILENT");
    QVERIFY(!three.contains(silent));
    QMap<QString, QByteArray> before;
    for (const QString &n : readers.keys())
        before[n] = savedBlock(n);

    // The Setting tab's form says WG26, with pulses of 400 and 2000 µs.
    w->findChild<QComboBox *>("comboBox_output_type")->setCurrentIndex(5);
    w->findChild<QLineEdit *>("lineEdit_wg_low_pulse")->setText("400");
    w->findChild<QLineEdit *>("lineEdit_wg_high_pulse")->setText("2000");
    w->findChild<QLineEdit *>("lineEdit_ip")->setText("10.9.9.9"); // never sent
    checkOnly(three);
    tab->findChild<QCheckBox *>("checkBox_site_network")->setChecked(false);
    tab->findChild<QCheckBox *>("checkBox_site_format")->setChecked(true);
    tab->findChild<QCheckBox *>("checkBox_site_external")->setChecked(false);
    QVERIFY(run([&] {
        tab->findChild<QPushButton *>("pushButton_site_apply")->click();
        return tab->isBusy();
    }));

    for (const QString &n : readers.keys()) {
        const QByteArray after = savedBlock(n);
        if (!three.contains(n)) {
            QCOMPARE(after, before[n]);
            QCOMPARE(cell(n, SiteInventoryModel::Result), QString());
            continue;
        }
        QCOMPARE(cell(n, SiteInventoryModel::Result), QString("✓ verified"));
        QCOMPARE(int(after[408]), 6);
        QCOMPARE(int(after[508]), 20);
        QCOMPARE(int(after[512]), 4);
        // Nothing outside the format group moved; the address stayed.
        QCOMPARE(after.left(408), before[n].left(408));
        QCOMPARE(dotted(after, 4), readers[n].address);
    }
    QCOMPARE(status(), QString("3 of 3 readers verified, 0 failed."));
}

void TavrinSite::readerThatDoesNotStoreIsNotVerified()
{
    const QString silent = qEnvironmentVariable("E2E_SILENT");
    const QByteArray before = savedBlock(silent);
    QVERIFY(before[408] != 6); // so that the write would change it
    checkOnly({silent});
    QVERIFY(run([&] { return tab->applyToChecked(GroupChoice{false, true, false}); }));
    QCOMPARE(cell(silent, SiteInventoryModel::Result), QString("✗ not verified"));
    const QModelIndex result = tab->model()->index(row(silent), SiteInventoryModel::Result);
    QVERIFY(result.data(Qt::ToolTipRole).toString().contains("output_type"));
    QCOMPARE(savedBlock(silent), before);
}

// A backup holds the reader's block byte for byte; after a change, restoring
// it brings every byte back.
void TavrinSite::backupThenRestore()
{
    const QString name = readers.firstKey();
    QVERIFY(backups.isValid());
    checkOnly({name});
    QVERIFY(run([&] { return tab->backupChecked(backups.path()); }));
    const QString file = backups.filePath(name + "_" + readers[name].address + ".block");
    QFile f(file);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
    const QByteArray saved = f.readAll();
    QCOMPARE(saved, savedBlock(name));
    QCOMPARE(cell(name, SiteInventoryModel::Result), QString("✓ saved"));

    w->findChild<QComboBox *>("comboBox_output_type")->setCurrentIndex(0);
    QVERIFY(run([&] { return tab->applyToChecked(GroupChoice{false, true, false}); }));
    QCOMPARE(int(savedBlock(name)[408]), 1);

    QVERIFY(run([&] { return tab->restore(file, row(name), false); }));
    QCOMPARE(cell(name, SiteInventoryModel::Result), QString("✓ verified"));
    QCOMPARE(savedBlock(name), saved);

    // "Load into form…" shows the backup in the setting form.
    QVERIFY(tab->loadIntoForm(file));
    QCOMPARE(w->findChild<QComboBox *>("comboBox_output_type")->currentIndex(), 5);
    QCOMPARE(w->findChild<QLineEdit *>("lineEdit_ip")->text(), readers[name].address);
    w->findChild<QTabWidget *>("tabWidget")->setCurrentWidget(tab);
}

// Two readers get addresses from .50: .51 is held by a listed reader, so the
// second gets .52; each is verified at its new address and listed there.
void TavrinSite::assignSkipsTakenAddress()
{
    const QStringList two = readers.keys().mid(0, 2);
    checkOnly(two);
    const SiteTab::AddressPlan plan =
        tab->planAssignment("192.0.2.50", "255.255.255.0", "192.0.2.1");
    QVERIFY2(plan.error.isEmpty(), qPrintable(plan.error));
    QCOMPARE(plan.addresses.size(), 2);
    QVERIFY(run([&] { return tab->assignAddresses(plan); }));
    const QStringList planned{"192.0.2.50", "192.0.2.52"};
    // Table order decides who gets which: sorted by address here.
    QStringList got;
    for (const QString &n : two) {
        QCOMPARE(cell(n, SiteInventoryModel::Result), QString("✓ verified"));
        const QByteArray b = savedBlock(n);
        QCOMPARE(dotted(b, 4), cell(n, SiteInventoryModel::Address));
        QCOMPARE(dotted(b, 12), QString("192.0.2.1"));
        got << dotted(b, 4);
    }
    got.sort();
    QCOMPARE(got, planned);
    // A refresh finds them at their new addresses, in the rows they had.
    QVERIFY(run([&] { return tab->refresh(); }));
    QCOMPARE(tab->model()->rowCount(), readers.size());
}

void TavrinSite::cleanupTestCase()
{
    w.reset();
}

// The tab as a user sees it after a refresh and a batch, in the language of
// the system locale.
int screenshot(const QString &file)
{
    Widget w;
    w.resize(1180, 640);
    w.show();
    auto *tab = w.findChild<SiteTab *>();
    // The log pane below the tabs shows the Setting tab's search, in the
    // window's language and direction.
    w.findChild<QPushButton *>("pushButton_search_device")->click();
    QTest::qWait(1500);
    w.findChild<QTabWidget *>("tabWidget")->setCurrentWidget(tab);
    QSignalSpy done(tab, &SiteTab::workFinished);
    tab->refresh();
    done.wait(20000);
    // Every reader, the one that does not store among them.
    tab->findChild<QPushButton *>("pushButton_site_check_all")->click();
    w.findChild<QComboBox *>("comboBox_output_type")->setCurrentIndex(5);
    done.clear();
    tab->applyToChecked(GroupChoice{false, true, false});
    done.wait(20000);
    tab->view()->resizeColumnsToContents();
    QTest::qWait(300);
    if (!w.grab().save(file)) {
        std::fprintf(stderr, "screenshot: %s not written\n", qPrintable(file));
        return 1;
    }
    std::printf("screenshot: %s\n", qPrintable(file));
    return 0;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int shot = args.indexOf("--screenshot");
    if (shot > 0 && shot + 1 < args.size())
        return screenshot(args.at(shot + 1));
    TavrinSite test;
    return QTest::qExec(&test, argc, argv);
}

#include "tavrin_site_driver.moc"
