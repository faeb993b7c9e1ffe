// The Site tab's input boxes: the filter box gets its clear button once the
// tab is shown, without the tab changing size for it; the search ranges are
// split at the comma each input method types.
#include "tavrin/sitetab.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

class TestSiteTabFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clearButtonOnceShown();
    void rangesSplitAtEveryComma_data();
    void rangesSplitAtEveryComma();

private:
    QTemporaryDir settings; // the tool's settings, away from the user's
};

void TestSiteTabFilter::initTestCase()
{
    QVERIFY(settings.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
}

void TestSiteTabFilter::clearButtonOnceShown()
{
    SiteTab tab;
    const QSize before = tab.minimumSizeHint();
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QCOMPARE(tab.minimumSizeHint(), before);

    const QList<QLineEdit *> edits = tab.findChildren<QLineEdit *>();
    QCOMPARE(edits.size(), 1);
    QLineEdit *filter = edits.first();
    QTest::keyClicks(filter, "Gate");
    auto *clear = filter->findChild<QToolButton *>();
    QVERIFY(clear);
    QTRY_VERIFY(clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(filter->text(), QString());
}

void TestSiteTabFilter::rangesSplitAtEveryComma_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("ranges");
    const QStringList two{"192.0.2.0/24", "198.51.100.7"};
    QTest::newRow("comma") << "192.0.2.0/24, 198.51.100.7" << two;
    QTest::newRow("full-width comma") << "192.0.2.0/24，198.51.100.7" << two;
    QTest::newRow("Arabic comma") << "192.0.2.0/24، 198.51.100.7" << two;
    QTest::newRow("all three, empty parts")
        << "192.0.2.0/24 ,،， 198.51.100.7 ، 203.0.113.9,"
        << QStringList{"192.0.2.0/24", "198.51.100.7", "203.0.113.9"};
}

// What the user types into the ranges dialog, as the tab keeps it.
void TestSiteTabFilter::rangesSplitAtEveryComma()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, ranges);
    SiteTab tab;
    auto *button = tab.findChild<QPushButton *>("pushButton_site_ranges");
    QVERIFY(button);
    // The dialog asks again after a range it refuses: the second time it is
    // cancelled, so a refusal fails the comparison below instead of hanging.
    int asked = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (asked++ == 0) {
            dialog->setTextValue(typed);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    poll.start(20);
    button->click();
    QCOMPARE(asked, 1);
    QCOMPARE(tab.searchRanges(), ranges);
}

QTEST_MAIN(TestSiteTabFilter)
#include "tst_sitetab_filter.moc"
