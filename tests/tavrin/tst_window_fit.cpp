// The window on a laptop: it opens and works on a 1366×768 screen in every
// language (its minimum size is at most 1280×720, the log pane in sight), no
// text of any tab is cut at that size, a language switch keeps the size the
// user gave the window, and starting it prints nothing on the terminal.
#include "tavrin/qlanguagecombobox.h"
#include "tavrin/siteinventorymodel.h"
#include "tavrin/sitetab.h"
#include "tavrin/widget.h"
#include "tests/tavrin/form_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace
{

const char *const LOCALES[] = {"en_US", "zh_CN", "ar_SA", "pt_BR", "ja_JP"};

// The window's size on a 1366×768 screen, with room for a panel and the
// window's frame.
const QSize LAPTOP(1280, 720);

QStringList printed;
void record(QtMsgType, const QMessageLogContext &, const QString &message)
{
    printed << message;
}

// Every text of `page` that its widget shows cut, one line each.
QStringList cut_texts(QWidget *page)
{
    QStringList faults;
    const auto check = [&faults](QWidget *w, const QString &text, int room) {
        const int need = w->fontMetrics().horizontalAdvance(text);
        if (!text.isEmpty() && need > room)
            faults << QStringLiteral("%1 \"%2\": %3 px, room for %4")
                          .arg(w->objectName(), text)
                          .arg(need)
                          .arg(room);
    };
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(page) || w->objectName().isEmpty())
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (!label->wordWrap())
                check(label, label->text(),
                      label->contentsRect().width() - qMax(0, label->indent()));
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.rect = button->rect();
            const QRect room =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            check(button, button->text(), room.width());
        } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.rect = box->rect();
            const QRect room =
                box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            check(box, box->text(), room.width());
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.rect = group->rect();
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            const QRect room = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                              QStyle::SC_GroupBoxLabel, group);
            // The style draws the title in bold, inside that rectangle.
            QFont bold = group->font();
            bold.setBold(true);
            const int need = QFontMetrics(bold).horizontalAdvance(group->title());
            // (A pixel's rounding between the two measures cuts nothing.)
            if (need > room.width() + 1 || room.right() > group->width())
                faults << QStringLiteral("%1 \"%2\": %3 px, room for %4")
                              .arg(group->objectName(), group->title())
                              .arg(need)
                              .arg(room.width());
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.rect = combo->rect();
            const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i)
                check(combo, combo->itemText(i), room.width());
        } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin);
            for (int i = 0; i < header->count(); ++i)
                if (!header->isSectionHidden(i))
                    check(header, header->model()->headerData(i, header->orientation()).toString(),
                          header->sectionSize(i) - 2 * margin);
        } else if (auto *table = qobject_cast<QTableView *>(w)) {
            // A cell is elided when it needs more than its column's width.
            const QAbstractItemModel *m = table->model();
            for (int row = 0; row < m->rowCount(); ++row)
                for (int column = 0; column < m->columnCount(); ++column) {
                    if (table->isColumnHidden(column))
                        continue;
                    const QModelIndex index = m->index(row, column);
                    const int need = table->sizeHintForIndex(index).width();
                    if (need > table->columnWidth(column))
                        faults << QStringLiteral("%1 cell \"%2\": %3 px, room for %4")
                                      .arg(table->objectName(), index.data().toString())
                                      .arg(need)
                                      .arg(table->columnWidth(column));
                }
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            // A tab's title is elided when its tab is narrower than the title.
            const int margin =
                2 * bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            for (int i = 0; i < bar->count(); ++i)
                if (bar->tabRect(i).width() <
                    bar->fontMetrics().horizontalAdvance(bar->tabText(i)) + margin / 2)
                    faults << QStringLiteral("tab \"%1\" cut").arg(bar->tabText(i));
        }
    }
    return faults;
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void fitsALaptop_data();
    void fitsALaptop();
    void switchKeepsTheSize();
    void startsQuietly();
};

void TestWindowFit::fitsALaptop_data()
{
    QTest::addColumn<int>("language");
    for (int i = 0; i < 5; ++i)
        QTest::newRow(LOCALES[i]) << i;
}

void TestWindowFit::fitsALaptop()
{
    QFETCH(int, language);
    if (language != 0 && language != 3 &&
        QFontDatabase().families(QFontDatabase::SimplifiedChinese).isEmpty())
        QSKIP("no font with CJK or Arabic glyphs here (scripts/install-deps installs them)");
    QLocale::setDefault(QLocale(LOCALES[language]));
    Widget w;
    QLocale::setDefault(QLocale::c());
    const QSize minimum = w.minimumSizeHint().expandedTo(w.minimumSize());
    QVERIFY2(minimum.width() <= LAPTOP.width() && minimum.height() <= LAPTOP.height(),
             qPrintable(
                 QStringLiteral("minimum size %1×%2").arg(minimum.width()).arg(minimum.height())));
    // The Site table holds a reader of the longest name a reader has (15
    // characters) and the two kinds of unknown senders of reports.
    SiteInventoryModel *site = w.findChild<SiteTab *>()->model();
    proto::DISCOVER_DEV_T record;
    record.setName("MAIN-ENTRANCE-W");
    record.setIp(0xC000020B); // 192.0.2.11
    site->addReply(record, QDateTime(QDate(2026, 12, 18), QTime(21, 37, 5)));
    const QDateTime reported(QDate(2026, 12, 18), QTime(22, 1, 44));
    site->noteReport(QHostAddress("192.0.2.250"), "", "0012345678", reported);
    site->noteReport(QHostAddress("192.0.2.251"), "20261218000042", "0012345678", reported);
    w.resize(LAPTOP);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), LAPTOP);

    auto *tabs = w.findChild<QTabWidget *>("tabWidget");
    auto *log = w.findChild<QPlainTextEdit *>("plainTextEdit_result");
    QStringList faults;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        // The log pane in sight, with room for a few lines, whatever the tab.
        const QRect pane(log->mapTo(&w, QPoint(0, 0)), log->size());
        if (!w.rect().contains(pane) || log->height() < 4 * log->fontMetrics().height())
            faults << QStringLiteral("%1: the log pane is out of sight (%2,%3 %4×%5)")
                          .arg(tabs->tabText(i))
                          .arg(pane.x())
                          .arg(pane.y())
                          .arg(pane.width())
                          .arg(pane.height());
        for (const QString &fault : cut_texts(tabs->widget(i)))
            faults << tabs->tabText(i) + ": " + fault;
    }
    // The top row and the tab titles.
    for (QWidget *top : {static_cast<QWidget *>(w.findChild<QLabel *>("label")),
                         static_cast<QWidget *>(w.findChild<QLabel *>("label_support"))})
        if (auto *label = qobject_cast<QLabel *>(top))
            if (label->fontMetrics().horizontalAdvance(label->text()) >
                label->contentsRect().width())
                faults << QStringLiteral("%1 \"%2\" cut").arg(label->objectName(), label->text());
    for (const QString &fault : cut_texts(tabs->tabBar()->parentWidget()))
        if (fault.startsWith(QLatin1String("tab ")))
            faults << fault;
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));
}

// The user shrank (or grew) the window; a new language, whose texts are
// longer or shorter, leaves it at that size.
void TestWindowFit::switchKeepsTheSize()
{
    QLocale::setDefault(QLocale(LOCALES[0]));
    Widget w;
    QLocale::setDefault(QLocale::c());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QSize chosen = LAPTOP;
    w.resize(chosen);
    QApplication::processEvents();
    QCOMPARE(w.size(), chosen);
    auto *box = w.findChild<QComboBox *>("comboBox_language");
    for (int language : {3, 1, 2, 4, 0}) {
        choose_from_list(box, language);
        QApplication::processEvents();
        QCOMPARE(w.size(), chosen);
    }
}

// Neither the language box's trace nor the form's connection by name says
// anything on the terminal as the window opens and a language is chosen.
void TestWindowFit::startsQuietly()
{
    printed.clear();
    const QtMessageHandler previous = qInstallMessageHandler(record);
    {
        QLocale::setDefault(QLocale(LOCALES[0]));
        Widget w;
        QLocale::setDefault(QLocale::c());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        choose_from_list(w.findChild<QComboBox *>("comboBox_language"), 4);
        QApplication::processEvents();
    }
    qInstallMessageHandler(previous);
    // What the offscreen platform says of itself is not the window's.
    printed.erase(
        std::remove_if(printed.begin(), printed.end(),
                       [](const QString &m) { return m.contains("This plugin does not support"); }),
        printed.end());
    QVERIFY2(printed.isEmpty(), qPrintable(printed.join('\n')));
}

QTEST_MAIN(TestWindowFit)
#include "tst_window_fit.moc"
