// The five catalogs: each loads from the resources, and every text that the
// form and the code translate has a finished translation in the four
// translated catalogs, except the texts that stay as they are.
#include "tavrin/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace
{

const QString ROOT = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../..";

struct Entry {
    QString translation; // the first form of a plural
    QStringList forms;   // every form of a plural
    QString type;        // "" when finished
    bool numerus = false;
};

// A message is known by its source text and its disambiguation, written as
// Qt writes them: "source\x04disambiguation", or the source alone.
QString message_key(const QString &source, const QString &comment)
{
    return comment.isEmpty() ? source : source + QChar(4) + comment;
}

QString source_of(const QString &key)
{
    return key.section(QChar(4), 0, 0);
}

QString comment_of(const QString &key)
{
    return key.section(QChar(4), 1);
}

// How a message is named in a failure: "Open" [fill light].
QString shown(const QString &key)
{
    const QString comment = comment_of(key);
    return '"' + source_of(key) + '"' + (comment.isEmpty() ? QString() : " [" + comment + "]");
}

struct Catalog {
    QMap<QString, QMap<QString, Entry>> entries; // by context, then by message_key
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
    QString comment;
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("context")) {
                xml.readNextStartElement();
                context = xml.readElementText();
                c.contexts << context;
            } else if (name == QLatin1String("message")) {
                entry = Entry();
                comment.clear();
                entry.numerus = xml.attributes().value("numerus") == QLatin1String("yes");
            } else if (name == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                comment = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                entry.type = xml.attributes().value("type").toString();
                if (!entry.numerus)
                    entry.translation = xml.readElementText();
            } else if (name == QLatin1String("numerusform")) {
                entry.forms << xml.readElementText();
                entry.translation = entry.forms.first();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            const QString key = message_key(source, comment);
            if (c.entries[context].contains(key))
                c.duplicates << shown(key);
            c.entries[context].insert(key, entry);
        }
    }
    if (xml.hasError())
        c.contexts << ("XML error: " + xml.errorString());
    return c;
}

// Every translatable text of a Designer form of the window ("widget.ui"), with
// its disambiguation, under the form's translation context (its class name).
QPair<QString, QSet<QString>> form_texts(const QString &form)
{
    QPair<QString, QSet<QString>> texts;
    QFile f(ROOT + "/tavrin/" + form);
    if (!f.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("class") && texts.first.isEmpty())
            texts.first = xml.readElementText();
        if (xml.isStartElement() && xml.name() == QLatin1String("string") &&
            xml.attributes().value("notr") != QLatin1String("true")) {
            const QString comment = xml.attributes().value("comment").toString();
            const QString text = xml.readElementText();
            if (!text.isEmpty())
                texts.second << message_key(text, comment);
        }
    }
    return texts;
}

// The Site tab has a context of its own; its form and code live in the files
// named after it (sitetab*, siteinventorymodel*, sitetableproxy*). Each of its
// dialogs is a form of its own (site*dialog.ui), whose class is its context.
const QString SITE_CONTEXT = "SiteTab";

bool is_site_context(const QString &context)
{
    return context.startsWith(QLatin1String("Site"));
}

QString context_of_file(const QString &name)
{
    return name.startsWith("site") ? SITE_CONTEXT : QStringLiteral("Widget");
}

// Every literal the window's code hands to tr() (or marks for it), by context.
QMap<QString, QSet<QString>> code_texts()
{
    QMap<QString, QSet<QString>> texts;
    // A text may be written as adjacent literals; they are one text.
    const QRegularExpression call(
        R"re(\b(?:tr|QT_TR_NOOP|QT_TR_N_NOOP|(?:translate|QT_TRANSLATE_NOOP)\(\s*"(\w+)"\s*,)\s*\(?\s*((?:"(?:[^"\\]|\\.)*"\s*)+))re");
    const QRegularExpression literal(R"re("((?:[^"\\]|\\.)*)")re");
    const QDir dir(ROOT + "/tavrin");
    for (const QString &name : dir.entryList({"*.cpp", "*.h"})) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString code = QString::fromUtf8(f.readAll());
        for (auto it = call.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString text;
            for (auto part = literal.globalMatch(m.captured(2)); part.hasNext();)
                text += part.next().captured(1);
            text.replace(QLatin1String("\\n"), QLatin1String("\n"));
            text.replace(QLatin1String("\\\""), QLatin1String("\"")).replace("\\\\", "\\");
            texts[m.captured(1).isEmpty() ? context_of_file(name) : m.captured(1)] << text;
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
    static const QSet<QString> names = {"TCP HTTP", "TCP",   "UDP",   "HTTP",      "MQTT", "RS232",
                                        "WG26",     "WG34",  "RS485", "ASCII",     "HEX",  "6H",
                                        "8H",       "8H10D", "6H10D", "2H3D+4H5D", "PHP",  "JSP",
                                        "C#",       "ASP",   "CGI",   "DNS1",      "DNS2", "V1.0"};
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

// Plural forms a catalog gives each %n text: as many as Qt's rules for the
// language have.
int plural_forms(const QString &catalog)
{
    static const QMap<QString, int> forms = {
        {"en_us", 2}, {"zh_cn", 1}, {"ar_sa", 6}, {"pt_br", 2}, {"ja_jp", 1}};
    return forms.value(catalog);
}

// Every text the catalogs must keep as the windows' design gives it: exempt
// from the punctuation and term rules below, which came later.
struct Fixed {
    QString source;
    QStringList translations; // zh, ar, pt, ja; "" = not fixed
};

QList<Fixed> fixed_texts()
{
    QList<Fixed> fixed = {
        {"Language", {"语言", "لغة", "Língua", "言語"}},
        {"Test device", {"测试", "جهاز اختبار", "Dispositivo de teste", "試験装置"}},
        {"Setting", {"设置", "ضبط", "Configuração", "設定"}},
        {"DHCP", {"自动获取IP", "IP التلقائي", "IP automático", "自動IP"}},
        // The Arabic of the design read "fixed computer identification
        // number"; nothing stored or sent depends on it.
        {"Static IP", {"静态IP", "IP ثابت", "I.P. estático", "固定IP"}},
        {"AC Output",
         {"门禁输出", "التحكم في الوصول الإخراج", "Saída de controle de acesso",
          "アクセス制御出力"}},
        {"%1 new device %2",
         {"%1 新设备 %2", "%1 جهاز جديد%2", "%1 novo dispositivo %2", "%1 新しいデバイス %2"}},
    };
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
        fixed << Fixed{row.first, {row.second, "", "", ""}};
    return fixed;
}

bool is_fixed(const QString &context, const QString &key)
{
    if (context != "Widget")
        return false;
    for (const Fixed &f : fixed_texts())
        if (f.source == key)
            return true;
    return false;
}

// ---- Punctuation ----------------------------------------------------------
//
// Chinese and Japanese write full-width marks (，：；？！（）、。) in their
// sentences. A half-width , : ; ? ! ( ) is right only between two pieces of
// Latin text, as in "192.0.2.0/24, 198.51.100.7", and in the patterns of a file
// type "(*.csv)", which the file dialog reads. Arabic writes its own comma ،,
// semicolon ؛ and question mark ؟ with the same exceptions. Every language
// ends a text with the mark the English text ends with, in its own form: a
// text that opens a dialog keeps its "…", a label keeps its colon. Nobody
// writes "..." for "…".

bool latin(QChar c)
{
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || QStringLiteral("/.*_-@").contains(c));
}

// The nearest character that is not a space, walking from `i` by `step`; a
// placeholder's digit counts as no text at all (its value may be anything).
QChar neighbour(const QString &t, int i, int step)
{
    for (i += step; i >= 0 && i < t.size(); i += step) {
        if (t[i] == ' ')
            continue;
        if (t[i].isDigit() && i > 0 && t[i - 1] == '%')
            return QChar();
        if (t[i] == '%' && i + 1 < t.size() && (t[i + 1].isDigit() || t[i + 1] == 'n'))
            return QChar();
        if (t[i] == 'n' && i > 0 && t[i - 1] == '%')
            return QChar();
        return t[i];
    }
    return QChar();
}

// The end marks of English and their form in each language.
QString end_mark(const QString &text)
{
    for (const QString &m : {"…", ".", ":", "?", "!"})
        if (text.endsWith(m))
            return m;
    return QString();
}

QStringList accepted_end_marks(const QString &catalog, const QString &mark)
{
    const bool wide = catalog == "zh_cn" || catalog == "ja_jp";
    if (mark == "…")
        return {"…"};
    if (mark == ".")
        return wide ? QStringList{"。"} : QStringList{"."};
    if (mark == ":")
        return wide ? QStringList{"："} : QStringList{":"};
    if (mark == "?")
        return wide ? QStringList{"？"} : catalog == "ar_sa" ? QStringList{"؟"} : QStringList{"?"};
    // Japanese ends an exclamation calmly, with 。.
    return catalog == "ja_jp" ? QStringList{"。", "！"}
           : wide             ? QStringList{"！"}
                              : QStringList{"!"};
}

// What is wrong with the punctuation of `translation` (of `source`) in
// `catalog`, one line per fault; none for a sound text.
QStringList punctuation_faults(const QString &catalog, const QString &source,
                               const QString &translation)
{
    QStringList faults;
    if (translation.contains("..."))
        faults << "\"...\": write \"…\"";
    if (catalog == "en_us" || translation.isEmpty())
        return faults;

    QString marks; // the half-width marks this language writes in its own form
    QString own;
    if (catalog == "zh_cn" || catalog == "ja_jp") {
        marks = ",:;?!()";
        own = catalog == "zh_cn" ? "，：；？！（）" : "、：；？。（）";
    } else if (catalog == "ar_sa") {
        marks = ",;?";
        own = "،؛؟";
    }
    if (!marks.isEmpty()) {
        // The patterns of file types stay as the file dialog reads them.
        static const QRegularExpression pattern(R"(\(\*[^)]*\)|;;)");
        QString t = translation;
        for (auto it = pattern.globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            t.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), 'x'));
        }
        for (int i = 0; i < t.size(); ++i) {
            const int k = marks.indexOf(t[i]);
            if (k < 0)
                continue;
            const QChar before = neighbour(t, i, -1), after = neighbour(t, i, +1);
            if (!before.isNull() && !after.isNull() && latin(before) && latin(after))
                continue;
            // One pass: the quoted piece may hold placeholders of its own.
            faults << QString("half-width \"%1\" at \"%2\": write \"%3\"")
                          .arg(QString(t[i]), translation.mid(qMax(0, i - 4), 9), QString(own[k]));
        }
    }
    const QString mark = end_mark(source);
    if (!mark.isEmpty()) {
        const QStringList accepted = accepted_end_marks(catalog, mark);
        bool ends = false;
        for (const QString &a : accepted)
            ends = ends || translation.endsWith(a);
        if (!ends)
            faults << QString("ends without \"%1\" (the English ends with \"%2\")")
                          .arg(accepted.join("\" or \""), mark);
    }
    return faults;
}

// ---- Terms ----------------------------------------------------------------
//
// One word for each thing the windows name, in each language: an English text
// that names it (matched by `source`) is translated with `term`, and never
// with one of `avoided`. The word for a reader is the one the windows' design
// gives the log ("%1 new device %2"), in every tab; varnel's table, the menu
// entries and the package's metainfo follow the same table (see
// other_texts() below).

struct Term {
    QString concept;
    QString source;  // English words naming the concept
    QString term;    // the word every translation of them uses
    QString avoided; // words that name the concept otherwise; "" = none
};

const QString READER = R"(\b(readers?|devices?)\b)";
const QString CHECKED = R"(\b(checked|[Cc]heck (all|none|at least)))";
const QString NETWORK = R"(\b[Nn]etwork\b)";
const QString FORMAT = R"(\b[Ff]ormat\b)";
const QString EXTERNAL = R"(\b[Ee]xt?ernal\b|\bexteral\b)";
const QString VERIFY = R"(\bverif(y|ied|ying)\b)";
const QString BACKUP = R"(\b[Bb]ack ?ups?\b)";
const QString RESTORE = R"(\b[Rr]estor(e|ed|ing)\b)";
// "Export report…" names the handover document, not a reader's report.
const QString REPORT = R"((?<!Export )\b[Rr]eport(s|ed)?\b)";
const QString SEARCH = R"(\b[Ss]earch(es|ed|ing)?\b)";
const QString COMPUTER = R"(\bthis computer\b)";
const QString PARAMETER = R"(\b[Pp]arameters?\b)";

QList<Term> terms(const QString &catalog)
{
    if (catalog == "zh_cn")
        return {{"reader", READER, "设备", "读卡器|读头|阅读器"},
                {"checked", CHECKED, "勾选", "选择|所选|全选"},
                {"network group", NETWORK, "网络", ""},
                {"format group", FORMAT, "格式", ""},
                {"external group", EXTERNAL, "扩展", "外部"},
                {"verify", VERIFY, "验证", "校验|核实"},
                {"backup", BACKUP, "备份", ""},
                {"restore", RESTORE, "恢复", "还原"},
                {"this computer", COMPUTER, "本机", "这台电脑|本电脑"},
                {"buzzer", R"(\b[Bb]uzzer\b)", "蜂鸣器", "喇叭"}};
    if (catalog == "ja_jp")
        return {{"reader", READER, "デバイス", "リーダー|機器"},
                {"checked", CHECKED, "チェック", "選択|解除"},
                {"network group", NETWORK, "ネットワーク", ""},
                {"format group", FORMAT, "形式", "フォーマット|書式"},
                {"external group", EXTERNAL, "拡張", "外部"},
                {"verify", VERIFY, "検証", "確認"},
                {"backup", BACKUP, "バックアップ", ""},
                {"restore", RESTORE, "復元", "リストア"},
                {"report", REPORT, "通知", "報告"},
                {"parameter", PARAMETER, "パラメーター", "パラメータ(?!ー)"}};
    if (catalog == "pt_br")
        return {{"reader", READER, "dispositivo", "leitor"},
                {"checked", CHECKED, "marca|Marca|marque|Marque|desmarca|Desmarca", "selecion"},
                {"network group", NETWORK, "rede|Rede", ""},
                {"format group", FORMAT, "formato|Formato", ""},
                {"external group", EXTERNAL, "adiciona|Adiciona", "[Ee]xtern"},
                {"verify", VERIFY, "verifica", "confirm"},
                {"backup", BACKUP, "backup|Backup", "cópia de segurança"},
                {"restore", RESTORE, "restaur|Restaur", "recuper"},
                {"report", REPORT, "leitura|Leitura", "[Rr]elat"},
                {"search", SEARCH, "procur|Procur", "[Bb]usc"}};
    if (catalog == "ar_sa")
        return {{"reader", READER, "جهاز|أجهزة|الأجهزة", "قارئ|أجهزة القراءة"},
                {"checked", CHECKED, "علّم|المعلَّمة|العلامات", "حدد|المحدد|تحديد|محدد"},
                {"network group", NETWORK, "شبك", ""},
                {"format group", FORMAT, "تنسيق|التنسيق", ""},
                {"external group", EXTERNAL, "الإضافية", "الخارجية"},
                {"verify", VERIFY, "التحقق|تحقق", ""},
                {"backup", BACKUP, "احتياطي|احتياطية", ""},
                {"restore", RESTORE, "استعادة|استعد|يستعيد", ""}};
    return {};
}

// English has no catalog to hold to the table, but varnel's English column
// and the manual pages write what tavrin's form writes.
QStringList english_faults(const QString &text)
{
    QStringList faults;
    static const QList<QPair<QString, QString>> avoided = {
        {R"(\b[Ss]ubnet mask\b)", "Netmask"},
        {R"(\bGet parameters\b)", "Get parameter"},
    };
    for (const auto &a : avoided) {
        const auto m = QRegularExpression(a.first).match(text);
        if (m.hasMatch())
            faults << QString("\"%1\": write %2").arg(m.captured(0), a.second);
    }
    return faults;
}

QStringList term_faults(const QString &catalog, const QString &source, const QString &translation)
{
    QStringList faults;
    for (const Term &t : terms(catalog)) {
        if (!QRegularExpression(t.source).match(source).hasMatch())
            continue;
        if (!QRegularExpression(t.term).match(translation).hasMatch())
            faults << QString("%1: write %2").arg(t.concept, t.term.split('|').join(" or "));
        const auto other = QRegularExpression(t.avoided).match(translation);
        if (!t.avoided.isEmpty() && other.hasMatch())
            faults << QString("%1: \"%2\" is not this catalog's word, write %3")
                          .arg(t.concept, other.captured(0), t.term.split('|').join(" or "));
    }
    return faults;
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
    void rules_data();
    void rules();
    void rules_catch_data();
    void rules_catch();
    void other_texts_data();
    void other_texts();

private:
    QMap<QString, QSet<QString>> texts; // everything the window translates, by context
    QStringList contexts;               // in the order lupdate writes them
};

void TestLanguageCatalogs::initTestCase()
{
    register_catalogs();
    const auto form = form_texts("widget.ui");
    QCOMPARE(form.first, QStringLiteral("Widget"));
    QVERIFY2(form.second.size() > 100, "the form's texts were not found");
    QVERIFY(form.second.contains("Orvanta Tavrin") && form.second.contains("Scan code fill light"));
    const auto siteForm = form_texts("sitetab.ui");
    QCOMPARE(siteForm.first, SITE_CONTEXT);
    QVERIFY2(siteForm.second.contains("Apply to checked") && siteForm.second.contains("any column"),
             "the Site tab form's texts were not found");
    texts = code_texts();
    texts["Widget"] += form.second;
    texts[SITE_CONTEXT] += siteForm.second;
    const QStringList dialogs = QDir(ROOT + "/tavrin").entryList({"site*dialog.ui"});
    QVERIFY2(dialogs.size() >= 5, "the Site tab's dialog forms were not found");
    for (const QString &name : dialogs) {
        const auto dialog = form_texts(name);
        QVERIFY2(is_site_context(dialog.first) && dialog.second.contains("Cancel"),
                 qPrintable(name + ": no Site context or no Cancel"));
        texts[dialog.first] += dialog.second;
        contexts << dialog.first;
    }
    contexts << SITE_CONTEXT << "Widget";
    contexts.sort();
    for (const QString &t : CODE_TEXTS)
        texts["Widget"] << t;
    texts["Widget"].remove(NO_CARD);
    QVERIFY2(texts.value(SITE_CONTEXT).size() > 20, "the Site tab's texts were not found");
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
    // Every context of the window's forms and code, and no other.
    QCOMPARE(ts.contexts, contexts);
    QVERIFY2(ts.duplicates.isEmpty(), qPrintable(ts.duplicates.join(", ")));

    QStringList faults;
    for (auto ctx = texts.cbegin(); ctx != texts.cend(); ++ctx) {
        const QString &context = ctx.key();
        const QMap<QString, Entry> entries = ts.entries.value(context);
        for (const QString &key : ctx.value()) {
            const QString text = source_of(key);
            const QString where = context + ": " + shown(key);
            if (!entries.contains(key)) {
                faults << "missing: " + where;
                continue;
            }
            const Entry &e = entries[key];
            if (!e.type.isEmpty())
                faults << e.type + ": " + where;
            // A count takes the noun's number in every language.
            if (e.numerus != text.contains("%n")) {
                faults << "a text with %n is a plural, no other is: " + where;
                continue;
            }
            if (e.numerus) {
                if (e.forms.size() != plural_forms(name))
                    faults << QString("%1 plural forms, %2 wanted: %3")
                                  .arg(e.forms.size())
                                  .arg(plural_forms(name))
                                  .arg(where);
                for (const QString &form : e.forms)
                    if (!form.contains("%n") || placeholders(form) != placeholders(text))
                        faults << "a plural form without %n or with other placeholders: " + where +
                                      " -> " + form;
                // The compiled catalog holds a form for every count (the
                // window puts the number in).
                const QByteArray comment = comment_of(key).toUtf8();
                for (int n : {0, 1, 2, 5, 11, 100, 10000})
                    if (!qm.translate(qPrintable(context), qPrintable(text),
                                      comment.isEmpty() ? nullptr : comment.data(), n)
                             .contains("%n"))
                        faults << QString("compiled plural for %1 lacks %n: %2").arg(n).arg(where);
                continue;
            }
            const QByteArray comment = comment_of(key).toUtf8();
            const QString compiled = qm.translate(qPrintable(context), qPrintable(text),
                                                  comment.isEmpty() ? nullptr : comment.data());
            if (english) {
                // English shows the source: the catalog translates nothing.
                if (!e.translation.isEmpty() || !compiled.isEmpty())
                    faults << "English translates: " + where;
                continue;
            }
            if (e.translation.isEmpty())
                faults << "empty: " + where;
            else if (stays_as_is(text, name) && e.translation != text)
                faults << "must stay as is: " + where + " -> " + e.translation;
            else if (!stays_as_is(text, name) && name != "pt_br" && e.translation == text)
                faults << "untranslated: " + where;
            if (compiled != e.translation)
                faults << "compiled catalog differs: " + where;
        }
    }
    for (auto ctx = ts.entries.cbegin(); ctx != ts.entries.cend(); ++ctx)
        for (auto it = ctx.value().cbegin(); it != ctx.value().cend(); ++it)
            if (!english && !it.value().numerus &&
                placeholders(source_of(it.key())) != placeholders(it.value().translation))
                faults << "placeholders differ: " + shown(it.key()) + " -> " +
                              it.value().translation;

    if (ts.entries["Widget"].contains(NO_CARD) ||
        !qm.translate("Widget", qPrintable(NO_CARD)).isNull())
        faults << "has " + NO_CARD;

    // The support address stays as it is in every translation.
    for (const QString &text : texts["Widget"])
        if (text.startsWith("support: ")) {
            const QString address = text.section(' ', -1);
            QVERIFY(address.contains('@'));
            const QString translation = ts.entries["Widget"].value(text).translation;
            if (!english && !translation.contains(address))
                faults << "support address changed: " + translation;
        }

    QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join("\n")));
}

void TestLanguageCatalogs::fixed_translations_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("disambiguation");
    QTest::addColumn<QStringList>("translations"); // zh, ar, pt, ja; "" = not fixed

    for (const Fixed &f : fixed_texts())
        QTest::newRow(qPrintable(f.source)) << f.source << QString() << f.translations;
    // The test server's buttons and the fill light's items share their
    // English words, not their meaning.
    QTest::newRow("Open, test server")
        << "Open"
        << "test server" << QStringList{"打开", "فتح", "Abrir", "開く"};
    QTest::newRow("Close, test server")
        << "Close"
        << "test server" << QStringList{"关闭", "إغلاق", "Fechar", "閉じる"};
    QTest::newRow("Open, fill light")
        << "Open"
        << "fill light" << QStringList{"打开", "تشغيل", "Ligada", "オン"};
    QTest::newRow("Close, fill light")
        << "Close"
        << "fill light" << QStringList{"关闭", "إيقاف", "Desligada", "オフ"};
    QTest::newRow("Time") << "Time" << QString() << QStringList{"", "", "Data/hora", "日時"};
    QTest::newRow("Set") << "Set" << QString() << QStringList{"", "ضبط", "", ""};
}

void TestLanguageCatalogs::fixed_translations()
{
    QFETCH(QString, source);
    QFETCH(QString, disambiguation);
    QFETCH(QStringList, translations);
    const QByteArray comment = disambiguation.toUtf8();
    for (int i = 0; i < translations.size(); ++i) {
        if (translations[i].isEmpty())
            continue;
        QTranslator qm;
        QVERIFY(qm.load(QString::fromLatin1(language_table()[i + 1].catalog)));
        QCOMPARE(qm.translate("Widget", qPrintable(source),
                              comment.isEmpty() ? nullptr : comment.data()),
                 translations[i]);
    }
}

void TestLanguageCatalogs::rules_data()
{
    QTest::addColumn<QString>("catalog");
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        QTest::newRow(qPrintable(catalog_file(i))) << catalog_file(i);
}

// Every text of every context follows its language's punctuation and uses
// the catalog's word for each thing; each fault names the catalog, the
// context, the English text, its translation and what to write instead.
void TestLanguageCatalogs::rules()
{
    QFETCH(QString, catalog);
    const Catalog ts = read_ts(ROOT + "/translations/" + catalog + ".ts");
    QVERIFY(!ts.entries.isEmpty());
    QStringList faults;
    for (auto ctx = ts.entries.cbegin(); ctx != ts.entries.cend(); ++ctx)
        for (auto it = ctx.value().cbegin(); it != ctx.value().cend(); ++it) {
            const QString source = source_of(it.key());
            QStringList found = punctuation_faults("en_us", QString(), source);
            if (!is_fixed(ctx.key(), it.key())) {
                const QStringList forms =
                    it.value().numerus ? it.value().forms : QStringList{it.value().translation};
                for (const QString &form : forms)
                    found << punctuation_faults(catalog, source, form)
                          << term_faults(catalog, source, form);
            }
            found.removeDuplicates();
            for (const QString &f : found)
                faults << QString("%1 %2: %3 -> \"%4\": %5")
                              .arg(catalog, ctx.key(), shown(it.key()), it.value().translation, f);
        }
    QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join("\n")));
}

// The rules themselves find what a fluent reader found.
void TestLanguageCatalogs::rules_catch_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("sound");

    const QString site = SITE_CONTEXT;
    QTest::newRow("zh selected for checked") << "zh_cn" << site << "Apply to checked"
                                             << "应用到所选设备" << false;
    QTest::newRow("zh checked") << "zh_cn" << site << "Apply to checked"
                                << "应用到已勾选设备" << true;
    QTest::newRow("zh half-width colon") << "zh_cn" << site << "Filter:"
                                         << "筛选:" << false;
    QTest::newRow("zh half-width parentheses around a placeholder")
        << "zh_cn" << site << "Restore %1 onto %2 (%3)?"
        << "将 %1 恢复到 %2 (%3)？" << false;
    QTest::newRow("zh addresses keep their comma, file types their pattern")
        << "zh_cn" << site << "Block files (*.block);;All files (*)"
        << "参数块文件 (*.block);;所有文件 (*)" << true;
    QTest::newRow("zh example of addresses")
        << "zh_cn" << site << "Ranges (for example 192.0.2.0/24, 198.51.100.7):"
        << "范围（例如 192.0.2.0/24, 198.51.100.7）：" << true;
    QTest::newRow("ja selected for checked") << "ja_jp" << site << "Back up checked…"
                                             << "選択したデバイスをバックアップ…" << false;
    QTest::newRow("ja reader in the Site tab") << "ja_jp" << site << "%1 readers"
                                               << "%1 台のリーダー" << false;
    QTest::newRow("ja device everywhere") << "ja_jp"
                                          << "Widget"
                                          << "%1 readers"
                                          << "%1 台のデバイス" << true;
    QTest::newRow("ja report") << "ja_jp" << site << "Last report"
                               << "最新の報告" << false;
    QTest::newRow("ja parameter") << "ja_jp"
                                  << "Widget"
                                  << "Get parameter"
                                  << "パラメータ取得" << false;
    QTest::newRow("ar select for checked") << "ar_sa" << site << "Apply to checked"
                                           << "تطبيق على الأجهزة المحددة" << false;
    QTest::newRow("ar checked") << "ar_sa" << site << "Apply to checked"
                                << "تطبيق على الأجهزة المعلَّمة" << true;
    QTest::newRow("pt reader in the Site tab") << "pt_br" << site << "Check at least one reader."
                                               << "Marque pelo menos um leitor." << false;
    QTest::newRow("pt report of a card") << "pt_br" << site << "Last report"
                                         << "Último relatório" << false;
    QTest::newRow("pt two words for a search") << "pt_br" << site << "Search ranges"
                                               << "Faixas de busca" << false;
    QTest::newRow("zh this computer") << "zh_cn" << site << "on no network of this computer"
                                      << "不在这台电脑的任何网络上" << false;
    QTest::newRow("ja lost ellipsis") << "ja_jp" << site << "Load into form…"
                                      << "フォームに読み込む" << false;
    QTest::newRow("ar Latin comma") << "ar_sa" << site << "Name, address"
                                    << "الاسم, العنوان" << false;
    QTest::newRow("ar Latin question mark") << "ar_sa" << site << "Restore %1?"
                                            << "استعادة %1?" << false;
    QTest::newRow("ar external") << "ar_sa" << site << "External"
                                 << "الخارجية" << false;
    QTest::newRow("pt external") << "pt_br" << site << "External"
                                 << "Externo" << false;
    QTest::newRow("pt sound") << "pt_br" << site << "Back up checked…"
                              << "Fazer backup dos marcados…" << true;
    QTest::newRow("three dots") << "pt_br" << site << "Restore…"
                                << "Restaurar..." << false;
}

void TestLanguageCatalogs::rules_catch()
{
    QFETCH(QString, catalog);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QFETCH(bool, sound);
    const QStringList faults = punctuation_faults(catalog, source, translation) +
                               term_faults(catalog, source, translation);
    QVERIFY2(faults.isEmpty() == sound, qPrintable(faults.join("; ")));
}

// varnel's table, the menu entries and the metainfo use the catalogs' words.
void TestLanguageCatalogs::other_texts_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("varnel language.csv") << "varnel/language.csv";
    QTest::newRow("tavrin menu entry") << "packaging/com.orvanta.tavrin.desktop";
    QTest::newRow("varnel menu entry") << "packaging/com.orvanta.varnel.desktop";
    QTest::newRow("tavrin metainfo") << "packaging/com.orvanta.tavrin.metainfo.xml";
    QTest::newRow("tavrin manual page") << "packaging/tavrin.1";
    QTest::newRow("varnel manual page") << "packaging/varnel.1";
}

void TestLanguageCatalogs::other_texts()
{
    QFETCH(QString, file);
    QFile f(ROOT + "/" + file);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    // Each language's texts with the English text they say (for a menu entry
    // or the metainfo, the reader is what every one of them names).
    struct Said {
        QString catalog, english, text;
    };
    QList<Said> said;
    const QMap<QString, QString> catalog_of = {{"zh_CN", "zh_cn"}, {"zh-CN", "zh_cn"},
                                               {"ar", "ar_sa"},    {"pt_BR", "pt_br"},
                                               {"pt-BR", "pt_br"}, {"ja", "ja_jp"}};
    static const QRegularExpression entry(R"(^(GenericName|Comment)\[([^\]]+)\]=(.*)$)");
    static const QRegularExpression summary(R"re(<summary xml:lang="([^"]+)">(.*)</summary>)re");
    QStringList faults;
    for (const QString &line : lines) {
        if (file.endsWith(".csv")) {
            const QStringList cells = line.split(',', Qt::SkipEmptyParts);
            if (cells.size() >= 2) {
                said << Said{"zh_cn", cells[1], cells[0]};
                faults << english_faults(cells[1]);
            }
        } else if (file.endsWith(".1")) {
            faults << english_faults(line);
        } else if (const auto m = entry.match(line); m.hasMatch()) {
            said << Said{catalog_of.value(m.captured(2)), "readers", m.captured(3)};
        } else if (const auto m = summary.match(line); m.hasMatch()) {
            said << Said{catalog_of.value(m.captured(1)), "readers", m.captured(2)};
        }
    }
    for (const Said &s : said)
        for (const QString &fault : term_faults(s.catalog, s.english, s.text))
            faults << QString("%1 \"%2\": %3").arg(s.catalog, s.text, fault);
    QVERIFY2(file.endsWith(".1") || !said.isEmpty(), "no texts found");
    QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));
}

QTEST_MAIN(TestLanguageCatalogs)
#include "tst_language_catalogs.moc"
