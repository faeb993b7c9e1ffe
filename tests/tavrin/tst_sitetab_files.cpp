// The Site tab's files and refresh against simulated readers on loopback:
// backups that ask once and never lose a file, Load into form through the
// bounded reader, the Export through the CSV writer, and a refresh that ends
// once the network is quiet and lists at most its row limit.
#include "protocol/blockfile.h"
#include "protocol/commands.h"
#include "readersim/readermodel.h"
#include "readersim/readerspec.h"
#include "readersim/simulator.h"
#include "tavrin/sitetab.h"
#include "tests/support/factory_readers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace
{

// Each case starts with a fresh simulator of three factory readers and a fresh tab that searches
// only their part of loopback. The cases call the tab's public methods, wait for its workFinished
// signal where the work runs in the background, and then compare the files on disk, the model's
// rows and the label texts with what the simulator holds. Cases that back up simulated readers
// need refresh() first, since it puts the rows in the model. The case about file names fills the
// model by hand instead and sends nothing.
constexpr quint32 R1 = 0x7F00000B; // 127.0.0.11
constexpr quint32 R2 = 0x7F00000C;
constexpr quint32 R3 = 0x7F00000D;

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY leaves only this helper: the test is marked as failed, but the calling case
// runs on.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Uses lstat, so a symbolic link would report its own mode and not its target's. The mask drops
// the file type and keeps the permission, set-ID and sticky bits; if lstat fails, the zeroed
// struct gives 0.
mode_t modeOf(const QString &path)
{
    struct stat st {
    };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

class TestSiteTabFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void backupOfExistingFiles_data();
    void backupOfExistingFiles();
    void backupNamesEachFailedReader();
    void twoRowsNeverShareABackupFile();
    void loadIntoFormReadsOnlyBlockFiles_data();
    void loadIntoFormReadsOnlyBlockFiles();
    void refreshEndsWhenQuiet();
    void refreshStopsListingAtItsLimit();

private:
    bool refresh();
    QString status() const;

    std::unique_ptr<readersim::Simulator> sim;
    std::unique_ptr<SiteTab> tab;
};

void TestSiteTabFiles::init()
{
    sim = std::make_unique<readersim::Simulator>();
    QVERIFY(addFactoryReaders(*sim, {{"R1", R1}, {"R2", R2}, {"R3", R3}}));
    QString error;
    // The tab talks to the readers' own ports (this test has a namespace of its own).
    QVERIFY2(sim->start(proto::SEARCH_PORT, proto::COMMAND_PORT, &error), qPrintable(error));
    tab = std::make_unique<SiteTab>();
    QVERIFY(tab->setSearchRanges({"127.0.0.8/29"}));
}

// The tab goes before the simulator, so it never outlives the readers it talks to.
void TestSiteTabFiles::cleanup()
{
    tab.reset();
    sim.reset();
}

// Runs one refresh to its end, with the event loop turning meanwhile. False means that the tab did
// not start or that workFinished did not come within 60 seconds; the rows are for the caller to
// check.
bool TestSiteTabFiles::refresh()
{
    QSignalSpy done(tab.get(), &SiteTab::workFinished);
    if (!tab->refresh())
        return false;
    return done.wait(60000);
}

// Joins the text of every label in the tab, so a check holds whichever label shows the message,
// and a failure prints them all.
QString TestSiteTabFiles::status() const
{
    QString all;
    for (const QLabel *l : tab->findChildren<QLabel *>())
        all += l->text() + '\n';
    return all;
}

void TestSiteTabFiles::backupOfExistingFiles_data()
{
    QTest::addColumn<int>("existing"); // SiteTab::ExistingFiles
    QTest::addColumn<bool>("oldKept");
    QTest::addColumn<int>("files"); // in the folder afterwards
    QTest::addColumn<int>("saved");

    // Three readers meet one existing file. Keep writes only R2 and R3: 3 files, 2 saved. Replace
    // writes all three over the same names: 3 files, 3 saved. KeepBoth puts R1's new backup beside
    // the old one: 4 files, 3 saved.
    QTest::newRow("keep") << int(SiteTab::ExistingFiles::Keep) << true << 3 << 2;
    QTest::newRow("replace all") << int(SiteTab::ExistingFiles::Replace) << false << 3 << 3;
    QTest::newRow("keep both") << int(SiteTab::ExistingFiles::KeepBoth) << true << 4 << 3;
}

// R1's backup exists already (mode 0640) before the three readers are saved.
void TestSiteTabFiles::backupOfExistingFiles()
{
    QFETCH(int, existing);
    QFETCH(bool, oldKept);
    QFETCH(int, files);
    QFETCH(int, saved);
    QVERIFY(refresh());
    QCOMPARE(tab->model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        tab->model()->setChecked(row, true);
    QTemporaryDir folder;
    const QString r1 = folder.filePath("R1_127.0.0.11.block");
    // The old file has the size of a real block but holds only the letter o, so its content alone
    // tells it from a new backup.
    put(r1, QByteArray(720, 'o'));
    QFile::setPermissions(r1, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadGroup);

    QSignalSpy done(tab.get(), &SiteTab::workFinished);
    QVERIFY(tab->backupChecked(folder.path(), SiteTab::ExistingFiles(existing)));
    QVERIFY(done.wait(60000));

    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), files);
    QCOMPARE(contents(r1) == QByteArray(720, 'o'), oldKept);
    // Holds in all three modes: a replaced file keeps the 0640 it had and does not take the 0600
    // of a new backup.
    QCOMPARE(modeOf(r1), mode_t(0640));
    int verified = 0;
    for (const QString &name : QDir(folder.path()).entryList(QDir::Files)) {
        const QString path = folder.filePath(name);
        // The old file is passed over, so `verified` counts new backups only and must equal
        // `saved`.
        if (contents(path) == QByteArray(720, 'o'))
            continue;
        // Each new file is the reader's block, readable by its owner only.
        proto::ParameterBlock b;
        QVERIFY(proto::loadBlockFile(path.toStdString(), b).ok());
        // The reader is looked up by the address inside the saved block, not by the file name, so
        // a block saved under another reader's name does not go unnoticed by its content.
        const int reader = sim->readerAt(b.u32(proto::field::ip));
        QVERIFY(reader >= 0);
        QVERIFY(b == sim->reader(reader).block());
        if (path != r1)
            QCOMPARE(modeOf(path), mode_t(0600));
        ++verified;
    }
    QCOMPARE(verified, saved);
    QVERIFY2(status().contains(QStringLiteral("%1 backups saved").arg(saved)),
             qPrintable(status()));
}

// A run with failures logs a line for each failed reader, with its name,
// address and reason, besides the count.
void TestSiteTabFiles::backupNamesEachFailedReader()
{
    QVERIFY(refresh());
    SiteInventoryModel *m = tab->model();
    QCOMPARE(m->rowCount(), 3);
    // R3 did not answer the last refresh; a second reader claims R2's address.
    m->beginRefresh();
    // Only R1 and R2 reply between beginRefresh and endRefresh, which leaves R3 listed but marked
    // as silent.
    for (int row = 0; row < 3; ++row)
        if (m->reader(row).ip() != R3)
            m->addReply(m->reader(row).record, QDateTime::currentDateTime());
    m->endRefresh();
    // The twin has a name of its own and R2's address, so it gets a fourth row instead of updating
    // R2's. Both rows at that address must then be refused, as the address no longer tells which
    // reader is meant.
    proto::DISCOVER_DEV_T twin = m->reader(0).record;
    twin.setName("R2-TWIN");
    twin.setIp(R2);
    m->addReply(twin, QDateTime::currentDateTime());
    QCOMPARE(m->rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        m->setChecked(row, true);
    QTemporaryDir folder;
    // Under Keep this file makes R1 fail as well, so each of the four rows fails and none is
    // saved.
    put(folder.filePath("R1_127.0.0.11.block"), QByteArray(720, 'o'));

    QSignalSpy log(tab.get(), &SiteTab::logMessage);
    QSignalSpy done(tab.get(), &SiteTab::workFinished);
    QVERIFY(tab->backupChecked(folder.path(), SiteTab::ExistingFiles::Keep));
    QVERIFY(done.wait(60000));
    QStringList lines;
    for (const QList<QVariant> &l : qAsConst(log))
        lines << l.at(0).toString();
    // Sorting makes the checks independent of the order in which the lines were logged. The
    // summary comes first because "0" sorts before "R", and "R2 (" comes before "R2-TWIN" because
    // a space sorts before a hyphen.
    lines.sort();
    QCOMPARE(lines.size(), 5);
    QVERIFY2(lines[0].startsWith("0 backups saved in ") && lines[0].endsWith(", 4 failed."),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith("R1 (127.0.0.11): exists — "), qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith("R2 (127.0.0.12): refused — Another row"), qPrintable(lines[2]));
    QVERIFY2(lines[3].startsWith("R2-TWIN (127.0.0.12): refused — Another row"),
             qPrintable(lines[3]));
    QVERIFY2(lines[4].startsWith("R3 (127.0.0.13): refused — This reader did not answer"),
             qPrintable(lines[4]));
}

void TestSiteTabFiles::twoRowsNeverShareABackupFile()
{
    SiteInventoryModel *m = tab->model();
    m->beginRefresh();
    // The three names differ only in a character that becomes an underscore in a file name, and
    // they share one address, so all would end up as GATE_1_127.0.0.11.block. The second and third
    // get _2 and _3.
    for (const char *name : {"GATE#1", "GATE_1", "GATE 1"}) {
        proto::DISCOVER_DEV_T record;
        record.setName(name);
        record.setIp(R1);
        m->addReply(record, QDateTime::currentDateTime());
    }
    m->endRefresh();
    const QStringList paths = tab->backupPaths("/backups", {0, 1, 2});
    QCOMPARE(paths,
             QStringList({"/backups/GATE_1_127.0.0.11.block", "/backups/GATE_1_127.0.0.11_2.block",
                          "/backups/GATE_1_127.0.0.11_3.block"}));
}

void TestSiteTabFiles::loadIntoFormReadsOnlyBlockFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("block") << "block"
                           << "is in the setting form";
    QTest::newRow("pipe") << "pipe"
                          << "a pipe";
    QTest::newRow("endless device") << "/dev/zero"
                                    << "a device";
    QTest::newRow("too large") << "large"
                               << "exactly 720 bytes, this one more";
    QTest::newRow("folder") << "folder"
                            << "a folder";
}

// For kinds without a branch of their own, `kind` is itself the path, as with /dev/zero. The pipe
// has no writer, so a plain blocking open for reading would hang, and the device never reaches an
// end.
void TestSiteTabFiles::loadIntoFormReadsOnlyBlockFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QString path = folder.filePath("in.block");
    if (kind == "block")
        put(path, QByteArray(720, 0));
    else if (kind == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "large")
        put(path, QByteArray(10 << 20, 'x'));
    else if (kind == "folder")
        path = folder.path();
    else
        path = kind;
    int loaded = 0;
    connect(tab.get(), &SiteTab::formLoaded, this, [&loaded] { ++loaded; });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(tab->loadIntoForm(path), kind == "block");
    // Refused at once: the window never waits on a pipe or reads a device.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    // formLoaded must come once for the good block and not at all for a refused path.
    QCOMPARE(loaded, kind == "block" ? 1 : 0);
    QVERIFY2(status().contains(message), qPrintable(status()));
}

// The search ends half a second after the last reply, long before the
// time-out, with every reader and its firmware listed.
void TestSiteTabFiles::refreshEndsWhenQuiet()
{
    // The time-out is set above the 20 seconds allowed below, so a search that ended only by
    // timing out would fail.
    tab->setRefreshTimeout(30000);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(refresh());
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(tab->model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        QVERIFY(!tab->model()->reader(row).firmware.isEmpty());
}

void TestSiteTabFiles::refreshStopsListingAtItsLimit()
{
    // With three readers answering and room for two, one is left over, which is the "1 further
    // readers" in the message.
    tab->setMaxRows(2);
    QVERIFY(refresh());
    QCOMPARE(tab->model()->rowCount(), 2);
    QVERIFY2(status().contains("2 readers listed, the table's most; 1 further readers answered"),
             qPrintable(status()));
    // The next refresh keeps the rows it has and lists no third.
    QVERIFY(refresh());
    QCOMPARE(tab->model()->rowCount(), 2);
}

QTEST_MAIN(TestSiteTabFiles)
#include "tst_sitetab_files.moc"
