// The Site tab and the site's journal, against simulated readers on loopback:
// an apply recorded once with its fields, the question asked before anything
// is sent when the journal cannot be written, readers changed behind the
// tools' back marked with their fields, a reader's history, and the handover
// document in the window's language, never replacing a file unasked.
#include "protocol/parameters.h"
#include "readersim/readermodel.h"
#include "readersim/readerspec.h"
#include "readersim/simulator.h"
#include "site/journal.h"
#include "tavrin/language.h"
#include "tavrin/setting_form.h"
#include "tavrin/sitetab.h"
#include "tests/support/factory_readers.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace
{

constexpr quint32 R1 = 0x7F00000B; // 127.0.0.11
constexpr quint32 R2 = 0x7F00000C;

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSiteTabJournal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void applyIsRecordedOnce();
    void unusableJournalAsksBeforeSending_data();
    void unusableJournalAsksBeforeSending();
    void changesBehindTheToolsAreMarked();
    void handoverDocument();

private:
    bool refresh();
    bool waitForRun(const std::function<bool()> &start);
    // Applies buzzer = `buzzer` to the checked rows: the preview, then the send.
    bool applyBuzzer(uint8_t buzzer);
    // Answers the next question box with the button whose text is `button`;
    // the box's text goes to `asked`.
    void answerQuestion(const QString &button);
    QString journalPath() const { return data.filePath("reader-tools/journal.sqlite"); }
    QString status() const;

    QTemporaryDir data;
    std::unique_ptr<readersim::Simulator> sim;
    std::unique_ptr<SiteTab> tab;
    FormValues form;
    QString asked;
};

void TestSiteTabJournal::init()
{
    // Each case has a journal of its own.
    QVERIFY(data.isValid());
    QDir(data.path()).removeRecursively();
    QDir().mkpath(data.path());
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    sim = std::make_unique<readersim::Simulator>();
    QVERIFY(addFactoryReaders(*sim, {{"R1", R1}, {"R2", R2}}));
    QString error;
    QVERIFY2(sim->start(proto::SEARCH_PORT, proto::COMMAND_PORT, &error), qPrintable(error));
    tab = std::make_unique<SiteTab>();
    tab->setFormSource([this] { return form; }, [](const QString &f) { return f; });
    QVERIFY(tab->setSearchRanges({"127.0.0.8/29"}));
    asked.clear();
}

void TestSiteTabJournal::cleanup()
{
    tab.reset();
    sim.reset();
}

bool TestSiteTabJournal::waitForRun(const std::function<bool()> &start)
{
    QSignalSpy done(tab.get(), &SiteTab::workFinished);
    return start() && done.wait(60000);
}

bool TestSiteTabJournal::refresh()
{
    return waitForRun([this] { return tab->refresh(); }) && tab->model()->rowCount() == 2;
}

bool TestSiteTabJournal::applyBuzzer(uint8_t buzzer)
{
    // The form as filled from R1, with the buzzer edited.
    const FormValues filled = formFromBlock(sim->reader(0).block());
    tab->setFilledForm(filled, true);
    form = filled;
    form["buzzer"].index = buzzer;
    if (!waitForRun([this] { return tab->applyToChecked(GroupChoice{false, false, true}); }))
        return false;
    QSignalSpy done(tab.get(), &SiteTab::workFinished);
    return tab->sendPreview() && done.wait(60000);
}

void TestSiteTabJournal::answerQuestion(const QString &button)
{
    // Polled: the box runs its own event loop once it is shown.
    auto *timer = new QTimer(tab.get());
    connect(timer, &QTimer::timeout, this, [this, timer, button] {
        for (QMessageBox *box : tab->findChildren<QMessageBox *>()) {
            if (!box->isVisible())
                continue;
            asked = box->text();
            timer->stop();
            timer->deleteLater();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == button) {
                    b->click();
                    return;
                }
            // Not the buttons expected: the box is closed and the case fails.
            asked += " [no button " + button + "]";
            box->escapeButton()->click();
            return;
        }
    });
    timer->start(20);
}

QString TestSiteTabJournal::status() const
{
    return tab->findChild<QLabel *>("label_site_status")->text();
}

void TestSiteTabJournal::applyIsRecordedOnce()
{
    QVERIFY(refresh());
    tab->model()->setChecked(tab->model()->find("R1", R1), true);
    const uint8_t before = sim->reader(0).block().u8(proto::field::buzzer);
    QVERIFY(applyBuzzer(before ? 0 : 1));
    QCOMPARE(sim->reader(0).block().u8(proto::field::buzzer), uint8_t(before ? 0 : 1));

    site::Journal journal;
    QVERIFY2(journal.open(journalPath(), site::currentIdentity("test", "0")),
             qPrintable(journal.lastError()));
    const QVector<site::AttemptRecord> attempts = journal.attempts();
    QCOMPARE(attempts.size(), 1);
    const site::AttemptRecord &a = attempts.first();
    QCOMPARE(a.tool, QString("tavrin"));
    QCOMPARE(a.kind, QString("apply"));
    QCOMPARE(a.readerName, QString("R1"));
    QCOMPARE(a.address, QString("127.0.0.11"));
    QCOMPARE(a.result, QString("verified"));
    QCOMPARE(a.changed, QString("true"));
    QCOMPARE(a.fields.size(), 1);
    QCOMPARE(a.fields[0].field, QString("buzzer"));
    QVERIFY(a.fields[0].before != a.fields[0].after);
    QVERIFY(a.fields[0].sent && a.fields[0].acknowledged && a.fields[0].verified);
    // The preview read is no write: R2, unchecked, has nothing either.
    QVERIFY(journal.attempts({"R2", {}}).isEmpty());
}

void TestSiteTabJournal::unusableJournalAsksBeforeSending_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("sent");
    QTest::newRow("cancel") << "Cancel" << false;
    QTest::newRow("write without recording") << "Write without recording" << true;
}

// The journal's file is no journal: the user is asked before the write.
void TestSiteTabJournal::unusableJournalAsksBeforeSending()
{
    QFETCH(QString, answer);
    QFETCH(bool, sent);
    QVERIFY(refresh());
    tab->model()->setChecked(tab->model()->find("R1", R1), true);
    QDir().mkpath(QFileInfo(journalPath()).path());
    const QByteArray garbage("this is no database, and it stays as it is\n");
    {
        QFile f(journalPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    const proto::ParameterBlock block = sim->reader(0).block();
    QSignalSpy changed(sim.get(), &readersim::Simulator::blockChanged);
    QStringList setCommands;
    connect(sim.get(), &readersim::Simulator::logLine, this, [&](const QString &line) {
        if (line.contains("set"))
            setCommands << line;
    });
    sim->setLogging(true);

    answerQuestion(answer);
    const uint8_t buzzer = block.u8(proto::field::buzzer) ? 0 : 1;
    const FormValues filled = formFromBlock(block);
    tab->setFilledForm(filled, true);
    form = filled;
    form["buzzer"].index = buzzer;
    QVERIFY(waitForRun([this] { return tab->applyToChecked(GroupChoice{false, false, true}); }));
    QSignalSpy done(tab.get(), &SiteTab::workFinished);
    QCOMPARE(tab->sendPreview(), sent);
    QVERIFY2(asked.contains("The site journal cannot be written") &&
                 asked.contains(journalPath()) && asked.contains("Write without recording it?"),
             qPrintable(asked));
    if (sent) {
        QVERIFY(done.wait(60000));
        QCOMPARE(sim->reader(0).block().u8(proto::field::buzzer), buzzer);
    } else {
        // What the reader holds and logged shows nothing was sent.
        QTest::qWait(300);
        QVERIFY(sim->reader(0).block() == block);
        QCOMPARE(changed.count(), 0);
        QVERIFY2(setCommands.isEmpty(), qPrintable(setCommands.join('\n')));
        QVERIFY2(status().contains("Nothing was sent"), qPrintable(status()));
    }
    QCOMPARE(contents(journalPath()), garbage);
}

void TestSiteTabJournal::changesBehindTheToolsAreMarked()
{
    QVERIFY(refresh());
    SiteInventoryModel *m = tab->model();
    const int r1 = m->find("R1", R1), r2 = m->find("R2", R2);
    m->setChecked(r1, true);
    QVERIFY(applyBuzzer(sim->reader(0).block().u8(proto::field::buzzer) ? 0 : 1));
    // Another tool changes R1's server port; R2 was never recorded.
    proto::ParameterBlock b = sim->reader(0).block();
    b.setU32(proto::field::server_port, 9999);
    sim->reader(0).setBlock(b);
    m->setChecked(r2, true);

    QVERIFY(waitForRun([this] { return tab->checkForChanges(); }));
    QCOMPARE(m->reader(r1).drift, QString("server_port"));
    QVERIFY(
        m->index(r1, SiteInventoryModel::Name).data(Qt::ToolTipRole).toString().contains("→ 9999"));
    QVERIFY(m->index(r1, SiteInventoryModel::Result).data().toString().contains("server_port"));
    QVERIFY(m->reader(r2).drift.isEmpty());
    QVERIFY2(status().contains("1 changed since the journal's last record"), qPrintable(status()));

    // The history of R1, newest last: the write with its field, then the read
    // that found the port changed.
    const QVector<site::HistoryEntry> h = tab->history(r1);
    QCOMPARE(h.size(), 2);
    QVERIFY(h[0].write && h[0].fields.size() == 1 && h[0].fields[0].field == "buzzer");
    QCOMPARE(h[1].kind, QString("drift"));
    QCOMPARE(h[1].result, QString("changed"));
    QCOMPARE(h[1].fields.size(), 1);
    QCOMPARE(h[1].fields[0].after, QString("9999"));

    // A check right after compares with the last one: nothing new.
    QVERIFY(waitForRun([this] { return tab->checkForChanges(); }));
    QVERIFY(m->reader(r1).drift.isEmpty());
}

void TestSiteTabJournal::handoverDocument()
{
    QVERIFY(refresh());
    tab->model()->setChecked(tab->model()->find("R1", R1), true);
    QVERIFY(applyBuzzer(sim->reader(0).block().u8(proto::field::buzzer) ? 0 : 1));
    QTemporaryDir out;
    const QString html = out.filePath("site.html");

    // In the window's language: Japanese here.
    register_catalogs();
    QTranslator translator;
    switch_language(&translator, language_index(QLocale::Japanese));
    QVERIFY(tab->exportHandover(html, false));
    const QString page = QString::fromUtf8(contents(html));
    switch_language(&translator, 0);
    QVERIFY(page.contains("lang=\"ja\""));
    QVERIFY2(page.contains(QString::fromUtf8("サイト引き渡し")) && !page.contains("Site handover"),
             "the title is not in Japanese");
    QVERIFY(page.contains("R1") && page.contains("127.0.0.11"));

    // An existing file is replaced only when asked to.
    QVERIFY(!tab->exportHandover(html, false));
    QVERIFY2(status().contains("exists"), qPrintable(status()));
    QCOMPARE(QString::fromUtf8(contents(html)), page);
    QVERIFY(tab->exportHandover(html, true));
    QVERIFY(page != QString::fromUtf8(contents(html)));

    const QString pdf = out.filePath("site.pdf");
    QVERIFY(tab->exportHandover(pdf, false));
    QVERIFY(contents(pdf).startsWith("%PDF"));
    QVERIFY(!tab->exportHandover(out.filePath("site.txt"), false));
}

QTEST_MAIN(TestSiteTabJournal)
#include "tst_sitetab_journal.moc"
