// Drives tavrin's Site tab against simulated readers in other network
// namespaces (set up by tavrin_site.sh): a refresh lists every reader once with
// its firmware, Check all under a filter, the setting form's format group
// previewed and applied to three readers and verified, only the fields edited
// since the form was filled sent, a reader that acknowledges without storing
// shown as not verified, a backup put back by a restore, and planned addresses
// that skip a taken one, each reader verified at its new address. The
// simulator's saved blocks are the proof. With --screenshot FILE it searches
// from the Setting tab, lists the readers, applies a group and saves a picture
// of the tab.
//
// Environment: E2E_READERS "NAME@ADDRESS@FIRMWARE,..." (every reader that must
// answer), E2E_STATE the simulator's state directory (NAME.block files),
// E2E_SILENT the reader that acknowledges without storing, E2E_SHARED the
// names of two readers on one address (listed besides E2E_READERS), E2E_MORE
// the reader that changes a byte outside the set output type command it takes,
// E2E_RANGE_READER "NAME@ADDRESS" a reader behind a router that only a search
// range reaches.
#include "protocol/commands.h"
#include "protocol/parameters.h"
#include "site/writeplan.h"
#include "tavrin/sitetab.h"
#include "tavrin/widget.h"

#include <QBitArray>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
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

// The bytes a Set of the setting form's format group may write: the slices of
// the commands that group sends.
QBitArray formatGroupBytes()
{
    QBitArray bytes(720);
    for (uint32_t id :
         {proto::CMD_SET_OUTPUT_TYPE, proto::CMD_SET_CARD_INPUT_FORMAT, proto::CMD_SET_KEYBOARD,
          proto::CMD_SET_UART, proto::CMD_SET_CODE_PREFIX, proto::CMD_SET_CODE_SUFFIX,
          proto::CMD_SET_CARD_OUTPUT, proto::CMD_SET_WG_PULSE}) {
        const proto::Field f = proto::sliceOf(id);
        bytes.fill(true, int(f.offset), int(f.end()));
    }
    return bytes;
}

// Offsets at which two blocks differ outside `allowed`.
QList<int> changedOutside(const QByteArray &a, const QByteArray &b, const QBitArray &allowed)
{
    QList<int> changed;
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a[i] != b[i] && !allowed.testBit(i))
            changed << i;
    return changed;
}

// The named fields whose values differ between two saved blocks, by the
// protocol's field table.
QStringList changedFields(const QByteArray &a, const QByteArray &b)
{
    QStringList out;
    const auto block = [](const QByteArray &x) {
        return proto::ParameterBlock::fromBytes(reinterpret_cast<const uint8_t *>(x.constData()),
                                                size_t(x.size()));
    };
    for (const site::FieldDifference &d : site::diffBlocks(block(a), block(b)))
        out << d.field->name;
    out.sort();
    return out;
}

// The fields a preview lists for one reader ("NAME (ADDRESS): changes: N"
// followed by indented "field: before → after" lines), sorted.
QStringList previewedFields(const QString &preview, const QString &name)
{
    QStringList out;
    bool in = false;
    for (const QString &line : preview.split('\n')) {
        if (!line.startsWith(' ')) {
            in = line.startsWith(name + " (");
            continue;
        }
        if (in)
            out << line.trimmed().section(':', 0, 0);
    }
    out.sort();
    return out;
}

} // namespace

class TestTavrinSite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refreshListsEveryReaderOnce();
    void stoppedRefreshGreysNobody();
    void rangesAreRemembered();
    void checkAllUnderAFilter();
    void applyFormatToThree();
    void onlyEditedFieldsAreSent();
    void readerThatDoesNotStoreIsNotVerified();
    void backupThenRestore();
    void networkGroupKeepsEachReadersAddressAndName();
    void restoreWithTheNetworkGroup();
    void warningsReachTheResult();
    void sharedRowsAreRefused();
    void twinRowIsRefused();
    void exportedTableHoldsFormulasAsText();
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
    // Every result in sight at the window's size, and not cut.
    bool resultsReadable() const
    {
        const QHeaderView *header = tab->view()->horizontalHeader();
        const int x = header->sectionViewportPosition(SiteInventoryModel::Result);
        const int width = header->sectionSize(SiteInventoryModel::Result);
        if (x < 0 || x + width > tab->view()->viewport()->width())
            return false;
        for (int r = 0; r < tab->model()->rowCount(); ++r) {
            const QString text =
                cell(QString::fromUtf8(tab->model()->reader(r).name()), SiteInventoryModel::Result);
            if (tab->view()->fontMetrics().horizontalAdvance(text) > width)
                return false;
        }
        return true;
    }
    QDialog *shownPreview() const
    {
        for (QDialog *d : tab->findChildren<QDialog *>("dialog_site_preview"))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    QString logPane() const
    {
        return w->findChild<QPlainTextEdit *>("plainTextEdit_result")->toPlainText();
    }
    // The text the preview's dialog shows, or a null string.
    QString shownPreviewText() const
    {
        QDialog *dialog = shownPreview();
        auto *list =
            dialog ? dialog->findChild<QPlainTextEdit *>("plainTextEdit_site_preview") : nullptr;
        return list ? list->toPlainText() : QString();
    }
    // Apply: waits for the preview's dialog and sends. `warned`: whether the
    // preview warned that the form was never filled; `shown`: the text the
    // dialog showed, which the caller holds against what the readers then hold.
    bool applyAndSend(GroupChoice groups, bool *warned = nullptr, QString *shown = nullptr)
    {
        if (!run([&] { return tab->applyToChecked(groups); }))
            return false;
        QDialog *dialog = shownPreview();
        if (!dialog)
            return false;
        if (warned) {
            auto *warning = dialog->findChild<QLabel *>("label_site_preview_warning");
            *warned = warning && !warning->isHidden();
        }
        const QString text = shownPreviewText();
        if (text.isEmpty())
            return false;
        if (shown)
            *shown = text;
        return run([&] {
            dialog->findChild<QPushButton *>("pushButton_site_send")->click();
            return tab->isBusy();
        });
    }

    std::unique_ptr<Widget> w;
    SiteTab *tab = nullptr;
    QMap<QString, Expected> readers;
    QStringList shared = qEnvironmentVariable("E2E_SHARED").split(',', Qt::SkipEmptyParts);
    // One name held by two readers at one address: one row, which only the
    // broadcast check before each run can tell is two readers.
    QString twin = qEnvironmentVariable("E2E_TWIN");
    int listed() const { return readers.size() + shared.size() + (twin.isEmpty() ? 0 : 1); }
    QTemporaryDir backups;
    QString backupFile; // the first reader's, made by backupThenRestore
};

void TestTavrinSite::initTestCase()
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

void TestTavrinSite::refreshListsEveryReaderOnce()
{
    // Twice: the second refresh finds the same readers and adds no row.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(run([&] { return tab->refresh(); }));
        QStringList names;
        for (int r = 0; r < tab->model()->rowCount(); ++r)
            names << QString::fromUtf8(tab->model()->reader(r).name());
        names.sort();
        QStringList all = readers.keys() + shared;
        if (!twin.isEmpty())
            all << twin;
        all.sort();
        QCOMPARE(names, all);
    }
    for (auto it = readers.cbegin(); it != readers.cend(); ++it) {
        QCOMPARE(cell(it.key(), SiteInventoryModel::Address), it->address);
        QCOMPARE(cell(it.key(), SiteInventoryModel::Firmware), it->firmware);
        const QModelIndex i = tab->model()->index(row(it.key()), 0);
        QVERIFY(!i.data(SiteInventoryModel::StaleRole).toBool());
        QVERIFY(!i.data(SiteInventoryModel::DuplicateRole).toBool());
    }
    for (const QString &n : shared)
        QVERIFY(tab->model()->index(row(n), 0).data(SiteInventoryModel::DuplicateRole).toBool());
    QCOMPARE(tab->view()->model()->rowCount(), listed());
    QVERIFY2(status().startsWith(QString::number(listed()) + " readers listed"),
             qPrintable(status()));
}

// Stop ends a refresh at once; the readers that had no time to answer are not
// greyed for it.
void TestTavrinSite::stoppedRefreshGreysNobody()
{
    // Without the Stop this refresh would go on for a minute.
    tab->setRefreshTimeout(60000);
    const auto shortAgain = qScopeGuard([&] { tab->setRefreshTimeout(1500); });
    auto *stop = tab->findChild<QPushButton *>("pushButton_site_stop");
    QVERIFY(!stop->isEnabled());
    QVERIFY(run(
        [&] {
            if (!tab->refresh() || !stop->isEnabled())
                return false;
            stop->click();
            return true;
        },
        20000));
    QVERIFY(!tab->isBusy());
    QCOMPARE(tab->model()->rowCount(), listed());
    for (int r = 0; r < tab->model()->rowCount(); ++r)
        QVERIFY2(!tab->model()->index(r, 0).data(SiteInventoryModel::StaleRole).toBool(),
                 tab->model()->reader(r).name().constData());
}

// Ranges survive the tab (they are in the tool's settings); a bad one is
// refused and changes nothing.
void TestTavrinSite::rangesAreRemembered()
{
    const QString behind = qEnvironmentVariable("E2E_RANGE_READER");
    const QString behindName = behind.section('@', 0, 0);
    QVERIFY(!behindName.isEmpty());
    QCOMPARE(row(behindName), -1); // no refresh without its range found it
    const QStringList ranges{"198.51.100.16/28", "192.0.2.99", "203.0.113.32/27"};
    QVERIFY(tab->setSearchRanges(ranges));
    QString error;
    QVERIFY(!tab->setSearchRanges({"192.0.2.0/33"}, &error));
    QVERIFY2(error.contains("192.0.2.0/33"), qPrintable(error));
    SiteTab other;
    QCOMPARE(other.searchRanges(), ranges);
    // The ranges are searched too: they find the reader behind the router, at
    // its address, and nobody else new.
    QVERIFY(run([&] { return tab->refresh(); }));
    QVERIFY(row(behindName) >= 0);
    QCOMPARE(cell(behindName, SiteInventoryModel::Address), behind.section('@', 1, 1));
    QCOMPARE(tab->model()->rowCount(), listed() + 1);
    QVERIFY(tab->setSearchRanges({}));
}

// Check all and Check none act on the rows the filter shows; the count says
// how many are checked and how many of them the filter hides.
void TestTavrinSite::checkAllUnderAFilter()
{
    auto *filter = tab->findChild<QLineEdit *>();
    const auto count = [&] { return tab->findChild<QLabel *>("label_site_checked")->text(); };
    tab->findChild<QPushButton *>("pushButton_site_check_none")->click();
    QTRY_COMPARE(count(), QString("0 checked"));
    filter->setText("198.51.100.");
    tab->findChild<QPushButton *>("pushButton_site_check_all")->click();
    QStringList checked;
    for (int r = 0; r < tab->model()->rowCount(); ++r)
        if (tab->model()->reader(r).checked)
            checked << QString::fromUtf8(tab->model()->reader(r).name());
    QStringList far;
    for (auto it = readers.cbegin(); it != readers.cend(); ++it)
        if (it->address.startsWith("198.51.100."))
            far << it.key();
    QVERIFY(!far.isEmpty());
    QCOMPARE(checked, far);
    QTRY_COMPARE(count(), QString("%1 checked").arg(far.size()));
    filter->setText("192.0.2.");
    QTRY_COMPARE(
        count(),
        QString("%1 checked, %1 of them hidden by the filter and left out").arg(far.size()));
    tab->findChild<QPushButton *>("pushButton_site_check_all")->click();
    tab->findChild<QPushButton *>("pushButton_site_check_none")->click();
    QTRY_COMPARE(
        count(),
        QString("%1 checked, %1 of them hidden by the filter and left out").arg(far.size()));
    filter->clear();
    QTRY_COMPARE(count(), QString("%1 checked").arg(far.size()));
}

void TestTavrinSite::applyFormatToThree()
{
    const QStringList three = readers.keys().mid(0, 3);
    const QString silent = qEnvironmentVariable("E2E_SILENT");
    QVERIFY(!three.contains(silent));
    QMap<QString, QByteArray> before;
    for (const QString &n : readers.keys())
        before[n] = savedBlock(n);

    // The Setting tab's form is edited to WG26, with pulses of 500 and 2100 µs.
    w->findChild<QComboBox *>("comboBox_output_type")->setCurrentIndex(5);
    w->findChild<QLineEdit *>("lineEdit_wg_low_pulse")->setText("500");
    w->findChild<QLineEdit *>("lineEdit_wg_high_pulse")->setText("2100");
    // Edited, but greyed out for WG26: not sent.
    w->findChild<QCheckBox *>("checkBox_usbhid_last_add_newline")->toggle();
    w->findChild<QLineEdit *>("lineEdit_ip")->setText("10.9.9.9"); // never sent
    checkOnly(three);
    tab->findChild<QCheckBox *>("checkBox_site_network")->setChecked(false);
    tab->findChild<QCheckBox *>("checkBox_site_format")->setChecked(true);
    tab->findChild<QCheckBox *>("checkBox_site_external")->setChecked(false);
    QVERIFY(run([&] {
        tab->findChild<QPushButton *>("pushButton_site_apply")->click();
        return tab->isBusy();
    }));
    // Nothing is sent before the preview is confirmed.
    for (const QString &n : readers.keys())
        QCOMPARE(savedBlock(n), before[n]);
    QDialog *dialog = shownPreview();
    QVERIFY(dialog);
    // The form was never filled from a reader or a file: the preview says so.
    QVERIFY(!dialog->findChild<QLabel *>("label_site_preview_warning")->isHidden());
    // What the dialog shows, held below against what each reader then holds.
    const QString preview = shownPreviewText();
    QVERIFY2(preview.contains("output_type: 1 (USB virtual keyboard) → 6 (WG26)") &&
                 !preview.contains("usbhid"),
             qPrintable(preview));
    QVERIFY(run([&] {
        dialog->findChild<QPushButton *>("pushButton_site_send")->click();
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
        QCOMPARE(int(after[508]), 21);
        QCOMPARE(int(after[512]), 5);
        // Exactly what the preview listed changed, and no byte outside the
        // format group; the address stayed.
        QCOMPARE(changedFields(before[n], after), previewedFields(preview, n));
        QCOMPARE(changedOutside(before[n], after, formatGroupBytes()), QList<int>());
        QCOMPARE(dotted(after, 4), readers[n].address);
    }
    QCOMPARE(status(), QString("3 of 3 readers verified, 0 failed."));
    QVERIFY2(logPane().contains("3 of 3 readers verified, 0 failed."), qPrintable(logPane()));

    QVERIFY(resultsReadable());
    QVERIFY2(QRegularExpression("^\\d\\d?/\\d\\d?/\\d{4} \\d\\d:\\d\\d:\\d\\d$")
                 .match(cell(three.first(), SiteInventoryModel::Seen))
                 .hasMatch(),
             qPrintable(cell(three.first(), SiteInventoryModel::Seen)));
}

// With the form filled from a reader's backup, only the server is edited: each
// reader, on either network, gets that field alone; gateway and DNS stay theirs.
void TestTavrinSite::onlyEditedFieldsAreSent()
{
    const QString source = readers.firstKey();
    QVERIFY(backups.isValid());
    checkOnly({source});
    QVERIFY(run([&] { return tab->backupChecked(backups.path()); }));
    QVERIFY(tab->loadIntoForm(backups.filePath(source + "_" + readers[source].address + ".block")));
    w->findChild<QTabWidget *>("tabWidget")->setCurrentWidget(tab);
    w->findChild<QLineEdit *>("lineEdit_server_addr")->setText("reports.site.test");

    QMap<QString, QByteArray> before;
    for (const QString &n : readers.keys())
        before[n] = savedBlock(n);
    const QString silent = qEnvironmentVariable("E2E_SILENT");
    QStringList targets = readers.keys();
    targets.removeAll(silent);
    checkOnly(targets);
    // Cancelled, the preview sends nothing.
    QVERIFY(run([&] { return tab->applyToChecked(GroupChoice{true, false, false}); }));
    QVERIFY(shownPreview());
    shownPreview()->reject();
    QCOMPARE(status(), QString("Nothing was sent."));
    for (const QString &n : readers.keys())
        QCOMPARE(savedBlock(n), before[n]);
    bool warned = true;
    QString shown;
    QVERIFY(applyAndSend(GroupChoice{true, false, false}, &warned, &shown));
    QVERIFY(!warned);
    for (const QString &n : targets) {
        QCOMPARE(previewedFields(shown, n), QStringList{"server_addr"});
        QCOMPARE(changedFields(before[n], savedBlock(n)), QStringList{"server_addr"});
        QCOMPARE(cell(n, SiteInventoryModel::Result), QString("✓ verified"));
    }
    // A second run's results replace the first's.
    checkOnly({targets.first()});
    QVERIFY(run([&] { return tab->applyToChecked(GroupChoice{true, false, false}); }));
    QCOMPARE(cell(targets.first(), SiteInventoryModel::Result), QString("no change needed"));
    for (const QString &n : targets.mid(1))
        QCOMPARE(cell(n, SiteInventoryModel::Result), QString());
    QVERIFY(!shownPreview());
}

void TestTavrinSite::readerThatDoesNotStoreIsNotVerified()
{
    const QString silent = qEnvironmentVariable("E2E_SILENT");
    const QByteArray before = savedBlock(silent);
    QVERIFY(before[408] != 6); // so that the write would change it
    checkOnly({silent});
    // The form, filled from a reader since, has no edit of the format group:
    // the whole group is asked for.
    auto *whole = tab->findChild<QCheckBox *>("checkBox_site_whole_groups");
    QVERIFY(!run([&] { return tab->applyToChecked(GroupChoice{false, true, false}); }));
    QVERIFY2(status().startsWith("No field of the chosen groups was edited"), qPrintable(status()));
    whole->setChecked(true);
    QVERIFY(applyAndSend(GroupChoice{false, true, false}));
    whole->setChecked(false);
    QCOMPARE(cell(silent, SiteInventoryModel::Result), QString("✗ not verified"));
    QVERIFY(resultsReadable());
    // The failure is in the log pane too.
    QVERIFY2(logPane().contains(silent + " (") && logPane().contains("not verified — output_type"),
             qPrintable(logPane()));
    const QModelIndex result = tab->model()->index(row(silent), SiteInventoryModel::Result);
    QVERIFY(result.data(Qt::ToolTipRole).toString().contains("output_type"));
    QCOMPARE(savedBlock(silent), before);
}

// A backup holds the reader's block byte for byte; after a change, restoring
// it brings every byte back.
void TestTavrinSite::backupThenRestore()
{
    const QString name = readers.firstKey();
    QVERIFY(backups.isValid());
    checkOnly({name});
    // The folder holds an earlier backup of this reader: "Replace all".
    QVERIFY(
        run([&] { return tab->backupChecked(backups.path(), SiteTab::ExistingFiles::Replace); }));
    const QString file = backups.filePath(name + "_" + readers[name].address + ".block");
    backupFile = file;
    QFile f(file);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
    const QByteArray saved = f.readAll();
    QCOMPARE(saved, savedBlock(name));
    QCOMPARE(cell(name, SiteInventoryModel::Result), QString("✓ saved"));

    w->findChild<QComboBox *>("comboBox_output_type")->setCurrentIndex(0);
    QVERIFY(applyAndSend(GroupChoice{false, true, false}));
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

// The network group goes to each reader with its own address and name: the
// form's address is not sent, nobody is renamed or moved, and nothing outside
// the group changes.
void TestTavrinSite::networkGroupKeepsEachReadersAddressAndName()
{
    const QStringList two = readers.keys().mid(0, 2);
    QMap<QString, QByteArray> before;
    for (const QString &n : readers.keys())
        before[n] = savedBlock(n);
    w->findChild<QComboBox *>("comboBox_dhcp")->setCurrentIndex(0);
    w->findChild<QLineEdit *>("lineEdit_ip")->setText("192.0.2.99");
    w->findChild<QLineEdit *>("lineEdit_netmask")->setText("255.255.255.0");
    w->findChild<QLineEdit *>("lineEdit_gateway")->setText("192.0.2.1");
    w->findChild<QLineEdit *>("lineEdit_server_addr")->setText("site.example");
    w->findChild<QLineEdit *>("lineEdit_server_port")->setText("8088");
    checkOnly(two);
    QVERIFY(applyAndSend(GroupChoice{true, false, false}));
    QCOMPARE(status(), QString("2 of 2 readers verified, 0 failed."));
    QBitArray networkGroup(720);
    networkGroup.fill(true, 0, int(proto::field::network_group.end()));
    for (const QString &n : readers.keys()) {
        const QByteArray after = savedBlock(n);
        if (!two.contains(n)) {
            QCOMPARE(after, before[n]);
            continue;
        }
        QCOMPARE(cell(n, SiteInventoryModel::Result), QString("✓ verified"));
        QCOMPARE(dotted(after, 4), readers[n].address);
        QCOMPARE(after.mid(24, 13), QByteArray("site.example\0", 13));
        QCOMPARE(after.mid(72, 4), QByteArray::fromHex("981f0000")); // 8088
        QCOMPARE(changedOutside(before[n], after, networkGroup), QList<int>());
    }
    // A refresh finds every reader under its own name at its own address.
    QVERIFY(run([&] { return tab->refresh(); }));
    for (auto it = readers.cbegin(); it != readers.cend(); ++it)
        QCOMPARE(cell(it.key(), SiteInventoryModel::Address), it->address);
    QCOMPARE(tab->model()->rowCount(), listed() + 1);
}

// A restore without the network group leaves it as the reader has it; with
// it, the whole backup comes back.
void TestTavrinSite::restoreWithTheNetworkGroup()
{
    const QString name = readers.firstKey();
    QVERIFY(!backupFile.isEmpty());
    QFile f(backupFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    const QByteArray now = savedBlock(name);
    const int network = int(proto::field::network_group.end());
    QVERIFY(now.left(network) != saved.left(network)); // the group was changed since

    QVERIFY(run([&] { return tab->restore(backupFile, row(name), false); }));
    QCOMPARE(cell(name, SiteInventoryModel::Result), QString("✓ verified"));
    QCOMPARE(savedBlock(name).left(network), now.left(network));
    QCOMPARE(savedBlock(name).mid(network), saved.mid(network));

    QVERIFY(run([&] { return tab->restore(backupFile, row(name), true); }));
    QCOMPARE(cell(name, SiteInventoryModel::Result), QString("✓ verified"));
    QCOMPARE(savedBlock(name), saved);
}

// A reader that changes a byte outside what it was sent is verified, and the
// Result and its tooltip say what else changed.
void TestTavrinSite::warningsReachTheResult()
{
    const QString more = qEnvironmentVariable("E2E_MORE");
    QVERIFY(savedBlock(more)[408] != 6); // the form says WG26: set output type goes out
    checkOnly({more});
    // The form was filled from a backup since: its format group goes whole.
    tab->findChild<QCheckBox *>("checkBox_site_whole_groups")->setChecked(true);
    QVERIFY(applyAndSend(GroupChoice{false, true, false}));
    QCOMPARE(cell(more, SiteInventoryModel::Result), QString("✓ verified, with warnings"));
    const QModelIndex result = tab->model()->index(row(more), SiteInventoryModel::Result);
    QCOMPARE(result.data(Qt::ToolTipRole).toString(),
             QString("bytes 100 to 100 changed although not written"));
    QCOMPARE(int(savedBlock(more)[408]), 6);
}

// Two readers on one address: neither row is written or backed up, and
// neither reader's block changes; nor is a greyed row's.
void TestTavrinSite::sharedRowsAreRefused()
{
    QCOMPARE(shared.size(), 2);
    QMap<QString, QByteArray> before;
    for (const QString &n : shared)
        before[n] = savedBlock(n);
    checkOnly(shared);
    QVERIFY(run([&] { return tab->applyToChecked(GroupChoice{false, true, false}); }));
    QTemporaryDir folder;
    QVERIFY(run([&] { return tab->backupChecked(folder.path()); }));
    for (const QString &n : shared) {
        QCOMPARE(cell(n, SiteInventoryModel::Result), QString("✗ refused"));
        const QModelIndex result = tab->model()->index(row(n), SiteInventoryModel::Result);
        // A tinted row's tooltip names the other reader, on every cell.
        QVERIFY(result.data(Qt::ToolTipRole)
                    .toString()
                    .startsWith("Address 192.0.2.25 is also held by X-"));
        QCOMPARE(savedBlock(n), before[n]);
    }
    QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    // A greyed row (silent in the last refresh; here a refresh that heard
    // everyone but it) is refused the same way until it answers again.
    const QString silent = readers.lastKey();
    SiteInventoryModel *model = tab->model();
    model->beginRefresh();
    for (int r = 0; r < model->rowCount(); ++r)
        if (r != row(silent))
            model->addReply(model->reader(r).record, QDateTime::currentDateTime());
    model->endRefresh();
    QVERIFY(model->reader(row(silent)).stale);
    const QByteArray silentBefore = savedBlock(silent);
    checkOnly({silent});
    QVERIFY(run([&] { return tab->applyToChecked(GroupChoice{false, true, true}); }));
    QCOMPARE(cell(silent, SiteInventoryModel::Result), QString("✗ refused"));
    QVERIFY(model->index(row(silent), SiteInventoryModel::Result)
                .data(Qt::ToolTipRole)
                .toString()
                .startsWith("This reader did not answer the last refresh"));
    QCOMPARE(savedBlock(silent), silentBefore);
    QVERIFY(!shownPreview());
    QCOMPARE(status(), QString("Nothing was sent."));
    QVERIFY(run([&] { return tab->refresh(); }));
    QVERIFY(!model->reader(row(silent)).stale);
    tab->findChild<QCheckBox *>("checkBox_site_whole_groups")->setChecked(false);
}

// Two readers get addresses from .50: .51 is held by a listed reader, so the
// second gets .52; each is verified at its new address and listed there.
// The twin row: Apply (its preview), Backup, Restore and Assign refuse it, naming the two
// readers, right before anything would be sent; the script's check of both
// readers' logs shows that nothing was.
void TestTavrinSite::twinRowIsRefused()
{
    if (twin.isEmpty())
        QSKIP("no E2E_TWIN");
    const QString expected = QString("is held by 2 readers: %1, %1; unplug one").arg(twin);
    const QModelIndex result = tab->model()->index(row(twin), SiteInventoryModel::Result);
    checkOnly({twin});
    tab->findChild<QCheckBox *>("checkBox_site_whole_groups")->setChecked(true);
    QVERIFY2(run([&] {
                 return tab->applyToChecked(GroupChoice{false, true, true});
             }),
             qPrintable(status()));
    if (QDialog *d = shownPreview())
        d->reject();
    QCOMPARE(cell(twin, SiteInventoryModel::Result), QString("✗ refused"));
    QVERIFY2(result.data(Qt::ToolTipRole).toString().contains(expected),
             qPrintable(result.data(Qt::ToolTipRole).toString()));
    QTemporaryDir folder;
    QVERIFY(run([&] { return tab->backupChecked(folder.path()); }));
    QCOMPARE(cell(twin, SiteInventoryModel::Result), QString("✗ refused"));
    QVERIFY2(result.data(Qt::ToolTipRole).toString().contains(expected),
             qPrintable(result.data(Qt::ToolTipRole).toString()));
    QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    // Restore and Assign go through the same check.
    QVERIFY(!backupFile.isEmpty());
    QVERIFY(run([&] { return tab->restore(backupFile, row(twin), false); }));
    QCOMPARE(cell(twin, SiteInventoryModel::Result), QString("✗ refused"));
    QVERIFY2(result.data(Qt::ToolTipRole).toString().contains(expected),
             qPrintable(result.data(Qt::ToolTipRole).toString()));
    const SiteTab::AddressPlan plan =
        tab->planAssignment("192.0.2.60", "255.255.255.0", "192.0.2.1");
    QVERIFY2(plan.error.isEmpty(), qPrintable(plan.error));
    QVERIFY(run([&] { return tab->assignAddresses(plan); }));
    QCOMPARE(cell(twin, SiteInventoryModel::Result), QString("✗ refused"));
    QVERIFY2(result.data(Qt::ToolTipRole).toString().contains(expected),
             qPrintable(result.data(Qt::ToolTipRole).toString()));
}

// Export CSV: the twin's name (=1+2) is a formula to a spreadsheet, and the
// table's CSV must hold it as text. (The rows the tab shows, as the button
// writes them; its file dialog is left out: under the offscreen platform it
// does not reliably take a name given to it.)
void TestTavrinSite::exportedTableHoldsFormulasAsText()
{
    QVERIFY(twin.startsWith('='));
    const QByteArray csv = tab->model()->toCsv(tab->shownRows());
    QVERIFY2(csv.contains("\n'" + twin.toUtf8() + ','), csv.constData());
    QVERIFY2(!csv.contains("\n" + twin.toUtf8()) && !csv.contains(',' + twin.toUtf8()),
             csv.constData());
}

void TestTavrinSite::assignSkipsTakenAddress()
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
    // A refresh finds them at their new addresses, in the rows they had (the
    // reader found through a range keeps its row too).
    QVERIFY(run([&] { return tab->refresh(); }));
    QCOMPARE(tab->model()->rowCount(), listed() + 1);
}

void TestTavrinSite::cleanupTestCase()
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
    // Every reader, the one that does not store among them. The readers are
    // first set to another output type, so that every picture of a series
    // shows the same writes.
    tab->findChild<QPushButton *>("pushButton_site_check_all")->click();
    for (int outputType : {0, 5}) {
        // The start-up form says 0 already: that group goes whole.
        tab->findChild<QCheckBox *>("checkBox_site_whole_groups")->setChecked(outputType == 0);
        w.findChild<QComboBox *>("comboBox_output_type")->setCurrentIndex(outputType);
        done.clear();
        tab->applyToChecked(GroupChoice{false, true, false});
        done.wait(20000);
        done.clear();
        if (tab->sendPreview())
            done.wait(20000);
    }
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
    TestTavrinSite test;
    return QTest::qExec(&test, argc, argv);
}

#include "tavrin_site_driver.moc"
