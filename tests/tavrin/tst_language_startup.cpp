// The window starts in the language of the system locale, with its direction.
#include "tavrin/widget.h"
#include "tests/tavrin/form_texts.h"

#include <QApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

class TestLanguageStartup : public QObject
{
    Q_OBJECT

private slots:
    void starts_in_system_language_data();
    void starts_in_system_language();
    void english_shows_source_texts();
};

void TestLanguageStartup::starts_in_system_language_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("language");    // label "Language"
    QTest::addColumn<QString>("static_ip");   // first item of comboBox_dhcp
    QTest::addColumn<QString>("test_device"); // title of tab 0
    QTest::addColumn<bool>("rtl");

    const QString en[] = {"Language", "Static IP", "Test device"};
    const QString zh[] = {"语言", "静态IP", "测试"};
    const QString ar[] = {"لغة", "IP ثابت", "جهاز اختبار"};
    const QString pt[] = {"Língua", "I.P. estático", "Dispositivo de teste"};
    const QString ja[] = {"言語", "固定IP", "試験装置"};
    QTest::newRow("en_US") << "en_US" << 0 << en[0] << en[1] << en[2] << false;
    QTest::newRow("de_DE") << "de_DE" << 0 << en[0] << en[1] << en[2] << false;
    QTest::newRow("fr_FR") << "fr_FR" << 0 << en[0] << en[1] << en[2] << false;
    QTest::newRow("he_IL (right to left, not offered)")
        << "he_IL" << 0 << en[0] << en[1] << en[2] << false;
    QTest::newRow("zh_CN") << "zh_CN" << 1 << zh[0] << zh[1] << zh[2] << false;
    QTest::newRow("zh_TW") << "zh_TW" << 1 << zh[0] << zh[1] << zh[2] << false;
    QTest::newRow("ar_SA") << "ar_SA" << 2 << ar[0] << ar[1] << ar[2] << true;
    QTest::newRow("ar_EG") << "ar_EG" << 2 << ar[0] << ar[1] << ar[2] << true;
    QTest::newRow("pt_BR") << "pt_BR" << 3 << pt[0] << pt[1] << pt[2] << false;
    QTest::newRow("pt_PT") << "pt_PT" << 3 << pt[0] << pt[1] << pt[2] << false;
    QTest::newRow("ja_JP") << "ja_JP" << 4 << ja[0] << ja[1] << ja[2] << false;
}

void TestLanguageStartup::starts_in_system_language()
{
    QFETCH(QString, locale);
    QFETCH(int, index);
    QFETCH(QString, language);
    QFETCH(QString, static_ip);
    QFETCH(QString, test_device);
    QFETCH(bool, rtl);

    QLocale::setDefault(QLocale(locale));
    Widget w;
    auto *box = w.findChild<QLanguageComboBox *>("comboBox_language");
    QVERIFY(box);
    QSignalSpy switches(box, &QLanguageComboBox::do_language_change);

    QCOMPARE(w.findChild<QLabel *>("label")->text(), language);
    QCOMPARE(w.findChild<QComboBox *>("comboBox_dhcp")->itemText(0), static_ip);
    QCOMPARE(w.findChild<QTabWidget *>("tabWidget")->tabText(0), test_device);
    QCOMPARE(box->currentIndex(), index);
    QCOMPARE(box->count(), 5);
    QCOMPARE(box->itemText(2), QString("العربية"));
    QCOMPARE(w.findChild<QLabel *>("label_ver")->text(), QString("V1.6.4"));
    QCOMPARE(QApplication::layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(w.isRightToLeft(), rtl);
    // Filling and selecting the box at start is not a user's choice.
    QCOMPARE(box->arming_state(), QLanguageComboBox::IDLE);
    QCOMPARE(switches.count(), 0);
}

// In English every text of the window is its source text: the English catalog
// loads and translates nothing, so the window matches one built with no
// catalog at all.
void TestLanguageStartup::english_shows_source_texts()
{
    QLocale::setDefault(QLocale("en_US"));
    Widget w;
    const FormTexts english = form_texts(&w);
    QVERIFY(!english.value("label_support").value(0).isEmpty());

    // The same window with its translator emptied.
    auto *translator = w.findChild<QTranslator *>();
    QVERIFY(translator);
    QCoreApplication::removeTranslator(translator);
    Widget bare;
    QCOMPARE(form_texts(&bare), english);
}

QTEST_MAIN(TestLanguageStartup)
#include "tst_language_startup.moc"
