// The five catalogs: each loads from the resources, and every text that the
// form and the code translate has a finished translation in the four
// translated catalogs, except the texts that stay as they are.
#include "language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString ROOT = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../..";

struct Entry {
    QString translation;
    QString type; // "" when finished
    bool has_comment = false;
    bool numerus = false;
};

struct Catalog {
    QMap<QString, Entry> entries; // by source text
    QStringList contexts;
    QStringList duplicates;
};

Catalog read_ts(const QString &path)
{
    Catalog c;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return c;
    QXmlStreamReader xml(&f);
    QString source;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("context")) {
                xml.readNextStartElement();
                c.contexts << xml.readElementText();
            } else if (name == QLatin1String("message")) {
                entry = Entry();
                entry.numerus = xml.attributes().value("numerus") == QLatin1String("yes");
            } else if (name == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                entry.has_comment = true;
            } else if (name == QLatin1String("translation")) {
                entry.type = xml.attributes().value("type").toString();
                entry.translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            if (c.entries.contains(source))
                c.duplicates << source;
            c.entries.insert(source, entry);
        }
    }
    if (xml.hasError())
        c.contexts << ("XML error: " + xml.errorString());
    return c;
}

// Every translatable text of the form.
QSet<QString> form_texts()
{
    QSet<QString> texts;
    QFile f(ROOT + "/tavrin/widget.ui");
    if (!f.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("string") &&
            xml.attributes().value("notr") != QLatin1String("true")) {
            const QString text = xml.readElementText();
            if (!text.isEmpty())
                texts << text;
        }
    }
    return texts;
}

// Every literal the window's code hands to tr() (or marks for it).
QSet<QString> code_texts()
{
    QSet<QString> texts;
    // A text may be written as adjacent literals, which the compiler joins.
    const QRegularExpression call(
        R"re(\b(?:tr|QT_TR_NOOP|translate\(\s*"Widget"\s*,)\s*\(?\s*((?:"(?:[^"\\]|\\.)*"\s*)+))re");
    const QRegularExpression literal(R"re("((?:[^"\\]|\\.)*)")re");
    const QDir dir(ROOT + "/tavrin");
    for (const QString &name : dir.entryList({"*.cpp", "*.h"})) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString code = QString::fromUtf8(f.readAll());
        for (auto it = call.globalMatch(code); it.hasNext();) {
            QString text;
            const QString literals = it.next().captured(1);
            for (auto part = literal.globalMatch(literals); part.hasNext();)
                text += part.next().captured(1);
            text.replace(QLatin1String("\\\""), QLatin1String("\"")).replace("\\\\", "\\");
            texts << text;
        }
    }
    return texts;
}

// The texts the window's code writes to the log and to the report labels.
const QStringList CODE_TEXTS = {
    "%1 Please select device!",
    "%1 get parameter",
    "%1 get parameter success!",
    "%1 set network",
    "%1 set network parameter success!",
    "%1 set format",
    "%1 set format parameter success!",
    "%1 set exteral parameter",
    "%1 set exteral parameter success!",
    "%1 new device %2",
    "%1 device %2",
    "port must less then %1",
    "Success",
    "Fail",
    "In",
    "Out",
    "%1 UDP port 24582 could not be bound: %2. Close the other copy of this program or the "
    "program that holds the port, then press Search device again.",
    "%1 No reader answered the search within 2 s.",
    "%1 %2 did not answer within 2 s.",
    "Check the cable, that this computer and the readers are on the same network, that the "
    "firewall lets UDP ports 24582 and 24680 through, and that no other program uses UDP port "
    "24582.",
    "%1 The reader now has the address %2; later requests go there.",
    "port must be a whole number from 1 to %1",
    "Save log…",
    "%1 the log could not be saved: %2",
    "%1 %2 is not valid, nothing of this group was sent!",
    "%1 port %2 could not be opened: %3",
};

// Shown in English in every language: no catalog has it.
const QString NO_CARD = "%1 Computer no ethernet card!";

// Texts every catalog leaves as they are: numbers, addresses, rates, protocol
// and format names, the HTTP server languages.
bool stays_as_is(const QString &text, const QString &catalog)
{
    static const QRegularExpression number(R"(^[0-9.]+$)");
    static const QSet<QString> names = {"TCP HTTP", "TCP",  "UDP",   "HTTP",  "MQTT", "RS232",
                                        "WG26",     "WG34", "RS485", "ASCII", "HEX",  "6H",
                                        "8H",       "8H10D", "6H10D", "2H3D+4H5D", "PHP", "JSP",
                                        "C#",       "ASP",  "CGI",   "DNS1",  "DNS2", "V1.0"};
    if (number.match(text).hasMatch() || names.contains(text))
        return true;
    return catalog == "zh_cn" && (text == "ID" || text == "SN");
}

QStringList placeholders(const QString &text)
{
    static const QRegularExpression arg(R"(%(\d+))");
    QStringList found;
    for (auto it = arg.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    found.sort();
    return found;
}

QString catalog_file(int index)
{
    return QFileInfo(QString::fromLatin1(language_table()[index].catalog)).completeBaseName();
}

} // namespace

class TestLanguageCatalogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void catalog_data();
    void catalog();
    void fixed_translations_data();
    void fixed_translations();
    void punctuation_and_terms_data();
    void punctuation_and_terms();

private:
    QSet<QString> texts; // everything the window translates
};

void TestLanguageCatalogs::initTestCase()
{
    register_catalogs();
    const QSet<QString> form = form_texts();
    QVERIFY2(form.size() > 100, "the form's texts were not found");
    QVERIFY(form.contains("Orvanta Tavrin") && form.contains("Scan code fill light"));
    texts = form + code_texts();
    for (const QString &t : CODE_TEXTS)
        texts << t;
    texts.remove(NO_CARD);
}

void TestLanguageCatalogs::catalog_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        QTest::newRow(qPrintable(catalog_file(i))) << i;
}

void TestLanguageCatalogs::catalog()
{
    QFETCH(int, index);
    const QString name = catalog_file(index);
    const bool english = index == 0;

    QTranslator qm;
    QVERIFY2(qm.load(QString::fromLatin1(language_table()[index].catalog)), "does not load");
    const Catalog ts = read_ts(ROOT + "/translations/" + name + ".ts");
    QCOMPARE(ts.contexts, QStringList{"Widget"});
    QVERIFY2(ts.duplicates.isEmpty(), qPrintable(ts.duplicates.join(", ")));

    QStringList faults;
    for (const QString &text : texts) {
        if (!ts.entries.contains(text)) {
            faults << "missing: " + text;
            continue;
        }
        const Entry &e = ts.entries[text];
        if (!e.type.isEmpty())
            faults << e.type + ": " + text;
        if (e.has_comment || e.numerus)
            faults << "disambiguation or plural: " + text;
        const QString compiled = qm.translate("Widget", qPrintable(text));
        if (english) {
            // English shows the source: the catalog translates nothing.
            if (!e.translation.isEmpty() || !compiled.isEmpty())
                faults << "English translates: " + text;
            continue;
        }
        if (e.translation.isEmpty())
            faults << "empty: " + text;
        else if (stays_as_is(text, name) && e.translation != text)
            faults << "must stay as is: " + text + " -> " + e.translation;
        else if (!stays_as_is(text, name) && name != "pt_br" && e.translation == text)
            faults << "untranslated: " + text;
        if (compiled != e.translation)
            faults << "compiled catalog differs: " + text;
    }
    for (auto it = ts.entries.cbegin(); it != ts.entries.cend(); ++it)
        if (!english && placeholders(it.key()) != placeholders(it.value().translation))
            faults << "placeholders differ: " + it.key() + " -> " + it.value().translation;

    if (ts.entries.contains(NO_CARD) || !qm.translate("Widget", qPrintable(NO_CARD)).isNull())
        faults << "has " + NO_CARD;

    // The support address stays as it is in every translation.
    for (const QString &text : texts)
        if (text.startsWith("support: ")) {
            const QString address = text.section(' ', -1);
            QVERIFY(address.contains('@'));
            if (!english && !ts.entries.value(text).translation.contains(address))
                faults << "support address changed: " + ts.entries.value(text).translation;
        }

    QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join("\n")));
}

void TestLanguageCatalogs::fixed_translations_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("translations"); // zh, ar, pt, ja; "" = not fixed

    QTest::newRow("Language") << "Language" << QStringList{"语言", "لغة", "Língua", "言語"};
    QTest::newRow("Test device")
        << "Test device"
        << QStringList{"测试", "جهاز اختبار", "Dispositivo de teste", "試験装置"};
    QTest::newRow("Setting") << "Setting" << QStringList{"设置", "ضبط", "Configuração", "設定"};
    QTest::newRow("DHCP") << "DHCP"
                          << QStringList{"自动获取IP", "IP التلقائي", "IP automático", "自動IP"};
    QTest::newRow("Static IP") << "Static IP"
                               << QStringList{"静态IP", "رقم تعريف حاسوب ثابت", "I.P. estático",
                                              "固定IP"};
    QTest::newRow("AC Output") << "AC Output"
                               << QStringList{"门禁输出", "التحكم في الوصول الإخراج",
                                              "Saída de controle de acesso", "アクセス制御出力"};
    QTest::newRow("new device") << "%1 new device %2"
                                << QStringList{"%1 新设备 %2", "%1 جهاز جديد%2",
                                               "%1 novo dispositivo %2", "%1 新しいデバイス %2"};
    // "Open" and "Close" are also the fill light's items: words for a lamp
    // and a listener alike.
    QTest::newRow("Open") << "Open" << QStringList{"", "تشغيل", "Ligar", "オン"};
    QTest::newRow("Close") << "Close" << QStringList{"", "إيقاف", "Desligar", "オフ"};
    QTest::newRow("Time") << "Time" << QStringList{"", "", "Data/hora", "日時"};
    QTest::newRow("Set") << "Set" << QStringList{"", "ضبط", "", ""};
    const QList<QPair<QString, QString>> chinese = {
        {"%1 Please select device!", "%1 请选择设备!"},
        {"%1 get parameter", "%1 获取参数"},
        {"%1 get parameter success!", "%1 获取参数成功!"},
        {"%1 set network", "%1 设置网络"},
        {"%1 set network parameter success!", "%1 设置网络参数成功!"},
        {"%1 set format", "%1 设置格式"},
        {"%1 set format parameter success!", "%1 设置格式成功!"},
        {"%1 set exteral parameter", "%1 设置扩展参数"},
        {"%1 set exteral parameter success!", "%1 设置扩展参数成功!"},
        {"%1 device %2", "%1 设备 %2"},
        {"port must less then %1", "端口必须小于%1"},
        {"Success", "成功"},
        {"Fail", "失败"},
        {"In", "入"},
        {"Out", "出"},
    };
    for (const auto &row : chinese)
        QTest::newRow(qPrintable(row.first)) << row.first << QStringList{row.second, "", "", ""};
}

void TestLanguageCatalogs::fixed_translations()
{
    QFETCH(QString, source);
    QFETCH(QStringList, translations);
    for (int i = 0; i < translations.size(); ++i) {
        if (translations[i].isEmpty())
            continue;
        QTranslator qm;
        QVERIFY(qm.load(QString::fromLatin1(language_table()[i + 1].catalog)));
        QCOMPARE(qm.translate("Widget", qPrintable(source)), translations[i]);
    }
}

void TestLanguageCatalogs::punctuation_and_terms_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QStringList>("avoided"); // in no translation
    QTest::newRow("zh_cn") << "zh_cn" << QStringList{": "};
    // Sentences end with 。; one word for "format" (形式) and one for "type".
    QTest::newRow("ja_jp") << "ja_jp" << QStringList{"!", ": ", "フォーマット", "タイプ", "書式"};
}

void TestLanguageCatalogs::punctuation_and_terms()
{
    QFETCH(QString, catalog);
    QFETCH(QStringList, avoided);
    const Catalog ts = read_ts(ROOT + "/translations/" + catalog + ".ts");
    QStringList faults;
    for (auto it = ts.entries.cbegin(); it != ts.entries.cend(); ++it)
        for (const QString &a : avoided)
            if (it.value().translation.contains(a))
                faults << it.key() + " -> " + it.value().translation;
    QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join("\n")));
}

QTEST_MAIN(TestLanguageCatalogs)
#include "tst_language_catalogs.moc"
