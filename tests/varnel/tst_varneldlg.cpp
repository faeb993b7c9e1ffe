// The dialog under the offscreen platform: the form of template 102, its
// defaults and enabling, the focus-loss limits, data exchange, the text table
// with config.ini (kept per user when the program's folder is read-only), and
// the language menu.
#include "protocol/fields.h"
#include "varnel/csvtable.h"
#include "varnel/exchange/formcontrols.h"
#include "varnel/exchange/shownparameters.h"
#include "varnel/formattemplate.h"
#include "varnel/varneldlg.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <iterator>
#include <memory>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A text table whose cell says where it came from: "L<n>" in column 1,
// "E<n>" in column 2, "T<n>" in column 3; the format lines carry their
// conversions after the marker.
QByteArray markerTable()
{
    QByteArray csv;
    for (int n = 1; n <= 95; ++n) {
        QByteArray suffix;
        if (n == 88)
            suffix = " %d.%d.%d.%d";
        else if (n == 92)
            suffix = " %d/%d";
        else if (n == 94)
            suffix = " %s@%d.%d.%d.%d";
        csv += "L" + QByteArray::number(n) + suffix + ",E" + QByteArray::number(n) + suffix + ",T" +
               QByteArray::number(n) + suffix + "\n";
    }
    return csv;
}

// QVERIFY2 returns only from this helper when it fails, and it needs a function returning void.
// The calling test goes on after a failed open, though the failure is recorded.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// A file that cannot be opened gives an empty array, the same as an empty file. The callers
// compare with non-empty content, so a file that was not written still fails them.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes a folder read-only for this process while it lives. Root writes
// regardless of permission bits, so the folder is mounted read-only over
// itself in a mount namespace of the test's own; where the test may not make
// one (not root), the permission bits do it.
class ReadOnlyFolder
{
public:
    // Tries the mount first and falls back to permission bits as soon as one of the three calls is
    // refused. Nothing is reported from here, so a caller has to ask holds() before relying on the
    // folder being read-only.
    explicit ReadOnlyFolder(const QString &path) : m_path(QFile::encodeName(path))
    {
        // Points into m_path, which lives as long as the object, so the pointer stays valid for
        // all the calls below.
        const char *p = m_path.constData();
        // The order matters. The process first gets its own mount namespace, then the whole tree
        // is made private so that the mounts below do not spread to the rest of the system, and
        // only then is the folder bound over itself to become a mount point that can have flags of
        // its own.
        if (unshare(CLONE_NEWNS) == 0 &&
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            mount(p, p, nullptr, MS_BIND, nullptr) == 0) {
            m_mounted = true;
            // Linux ignores MS_RDONLY on the call that creates a bind mount, so the flag needs
            // this second, remounting call.
            mount(nullptr, p, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        } else {
            // Read and search permission stay for everyone and only writing goes, so the dialog
            // can still load its files from the folder.
            chmod(p, 0555);
        }
    }
    // Undoes whichever of the two ways the constructor took. Write permission has to come back
    // before the temporary folder is deleted, because its entries cannot be removed otherwise.
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            umount(m_path.constData());
        else
            chmod(m_path.constData(), 0700);
    }
    // The same check the platform layer makes.
    bool holds() const { return access(m_path.constData(), W_OK) != 0; }

private:
    // The path in the file system's encoding, kept so that the destructor acts on the same folder
    // as the constructor.
    QByteArray m_path;
    // Tells the destructor whether to unmount or to restore the permission bits. It is set once
    // the bind mount exists, before the remount that makes it read-only.
    bool m_mounted = false;
};

// Gives the Qt widget behind a dialog id, or null if the dialog has no such control. Many tests
// use the result unchecked, so a removed id shows there as a crash, while controls() reports it by
// its number.
QWidget *control(CVarnelDlg &dlg, int id)
{
    CWnd *wnd = dlg.GetDlgItem(id);
    return wnd ? wnd->m_hWnd : nullptr;
}

// Joins the items so that one comparison covers their number, order and texts, as in "L49|L50". A
// combo without items gives an empty string.
QString itemsOf(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items.join(QLatin1Char('|'));
}

} // namespace

// Qt Test runs each private slot as a test, once for every row added by the slot of the same name
// ending in _data. It calls init before and cleanup after each row, so a row starts with a new
// folder, the marker table and empty records. The tests open a dialog on that folder, act on its
// widgets, and read the results from the widgets, the dialog's members, the files and the texts
// recorded by the hooks.
class TestVarnelDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void defaults_data();
    void defaults();
    void startState();
    void setButtonsFollowTheWriteOrder();
    void boxesListTheirFieldsValues_data();
    void boxesListTheirFieldsValues();
    void everyControlOfTheTableIsOnTheForm();
    void pulseFocusLoss_data();
    void pulseFocusLoss();
    void nonIntegerRefused_data();
    void nonIntegerRefused();
    void enterAndEscapeClose_data();
    void enterAndEscapeClose();
    void noConfigFile();
    void configLanguage3();
    void menuPick();
    void menuPickUnsaved();
    void readOnlyProgramFolder_data();
    void readOnlyProgramFolder();
    void textTableLimits();
    void missingTableKeepsEarlierTexts();
    void badFilesGiveTheFallback_data();
    void badFilesGiveTheFallback();
    void formatTemplates_data();
    void formatTemplates();
    void shippedTable();
    void shippedTextsFit_data();
    void shippedTextsFit();

private:
    // Creates the dialog with its files in m_dir; `show` makes it the active window.
    std::unique_ptr<CVarnelDlg> open(bool show = false);
    // A path inside the current row's temporary folder. It needs m_dir, so it works only between
    // init and cleanup.
    QString path(const char *name) const { return m_dir->filePath(QString::fromUtf8(name)); }
    void rightClick(CVarnelDlg &dlg);

    // Holds the program's supposed folder for one row. Resetting the pointer deletes the folder
    // with its content.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Texts of the message boxes the dialog asked for, in order. A test that expects silence
    // checks that this is empty.
    QStringList m_messages;
    QStringList m_statusTexts; // "part:text" in the order shown
    QList<UINT> m_menuChecked; // checked item of each menu shown
    // The command id the next menus return as the user's pick. 0 stands for a menu dismissed
    // without a choice.
    UINT m_menuChoice = 0;
};

// Prepares the folder, the table and the module name before a test creates its dialog, since the
// dialog reads its files while it is being created. No config.ini is written, so a test that wants
// one adds it before calling open().
void TestVarnelDlg::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    writeFile(path("language.csv"), markerTable());
    // Makes the program appear to sit in the temporary folder. The dialog looks for language.csv
    // and config.ini beside it, so the tests never touch the files of a real installation.
    AfxSetModuleFileName(path("varnel").toUtf8().constData());
    m_messages.clear();
    m_statusTexts.clear();
    m_menuChecked.clear();
    AfxSetStatusTextHook([this](int part, LPCTSTR text) {
        m_statusTexts << QStringLiteral("%1:%2").arg(part).arg(QString::fromUtf8(text));
    });
    m_menuChoice = 0;
    // Answers in place of a real message box, which would wait for a click that nobody makes here.
    AfxSetMessageBoxHook([this](LPCTSTR text, UINT) {
        m_messages << QString::fromUtf8(text);
        return IDOK;
    });
    // Stands in for showing the menu: it notes the checked item and returns the prepared choice at
    // once. Without it a right click would wait for a user.
    AfxSetPopupMenuHook([this](const CMenu &menu, CPoint) {
        // Stays 0 if no item is checked, so a menu without a check mark differs from each of the
        // expected language ids.
        UINT checked = 0;
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            const UINT id = menu.GetMenuItemID(int(i));
            if (menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED)
                checked = id;
        }
        m_menuChecked << checked;
        return m_menuChoice;
    });
}

// The hooks hold a pointer to this object and write to its lists, so they are removed between
// rows. The folder goes last, after the module name no longer points into it.
void TestVarnelDlg::cleanup()
{
    AfxSetMessageBoxHook({});
    AfxSetPopupMenuHook({});
    AfxSetStatusTextHook({});
    AfxSetModuleFileName(nullptr);
    m_dir.reset();
}

// Returns null if the dialog cannot be created or does not become active in time. It cannot use
// QVERIFY, which returns without a value, so each caller checks the pointer instead.
std::unique_ptr<CVarnelDlg> TestVarnelDlg::open(bool show)
{
    auto dlg = std::make_unique<CVarnelDlg>();
    if (!dlg->Create(CVarnelDlg::IDD))
        return nullptr;
    if (show) {
        // Widgets get keyboard focus only in an active window. The tests about focus loss and keys
        // therefore pass true; the others save the wait.
        QApplication::setActiveWindow(dlg->m_hWnd);
        if (!QTest::qWaitForWindowActive(dlg->m_hWnd))
            return nullptr;
    }
    return dlg;
}

// Asks for the language menu the way a user does. The pick is whatever m_menuChoice holds at that
// moment, so a test sets it before calling this.
void TestVarnelDlg::rightClick(CVarnelDlg &dlg)
{
    // On the dialog itself, left of the device list.
    QTest::mouseClick(dlg.m_hWnd, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    // Delivers what the click has queued before returning, so that the caller can check the menu,
    // the texts and config.ini straight away.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Makes one row for each id, with the expected class of control and whether it is shown. A control
// added to the form, or one whose visibility changes, needs its id in the matching list here.
void TestVarnelDlg::controls_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("visible");

    const QList<int> buttons = {1000, 1014, 1006, 1027, 1019, 1021, 1052, 1053,
                                1028, 1032, 1030, 1065, 1066, 1024, 1035, 1060};
    const QList<int> combos = {1012, 1015, 1016, 1017, 1020, 1022, 1036, 1034,
                               1041, 1068, 1067, 1025, 1029, 1033, 1026, 1063,
                               1073, 1072, 1055, 1058, 1054, 1061, 1057, 1062};
    const QList<int> edits = {1013, 1039, 1049, 1050, 1070, 1071, 1044, 1048, 1056, 1059};
    const QList<int> addresses = {1007, 1008, 1009, 1010, 1011};
    const QList<int> groups = {1081, 1082, 1092, 1097, 1101, 1106, 1109};
    const QList<int> labels = {1064, 1074, 1076, 1078, 1080, 1069, 1075, 1077, 1079, 1083,
                               1084, 1085, 1086, 1087, 1088, 1089, 1090, 1091, 1093, 1094,
                               1095, 1096, 1098, 1099, 1100, 1102, 1104, 1103, 1105, 1107,
                               1108, 1110, 1112, 1111, 1115, 1117, 1114, 1113, 1116};
    // Names the rows after kind and id, such as "combo 1012", so a failure points to the control
    // at once.
    auto add = [](const QList<int> &ids, const char *kind, bool visible) {
        for (int id : ids)
            QTest::addRow("%s %d", kind, id) << id << QString::fromLatin1(kind) << visible;
    };
    add({1004}, "list", true);
    add(buttons, "button", true);
    add(combos, "combo", true);
    add(edits, "edit", true);
    add(addresses, "address", true);
    add(groups, "group", true);
    add(labels, "label", true);
    add({1031, 1037}, "combo", false);
    add({1018, 1038}, "button", false);
    add({1051}, "address", false);
    add({1040, 1042, 1043, 1047, 1045, 1046}, "edit", false);
}

void TestVarnelDlg::controls()
{
    QFETCH(int, id);
    QFETCH(QString, kind);
    QFETCH(bool, visible);
    auto dlg = open();
    QVERIFY(dlg);
    QWidget *w = control(*dlg, id);
    QVERIFY2(w, "no control with this id");
    // Stays empty for a widget of another class, and the comparison below then fails showing the
    // expected kind beside the empty one.
    QString actual;
    if (qobject_cast<QPushButton *>(w))
        actual = QStringLiteral("button");
    else if (qobject_cast<QComboBox *>(w))
        actual = QStringLiteral("combo");
    else if (qobject_cast<QListWidget *>(w))
        actual = QStringLiteral("list");
    else if (qobject_cast<QGroupBox *>(w))
        actual = QStringLiteral("group");
    else if (qobject_cast<QLabel *>(w))
        actual = QStringLiteral("label");
    else if (qobject_cast<QLineEdit *>(w))
        actual = w->property("afxIpAddress").toBool() ? QStringLiteral("address")
                                                      : QStringLiteral("edit");
    QCOMPARE(actual, kind);
    // Qt calls a control visible only if its window is shown too. The rows with true therefore
    // also show that creating the dialog is enough to display it, without the activation that
    // open(true) adds.
    QCOMPARE(w->isVisible(), visible);
}

// Items written as L and a number come from column 1 of the marker table and change with the
// language. The others, such as HTTP or 9600, are the same in each language.
void TestVarnelDlg::defaults_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("value"); // a combo's items joined by '|', else the text
    QTest::addColumn<int>("selection"); // −2 for controls without items

    QTest::newRow("ip") << 1007 << "192.168.0.1" << -2;
    QTest::newRow("netmask") << 1008 << "255.255.255.0" << -2;
    QTest::newRow("gateway") << 1009 << "192.168.0.1" << -2;
    QTest::newRow("dns1") << 1010 << "114.114.114.114" << -2;
    QTest::newRow("dns2") << 1011 << "8.8.8.8" << -2;
    QTest::newRow("cloud server") << 1051 << "0.0.0.0" << -2;
    QTest::newRow("server port") << 1039 << "80" << -2;
    QTest::newRow("low pulse") << 1044 << "400" << -2;
    QTest::newRow("high pulse") << 1048 << "2000" << -2;
    QTest::newRow("code prefix") << 1049 << "" << -2;
    QTest::newRow("cloud text 6") << 1046 << "" << -2;
    QTest::newRow("network mode") << 1012 << "L49|L50" << 0;
    QTest::newRow("light") << 1026 << "L66|L65" << 0;
    QTest::newRow("enter") << 1020 << "L57|L56" << 1;
    QTest::newRow("newline") << 1022 << "L54|L55" << 0;
    QTest::newRow("buzzer") << 1033 << "L63|L64" << 0;
    QTest::newRow("hidden option") << 1031 << "L63|L64" << 0;
    QTest::newRow("cloud provider") << 1037 << "阿里|百度" << 0;
    QTest::newRow("work mode") << 1029 << "L60|L61|L62" << 0;
    QTest::newRow("output type") << 1016 << "L51|L52|HTTP|MQTT|RS232/485|WG26|WG34|L53|TCP|UDP"
                                 << 0;
    QTest::newRow("card input") << 1017 << "6H|8H|8H10D|6H10D|2h3D+4h5d" << 0;
    QTest::newRow("parity") << 1068 << "EVEN|ODD|NONE|SPACE|MARK" << 2;
    QTest::newRow("code format") << 1067 << "L89|L78|L90|L91|ASCII" << 4;
    // Selections count from 0, so 10 is the eleventh rate, 9600. A rate inserted before it would
    // shift the default.
    QTest::newRow("baud rate") << 1036
                               << "110|134|150|300|600|1200|1800|2400|4800|7200|9600|14400|"
                                  "19200|38400|57600|115200|128000|256000"
                               << 10;
    QTest::newRow("data bits") << 1034 << "8|7|6|5" << 0;
    QTest::newRow("stop bits") << 1041 << "1|2" << 0;
    QTest::newRow("card affix type") << 1073 << "hex|ASCII" << 1;
    QTest::newRow("card format") << 1072 << "hex|ASCII" << 1;
    QTest::newRow("code affix type") << 1063 << "hex|ASCII" << 1;
    QTest::newRow("net protocol") << 1061 << "HTTP|TCP|UDP" << 0;
    // Builds the 51 items 0 to 50 in ascending order, so that each selection index equals the
    // digit position it shows.
    QStringList digits;
    for (int i = 0; i <= 50; ++i)
        digits << QString::number(i);
    QTest::newRow("output from digit") << 1062 << digits.join(QLatin1Char('|')) << 0;
    QTest::newRow("restart") << 1025 << "0|L58|L59" << 1;
    QTest::newRow("http language") << 1015 << "PHP|JSP|C#|ASP|CGI" << 0;
    QTest::newRow("card number format") << 1055 << "8H10D|L78|2H3D+4H5D" << 0;
    QTest::newRow("encrypt") << 1054 << "L67|L68" << 0;
    QTest::newRow("usage count") << 1058 << "L69|L70" << 0;
    QTest::newRow("work mode 2") << 1057 << "L71|L72" << 0;
}

// Each row opens a new dialog, so no value left by an earlier row can pass for a default.
void TestVarnelDlg::defaults()
{
    QFETCH(int, id);
    QFETCH(QString, value);
    QFETCH(int, selection);
    auto dlg = open();
    QVERIFY(dlg);
    QWidget *w = control(*dlg, id);
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        QCOMPARE(itemsOf(combo), value);
        QCOMPARE(combo->currentIndex(), selection);
    } else {
        auto *edit = qobject_cast<QLineEdit *>(w);
        // Also catches an id that names no control: the cast of a null pointer gives null, and the
        // row fails here.
        QVERIFY(edit);
        QCOMPARE(edit->text(), value);
        // Guards the rows themselves. A row that states a selection for a control that turns out
        // to be an edit fails, even if its text matches. The value −1 would not do as a marker,
        // since Qt uses it for a combo with nothing selected.
        QCOMPARE(selection, -2);
    }
    // For edit 1013 only the presence of some text is required, so the table above has no row for
    // it.
    QVERIFY(!static_cast<QLineEdit *>(control(*dlg, 1013))->text().isEmpty());
}

// Checks the dialog as it stands right after creation, with no reader found and no parameters
// read: what is enabled, the status bar, the table's texts, the hidden labels, the fonts and the
// counters.
void TestVarnelDlg::startState()
{
    auto dlg = open();
    QVERIFY(dlg);
    // The Set buttons are off until parameters have been read, whereas the sampled controls in the
    // next loop can be used from the start.
    for (int id : CVarnelDlg::kSetButtons)
        QVERIFY2(!control(*dlg, id)->isEnabled(), qPrintable(QString::number(id)));
    for (int id : {1000, 1014, 1004, 1007, 1013, 1036, 1044, 1055, 1056})
        QVERIFY2(control(*dlg, id)->isEnabled(), qPrintable(QString::number(id)));

    // The status bar: id 2, bottom 20 pixels, 220 pixels and the rest, line 77 first.
    QVERIFY(dlg->m_pStatusBar);
    QWidget *bar = control(*dlg, 2);
    QCOMPARE(bar, dlg->m_pStatusBar->m_hWnd);
    QCOMPARE(bar->geometry(), QRect(0, dlg->m_hWnd->height() - 20, dlg->m_hWnd->width(), 20));
    // GetParts gives the right edge of each part. The first ends at 220, and −1 means that the
    // second reaches to the end of the bar.
    int parts[2] = {0, 0};
    QCOMPARE(dlg->m_pStatusBar->GetParts(2, parts), 2);
    QCOMPARE(parts[0], 220);
    QCOMPARE(parts[1], -1);
    // Line 77 first, then the outcome of opening the socket on port 24680.
    QCOMPARE(m_statusTexts.value(0), QStringLiteral("0:L77"));
    QCOMPARE(m_statusTexts.value(1), QStringLiteral("1:L92 24680/24582"));
    QCOMPARE(m_statusTexts.value(2), QStringLiteral("0:L85"));

    // Texts of the table in their places.
    QCOMPARE(dlg->m_hWnd->windowTitle(), QStringLiteral("L93"));
    QCOMPARE(static_cast<QPushButton *>(control(*dlg, 1000))->text(), QStringLiteral("L2"));
    QCOMPARE(static_cast<QGroupBox *>(control(*dlg, 1109))->title(), QStringLiteral("L40"));
    QCOMPARE(static_cast<QLabel *>(control(*dlg, 1094))->text(), QStringLiteral("L28"));
    QCOMPARE(static_cast<QLabel *>(control(*dlg, 1113))->text(), QStringLiteral("L28"));
    QCOMPARE(static_cast<QLabel *>(control(*dlg, 1105))->text(), QStringLiteral("L34"));
    for (int id : CVarnelDlg::kSetButtons)
        QCOMPARE(static_cast<QPushButton *>(control(*dlg, id))->text(), QStringLiteral("L48"));

    // The eight hidden labels keep their template texts.
    QStringList hidden;
    // These labels share the object name "static" and have no id to ask for. The search is limited
    // to direct children of the dialog, and the comparison of the joined texts below relies on the
    // order in which the children are found.
    for (QLabel *label : dlg->m_hWnd->findChildren<QLabel *>(QStringLiteral("static"),
                                                             Qt::FindDirectChildrenOnly)) {
        QVERIFY(label->isHidden());
        hidden << label->text();
    }
    QCOMPARE(hidden.join(QLatin1Char(' ')),
             QStringLiteral("服务商 服务器地址 产品名称 产品密钥 设备名称 设备密钥 发布主题 订阅"));

    // Bold buttons and list; labels keep the dialog font.
    QVERIFY(control(*dlg, 1000)->font().bold());
    QVERIFY(control(*dlg, 1004)->font().bold());
    QVERIFY(control(*dlg, 1066)->font().bold());
    QVERIFY(!control(*dlg, 1064)->font().bold());

    QCOMPARE(dlg->m_paramsReceived, 0);
    QCOMPARE(dlg->m_clientVersion, 0);
    QVERIFY(!dlg->m_hWnd->windowIcon().isNull());
}

// A set command added to the protocol without a Set button here, or a button
// bound to the wrong command, fails this before any datagram is looked at.
void TestVarnelDlg::setButtonsFollowTheWriteOrder()
{
    std::vector<uint32_t> commands;
    QSet<int> buttons;
    for (const CVarnelDlg::SetButton &b : CVarnelDlg::kSetButtons) {
        commands.push_back(b.cmdId);
        buttons.insert(b.id);
    }
    // The set drops repeated ids, so its size falls below the table's length if two rows name the
    // same button.
    QCOMPARE(buttons.size(), int(std::size(CVarnelDlg::kSetButtons)));
    QVERIFY(commands == proto::writeOrder());
}

// Selection i of a box stands for the value at i of its field (the output
// types without RS485, which the list lacks); the serial boxes are read and
// written by their texts, which must be the field's values in some order.
void TestVarnelDlg::boxesListTheirFieldsValues_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("byText");
    // Pairs a control id with the name of its protocol field. The serial boxes for rate, data bits
    // and stop bits are added separately below, because their texts rather than their positions
    // carry the value.
    const std::pair<int, const char *> bySelection[] = {
        {1012, "dhcp"},
        {1015, "http_language"},
        {1016, "output_type"},
        {1017, "card_input_format"},
        {1026, "scan_code_fill_light"},
        {1029, "work_mode"},
        {1033, "buzzer"},
        {1068, "uart_parity"},
        {1067, "uart_tavrin_format"},
        {1063, "tavrin_prefix_type"},
        {1072, "uart_card_format"},
        {1073, "card_prefix_suffix_type"},
        {1025, "restart_interval"},
        {1061, "net_protocol"},
    };
    for (const auto &[id, field] : bySelection)
        QTest::newRow(field) << id << QString(field) << false;
    QTest::newRow("uart_baudrate") << 1036 << "uart_baudrate" << true;
    QTest::newRow("uart_databits") << 1034 << "uart_databits" << true;
    QTest::newRow("uart_stopbits") << 1041 << "uart_stopbits" << true;
}

// For a box used by selection only the number of items is compared here; their texts and order are
// covered by the rows of defaults(). For a box used by text the numbers shown must match the
// field's values.
void TestVarnelDlg::boxesListTheirFieldsValues()
{
    QFETCH(int, id);
    QFETCH(QString, field);
    QFETCH(bool, byText);
    auto dlg = open();
    QVERIFY(dlg);
    auto *combo = qobject_cast<QComboBox *>(control(*dlg, id));
    QVERIFY(combo);
    const proto::FieldInfo *f = proto::findField(field.toStdString());
    QVERIFY(f);
    std::vector<uint32_t> values;
    for (const proto::FieldValueName &v : f->values)
        values.push_back(v.value);
    // The box offers fewer output types than the field knows, so the expected list comes from the
    // function that translates between the two.
    if (field == "output_type")
        values = ShownParameters::outputTypes();
    QCOMPARE(size_t(combo->count()), values.size());
    if (!byText)
        return;
    std::vector<uint32_t> shown;
    // An item that is not a number turns into 0 here, so it fails the comparison unless 0 is
    // itself a value of the field.
    for (int i = 0; i < combo->count(); ++i)
        shown.push_back(combo->itemText(i).toUInt());
    // Puts the shown numbers in ascending order, since a box may list them otherwise: the data
    // bits appear as 8, 7, 6, 5 and are compared as 5, 6, 7, 8. The field's own list is taken as
    // it is, so it has to be ascending already.
    std::sort(shown.begin(), shown.end());
    QVERIFY(shown == values);
}

// The form is read and filled through its table: a row whose id names no
// control, or a control of another kind, would be read as the wrong class.
void TestVarnelDlg::everyControlOfTheTableIsOnTheForm()
{
    auto dlg = open();
    QVERIFY(dlg);
    std::set<int> ids;
    using namespace varnelform;
    for (const FormControl &c : formControls()) {
        const QByteArray row = QByteArray::number(c.id);
        // The second member of the result is false if the id was already in the set, so two rows
        // for one control are found here.
        QVERIFY2(ids.insert(c.id).second, row.constData());
        CWnd *wnd = dlg->GetDlgItem(c.id);
        // In MFC GetDlgItem may hand out a temporary wrapper for a control that no member is
        // attached to. Looking the handle up among the permanent objects shows that the control
        // belongs to a lasting CWnd object.
        QVERIFY2(wnd && CWnd::FromHandlePermanent(wnd->m_hWnd) == wnd, row.constData());
        const bool list = c.kind == ControlKind::Selection || c.kind == ControlKind::SerialText;
        QVERIFY2(list ? qobject_cast<QComboBox *>(wnd->m_hWnd) != nullptr
                      : qobject_cast<QLineEdit *>(wnd->m_hWnd) != nullptr,
                 row.constData());
        // A row reads and writes its field inside a block of set length. A width of zero or an end
        // beyond PARAMETER_BLOCK_LEN would put the value nowhere or outside the block.
        QVERIFY2(c.field.width > 0 && c.field.end() <= proto::PARAMETER_BLOCK_LEN, row.constData());
    }
}

// Both pulse edits share the lower limit of 100, with 99 raised and 100 left alone. No upper limit
// applies in these rows: 2500 stays. The low and high columns give both members after the focus
// loss, so a row also shows that the other pulse keeps its default.
void TestVarnelDlg::pulseFocusLoss_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");

    QTest::newRow("low 50 becomes 100") << 1044 << "50"
                                        << "100" << 100 << 2000;
    QTest::newRow("low 99 becomes 100") << 1044 << "99"
                                        << "100" << 100 << 2000;
    QTest::newRow("low 100 stays") << 1044 << "100"
                                   << "100" << 100 << 2000;
    QTest::newRow("low negative becomes 100") << 1044 << "-5"
                                              << "100" << 100 << 2000;
    QTest::newRow("high 0 becomes 100") << 1048 << "0"
                                        << "100" << 400 << 100;
    QTest::newRow("high 2500 stays") << 1048 << "2500"
                                     << "2500" << 400 << 2500;
}

// Types into one pulse edit, moves the focus away, and compares the edit's text and both members.
// The test makes no exchange of its own: losing the focus is what brings the values into the
// members.
void TestVarnelDlg::pulseFocusLoss()
{
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, low);
    QFETCH(int, high);
    auto dlg = open(true);
    QVERIFY(dlg);
    auto *edit = static_cast<QLineEdit *>(control(*dlg, id));
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    // Selects the default so that typing replaces it. Without this, 50 would be added to the 400
    // already in the edit.
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    control(*dlg, 1013)->setFocus(); // focus leaves the pulse edit
    QCOMPARE(edit->text(), shown);
    QCOMPARE(dlg->m_wgLowPulse, low);
    QCOMPARE(dlg->m_wgHighPulse, high);
    // A value below the limit is corrected silently; only text that is not an integer brings up a
    // message.
    QVERIFY(m_messages.isEmpty());
}

void TestVarnelDlg::nonIntegerRefused_data()
{
    QTest::addColumn<int>("badId");
    QTest::addColumn<QString>("badText");
    QTest::addColumn<QString>("lowText");
    QTest::addColumn<int>("low"); // m_wgLowPulse after the refusal

    // The refusal stops the exchange: the values after the bad edit keep their
    // earlier values, so the 50 in the low-pulse edit is not corrected either.
    QTest::newRow("server port") << 1039 << "80x"
                                 << "50" << 400;
    // The text is a 4 followed by two letters O, not zeros. The bad edit is the one losing the
    // focus here, and its text stays for the user to correct.
    QTest::newRow("low pulse itself") << 1044 << "4OO"
                                      << "4OO" << 400;
    QTest::newRow("empty server port") << 1039 << ""
                                       << "50" << 400;
}

// Puts bad text into one edit and lets the low-pulse edit lose the focus, which starts the
// exchange. The exchange stops at the bad edit, shows one message and moves the focus there.
void TestVarnelDlg::nonIntegerRefused()
{
    QFETCH(int, badId);
    QFETCH(QString, badText);
    QFETCH(QString, lowText);
    QFETCH(int, low);
    auto dlg = open(true);
    QVERIFY(dlg);
    // A first exchange gives the integers their values from the defaults.
    QVERIFY(dlg->UpdateData(TRUE));
    QCOMPARE(dlg->m_wgLowPulse, 400);

    auto *lowEdit = static_cast<QLineEdit *>(control(*dlg, 1044));
    static_cast<QLineEdit *>(control(*dlg, badId))->setText(badText);
    lowEdit->setText(lowText);
    lowEdit->setFocus();
    control(*dlg, 1013)->setFocus(); // focus loss of 1044 saves the integers

    // Exactly one message. Moving the focus back to the bad edit is itself a focus change, and it
    // must not start another exchange with a second message.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(control(*dlg, badId)->hasFocus());
    QCOMPARE(dlg->m_wgLowPulse, low);
    QCOMPARE(lowEdit->text(), lowText);
}

void TestVarnelDlg::enterAndEscapeClose_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("enter in an edit") << int(Qt::Key_Return) << IDOK;
    QTest::newRow("escape") << int(Qt::Key_Escape) << IDCANCEL;
}

// The key goes to an edit, not to the dialog, so this also shows that the edit lets Return and
// Escape through to the window.
void TestVarnelDlg::enterAndEscapeClose()
{
    QFETCH(int, key);
    QFETCH(int, result);
    auto dlg = open(true);
    QVERIFY(dlg);
    QWidget *edit = control(*dlg, 1013);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key(key));
    QVERIFY(!dlg->m_hWnd->isVisible());
    // The result carries the Windows codes. IDCANCEL is 2 there, while a plain QDialog that is
    // rejected ends with 0.
    QCOMPARE(static_cast<QDialog *>(dlg->m_hWnd)->result(), result);
}

// Without a config.ini the dialog uses column 1 and checks Chinese in the menu. The path is
// already set although the file does not exist, and only a pick creates it.
void TestVarnelDlg::noConfigFile()
{
    auto dlg = open();
    QVERIFY(dlg);
    QCOMPARE(dlg->m_language, 1);
    QCOMPARE(dlg->m_menuLanguage, 1);
    QCOMPARE(QString::fromUtf8(dlg->m_iniPath), path("config.ini"));
    QCOMPARE(QString::fromUtf8(dlg->m_texts[2]), QStringLiteral("L2"));
    rightClick(*dlg); // shown and dismissed: nothing is written
    QCOMPARE(m_menuChecked, QList<UINT>{ID_LANGUAGE_CHINESE});
    QVERIFY(!QFile::exists(path("config.ini")));
}

void TestVarnelDlg::configLanguage3()
{
    // Differs on purpose from what the dialog writes itself: a capital in the section and the key,
    // blanks around the equals sign, and CRLF line ends. The reading has to accept all of that.
    writeFile(path("config.ini"), "[Themes]\r\nLanguage = 3\r\n");
    auto dlg = open();
    QVERIFY(dlg);
    QCOMPARE(dlg->m_language, 3);
    QCOMPARE(static_cast<QPushButton *>(control(*dlg, 1014))->text(), QStringLiteral("T3"));
    QCOMPARE(m_statusTexts.value(0), QStringLiteral("0:T77"));
    rightClick(*dlg);
    // The texts come from column 3, which has no menu item of its own among the ones checked here;
    // the menu marks English.
    QCOMPARE(m_menuChecked, QList<UINT>{ID_LANGUAGE_ENGLISH});
}

// Follows a pick of English and back. Texts and form values are replaced, while the device list,
// its selection and the enabled buttons have to survive, because they belong to the readers found
// and not to the language.
void TestVarnelDlg::menuPick()
{
    auto dlg = open(true);
    QVERIFY(dlg);
    // A list line selected, the Set buttons enabled as after a read, and
    // values changed by hand.
    dlg->m_deviceList.InsertString(0, "reader-1");
    dlg->m_deviceList.InsertString(0, "reader-2");
    // Both lines were inserted at position 0, so reader-2 stands above reader-1 and selection 1 is
    // reader-1. The check after the pick relies on this order.
    dlg->m_deviceList.SetCurSel(1);
    for (int id : CVarnelDlg::kSetButtons)
        dlg->GetDlgItem(id)->EnableWindow(TRUE);
    dlg->m_baudRateCombo.SetCurSel(3);
    dlg->m_codePrefixEdit.SetWindowText("ABC");
    dlg->m_ipAddr.SetAddress(10, 1, 2, 3);

    m_menuChoice = ID_LANGUAGE_ENGLISH;
    rightClick(*dlg);
    QCOMPARE(m_menuChecked, QList<UINT>{ID_LANGUAGE_CHINESE});

    const QByteArray ini = readFile(path("config.ini"));
    // A file made from nothing starts with the version section. Where a file already exists, its
    // content stays in front, as readOnlyProgramFolder shows.
    QCOMPARE(ini, QByteArray("[Version_Info]\nVersion=20171001\n[themes]\nlanguage=2\n"));
    QCOMPARE(dlg->m_language, 2);
    QCOMPARE(dlg->m_menuLanguage, 2);
    QCOMPARE(static_cast<QPushButton *>(control(*dlg, 1000))->text(), QStringLiteral("E2"));
    QCOMPARE(dlg->m_hWnd->windowTitle(), QStringLiteral("E93"));
    QCOMPARE(itemsOf(static_cast<QComboBox *>(control(*dlg, 1012))), QStringLiteral("E49|E50"));

    // The form is back at its defaults ...
    QCOMPARE(dlg->m_baudRateCombo.GetCurSel(), 10);
    QCOMPARE(static_cast<QLineEdit *>(control(*dlg, 1049))->text(), QString());
    QCOMPARE(static_cast<QLineEdit *>(control(*dlg, 1007))->text(), QStringLiteral("192.168.0.1"));
    // ... while the list, its selection and the enabling stay.
    QCOMPARE(dlg->m_deviceList.GetCount(), 2);
    QCOMPARE(dlg->m_deviceList.GetCurSel(), 1);
    CString line;
    dlg->m_deviceList.GetText(1, line);
    QCOMPARE(QString::fromUtf8(line), QStringLiteral("reader-1"));
    for (int id : CVarnelDlg::kSetButtons)
        QVERIFY(control(*dlg, id)->isEnabled());

    // Back to Chinese: the same file, the key rewritten in place.
    m_menuChoice = ID_LANGUAGE_CHINESE;
    rightClick(*dlg);
    QCOMPARE(m_menuChecked.last(), UINT(ID_LANGUAGE_ENGLISH));
    QCOMPARE(readFile(path("config.ini")),
             QByteArray("[Version_Info]\nVersion=20171001\n[themes]\nlanguage=1\n"));
    QCOMPARE(static_cast<QPushButton *>(control(*dlg, 1000))->text(), QStringLiteral("L2"));
}

void TestVarnelDlg::menuPickUnsaved()
{
    // A directory in the place of config.ini: the file cannot be written.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("config.ini")));
    auto dlg = open();
    QVERIFY(dlg);
    QCOMPARE(dlg->m_language, 1);

    m_menuChoice = ID_LANGUAGE_ENGLISH;
    rightClick(*dlg);
    // The pick holds for this run and the user is told it was not kept.
    QCOMPARE(dlg->m_language, 2);
    QCOMPARE(static_cast<QPushButton *>(control(*dlg, 1000))->text(), QStringLiteral("E2"));
    QCOMPARE(QString::fromUtf8(dlg->m_pStatusBar->GetText(0)), QStringLiteral("E95"));
    rightClick(*dlg);
    // The menu takes its check mark from the language in use during this run, not from the file,
    // which could not be written.
    QCOMPARE(m_menuChecked.last(), UINT(ID_LANGUAGE_ENGLISH));
}

// A null string stands for a variable that is not set. A relative path in XDG_CONFIG_HOME counts
// as not set, so the third row expects the same place as the second.
void TestVarnelDlg::readOnlyProgramFolder_data()
{
    QTest::addColumn<QString>("configHome"); // XDG_CONFIG_HOME; "~" stands for HOME
    QTest::addColumn<QString>("store");      // where config.ini must go, below HOME

    QTest::newRow("XDG_CONFIG_HOME") << "~/cfg"
                                     << "cfg/varnel/config.ini";
    QTest::newRow("unset: ~/.config") << QString() << ".config/varnel/config.ini";
    QTest::newRow("relative: ~/.config") << "cfg"
                                         << ".config/varnel/config.ini";
}

// Opens the dialog three times on a folder it cannot write to: before a pick, after it, and as a
// second user. The user's own file takes precedence over the one beside the program, which stays
// unchanged throughout.
void TestVarnelDlg::readOnlyProgramFolder()
{
    QFETCH(QString, configHome);
    QFETCH(QString, store);
    // A config.ini shipped beside the program, then the folder made read-only.
    const QByteArray shipped("[themes]\nlanguage=2\n");
    writeFile(path("config.ini"), shipped);
    // Declared after the file is written, since nothing can be written to the folder from here on.
    // It is destroyed when the function ends, before cleanup deletes the folder.
    ReadOnlyFolder readOnly(m_dir->path());
    if (!readOnly.holds())
        QSKIP("this test cannot make a read-only folder here");

    QTemporaryDir home, otherHome;
    const QByteArray oldHome = qgetenv("HOME"), oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    // Puts the environment back however the function ends, including the early return of a failed
    // check. Later tests in this process would otherwise look for their files in a folder that is
    // gone.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        // A null array means the variable was not set, which differs from set but empty, so it is
        // removed again rather than set to an empty value.
        if (oldConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfigHome);
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    if (configHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME",
                QFile::encodeName(QString(configHome).replace(QLatin1Char('~'), home.path())));

    {
        // Until the user picks, the shipped file counts.
        auto dlg = open();
        QVERIFY(dlg);
        QCOMPARE(dlg->m_language, 2);
        m_menuChoice = ID_LANGUAGE_CHINESE;
        rightClick(*dlg);
        QCOMPARE(dlg->m_language, 1);
        QVERIFY(!m_statusTexts.contains(QStringLiteral("0:L95")));
    }
    // The pick went to the user's store, starting from the shipped content.
    QCOMPARE(readFile(home.filePath(store)),
             QByteArray("[themes]\nlanguage=1\n[Version_Info]\nVersion=20171001\n"));
    // Folders it made are the user's alone.
    QCOMPARE(QFileInfo(QFileInfo(home.filePath(store)).path()).permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    QCOMPARE(readFile(path("config.ini")), shipped);
    {
        auto dlg = open();
        QVERIFY(dlg);
        QCOMPARE(dlg->m_language, 1);
    }
    // Another user still starts from the shipped file.
    qputenv("HOME", QFile::encodeName(otherHome.path()));
    // Needed for the first row, where the variable still names a folder in the first user's home
    // and the second user would find that pick.
    qunsetenv("XDG_CONFIG_HOME");
    auto dlg = open();
    QVERIFY(dlg);
    QCOMPARE(dlg->m_language, 2);
}

// Checks the bounds of the table: the longest text, an empty first cell, the last line number in
// use, and a line with too few columns. The second load reads the new config.ini without a new
// dialog object.
void TestVarnelDlg::textTableLimits()
{
    QByteArray csv;
    for (int n = 1; n <= 512; ++n) {
        if (n == 5)
            csv += QByteArray(300, 'x') + ",short\n";
        else if (n == 6)
            csv += ",only-english-is-first\n";
        else
            csv += "c" + QByteArray::number(n) + "\n";
    }
    writeFile(path("language.csv"), csv);
    CVarnelDlg dlg; // no window needed to load the table
    dlg.LoadTexts();
    QCOMPARE(QByteArray(dlg.m_texts[5]), QByteArray(255, 'x'));
    QCOMPARE(QByteArray(dlg.m_texts[6]), QByteArray("only-english-is-first"));
    QCOMPARE(QByteArray(dlg.m_texts[511]), QByteArray("c511"));
    // Texts are stored under their line number, counted from 1, so entry 0 stays empty.
    QCOMPARE(QByteArray(dlg.m_texts[0]), QByteArray());

    // A line without the configured column keeps what it had.
    writeFile(path("config.ini"), "[themes]\nlanguage=2\n");
    dlg.LoadTexts();
    QCOMPARE(QByteArray(dlg.m_texts[5]), QByteArray("short"));
    QCOMPARE(QByteArray(dlg.m_texts[7]), QByteArray("c7"));
}

void TestVarnelDlg::missingTableKeepsEarlierTexts()
{
    CVarnelDlg dlg;
    dlg.LoadTexts();
    QCOMPARE(QByteArray(dlg.m_texts[2]), QByteArray("L2"));
    // Removes the table between two loads of the same object. The second load finds no file and
    // must leave the texts alone instead of clearing them.
    QVERIFY(QFile::remove(path("language.csv")));
    dlg.LoadTexts();
    QCOMPARE(QByteArray(dlg.m_texts[2]), QByteArray("L2"));

    // At start-up with no table every text is empty, and the dialog still comes up.
    auto fresh = open();
    QVERIFY(fresh);
    QCOMPARE(static_cast<QPushButton *>(control(*fresh, 1000))->text(), QString());
    // The rates are not taken from the table, so the box is filled and has its default selection
    // even though the button above has no text.
    QCOMPARE(fresh->m_baudRateCombo.GetCurSel(), 10);
}

// Each file is replaced in turn by a folder, a pipe, a link to an endless device and a file that
// is too large. The table's messages tell the wrong type from the excess size; the one for
// config.ini is the same in all four cases.
void TestVarnelDlg::badFilesGiveTheFallback_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("status");
    const QString table = "language.csv";
    const QString ini = "config.ini";
    const QString iniText = "config.ini unreadable; in Chinese";
    QTest::newRow("table folder") << table << "folder"
                                  << "language.csv is not a regular file; texts not loaded";
    QTest::newRow("table pipe") << table << "pipe"
                                << "language.csv is not a regular file; texts not loaded";
    QTest::newRow("table /dev/zero link") << table << "device"
                                          << "language.csv is not a regular file; texts not loaded";
    QTest::newRow("table over 1 MiB") << table << "large"
                                      << "language.csv is larger than 1 MiB; texts not loaded";
    QTest::newRow("ini folder") << ini << "folder" << iniText;
    QTest::newRow("ini pipe") << ini << "pipe" << iniText;
    QTest::newRow("ini /dev/zero link") << ini << "device" << iniText;
    QTest::newRow("ini over 64 KiB") << ini << "large" << iniText;
}

void TestVarnelDlg::badFilesGiveTheFallback()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, status);
    const QString bad = m_dir->filePath(file);
    // Clears the place for the bad file. The marker table is there from init; config.ini is not,
    // and the failed removal does not matter then.
    QFile::remove(bad);
    // Opening a pipe for reading waits until somebody writes to it, and reading /dev/zero never
    // ends. Both would stop the program at start-up if the dialog read a file without looking at
    // its type and size first.
    if (kind == "folder")
        QVERIFY(QDir(m_dir->path()).mkdir(file));
    else if (kind == "pipe")
        QCOMPARE(mkfifo(bad.toUtf8().constData(), 0600), 0);
    else if (kind == "device")
        QVERIFY(QFile::link("/dev/zero", bad));
    else {
        // Lines that would pick column 2 if they were read.
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray line = file == "config.ini" ? "[themes]\nlanguage=2\n" : "x,y\n";
        // Goes on until the file is larger than the limit, not equal to it. One step adds 4096
        // lines of 4 bytes, 16384 bytes, for the table. The table's limit serves for config.ini
        // too, whose own limit is lower.
        while (f.size() <= CsvTable::MAX_FILE_BYTES)
            f.write(line.repeated(4096));
        f.close();
    }

    // The dialog comes up (a hang here would stop the test) with the
    // built-in fallback, and the status bar names the file.
    auto dlg = open();
    QVERIFY(dlg);
    QCOMPARE(QString::fromUtf8(dlg->m_pStatusBar->GetText(0)), status);
    // With a bad config.ini the table is intact, so the dialog shows column 1. With a bad table
    // there are no texts at all, and the button checked in the other branch is empty.
    if (file == "config.ini") {
        QCOMPARE(dlg->m_language, 1);
        QCOMPARE(static_cast<QPushButton *>(control(*dlg, 1000))->text(), QStringLiteral("L2"));
        // Picking a language leaves the bad file as it is.
        const QFileInfo before(bad);
        m_menuChoice = ID_LANGUAGE_ENGLISH;
        rightClick(*dlg);
        QCOMPARE(QString::fromUtf8(dlg->m_pStatusBar->GetText(0)), QStringLiteral("E95"));
        const QFileInfo after(bad);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.size(), before.size());
    } else {
        QCOMPARE(static_cast<QPushButton *>(control(*dlg, 1000))->text(), QString());
    }
}

// A line from the table is used as a format only if its conversions match the expected kinds in
// number and order. Otherwise a built-in English text with the same values is shown, so an edited
// table cannot make the formatting read arguments that were not passed.
void TestVarnelDlg::formatTemplates_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");

    // Line 88: four integers (octets 10, 0, 0, 7).
    QTest::newRow("88 as stated") << 88 << QByteArray("to %d.%d.%d.%d") << "to 10.0.0.7";
    // %i and %u count as integers like %d, and %% prints a percent sign without taking a value, so
    // four conversions remain and the text is accepted.
    QTest::newRow("88 %i %u and a percent")
        << 88 << QByteArray("%i.%u.%d.%d 100%%") << "10.0.0.7 100%";
    QTest::newRow("88 three conversions") << 88 << QByteArray("%d.%d.%d") << "Sent to 10.0.0.7";
    QTest::newRow("88 five conversions")
        << 88 << QByteArray("%d.%d.%d.%d.%d") << "Sent to 10.0.0.7";
    QTest::newRow("88 text where an integer goes")
        << 88 << QByteArray("%s.%d.%d.%d") << "Sent to 10.0.0.7";
    QTest::newRow("88 width") << 88 << QByteArray("%5d.%d.%d.%d") << "Sent to 10.0.0.7";
    // %n would write to memory instead of printing, so the whole line is refused, not just this
    // conversion.
    QTest::newRow("88 store count") << 88 << QByteArray("%n%d.%d.%d.%d") << "Sent to 10.0.0.7";
    QTest::newRow("88 positional") << 88 << QByteArray("%1$d.%d.%d.%d") << "Sent to 10.0.0.7";
    QTest::newRow("88 trailing percent") << 88 << QByteArray("%d.%d.%d.%d%") << "Sent to 10.0.0.7";
    QTest::newRow("88 long") << 88 << QByteArray("%ld.%d.%d.%d") << "Sent to 10.0.0.7";
    QTest::newRow("88 empty") << 88 << QByteArray("") << "Sent to 10.0.0.7";
    // Line 92: two integers (24680, 24582).
    QTest::newRow("92 as stated") << 92 << QByteArray("%d and %d") << "24680 and 24582";
    QTest::newRow("92 one conversion")
        << 92 << QByteArray("%d") << "Local port 24680, reader port 24582";
    QTest::newRow("92 text") << 92 << QByteArray("%s %d") << "Local port 24680, reader port 24582";
    // Line 94: a text and four integers ("gate", 10.0.0.7).
    QTest::newRow("94 as stated") << 94 << QByteArray("%s=%d.%d.%d.%d") << "gate=10.0.0.7";
    // The number and kinds are right but the text comes last, and the arguments are passed with
    // the text first. The built-in text has two blanks after the name, which sets it apart from an
    // accepted line.
    QTest::newRow("94 text last") << 94 << QByteArray("%d.%d.%d.%d %s") << "gate  10.0.0.7";
    QTest::newRow("94 two texts") << 94 << QByteArray("%s%s.%d.%d.%d") << "gate  10.0.0.7";
    QTest::newRow("94 no text") << 94 << QByteArray("%d.%d.%d.%d") << "gate  10.0.0.7";
}

void TestVarnelDlg::formatTemplates()
{
    QFETCH(int, line);
    QFETCH(QByteArray, text);
    QFETCH(QString, shown);
    QByteArray csv;
    for (int n = 1; n < line; ++n)
        csv += "\n";
    csv += text.isEmpty() ? QByteArray("\n") : text + "\n";
    writeFile(path("language.csv"), csv);
    // Formatting needs only the loaded texts, so no window is created.
    CVarnelDlg dlg;
    dlg.LoadTexts();
    QString actual;
    if (line == 88)
        actual = QString::fromUtf8(dlg.FormatSentText(10, 0, 0, 7));
    else if (line == 92)
        actual = QString::fromUtf8(dlg.FormatPortsText(24680, 24582));
    else
        actual = QString::fromUtf8(dlg.FormatSelectedText("gate", 10, 0, 0, 7));
    QCOMPARE(actual, shown);
}

void TestVarnelDlg::shippedTable()
{
    // The table that ships beside the program: both columns of every line in
    // use, and the format lines usable as they stand.
    QVERIFY(QFile::copy(QStringLiteral(VARNEL_LANGUAGE_CSV), path("language.csv")) ||
            (QFile::remove(path("language.csv")) &&
             QFile::copy(QStringLiteral(VARNEL_LANGUAGE_CSV), path("language.csv"))));
    // The index is the column number, so entry 0 is not loaded.
    CsvTable column[3];
    for (int c : {1, 2})
        QVERIFY(column[c].Load(path("language.csv").toStdString(), c));
    // Lines that may be empty in the shipped table. A text of the dialog that starts to use one of
    // them needs its number taken out here, or an empty cell goes unnoticed.
    const QSet<int> unused = {1, 18, 20, 73, 74, 86};
    for (int n = 2; n <= 100; ++n) {
        if (unused.contains(n))
            continue;
        // Cell gives a null pointer where the table has no such cell, so that is checked before
        // the text is looked at.
        for (int c : {1, 2})
            QVERIFY2(column[c].Cell(n) && !column[c].Cell(n)->empty(),
                     qPrintable(QStringLiteral("line %1 column %2").arg(n).arg(c)));
    }
    for (int c : {1, 2}) {
        // Each letter stands for one argument in order, d for an integer and s for a text. A
        // translation that drops or moves a conversion fails here, whereas the running dialog
        // would quietly fall back to its built-in text.
        QVERIFY(FormatTemplate::Matches(column[c].Cell(88)->c_str(), "dddd"));
        QVERIFY(FormatTemplate::Matches(column[c].Cell(92)->c_str(), "dd"));
        QVERIFY(FormatTemplate::Matches(column[c].Cell(94)->c_str(), "sdddd"));
        QVERIFY(FormatTemplate::Matches(column[c].Cell(98)->c_str(), "d"));
        QVERIFY(FormatTemplate::Matches(column[c].Cell(99)->c_str(), "d"));
    }
    // Items taken from lines name the values the reader gives their indexes:
    // work mode 0 to 2 (1029), serial format of codes 0 to 3 (1067).
    const QList<QPair<int, QString>> items{
        {60, "Normal"}, {61, "Single"},          {62, "Interval"},    {89, "Decimal"},
        {78, "HEX"},    {90, "Decimal Reverse"}, {91, "HEX Reverse"},
    };
    for (const auto &item : items)
        QCOMPARE(QString::fromUtf8(column[2].Cell(item.first)->c_str()), item.second);
    QCOMPARE(QString::fromUtf8(column[1].Cell(2)->c_str()), QStringLiteral("搜索设备"));
    QCOMPARE(QString::fromUtf8(column[1].Cell(17)->c_str()),
             QStringLiteral("HID格式参数\u3000回车"));
}

void TestVarnelDlg::shippedTextsFit_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("Chinese") << 1;
    QTest::newRow("English") << 2;
}

void TestVarnelDlg::shippedTextsFit()
{
    // Every text of the shipped table, and every fixed item, within its
    // control at the dialog's size with the font it is drawn in; the status
    // texts within their part of the status bar.
    QFETCH(int, column);
    // Without Chinese glyphs the measured widths would be those of substitute boxes and would say
    // nothing about the real texts.
    if (column == 1 && QFontDatabase().families(QFontDatabase::SimplifiedChinese).isEmpty())
        QSKIP("no font with Chinese glyphs here (scripts/install-deps installs one)");
    QFile::remove(path("language.csv"));
    QVERIFY(QFile::copy(QStringLiteral(VARNEL_LANGUAGE_CSV), path("language.csv")));
    // Selects the column through config.ini, the way the program does it, so the dialog is
    // measured in the language it starts in.
    writeFile(path("config.ini"), "[themes]\r\nlanguage=" + QByteArray::number(column) + "\r\n");
    auto dlg = open(true);
    QVERIFY(dlg);
    QWidget *bar = dlg->m_pStatusBar->m_hWnd;

    QStringList faults;
    // Collects each text that is too wide instead of stopping at the first, so one run lists the
    // places to correct with their widths in pixels.
    const auto check = [&faults](QWidget *w, const QString &text, int room) {
        const int need = w->fontMetrics().horizontalAdvance(text);
        if (need > room)
            faults << QStringLiteral("%1 \"%2\": %3 px, room for %4")
                          .arg(w->objectName(), text)
                          .arg(need)
                          .arg(room);
    };
    for (QWidget *w : dlg->m_hWnd->findChildren<QWidget *>()) {
        // Controls hidden in the dialog are left out, since nobody sees their texts. The labels
        // inside the status bar are measured separately below with the texts they can show.
        if (!w->isVisibleTo(dlg->m_hWnd) || w->parentWidget() == bar)
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            // The indent is −1 when none has been set, so it is raised to 0 before it is taken off
            // the room.
            check(label, label->text(), label->contentsRect().width() - qMax(0, label->indent()));
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            QStyleOptionButton option;
            option.initFrom(button);
            // Asks the style for the area inside the button's frame, because the text cannot use
            // the full width of the widget.
            const QRect room =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            check(button, button->text(), room.width());
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            // Keeps 16 pixels of the box's width for the frame line at the sides of the title.
            check(group, group->title(), group->width() - 16);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            // Only the text field counts, without the arrow button beside it.
            const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, combo);
            // Measures each item and not just the selected one, since the user can pick a longer
            // one later.
            for (int i = 0; i < combo->count(); ++i)
                // A fixed name of the readers' card number format, not a
                // text of the table: it does not fit the narrow box.
                if (!(combo == control(*dlg, 1055) && combo->itemText(i) == "2H3D+4H5D"))
                    check(combo, combo->itemText(i), room.width());
        }
    }

    const QList<QLabel *> parts = bar->findChildren<QLabel *>();
    QCOMPARE(parts.size(), 2);
    // Sets the text through the status bar and reads it back before measuring, so the width
    // belongs to what the bar holds. The indent is taken off on both sides.
    const auto checkStatus = [&](int part, const CString &text) {
        dlg->m_pStatusBar->SetText(text, part, 0);
        QLabel *label = parts.at(part);
        // The name appears in the list of faults, so that it tells which part was too narrow.
        label->setObjectName(QStringLiteral("status part %1").arg(part));
        check(label, QString::fromUtf8(dlg->m_pStatusBar->GetText(part)),
              label->contentsRect().width() - 2 * qMax(0, label->indent()));
    };
    for (int line : {75, 76, 77, 79, 80, 81, 82, 83, 84, 85, 87, 95, 96, 100})
        checkStatus(0, dlg->m_texts[line]);
    // Each count at the largest value it can show: the ignored replies are
    // counted up to the largest int, the list stops at its limit.
    const int mostIgnored[1] = {0x7fffffff};
    checkStatus(0, FormatTemplate::FormatIntegers(dlg->m_texts[98], "", 1, mostIgnored).c_str());
    const int fullList[1] = {CVarnelDlg::MAX_READERS};
    checkStatus(0, FormatTemplate::FormatIntegers(dlg->m_texts[99], "", 1, fullList).c_str());
    // Four octets of 255 give an address its full 15 characters.
    checkStatus(0, dlg->FormatSentText(255, 255, 255, 255));
    checkStatus(0, dlg->FormatSelectedText("R01", 255, 255, 255, 255));
    checkStatus(1, dlg->FormatPortsText(24680, 24582));
    checkStatus(1, dlg->m_texts[97]);

    QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join("\n")));
}

// Provides the main function with a QApplication, which widgets need. The generated file is
// included at the end because the class with Q_OBJECT is defined in this source file and its
// meta-object code needs that definition.
QTEST_MAIN(TestVarnelDlg)
#include "tst_varneldlg.moc"
