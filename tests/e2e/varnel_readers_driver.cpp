// varnel's dialog against simulated readers in namespaces of their own, run by
// varnel_readers.sh inside the dialog's namespace. READERS_STATE is the
// directory where the simulators keep each reader's block (NAME.block).
#include "tests/support/varnel_traces.h"
#include "varnel/varneldlg.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{

// Opens the file anew on each call. A missing or unreadable file gives an empty array, so callers
// check for 720 bytes before they use the content.
QByteArray readBlock(const QString &name)
{
    QFile f(QString::fromLocal8Bit(qgetenv("READERS_STATE")) + "/" + name + ".block");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One Set button: edit changes the form, button sends it, and only the bytes from offset up to
// offset + length may change in the reader's block. Keyboard, with 416 and 4, covers bytes 416 to
// 419.
struct SetCase {
    const char *name;
    int button;
    int offset; // block slice of the command
    int length;
    std::function<void(CVarnelDlg &)> edit;
};

} // namespace

// The slots run in the order declared and share one dialog. The searches fill the list that later
// slots select from, and getFillsTheForm stores the R1 block that everySetChangesExactlyItsSlice
// starts from, so reordering them or running one alone breaks these preconditions.
class TestVarnelReaders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void searchListsNewestFirst();
    void secondSearchEmptiesTheList();
    void getFillsTheForm();
    void everySetChangesExactlyItsSlice();
    void setNetworkChangesTheNetworkGroup();
    void olderReader();

private:
    void search(int expected);
    void selectReader(const QString &name);
    void get(const QString &name);
    void click(int id);
    // Part 0 is the message, shown as a marker such as L75; part 1 is the hex dump of the last
    // datagram, which get() decodes.
    QString status(int part) const { return QString::fromUtf8(m_dlg->m_pStatusBar->GetText(part)); }

    QTemporaryDir m_dir;
    std::unique_ptr<CVarnelDlg> m_dlg;
    QByteArray m_r1Block; // R1's block as the last parameter reply delivered it
};

void TestVarnelReaders::initTestCase()
{
    QVERIFY(!qgetenv("READERS_STATE").isEmpty());
    // Catching starts before the dialog exists, so traces from its creation are caught too.
    varneltest::startCatchingTraces();
    QFile table(m_dir.filePath(QStringLiteral("language.csv")));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(varneltest::markerTable());
    table.close();
    AfxSetModuleFileName(m_dir.filePath(QStringLiteral("varnel")).toUtf8().constData());
    m_dlg = std::make_unique<CVarnelDlg>();
    QVERIFY(m_dlg->Create(CVarnelDlg::IDD));
    QCOMPARE(status(0), QStringLiteral("L85"));
}

void TestVarnelReaders::cleanupTestCase()
{
    // The dialog goes first, while the module path and the trace catching it ran with are still in
    // place.
    m_dlg.reset();
    AfxSetModuleFileName(nullptr);
    varneltest::stopCatchingTraces();
}

void TestVarnelReaders::click(int id)
{
    QWidget *button = m_dlg->GetDlgItem(id)->m_hWnd;
    QVERIFY2(button->isEnabled(), qPrintable(QStringLiteral("button %1 is disabled").arg(id)));
    // Cleared just before the click, so the traces read afterwards belong to this click alone.
    varneltest::traces().clear();
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestVarnelReaders::search(int expected)
{
    click(IDC_SEARCH_DEVICE);
    // Compared without waiting: the click itself must set this message before any reader has
    // answered.
    QCOMPARE(status(0), QStringLiteral("L81"));
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->m_deviceList.GetCount(), expected, 10000);
}

void TestVarnelReaders::selectReader(const QString &name)
{
    // Finds the line by its text, because the row depends on the order of the answers: R1, the
    // first to answer, ends up last.
    for (int i = 0; i < m_dlg->m_deviceList.GetCount(); ++i) {
        CString text;
        m_dlg->m_deviceList.GetText(i, text);
        if (QString::fromUtf8(text) == name) {
            m_dlg->m_deviceList.SetCurSel(i);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no line %1").arg(name)));
}

void TestVarnelReaders::get(const QString &name)
{
    selectReader(name);
    // Reset so that the wait below sees this reply and not the one from an earlier get.
    m_dlg->m_paramsReceived = 0;
    click(IDC_GET_PARAMETERS);
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->m_paramsReceived, 1, 10000);
    // The parameter reply is the datagram just dumped: header, then the block.
    const QByteArray reply = QByteArray::fromHex(status(1).toLatin1());
    // 17 header bytes and 720 block bytes make 737; mid(17) below therefore yields exactly the
    // block.
    QCOMPARE(reply.size(), 17 + 720);
    if (name == QLatin1String("R1"))
        m_r1Block = reply.mid(17);
}

void TestVarnelReaders::searchListsNewestFirst()
{
    // R2 answers 1.5 s and R3 3 s after R1: the newest line is on top.
    search(3);
    QStringList lines;
    for (int i = 0; i < 3; ++i) {
        CString text;
        m_dlg->m_deviceList.GetText(i, text);
        lines << QString::fromUtf8(text);
    }
    QCOMPARE(lines, (QStringList{"R3", "R2", "R1"}));
}

void TestVarnelReaders::secondSearchEmptiesTheList()
{
    click(IDC_SEARCH_DEVICE);
    // Checked right after the click, before the wait below runs the event loop and lets new
    // answers in. The visible list and the device array behind it must both be empty.
    QCOMPARE(m_dlg->m_deviceList.GetCount(), 0);
    QCOMPARE(m_dlg->m_devices.GetSize(), ptrdiff_t(0));
    QTRY_COMPARE_WITH_TIMEOUT(m_dlg->m_deviceList.GetCount(), 3, 10000);
}

void TestVarnelReaders::getFillsTheForm()
{
    get(QStringLiteral("R1"));
    QCOMPARE(m_dlg->m_clientVersion, 1);
    QCOMPARE(status(0), QStringLiteral("L76"));
    DWORD ip = 0;
    m_dlg->m_ipAddr.GetAddress(ip);
    QCOMPARE(quint32(ip), 0xC000020Bu); // 192.0.2.11
    // click() refuses a disabled button, so the next slot depends on all of these being enabled.
    for (int id : CVarnelDlg::kSetButtons)
        QVERIFY(m_dlg->GetDlgItem(id)->IsWindowEnabled());
}

// Each case edits the form, clicks its button and takes the data that went out. The reader's
// stored block must then equal that data inside the slice and the previous block everywhere else.
// The changes add up from case to case, and a final read checks the sum.
void TestVarnelReaders::everySetChangesExactlyItsSlice()
{
    QCOMPARE(m_r1Block.size(), 720);
    // Steps to the following entry and wraps: of 10 entries, 9 goes to 0, and no selection (-1)
    // also gives 0. The result differs from the current entry whenever count is above 1, which
    // matters because the test waits for the block to change.
    const auto next = [](CComboBox &c, int count) { c.SetCurSel((c.GetCurSel() + 1) % count); };
    const QList<SetCase> cases{
        {"output type", IDC_SET_OUTPUT_FORMAT, 408, 4,
         [&](CVarnelDlg &d) { next(d.m_outputTypeCombo, 10); }},
        {"card input", IDC_SET_CARD_INPUT, 412, 4,
         [&](CVarnelDlg &d) { next(d.m_cardInputCombo, 5); }},
        {"keyboard", IDC_SET_KEYBOARD, 416, 4,
         [&](CVarnelDlg &d) {
             next(d.m_enterCombo, 2);
             next(d.m_newlineCombo, 2);
         }},
        {"code prefix", IDC_SET_CODE_PREFIX, 420, 36,
         [](CVarnelDlg &d) {
             // One type combo serves both code affixes, so each of the two cases sets it before
             // its own text. The suffix case switches it to 0, yet the prefix slice must keep the
             // type sent here.
             d.m_codeAffixTypeCombo.SetCurSel(1);
             d.m_codePrefixEdit.SetWindowText("STX-");
         }},
        {"code suffix", IDC_SET_CODE_SUFFIX, 456, 36,
         [](CVarnelDlg &d) {
             d.m_codeAffixTypeCombo.SetCurSel(0);
             d.m_codeSuffixEdit.SetWindowText("0d0a");
         }},
        {"light", IDC_SET_LIGHT, 492, 4, [&](CVarnelDlg &d) { next(d.m_lightCombo, 2); }},
        {"work mode", IDC_SET_WORK_MODE, 496, 4,
         [&](CVarnelDlg &d) { next(d.m_workModeCombo, 3); }},
        {"hidden option", IDC_SET_HIDDEN_OPTION, 500, 4,
         [&](CVarnelDlg &d) { next(d.m_hiddenOptionCombo, 2); }},
        {"buzzer", IDC_SET_BUZZER, 504, 4, [&](CVarnelDlg &d) { next(d.m_buzzerCombo, 2); }},
        {"cloud", IDC_SET_CLOUD, 208, 200,
         [&](CVarnelDlg &d) {
             next(d.m_cloudProviderCombo, 2);
             d.m_cloudServerAddr.SetAddress(0xC0000250);
             d.m_cloudText1Edit.SetWindowText("product");
             d.m_cloudText6Edit.SetWindowText("topic/down");
         }},
        {"wiegand", IDC_SET_WIEGAND, 508, 8,
         [](CVarnelDlg &d) {
             d.m_lowPulseEdit.SetWindowText("500");
             d.m_highPulseEdit.SetWindowText("3000");
         }},
        {"serial", IDC_SET_SERIAL, 516, 20,
         [](CVarnelDlg &d) {
             d.m_baudRateCombo.SetCurSel(15);
             d.m_dataBitsCombo.SetCurSel(1);
             d.m_stopBitsCombo.SetCurSel(1);
             d.m_parityCombo.SetCurSel(0);
             d.m_codeFormatCombo.SetCurSel(1);
         }},
        {"restart", IDC_SET_RESTART, 536, 4, [&](CVarnelDlg &d) { next(d.m_restartCombo, 3); }},
        {"code options", IDC_SET_CODE_OPTIONS, 540, 108,
         [&](CVarnelDlg &d) {
             next(d.m_netProtocolCombo, 3);
             next(d.m_cardNumberFormatCombo, 3);
             next(d.m_outputFromDigitCombo, 51);
             d.m_ntpAddrEdit.SetWindowText("ntp.example");
             d.m_backupAddrEdit.SetWindowText("backup.example");
         }},
        {"card affixes", IDC_SET_CARD_AFFIXES, 648, 72,
         [&](CVarnelDlg &d) {
             next(d.m_cardFormatCombo, 2);
             d.m_cardAffixTypeCombo.SetCurSel(1);
             d.m_cardPrefixEdit.SetWindowText("CP");
             d.m_cardSuffixEdit.SetWindowText("CS");
         }},
    };

    selectReader(QStringLiteral("R1"));
    QByteArray before = m_r1Block;
    for (const SetCase &c : cases) {
        c.edit(*m_dlg);
        // Without this, the L75 of the previous case would satisfy the wait for the
        // acknowledgement.
        m_dlg->m_pStatusBar->SetText("", 0, 0);
        click(c.button);
        // What went out: the header, then the data.
        static const QRegularExpression sent(
            QStringLiteral("^senddata\\(192\\.0\\.2\\.11\\): (.*)$"));
        // Traces that are not a send to R1's address fail the pattern and are skipped; the
        // captured group is the datagram in hex.
        QList<QByteArray> datagrams;
        for (const QString &t : varneltest::traces()) {
            const auto m = sent.match(t);
            if (m.hasMatch())
                datagrams << QByteArray::fromHex(m.captured(1).toLatin1());
        }
        // Nothing waits between click and check, so both datagrams must be sent within the click.
        // The second one holds the bytes that belong in the slice.
        QVERIFY2(datagrams.size() == 2, c.name);
        const QByteArray data = datagrams[1];
        QCOMPARE(data.size(), c.length);

        QByteArray after;
        // The simulator writes the file in its own time. The size check passes over a missing or
        // incomplete file, the comparison one that still holds the old block.
        QTRY_VERIFY2_WITH_TIMEOUT((after = readBlock(QStringLiteral("R1"))).size() == 720 &&
                                      after != before,
                                  c.name, 10000);
        QVERIFY2(after.left(c.offset) == before.left(c.offset), c.name);
        // For the last case 648 + 72 is 720, so both sides are empty here and compare equal.
        QVERIFY2(after.mid(c.offset + c.length) == before.mid(c.offset + c.length), c.name);
        QVERIFY2(after.mid(c.offset, c.length) == data, c.name);
        // The reader's acknowledgement.
        QTRY_COMPARE_WITH_TIMEOUT(status(0), QStringLiteral("L75"), 10000);
        // The next case is compared with a block that already includes this change.
        before = after;
    }

    // Read back: the form shows what was written.
    get(QStringLiteral("R1"));
    // The block R1 sends must match the last one its simulator stored, with all the changes in it.
    QCOMPARE(m_r1Block, before);
    CString text;
    m_dlg->m_codePrefixEdit.GetWindowText(text);
    QCOMPARE(QString::fromUtf8(text), QStringLiteral("STX-")); // the prefix type is 1 (text)
    m_dlg->m_lowPulseEdit.GetWindowText(text);
    QCOMPARE(QString::fromUtf8(text), QStringLiteral("500"));
    QCOMPARE(m_dlg->m_baudRateCombo.GetCurSel(), 15);
}

void TestVarnelReaders::setNetworkChangesTheNetworkGroup()
{
    selectReader(QStringLiteral("R1"));
    const QByteArray before = readBlock(QStringLiteral("R1"));
    QCOMPARE(before.size(), 720);
    m_dlg->m_serverAddrEdit.SetWindowText("reports.example");
    m_dlg->m_serverPortEdit.SetWindowText("9090");
    m_dlg->m_pStatusBar->SetText("", 0, 0);
    click(IDC_SET_NETWORK);
    // The click first shows L81, as a search does; L75 replaces it only when the reader has
    // acknowledged.
    QCOMPARE(status(0), QStringLiteral("L81"));
    QByteArray after;
    QTRY_VERIFY_WITH_TIMEOUT(
        (after = readBlock(QStringLiteral("R1"))).size() == 720 && after != before, 10000);
    // The network group is the first 80 bytes; everything from byte 80 on must stay as it was.
    QCOMPARE(after.mid(80), before.mid(80));
    // The name has 15 characters, so with its terminating zero it fills the 16 bytes. The explicit
    // length keeps that zero in the comparison.
    QCOMPARE(after.mid(24, 16), QByteArray("reports.example\0", 16));
    // The port is stored as four bytes, lowest first: 9090 is 0x2382, hence 82 23 00 00.
    QCOMPARE(after.mid(72, 4), QByteArray::fromHex("82230000"));
    QCOMPARE(after.mid(4, 4), before.mid(4, 4)); // the address stays
    QTRY_COMPARE_WITH_TIMEOUT(status(0), QStringLiteral("L75"), 10000);
}

void TestVarnelReaders::olderReader()
{
    // Put in before the read so that the check below can tell whether R3's reply leaves this field
    // alone.
    m_dlg->m_ntpAddrEdit.SetWindowText("kept");
    get(QStringLiteral("R3"));
    // R1 gave 1 here; with 0 the six controls below must be disabled, while the button for the
    // code options stays enabled.
    QCOMPARE(m_dlg->m_clientVersion, 0);
    CString ntp;
    m_dlg->m_ntpAddrEdit.GetWindowText(ntp);
    QCOMPARE(QString::fromUtf8(ntp), QStringLiteral("kept"));
    for (int id : {1054, 1055, 1056, 1057, 1058, 1059})
        QVERIFY(!m_dlg->GetDlgItem(id)->IsWindowEnabled());
    QVERIFY(m_dlg->GetDlgItem(IDC_SET_CODE_OPTIONS)->IsWindowEnabled());
}

// The class is declared in this .cpp with Q_OBJECT, so the generated .moc has to be included here
// for its meta-object code to be compiled.
QTEST_MAIN(TestVarnelReaders)
#include "varnel_readers_driver.moc"
