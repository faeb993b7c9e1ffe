// The Site tab's input boxes: the filter box gets its clear button once the
// tab is shown, without the tab changing size for it; the search ranges are
// split at the comma each input method types. Export saves the rows shown, as
// shown.
#include "tavrin/sitetab.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Each case builds a tab of its own and works it through its widgets, found by type or object
// name, with no reader on the network. The dialogs are modal, so the click that opens one does not
// return until it closes; a timer started before the click fills the dialog in and closes it from
// inside its event loop. The settings are moved to a temporary folder before the first tab exists.
class TestSiteTabFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clearButtonOnceShown();
    void rangesSplitAtEveryComma_data();
    void rangesSplitAtEveryComma();
    void exportWritesTheRowsShown();

private:
    QTemporaryDir settings; // the tool's settings, away from the user's
};

void TestSiteTabFilter::initTestCase()
{
    QVERIFY(settings.isValid());
    // Both formats are redirected, so it does not matter which one the tool uses. setPath has no
    // effect on QSettings objects that already exist, so this must run before a tab is made.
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
    // The filter box must be the tab's only line edit: this case takes the first one, and the
    // export case finds it without a name.
    QCOMPARE(edits.size(), 1);
    QLineEdit *filter = edits.first();
    QTest::keyClicks(filter, "Gate");
    auto *clear = filter->findChild<QToolButton *>();
    QVERIFY(clear);
    // The button shows only while the box holds text and may fade in, so its visibility is waited
    // for before the click.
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
    // The three separators in a row leave two empty parts and the trailing comma a third. All are
    // dropped and the spaces trimmed, so three ranges remain.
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
    // Ticks before the dialog is visible do nothing. The first tick that finds it enters the text
    // and accepts; a later one means the dialog came back, and cancels it.
    connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog->objectName() != "dialog_site_ranges")
            return;
        if (asked++ == 0) {
            dialog->findChild<QLineEdit *>("lineEdit_site_ranges")->setText(typed);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    poll.start(20);
    button->click();
    // Exactly one visit shows that the typed text was accepted the first time; a refusal would
    // make it 2.
    QCOMPARE(asked, 1);
    QCOMPARE(tab.searchRanges(), ranges);
}

void TestSiteTabFilter::exportWritesTheRowsShown()
{
    SiteTab tab;
    tab.show();
    SiteInventoryModel *m = tab.model();
    m->beginRefresh();
    const QDateTime seen(QDate(2026, 12, 15), QTime(8, 0, 0));
    const QList<QPair<std::string, uint32_t>> readers = {
        {"Gate A", 0xC000020Bu}, {"Hall", 0xC000020Cu}, {"Gate B", 0xC000020Du}};
    for (const auto &r : readers) {
        proto::ParameterBlock g;
        g.setU32(proto::field::ip, r.second);
        g.setU32(proto::field::netmask, 0xFFFFFF00u);
        g.setU32(proto::field::gateway, 0xC0000201u);
        g.setText(proto::field::server_addr, "10.0.0.5");
        g.setU32(proto::field::server_port, 80);
        m->addReply(proto::DISCOVER_DEV_T::make(r.first, g), seen);
    }
    m->endRefresh();
    tab.findChild<QLineEdit *>()->setText("Gate");
    // The filter hides Hall, and the descending sort puts Gate B before Gate A, the reverse of the
    // order added. The file can match only if the export follows both.
    tab.view()->sortByColumn(SiteInventoryModel::Name, Qt::DescendingOrder);

    QTemporaryDir dir;
    const QString path = dir.filePath("site.csv");
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // A failure here leaves only the lambda, so `answered` stays false and the check after the
        // click catches it too.
        QVERIFY(dialog);
        dialog->selectFile(path);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
        answered = true;
    });
    tab.findChild<QPushButton *>("pushButton_site_export")->click();
    QVERIFY(answered);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The whole file is compared, so the header, the row order, the empty Firmware and Result
    // fields and the final line break all count.
    QCOMPARE(
        QString::fromUtf8(saved.readAll()),
        QString(
            "Name,Address,Mode,Netmask,Gateway,Server,Port,Firmware,Seen,Result\n"
            "Gate B,192.0.2.13,Static,255.255.255.0,192.0.2.1,10.0.0.5,80,,2026-12-15 08:00:00,\n"
            "Gate A,192.0.2.11,Static,255.255.255.0,192.0.2.1,10.0.0.5,80,,2026-12-15 "
            "08:00:00,\n"));
}

QTEST_MAIN(TestSiteTabFilter)
#include "tst_sitetab_filter.moc"
