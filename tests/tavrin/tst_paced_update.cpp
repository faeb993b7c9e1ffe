// The pacing of the window's updates: a burst is shown in a few updates, a
// large one part by part on the event loop's next passes, and nothing is lost,
// reordered or held back once asked for.
#include "tavrin/paced_update.h"

#include <QtTest>

namespace
{

// Lines waiting to be shown and those shown; each update shows at most `part`.
struct Feed {
    explicit Feed(int interval_ms, int part = 1 << 30)
        : update(interval_ms, [this, part] {
              ++updates;
              const int n = qMin(part, int(waiting.size()));
              shown += waiting.mid(0, n);
              waiting.erase(waiting.begin(), waiting.begin() + n);
              if (!waiting.isEmpty())
                  update.again();
          })
    {
    }
    void add(int from, int count)
    {
        for (int i = from; i < from + count; ++i)
            waiting << QString::number(i);
        update.request();
    }
    static QStringList numbers(int count)
    {
        QStringList l;
        for (int i = 0; i < count; ++i)
            l << QString::number(i);
        return l;
    }

    QStringList waiting, shown;
    int updates = 0;
    PacedUpdate update;
};

} // namespace

class TestPacedUpdate : public QObject
{
    Q_OBJECT

private slots:
    void burstGatheredWithinTheInterval();
    void largeBurstShownInPartsWithoutWaiting();
    void flushShowsEveryPart();
};

void TestPacedUpdate::burstGatheredWithinTheInterval()
{
    Feed feed(50);
    feed.add(0, 1);
    QCOMPARE(feed.shown, Feed::numbers(1)); // the first at once
    feed.add(1, 1);
    feed.add(2, 1);
    QCOMPARE(feed.updates, 1);
    QTRY_COMPARE(feed.shown, Feed::numbers(3)); // the others together
    QCOMPARE(feed.updates, 2);
}

void TestPacedUpdate::largeBurstShownInPartsWithoutWaiting()
{
    // An interval far longer than the test: only the passes can show the rest.
    Feed feed(60000, 500);
    feed.add(0, 1200);
    QCOMPARE(feed.shown.size(), 500);
    QCoreApplication::processEvents();
    QCOMPARE(feed.shown.size(), 1000);
    QCoreApplication::processEvents();
    QCOMPARE(feed.shown, Feed::numbers(1200));
    QCOMPARE(feed.updates, 3);
}

void TestPacedUpdate::flushShowsEveryPart()
{
    Feed feed(60000, 500);
    feed.add(0, 1);
    feed.add(1, 1199); // within the interval: waits
    QCOMPARE(feed.shown.size(), 1);
    feed.update.flush();
    QCOMPARE(feed.shown, Feed::numbers(1200));
    // Nothing is shown twice by a pass already asked for.
    QCoreApplication::processEvents();
    QCOMPARE(feed.shown, Feed::numbers(1200));
}

QTEST_GUILESS_MAIN(TestPacedUpdate)
#include "tst_paced_update.moc"
