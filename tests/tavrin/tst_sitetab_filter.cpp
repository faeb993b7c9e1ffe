// The Site tab's filter box: it gets its clear button once the tab is shown,
// without the tab changing size for it.
#include "tavrin/sitetab.h"

#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

class TestSiteTabFilter : public QObject
{
    Q_OBJECT

private slots:
    void clearButtonOnceShown();
};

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

QTEST_MAIN(TestSiteTabFilter)
#include "tst_sitetab_filter.moc"
