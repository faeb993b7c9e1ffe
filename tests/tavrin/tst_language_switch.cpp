// A language chosen in the language box: the whole window in the new language,
// every value the user typed, chose or received kept, the direction, and
// exactly one switch.
#include "tavrin/widget.h"
#include "tests/tavrin/form_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace
{

const char *const LOCALES[] = {"en_US", "zh_CN", "ar_SA", "pt_BR", "ja_JP"};

// What a window started in `index`'s language shows.
FormTexts fresh_texts(int index)
{
    QLocale::setDefault(QLocale(LOCALES[index]));
    Widget w;
    return form_texts(&w);
}

// Changes what the user can change, so that a switch has something to lose.
void disturb(Widget &w)
{
    for (QComboBox *box : w.findChildren<QComboBox *>())
        if (box->objectName() != "comboBox_language")
            box->setCurrentIndex(box->count() - 1 - box->currentIndex() % 2);
    for (QLineEdit *edit : w.findChildren<QLineEdit *>())
        edit->setText(edit->objectName().right(3) + "12");
    for (QCheckBox *check : w.findChildren<QCheckBox *>())
        check->setChecked(!check->isChecked());
    for (const QString &name : value_labels())
        w.findChild<QLabel *>(name)->setText("x");
    // A report's status and direction words, shown in the window's language.
    QStringList values;
    w.parse_report_request("GET /qa/mcardsea?k1=7&k2=1&k3=S&k4=11&k5=1 HTTP/1.1\r\n\r\n", values);
}

// What a switch must keep: every index, text, check state and enabled state
// the user can change, the report labels apart from their words.
QStringList user_state(Widget &w)
{
    QStringList state;
    for (QComboBox *box : w.findChildren<QComboBox *>())
        if (box->objectName() != "comboBox_language")
            state << box->objectName() + " " + QString::number(box->currentIndex()) +
                         (box->isEnabled() ? "" : " disabled");
    for (QLineEdit *edit : w.findChildren<QLineEdit *>())
        state << edit->objectName() + " " + edit->text() + (edit->isEnabled() ? "" : " disabled");
    for (QCheckBox *check : w.findChildren<QCheckBox *>())
        state << check->objectName() + (check->isChecked() ? " on" : " off") +
                     (check->isEnabled() ? "" : " disabled");
    for (const char *name : {"label_id", "label_machine", "label_sn", "label_utc_time"})
        state << QString(name) + " " + w.findChild<QLabel *>(name)->text();
    return state;
}

} // namespace

class TestLanguageSwitch : public QObject
{
    Q_OBJECT

private slots:
    void switch_through_box_data();
    void switch_through_box();
    void same_language_again();
    void log_lines_read_in_the_language_direction_data();
    void log_lines_read_in_the_language_direction();
    void choice_items_keep_their_order_data();
    void choice_items_keep_their_order();
};

void TestLanguageSwitch::switch_through_box_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("choices");

    QTest::newRow("en -> zh") << 0 << QList<int>{1};
    QTest::newRow("en -> ar") << 0 << QList<int>{2};
    QTest::newRow("en -> pt") << 0 << QList<int>{3};
    QTest::newRow("en -> ja") << 0 << QList<int>{4};
    QTest::newRow("ar -> en") << 2 << QList<int>{0};
    QTest::newRow("ja -> ar -> pt -> en") << 4 << QList<int>{2, 3, 0};
}

void TestLanguageSwitch::switch_through_box()
{
    QFETCH(int, from);
    QFETCH(QList<int>, choices);

    QList<FormTexts> expected;
    for (int i = 0; i < 5; ++i)
        expected << fresh_texts(i);

    QLocale::setDefault(QLocale(LOCALES[from]));
    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *box = w.findChild<QLanguageComboBox *>("comboBox_language");
    QSignalSpy switches(box, &QLanguageComboBox::do_language_change);

    for (int choice : choices) {
        disturb(w);
        const QStringList before = user_state(w);
        switches.clear();
        choose_from_list(box, choice);

        QCOMPARE(switches.count(), 1);
        QCOMPARE(switches.at(0).at(0).toInt(), choice);
        QCOMPARE(box->currentIndex(), choice);
        QCOMPARE(QApplication::layoutDirection(), choice == 2 ? Qt::RightToLeft : Qt::LeftToRight);
        QCOMPARE(w.isRightToLeft(), choice == 2);

        // Every text as in a window started in that language: labels, buttons,
        // titles, items of every combo box. What the user set is not a text
        // of the language and stays.
        const FormTexts now = form_texts(&w);
        for (auto it = expected[choice].cbegin(); it != expected[choice].cend(); ++it)
            if (!it.key().startsWith("lineEdit_") && !value_labels().contains(it.key()))
                QCOMPARE(qPrintable(it.key() + ": " + now.value(it.key()).join('|')),
                         qPrintable(it.key() + ": " + it.value().join('|')));
        QCOMPARE(now.keys(), expected[choice].keys());
        QCOMPARE(user_state(w), before);
        // The report's words follow the language.
        QCOMPARE(w.findChild<QLabel *>("label_status")->text(),
                 QCoreApplication::translate("Widget", "Success"));
        QCOMPARE(w.findChild<QLabel *>("label_in_out")->text(),
                 QCoreApplication::translate("Widget", "In"));
        QCOMPARE(w.findChild<QLabel *>("label_ver")->text(), QString("V1.6.4"));
    }
}

// Picking the language already shown changes nothing and stays armed.
void TestLanguageSwitch::same_language_again()
{
    QLocale::setDefault(QLocale("ja_JP"));
    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *box = w.findChild<QLanguageComboBox *>("comboBox_language");
    QSignalSpy switches(box, &QLanguageComboBox::do_language_change);
    auto *baud = w.findChild<QComboBox *>("comboBox_uart_baudrate");
    QCOMPARE(baud->currentText(), QString("115200"));

    choose_from_list(box, 4);
    QCOMPARE(switches.count(), 0);
    QCOMPARE(box->arming_state(), QLanguageComboBox::ARMED);
    QCOMPARE(baud->currentText(), QString("115200"));
}

void TestLanguageSwitch::log_lines_read_in_the_language_direction_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("chosen"); // -1: none
    QTest::addColumn<bool>("right_to_left");
    QTest::newRow("en") << 0 << -1 << false;
    QTest::newRow("zh") << 1 << -1 << false;
    QTest::newRow("ar") << 2 << -1 << true;
    QTest::newRow("en -> ar") << 0 << 2 << true;
    QTest::newRow("ar -> en") << 2 << 0 << false;
}

// A log line begins with the time in Latin digits and words; in Arabic a
// right-to-left mark before it makes the line read from the right, as the
// window does.
void TestLanguageSwitch::log_lines_read_in_the_language_direction()
{
    QFETCH(int, start);
    QFETCH(int, chosen);
    QFETCH(bool, right_to_left);
    QLocale::setDefault(QLocale(LOCALES[start]));
    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (chosen >= 0)
        choose_from_list(w.findChild<QLanguageComboBox *>("comboBox_language"), chosen);
    // Nothing is selected: the window logs that it needs a reader.
    QTest::mouseClick(w.findChild<QPushButton *>("pushButton_get_parameter"), Qt::LeftButton);
    auto *pane = w.findChild<QPlainTextEdit *>("plainTextEdit_result");
    const QTextBlock line = pane->document()->lastBlock();
    QVERIFY(!line.text().isEmpty());
    QCOMPARE(line.text().startsWith(QChar(0x200F)), right_to_left);
    QCOMPARE(line.textDirection(), right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
}

void TestLanguageSwitch::choice_items_keep_their_order_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("choices");
    QTest::newRow("ar") << 2 << QList<int>{};
    QTest::newRow("en -> ar") << 0 << QList<int>{2};
    QTest::newRow("ar -> en") << 2 << QList<int>{0};
    QTest::newRow("ar -> ja -> ar") << 2 << QList<int>{4, 2};
}

// "C#" in the HTTP server language box reads "C#" in every direction: laid
// out in the window's direction, its "#" stands right of its "C".
void TestLanguageSwitch::choice_items_keep_their_order()
{
    QFETCH(int, start);
    QFETCH(QList<int>, choices);
    QLocale::setDefault(QLocale(LOCALES[start]));
    Widget w;
    for (int choice : choices)
        choose_from_list(w.findChild<QLanguageComboBox *>("comboBox_language"), choice);
    auto *box = w.findChild<QComboBox *>("comboBox_http_language");
    const QString text = box->itemText(2);
    QVERIFY2(text.startsWith("C#"), qPrintable(text));
    QTextLayout layout(text, box->font());
    QTextOption option;
    option.setTextDirection(w.layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QVERIFY2(line.cursorToX(1) < line.cursorToX(2),
             qPrintable(QStringLiteral("'#' of \"%1\" is drawn left of 'C' (%2, %3)")
                            .arg(text)
                            .arg(line.cursorToX(1))
                            .arg(line.cursorToX(2))));
}

QTEST_MAIN(TestLanguageSwitch)
#include "tst_language_switch.moc"
