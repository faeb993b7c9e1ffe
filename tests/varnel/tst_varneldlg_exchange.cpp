// The dialog talking to readers over its real socket: the socket's status
// texts, the device list, the receive path, what every Set button puts on the
// wire, and how a parameter block fills the form. A fake reader sends from
// loopback addresses other than 127.0.0.1; what the dialog sends is taken from
// its own debugger lines ("senddata(...)"), as every send writes one.
#include "tests/support/hex.h"
#include "tests/support/known_block.h"
#include "tests/support/packets.h"
#include "tests/support/varnel_traces.h"
#include "varnel/varneldlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <functional>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// Builds the 96-byte record of a search reply: the name padded to 16 bytes, four zero bytes, four
// address bytes, then zeros. For "R1" that is 2 + 14 + 8 + 72 bytes. A name may take 16 bytes at
// most, or the fields behind it move.
QByteArray discovery(const QByteArray &name)
{
    QByteArray rec = name + QByteArray(16 - name.size(), '\0');
    rec += hex("00000000"
               "0b0200c0"); // dhcp, then an address the dialog replaces
    return rec + QByteArray(96 - rec.size(), '\0');
}

// The answer to command 0, with the version text at offset 16 of a 64-byte block. Replacing as
// many bytes as the text has keeps the block at 64, as long as the text is no longer than 48
// bytes.
QByteArray versionReply(const QByteArray &text)
{
    QByteArray d(64, '\0');
    d.replace(16, text.size(), text);
    return replyDatagram(1, d);
}

// A reader's socket on a loopback address of its own (plain POSIX: this test
// folder links no network module).
class FakeReader
{
public:
    // Takes the address in host byte order. Port 0 lets the system pick a free port, which is
    // enough for a reader that only sends. A failure is only recorded, so callers check bound()
    // before they rely on the socket.
    FakeReader(quint32 address, quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(address);
        m_bound = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    ~FakeReader()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool bound() const { return m_bound; }
    // To the dialog's port on 127.0.0.1.
    bool send(const QByteArray &datagram) const
    {
        // A datagram goes out whole or not at all, so anything but the full size, including -1,
        // counts as a failure.
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(CVarnelDlg::LOCAL_PORT);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::sendto(m_fd, datagram.constData(), size_t(datagram.size()), 0,
                        reinterpret_cast<sockaddr *>(&to), sizeof to) == datagram.size();
    }
    // The next datagram, or nothing within five seconds.
    QByteArray receive() const
    {
        pollfd p{m_fd, POLLIN, 0};
        // Zero on a timeout and -1 on an error both end here as an empty array, so a caller that
        // compares bytes fails instead of hanging.
        if (::poll(&p, 1, 5000) != 1)
            return {};
        char buf[2048];
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
        return n > 0 ? QByteArray(buf, int(n)) : QByteArray();
    }

private:
    int m_fd = -1;
    bool m_bound = false;
};

const quint32 READER = 0x7F000002; // 127.0.0.2
const quint32 READER2 = 0x7F000003;
const quint32 READER3 = 0x7F000004;

// One sent datagram as read back from a debugger line: the dotted target address and the decoded
// bytes.
struct Send {
    QString to;
    QByteArray bytes;
};

using DialogEdit = std::function<void(CVarnelDlg &)>;

} // namespace

// Lets a std::function travel through a test data column and QFETCH. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(DialogEdit)

class TestVarnelDlgExchange : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs this and cleanup() around every test function, and around each data row of the
    // functions that have rows.
    void init();
    void cleanup();

    void socketStatus();
    void secondCopyCannotBind();
    void listShowsNewestFirst();
    void burstsAcrossPassesListEveryReply();
    void nameInAnotherCodePageIsAddressed();
    void searchEmptiesTheList();
    void unaskedSearchRepliesIgnored();
    void listStopsAtItsLimit();
    void malformedDatagramsAreDumpedOnly();
    void acknowledgementsCompareWithTheForm();
    void getFillsEveryControl();
    void olderReaderLeavesCodeOptionsAlone();
    void blockFromAnotherReaderIsIgnored();
    void setButtonsSendTheirBytes_data();
    void setButtonsSendTheirBytes();
    void setButtonsSendEditedValues_data();
    void setButtonsSendEditedValues();
    void setNetworkGoesToTheSearchPort();
    void hexAffixWithOtherCharactersSendsNothing();
    void noReaderSelected();
    void serverPortOutOfRangeSendsNothing_data();
    void serverPortOutOfRangeSendsNothing();
    void unansweredRequestsAreShown();
    void unansweredSearchIsShown();
    void doubleClickNamesTheReader();

private:
    // A dialog that lives until the end of the test.
    CVarnelDlg *open();
    // Sends `datagram` to the dialog from `from` and lets it handle it.
    void deliver(CVarnelDlg &dlg, const QByteArray &datagram, quint32 from = READER);
    void discover(CVarnelDlg &dlg, const QByteArray &name, quint32 from = READER);
    // Discovers R1, reads its parameters and answers with `block`.
    void readParameters(CVarnelDlg &dlg, const QByteArray &version, const QByteArray &block);
    void click(CVarnelDlg &dlg, int id);
    QList<Send> sends() const;
    // Text of one pane. Pane 0 holds the outcome of the last action; pane 1 holds the ports, dumps
    // of received bytes and the word about a missing answer.
    QString status(CVarnelDlg &dlg, int part) const
    {
        return QString::fromUtf8(dlg.m_pStatusBar->GetText(part));
    }

    // Stands in for the program's folder and holds language.csv; made anew for each test.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Owns every dialog of the running test. They stay alive side by side until cleanup(), which
    // secondCopyCannotBind needs.
    std::vector<std::unique_ptr<CVarnelDlg>> m_dialogs;
};

void TestVarnelDlgExchange::initTestCase()
{
    varneltest::startCatchingTraces();
}

void TestVarnelDlgExchange::cleanupTestCase()
{
    varneltest::stopCatchingTraces();
}

// Gives each test a folder with a marker language table, so that status texts read "L85" and the
// like and a check does not depend on wording. The module name must be set before a dialog is
// opened, since it leads to that folder. The message box hook answers OK at once, so no box can
// stop the run.
void TestVarnelDlgExchange::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QFile table(m_dir->filePath(QStringLiteral("language.csv")));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(varneltest::markerTable());
    table.close();
    AfxSetModuleFileName(m_dir->filePath(QStringLiteral("varnel")).toUtf8().constData());
    AfxSetMessageBoxHook([](LPCTSTR, UINT) { return IDOK; });
    varneltest::traces().clear();
}

// The status hook goes first: a test that failed half way may have left one that refers to its own
// local list. Destroying the dialogs frees the fixed local port, without which the next test's
// dialog could not bind.
void TestVarnelDlgExchange::cleanup()
{
    AfxSetStatusTextHook({});
    m_dialogs.clear();
    AfxSetMessageBoxHook({});
    AfxSetModuleFileName(nullptr);
    m_dir.reset();
}

CVarnelDlg *TestVarnelDlgExchange::open()
{
    // Stored before Create(), so the object has an owner even when creation fails. The caller then
    // gets a null pointer and has to check it.
    m_dialogs.push_back(std::make_unique<CVarnelDlg>());
    return m_dialogs.back()->Create(CVarnelDlg::IDD) ? m_dialogs.back().get() : nullptr;
}

void TestVarnelDlgExchange::deliver(CVarnelDlg &, const QByteArray &datagram, quint32 from)
{
    // A new socket for each datagram, on any free port: the dialog tells readers apart by address,
    // not by source port.
    FakeReader reader(from, 0);
    QVERIFY(reader.bound());
    // Cleared before sending, so that the first line to appear belongs to this datagram.
    // Afterwards the traces hold only what its handling wrote. A failed check here leaves only
    // this helper; the calling test runs on, already marked as failed.
    varneltest::traces().clear();
    QVERIFY(reader.send(datagram));
    // Every datagram read leaves at least one debugger line.
    QTRY_VERIFY(!varneltest::traces().isEmpty());
}

void TestVarnelDlgExchange::discover(CVarnelDlg &dlg, const QByteArray &name, quint32 from)
{
    // The expected count is relative, so the helper works for the first reader as well as for
    // later ones. A test that must not start a search calls deliver() itself.
    const int lines = dlg.m_deviceList.GetCount();
    // Only a search's replies are listed: the first reader of a list comes
    // after one (a search empties the list, so later ones need none).
    if (lines == 0)
        click(dlg, IDC_SEARCH_DEVICE);
    deliver(dlg, replyDatagram(3, discovery(name)), from);
    QTRY_COMPARE(dlg.m_deviceList.GetCount(), lines + 1);
}

void TestVarnelDlgExchange::click(CVarnelDlg &dlg, int id)
{
    // A click on a disabled button would do nothing, and a test that expects no sends would then
    // pass for the wrong reason.
    QWidget *button = dlg.GetDlgItem(id)->m_hWnd;
    QVERIFY2(button->isEnabled(), qPrintable(QStringLiteral("button %1 is disabled").arg(id)));
    // From here on sends() and traces() show only what this click caused.
    varneltest::traces().clear();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Leaves the dialog as after a full read: R1 listed and selected, the request sent, both answers
// handled. The version goes before the block because it decides which controls the block may fill.
// Both answers come from READER, the address the request went to; a block from elsewhere is
// ignored.
void TestVarnelDlgExchange::readParameters(CVarnelDlg &dlg, const QByteArray &version,
                                           const QByteArray &block)
{
    discover(dlg, "R1");
    dlg.m_deviceList.SetCurSel(0);
    click(dlg, IDC_GET_PARAMETERS);
    deliver(dlg, versionReply(version));
    deliver(dlg, replyDatagram(31, block));
}

QList<Send> TestVarnelDlgExchange::sends() const
{
    // Captures the address and the hex dump. fromHex skips characters that are not hex digits, so
    // spaces between the bytes do no harm. Lines of other kinds are passed over, which means that
    // the network command, logged by size only, never shows up in the result.
    static const QRegularExpression line(QStringLiteral("^senddata\\(([0-9.]+)\\): ?(.*)$"));
    QList<Send> out;
    for (const QString &t : varneltest::traces()) {
        const auto m = line.match(t);
        if (m.hasMatch())
            out << Send{m.captured(1), QByteArray::fromHex(m.captured(2).toLatin1())};
    }
    return out;
}

void TestVarnelDlgExchange::socketStatus()
{
    auto dlg = open();
    QVERIFY(dlg);
    // The bound case, the counterpart of secondCopyCannotBind: ready flag 1 and L85 here, 0 and
    // L84 there.
    QCOMPARE(dlg->m_socketReady, 1);
    QCOMPARE(status(*dlg, 0), QStringLiteral("L85"));
    QCOMPARE(status(*dlg, 1), QStringLiteral("L92 24680/24582"));
}

void TestVarnelDlgExchange::secondCopyCannotBind()
{
    // The first dialog stays open and keeps the local port, so the second one finds it taken.
    auto first = open();
    auto second = open();
    QVERIFY(first && second);
    QCOMPARE(second->m_socketReady, 0);
    QCOMPARE(status(*second, 0), QStringLiteral("L84"));
    // The button still works without a socket, but the click ends in L79 and starts no search.
    click(*second, IDC_SEARCH_DEVICE);
    QCOMPARE(status(*second, 0), QStringLiteral("L79"));
}

void TestVarnelDlgExchange::listShowsNewestFirst()
{
    auto dlg = open();
    QVERIFY(dlg);
    // Three replies from three addresses, two of them with the same name. Only the first call
    // clicks Search; the others find a list that is not empty and rely on that same search.
    discover(*dlg, "R1", READER);
    discover(*dlg, "R2", READER2);
    discover(*dlg, "R1", READER3); // answers again from elsewhere: not merged
    QStringList lines;
    for (int i = 0; i < dlg->m_deviceList.GetCount(); ++i) {
        CString text;
        dlg->m_deviceList.GetText(i, text);
        lines << QString::fromUtf8(text);
    }
    QCOMPARE(lines, (QStringList{"R1", "R2", "R1"}));
    QCOMPARE(dlg->m_devices.GetSize(), ptrdiff_t(3));
    QCOMPARE(QString::fromStdString(dlg->m_devices[2]->name()), QStringLiteral("R1"));

    // The newest line names R1 too, but commands go to the oldest R1 record.
    dlg->m_deviceList.SetCurSel(0);
    click(*dlg, IDC_GET_PARAMETERS);
    const QList<Send> s = sends();
    QCOMPARE(s.size(), 2);
    QCOMPARE(s[0].to, QStringLiteral("127.0.0.2"));
    // A command header is 17 bytes: four times 0x58, a zero word, the command, the data length,
    // both little-endian, and a checksum byte. The checksum is the complement of the byte sum of
    // the data, so no data gives 0xff. Here command 0 asks for the version.
    QCOMPARE(s[0].bytes, hex("58585858"
                             "00000000"
                             "00000000"
                             "00000000"
                             "ff"));
    // Command 0x1e is 30, the read of the parameters. An answer carries the command number plus
    // one, hence the 1 and 31 used in readParameters.
    QCOMPARE(s[1].bytes, hex("58585858"
                             "00000000"
                             "1e000000"
                             "00000000"
                             "ff"));
    QCOMPARE(status(*dlg, 0), QStringLiteral("L88 127.0.0.2"));
}

// Replies in bursts of several sizes with pauses between them (a burst is
// read as one; a pause ends it, and the dialog paints before the next): each
// is listed once, newest first.
void TestVarnelDlgExchange::burstsAcrossPassesListEveryReply()
{
    auto dlg = open();
    QVERIFY(dlg);
    click(*dlg, IDC_SEARCH_DEVICE);
    // One socket for all bursts, so the replies arrive in the order they were sent. They share one
    // address too, and are still listed one by one.
    FakeReader reader(READER, 0);
    QVERIFY(reader.bound());
    QStringList expected;
    // 163 replies in all, R0 to R162. The size of the expected list gives the next number, and
    // prepending keeps that list newest first like the dialog's own.
    for (const int burst : {1, 40, 2, 120}) {
        for (int i = 0; i < burst; ++i) {
            const QByteArray name = "R" + QByteArray::number(expected.size());
            QVERIFY(reader.send(replyDatagram(3, discovery(name))));
            expected.prepend(QString::fromLatin1(name));
        }
        // Runs the event loop for a moment. Within a burst nothing is read, so its replies wait in
        // the socket and are taken together.
        QTest::qWait(5);
    }
    QTRY_COMPARE(dlg->m_deviceList.GetCount(), expected.size());
    // The count is already right; this extra time would let a reply that is listed twice show up
    // before the lines are compared.
    QTest::qWait(20);
    QStringList lines;
    for (int i = 0; i < dlg->m_deviceList.GetCount(); ++i) {
        CString text;
        dlg->m_deviceList.GetText(i, text);
        lines << QString::fromUtf8(text);
    }
    QCOMPARE(lines, expected);
    QCOMPARE(dlg->m_devices.GetSize(), ptrdiff_t(expected.size()));
}

void TestVarnelDlgExchange::nameInAnotherCodePageIsAddressed()
{
    auto dlg = open();
    QVERIFY(dlg);
    // A name in a code page of its own (not UTF-8): the list cannot show it as
    // it is, but its line still leads to its own reader and no other.
    const QByteArray name("\xb6\xc1\xbf\xa8\xc6\xf7");
    discover(*dlg, "R1", READER);
    discover(*dlg, name, READER2);
    CString text;
    dlg->m_deviceList.GetText(0, text);
    // Compares raw bytes. Going through QString::fromUtf8 would put replacement characters in
    // place of the invalid bytes and hide a difference.
    QCOMPARE(QByteArray::fromStdString(text.str()), name);

    dlg->m_deviceList.SetCurSel(0);
    click(*dlg, IDC_GET_PARAMETERS);
    const QList<Send> s = sends();
    QCOMPARE(s.size(), 2);
    QCOMPARE(s[0].to, QStringLiteral("127.0.0.3"));
    QCOMPARE(s[1].to, QStringLiteral("127.0.0.3"));
}

void TestVarnelDlgExchange::searchEmptiesTheList()
{
    auto dlg = open();
    QVERIFY(dlg);
    discover(*dlg, "R1");
    discover(*dlg, "R2", READER2);
    click(*dlg, IDC_SEARCH_DEVICE);
    // The click is handled before it returns, so no waiting is needed. List and records have to
    // empty together, because a line is led back to its record when a command is sent.
    QCOMPARE(dlg->m_deviceList.GetCount(), 0);
    QCOMPARE(dlg->m_devices.GetSize(), ptrdiff_t(0));
    // Here only loopback exists, so the broadcast cannot leave: line 80; with a
    // network it is line 81 (the end-to-end test sees that).
    QVERIFY(status(*dlg, 0) == QStringLiteral("L80") || status(*dlg, 0) == QStringLiteral("L81"));
}

void TestVarnelDlgExchange::unaskedSearchRepliesIgnored()
{
    auto dlg = open();
    QVERIFY(dlg);
    // Before any search: dumped, not listed.
    deliver(*dlg, replyDatagram(3, discovery("EARLY")));
    // Sent with deliver() and not discover(), as the latter would click Search on an empty list
    // and so make this reply a wanted one.
    QCOMPARE(dlg->m_deviceList.GetCount(), 0);

    click(*dlg, IDC_SEARCH_DEVICE);
    deliver(*dlg, replyDatagram(3, discovery("R1")));
    QCOMPARE(dlg->m_deviceList.GetCount(), 1);

    // When the search's time is up the status bar counts what was ignored
    // (the built-in text: the marker table has no line for it); later
    // replies are not listed.
    QTRY_COMPARE_WITH_TIMEOUT(status(*dlg, 0), QStringLiteral("Stray replies ignored: 1"),
                              int(proto::SEARCH_REPLY_WINDOW_MS) + 3000);
    deliver(*dlg, replyDatagram(3, discovery("LATE")));
    QCOMPARE(dlg->m_deviceList.GetCount(), 1);
}

void TestVarnelDlgExchange::listStopsAtItsLimit()
{
    auto dlg = open();
    QVERIFY(dlg);
    click(*dlg, IDC_SEARCH_DEVICE);
    SOCKADDR_IN from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(READER);
    // Runs one past the limit: with 10000 readers it hands over R0 to R10000, and the last one
    // must be refused. The replies go straight into UdpCmdRecv, since so many datagrams at once
    // could overflow the socket's buffer and be lost.
    for (int i = 0; i <= CVarnelDlg::MAX_READERS; ++i) {
        const QByteArray d = replyDatagram(3, discovery("R" + QByteArray::number(i)));
        dlg->UdpCmdRecv(reinterpret_cast<const BYTE *>(d.constData()), d.size(), from);
    }
    // The refused reply must leave both the list and the records at the limit, and the status bar
    // says why.
    QCOMPARE(dlg->m_deviceList.GetCount(), int(CVarnelDlg::MAX_READERS));
    QCOMPARE(dlg->m_devices.GetSize(), ptrdiff_t(CVarnelDlg::MAX_READERS));
    QCOMPARE(status(*dlg, 0), QStringLiteral("List full (10000 readers)"));
}

void TestVarnelDlgExchange::malformedDatagramsAreDumpedOnly()
{
    auto dlg = open();
    QVERIFY(dlg);
    const QString before = status(*dlg, 0);
    // The data sums to 1, so the right checksum would be 0xfe. The header carries 0x00, and the
    // debugger line below names both values.
    const QByteArray badChecksum = packetHeader(7, 4, 0x00) + hex("01000000");
    deliver(*dlg, badChecksum);
    QTRY_COMPARE(status(*dlg, 1),
                 QStringLiteral(" 58 58 58 58 00 00 00 00 07 00 00 00 04 00 00 00 00 01 00 00 00"));
    QCOMPARE(varneltest::traces().last(),
             QStringLiteral("cmdData_checksum error ,retCrc=0xfe ,cmdData_checksum=0x0 "));
    QCOMPARE(status(*dlg, 0), before);

    // A length beyond the datagram is not read past it.
    QByteArray longer = replyDatagram(7, hex("01000000"));
    // Bytes 12 and 13 are the low half of the little-endian length field. The length turns from 4
    // into 65535 while still only four data bytes follow.
    longer[12] = char(0xff);
    longer[13] = char(0xff);
    deliver(*dlg, longer);
    QTRY_VERIFY(varneltest::traces().last().startsWith(QStringLiteral("cmdData_len error")));
    QCOMPARE(status(*dlg, 0), before);

    // Four bytes only: the start of a header is right, but the 17 bytes of a whole one are not
    // there.
    deliver(*dlg, QByteArray("XXXX"));
    QTRY_COMPARE(status(*dlg, 1), QStringLiteral(" 58 58 58 58"));
    QCOMPARE(status(*dlg, 0), before);
}

void TestVarnelDlgExchange::acknowledgementsCompareWithTheForm()
{
    auto dlg = open();
    QVERIFY(dlg);
    // Reply 19 acknowledges command 18, the work mode, and carries the value back. Success is
    // shown only if it equals the form: 3 against selection 2 is no success, 2 is.
    dlg->m_workModeCombo.SetCurSel(2);
    deliver(*dlg, replyDatagram(19, hex("03000000")));
    QVERIFY(status(*dlg, 0) != QStringLiteral("L75"));
    deliver(*dlg, replyDatagram(19, hex("02000000")));
    QTRY_COMPARE(status(*dlg, 0), QStringLiteral("L75"));

    // Empties the pane, or the L75 left from the work mode would pass for an answer to the next
    // datagram. The first serial reply that follows has 2 stop bits where the form shows 1, so the
    // pane must stay empty.
    dlg->m_pStatusBar->SetText("", 0, 0);
    // Shown at start: 9600, 8, 1.
    deliver(*dlg, replyDatagram(39, hex("80250000"
                                        "08000000"
                                        "02000000"
                                        "02000000"
                                        "04000000")));
    QVERIFY(status(*dlg, 0).isEmpty());
    // Five little-endian numbers that now all match the form; 80 25 00 00 is 0x2580, or 9600 baud.
    deliver(*dlg, replyDatagram(39, hex("80250000"
                                        "08000000"
                                        "01000000"
                                        "02000000"
                                        "04000000")));
    QTRY_COMPARE(status(*dlg, 0), QStringLiteral("L75"));

    dlg->m_pStatusBar->SetText("", 0, 0);
    deliver(*dlg, packetHeader(45, 0, 0x00)); // no data: the checksum byte is not tested
    QTRY_COMPARE(status(*dlg, 0), QStringLiteral("L75"));
}

void TestVarnelDlgExchange::getFillsEveryControl()
{
    auto dlg = open();
    QVERIFY(dlg);
    readParameters(*dlg, "ver_client1_1.1", knownBlock());
    QTRY_COMPARE(dlg->m_paramsReceived, 1);
    QCOMPARE(dlg->m_clientVersion, 1);
    QCOMPARE(status(*dlg, 0), QStringLiteral("L76"));

    // The control packs an address with its first part in the highest byte, so 0xC000020B reads as
    // 192.0.2.11. On the wire the same address is 0b 02 00 c0, as setNetworkGoesToTheSearchPort
    // shows.
    const auto address = [](const CIPAddressCtrl &c) {
        DWORD a = 0;
        c.GetAddress(a);
        return quint32(a);
    };
    const auto text = [](const CWnd &w) {
        CString t;
        w.GetWindowText(t);
        return QString::fromUtf8(t);
    };
    QCOMPARE(address(dlg->m_ipAddr), 0xC000020Bu);
    QCOMPARE(address(dlg->m_netmaskAddr), 0xFFFFFF00u);
    QCOMPARE(address(dlg->m_gatewayAddr), 0xC0000201u);
    QCOMPARE(address(dlg->m_dns1Addr), 0xC0000235u);
    QCOMPARE(address(dlg->m_dns2Addr), 0x08080404u);
    QCOMPARE(address(dlg->m_cloudServerAddr), 0xC0000250u);
    QCOMPARE(text(dlg->m_serverAddrEdit), QStringLiteral("report.example"));
    QCOMPARE(text(dlg->m_serverPortEdit), QStringLiteral("8080"));
    QCOMPARE(text(dlg->m_lowPulseEdit), QStringLiteral("400"));
    QCOMPARE(text(dlg->m_highPulseEdit), QStringLiteral("2000"));
    QCOMPARE(text(dlg->m_codePrefixEdit), QStringLiteral("0d0a"));
    QCOMPARE(text(dlg->m_codeSuffixEdit), QStringLiteral("03"));
    QCOMPARE(text(dlg->m_cardPrefixEdit), QStringLiteral("a1b2"));
    QCOMPARE(text(dlg->m_cardSuffixEdit), QStringLiteral("ff"));
    QCOMPARE(text(dlg->m_ntpAddrEdit), QStringLiteral("ntp.example"));
    QCOMPARE(text(dlg->m_backupAddrEdit), QStringLiteral("backup.example"));
    const CEdit *cloud[] = {&dlg->m_cloudText1Edit, &dlg->m_cloudText2Edit, &dlg->m_cloudText3Edit,
                            &dlg->m_cloudText4Edit, &dlg->m_cloudText5Edit, &dlg->m_cloudText6Edit};
    const QStringList cloudTexts{"p1", "k2", "d3", "s4", "up5", "down6"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(text(*cloud[i]), cloudTexts[i]);

    // The numbers are positions in the lists, not the values on the wire. Output type position 8
    // is sent as 10, baud rate position 15 as 115200 and data bits position 1 as 7. Inserting a
    // list item therefore changes the numbers here even when the protocol stays the same.
    const QList<QPair<const CComboBox *, int>> selections{
        {&dlg->m_netModeCombo, 1},
        {&dlg->m_httpLanguageCombo, 2},
        {&dlg->m_lightCombo, 1},
        {&dlg->m_enterCombo, 0},
        {&dlg->m_newlineCombo, 1},
        {&dlg->m_buzzerCombo, 1},
        {&dlg->m_hiddenOptionCombo, 1},
        {&dlg->m_cloudProviderCombo, 1},
        {&dlg->m_workModeCombo, 2},
        {&dlg->m_outputTypeCombo, 8},
        {&dlg->m_cardInputCombo, 2},
        {&dlg->m_parityCombo, 1},
        {&dlg->m_codeFormatCombo, 3},
        {&dlg->m_codeAffixTypeCombo, 0},
        {&dlg->m_netProtocolCombo, 1},
        {&dlg->m_outputFromDigitCombo, 12},
        {&dlg->m_cardFormatCombo, 0},
        {&dlg->m_cardAffixTypeCombo, 0},
        {&dlg->m_cardNumberFormatCombo, 2},
        {&dlg->m_encryptCombo, 1},
        {&dlg->m_usageCountCombo, 1},
        {&dlg->m_workMode2Combo, 1},
        {&dlg->m_baudRateCombo, 15},
        {&dlg->m_dataBitsCombo, 1},
        {&dlg->m_stopBitsCombo, 1},
        {&dlg->m_restartCombo, 2},
    };
    // The message gives the index of the pair, as a bare comparison inside a loop would not tell
    // which list was wrong.
    for (int i = 0; i < selections.size(); ++i)
        QVERIFY2(
            selections[i].first->GetCurSel() == selections[i].second,
            qPrintable(
                QStringLiteral("selection %1: %2").arg(i).arg(selections[i].first->GetCurSel())));

    // These buttons become usable through a complete read; blockFromAnotherReaderIsIgnored checks
    // that one of them is still disabled without it.
    for (int id : CVarnelDlg::kSetButtons)
        QVERIFY2(dlg->GetDlgItem(id)->IsWindowEnabled(), qPrintable(QString::number(id)));
    for (int id : {1054, 1055, 1056, 1057, 1058, 1059, 1014})
        QVERIFY2(dlg->GetDlgItem(id)->IsWindowEnabled(), qPrintable(QString::number(id)));
}

void TestVarnelDlgExchange::olderReaderLeavesCodeOptionsAlone()
{
    auto dlg = open();
    QVERIFY(dlg);
    // The same block as for the newer reader, so every difference in the form comes from the
    // version text alone.
    readParameters(*dlg, "ver_common_1.0", knownBlock());
    QTRY_COMPARE(dlg->m_paramsReceived, 1);
    QCOMPARE(dlg->m_clientVersion, 0);
    // Defaults stay: first items, empty addresses.
    for (const CComboBox *c : {&dlg->m_cardNumberFormatCombo, &dlg->m_encryptCombo,
                               &dlg->m_usageCountCombo, &dlg->m_workMode2Combo})
        QCOMPARE(c->GetCurSel(), 0);
    CString ntp;
    dlg->m_ntpAddrEdit.GetWindowText(ntp);
    QVERIFY(ntp.IsEmpty());
    // The controls with these numbers are enabled by getFillsEveryControl's version, and have to
    // stay disabled for this one.
    for (int id : {1054, 1055, 1056, 1057, 1058, 1059})
        QVERIFY2(!dlg->GetDlgItem(id)->IsWindowEnabled(), qPrintable(QString::number(id)));
    QVERIFY(dlg->GetDlgItem(IDC_SET_CODE_OPTIONS)->IsWindowEnabled());
    // Offsets 540 and 544 are shown for both variants.
    QCOMPARE(dlg->m_netProtocolCombo.GetCurSel(), 1);
    QCOMPARE(dlg->m_outputFromDigitCombo.GetCurSel(), 12);
}

void TestVarnelDlgExchange::blockFromAnotherReaderIsIgnored()
{
    auto dlg = open();
    QVERIFY(dlg);
    // Before any read request, a block is not shown.
    deliver(*dlg, replyDatagram(31, knownBlock()));
    QCOMPARE(dlg->m_paramsReceived, 0);

    discover(*dlg, "R1");
    dlg->m_deviceList.SetCurSel(0);
    click(*dlg, IDC_GET_PARAMETERS);
    // The right block from the wrong address: the request went to READER, and the answer comes
    // from READER2.
    deliver(*dlg, replyDatagram(31, knownBlock()), READER2);
    QCOMPARE(dlg->m_paramsReceived, 0);
    QVERIFY(!dlg->GetDlgItem(IDC_SET_OUTPUT_FORMAT)->IsWindowEnabled());
    CString server;
    dlg->m_serverAddrEdit.GetWindowText(server);
    QVERIFY(server != "report.example");

    // The foreign block has not used up the request, so the real answer is taken without asking
    // again. No version reply was sent in this test, and the block is shown all the same.
    deliver(*dlg, replyDatagram(31, knownBlock()));
    QTRY_COMPARE(dlg->m_paramsReceived, 1);
}

void TestVarnelDlgExchange::setButtonsSendTheirBytes_data()
{
    // Header and data are separate columns because the dialog sends them as two datagrams.
    QTest::addColumn<int>("button");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("data");
    // The command number only names the row. What is compared is the header text, where the same
    // number stands in bytes 8 to 11.
    const auto row = [](int button, int cmd, const char *header, const QByteArray &data) {
        QTest::addRow("%d command %d", button, cmd) << button << hex(header) << data;
    };
    // After the known block was shown, each button sends that block's bytes.
    row(1027, 6, "58585858000000000600000004000000f5", hex("0a000000"));
    row(1019, 8, "58585858000000000800000004000000fc", hex("03000000"));
    row(1021, 10, "58585858000000000a00000004000000fe", hex("00010000"));
    // 0x24 is 36 bytes: a four-byte type and a text field of 32 bytes. The bytes 0d and 0a add up
    // to 0x17, and the complement gives the checksum 0xe8.
    row(1065, 12, "58585858000000000c00000024000000e8",
        hex("000000000d0a0000000000000000000000000000000000000000000000000000"
            "00000000"));
    row(1066, 14, "58585858000000000e00000024000000fc",
        hex("0000000003000000000000000000000000000000000000000000000000000000"
            "00000000"));
    row(1030, 16, "58585858000000001000000004000000fe", hex("01000000"));
    row(1028, 18, "58585858000000001200000004000000fd", hex("02000000"));
    row(1018, 20, "58585858000000001400000004000000fe", hex("01000000"));
    row(1032, 22, "58585858000000001600000004000000fe", hex("01000000"));
    // 0xc8 is 200 bytes: a selection and an address of four bytes each, then six text fields of 32
    // bytes from "p1" to "down6".
    row(1038, 24, "585858580000000018000000c800000068",
        hex("01000000500200c0703100000000000000000000000000000000000000000000"
            "00000000000000006b3200000000000000000000000000000000000000000000"
            "0000000000000000643300000000000000000000000000000000000000000000"
            "0000000000000000733400000000000000000000000000000000000000000000"
            "0000000000000000757035000000000000000000000000000000000000000000"
            "0000000000000000646f776e3600000000000000000000000000000000000000"
            "0000000000000000"));
    row(1035, 28, "58585858000000001c00000008000000e7", hex("1400000004000000"));
    // Five numbers in 20 bytes: 115200 baud, 7 data bits, 2 stop bits, then the parity and code
    // format selections 1 and 3.
    row(1052, 38, "585858580000000026000000140000002f",
        hex("00c2010007000000020000000100000003000000"));
    row(1053, 40, "58585858000000002800000004000000fd", hex("02000000"));
    // 0x6c is 108 bytes: four single-byte options, two numbers, then two address fields of 48
    // bytes at offsets 12 and 60.
    row(1060, 42, "58585858000000002a0000006c000000f1",
        hex("010201010c000000010000006e74702e6578616d706c65000000000000000000"
            "000000000000000000000000000000000000000000000000000000006261636b"
            "75702e6578616d706c6500000000000000000000000000000000000000000000"
            "000000000000000000000000"));
    // 0x48 is 72 bytes: two four-byte words, the prefix at offset 8 and the suffix at offset 40.
    // The sum a1 + b2 + ff is 0x252; its low byte 0x52 gives the checksum 0xad.
    row(1024, 44, "58585858000000002c00000048000000ad",
        hex("0000000000000000a1b200000000000000000000000000000000000000000000"
            "0000000000000000ff0000000000000000000000000000000000000000000000"
            "0000000000000000"));
}

void TestVarnelDlgExchange::setButtonsSendTheirBytes()
{
    QFETCH(int, button);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, data);
    auto dlg = open();
    QVERIFY(dlg);
    readParameters(*dlg, "ver_client1_1.1", knownBlock());
    QTRY_COMPARE(dlg->m_paramsReceived, 1);
    click(*dlg, button);
    const QList<Send> s = sends();
    // Exactly two datagrams, the header before its data, both to the selected reader.
    QCOMPARE(s.size(), 2);
    QCOMPARE(s[0].to, QStringLiteral("127.0.0.2"));
    QCOMPARE(s[0].bytes, header);
    QCOMPARE(s[1].to, QStringLiteral("127.0.0.2"));
    QCOMPARE(s[1].bytes, data);
}

void TestVarnelDlgExchange::setButtonsSendEditedValues_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<DialogEdit>("edit");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("output type TCP")
        << int(IDC_SET_OUTPUT_FORMAT)
        << DialogEdit([](CVarnelDlg &d) { d.m_outputTypeCombo.SetCurSel(8); }) << hex("0a000000");
    // Together with the row above this pins the jump between positions and wire values: position 7
    // goes out as 9, position 8 as 10.
    QTest::newRow("output type after WG34 is 9")
        << int(IDC_SET_OUTPUT_FORMAT)
        << DialogEdit([](CVarnelDlg &d) { d.m_outputTypeCombo.SetCurSel(7); }) << hex("09000000");
    // Four hex digits become two bytes, and the rest is padded: 4 + 4 + 2 + 62 makes the fixed 72.
    QTest::newRow("card prefix 0A1B in hex")
        << int(IDC_SET_CARD_AFFIXES) << DialogEdit([](CVarnelDlg &d) {
               d.m_cardAffixTypeCombo.SetCurSel(0);
               d.m_cardPrefixEdit.SetWindowText("0A1B");
               d.m_cardSuffixEdit.SetWindowText("");
           })
        << hex("00000000"
               "00000000"
               "0a1b") +
               QByteArray(62, '\0');
    // The same text under type 1 goes out as its four characters 30 41 31 42, so the padding is
    // two bytes shorter.
    QTest::newRow("card prefix 0A1B in ASCII")
        << int(IDC_SET_CARD_AFFIXES) << DialogEdit([](CVarnelDlg &d) {
               d.m_cardAffixTypeCombo.SetCurSel(1);
               d.m_cardPrefixEdit.SetWindowText("0A1B");
               d.m_cardSuffixEdit.SetWindowText("");
           })
        << hex("00000000"
               "01000000"
               "30413142") +
               QByteArray(60, '\0');
    // An odd number of digits: AB makes one byte and the lone C is dropped. The size stays 4 + 1 +
    // 31 = 36.
    QTest::newRow("code prefix ABC in hex")
        << int(IDC_SET_CODE_PREFIX) << DialogEdit([](CVarnelDlg &d) {
               d.m_codeAffixTypeCombo.SetCurSel(0);
               d.m_codePrefixEdit.SetWindowText("ABC");
           })
        << hex("00000000"
               "ab") +
               QByteArray(31, '\0');
    // The typed pulse values are scaled down before sending and leave as the small numbers 20
    // (0x14) and 4.
    QTest::newRow("pulses 400 and 2000") << int(IDC_SET_WIEGAND) << DialogEdit([](CVarnelDlg &d) {
        d.m_lowPulseEdit.SetWindowText("400");
        d.m_highPulseEdit.SetWindowText("2000");
    })
                                         << hex("14000000"
                                                "04000000");
    QTest::newRow("serial 9600 8 1 NONE ASCII")
        << int(IDC_SET_SERIAL) << DialogEdit([](CVarnelDlg &d) {
               d.m_baudRateCombo.SetCurSel(10);
               d.m_dataBitsCombo.SetCurSel(0);
               d.m_stopBitsCombo.SetCurSel(0);
               d.m_parityCombo.SetCurSel(2);
               d.m_codeFormatCombo.SetCurSel(4);
           })
        << hex("80250000"
               "08000000"
               "01000000"
               "02000000"
               "04000000");
}

void TestVarnelDlgExchange::setButtonsSendEditedValues()
{
    QFETCH(int, button);
    QFETCH(DialogEdit, edit);
    QFETCH(QByteArray, data);
    auto dlg = open();
    QVERIFY(dlg);
    readParameters(*dlg, "ver_client1_1.1", knownBlock());
    QTRY_COMPARE(dlg->m_paramsReceived, 1);
    // Has to come after the block was shown, since filling the form would overwrite the edit.
    edit(*dlg);
    click(*dlg, button);
    const QList<Send> s = sends();
    QCOMPARE(s.size(), 2);
    QCOMPARE(s[1].bytes, data);
}

void TestVarnelDlgExchange::setNetworkGoesToTheSearchPort()
{
    auto dlg = open();
    QVERIFY(dlg);
    // Must be bound before the click, or the two datagrams would find nobody listening. Unlike the
    // readers in deliver(), this one needs a fixed port.
    FakeReader reader(READER, CVarnelDlg::SEARCH_PORT);
    QVERIFY(reader.bound());
    readParameters(*dlg, "ver_client1_1.1", knownBlock());
    QTRY_COMPARE(dlg->m_paramsReceived, 1);
    click(*dlg, IDC_SET_NETWORK);
    QVERIFY(sends().isEmpty()); // no dump of this command
    // This command is logged by the sizes of its two parts only, a 17-byte header and a 96-byte
    // record, so the bytes are checked at the receiving socket.
    QCOMPARE(varneltest::traces(), (QStringList{"MspSendCmd_t:17", "DISCOVER_DEV_T:96"}));
    QCOMPARE(status(*dlg, 0), QStringLiteral("L81"));
    QCOMPARE(reader.receive(), hex("5858585800000000200000006000000078"));
    // The layout starts like that of discovery(): name, mode and address. Then come netmask,
    // gateway and two name servers, the server name at offset 40 in 48 bytes, the port at 88 (90
    // 1f is 8080) and the language selection at 92.
    QCOMPARE(reader.receive(),
             hex("52310000000000000000000000000000010000000b0200c000ffffff010200c0"
                 "350200c0040408087265706f72742e6578616d706c6500000000000000000000"
                 "000000000000000000000000000000000000000000000000901f000002000000"));
}

void TestVarnelDlgExchange::hexAffixWithOtherCharactersSendsNothing()
{
    auto dlg = open();
    QVERIFY(dlg);
    readParameters(*dlg, "ver_client1_1.1", knownBlock());
    QTRY_COMPARE(dlg->m_paramsReceived, 1);
    // The known block left the affix type on hex, where an "x" is not a digit. The dialog must
    // refuse the text before it sends even the header.
    dlg->m_codePrefixEdit.SetWindowText("0x1B");
    click(*dlg, IDC_SET_CODE_PREFIX);
    QVERIFY(sends().isEmpty());
    QCOMPARE(status(*dlg, 0), QStringLiteral("L96"));

    // A space is refused as well. The prefix a1b2 is still valid, but one bad field holds back the
    // whole command.
    dlg->m_cardSuffixEdit.SetWindowText("0d 0a");
    click(*dlg, IDC_SET_CARD_AFFIXES);
    QVERIFY(sends().isEmpty());
    QCOMPARE(status(*dlg, 0), QStringLiteral("L96"));
}

void TestVarnelDlgExchange::noReaderSelected()
{
    auto dlg = open();
    QVERIFY(dlg);
    readParameters(*dlg, "ver_client1_1.1", knownBlock());
    QTRY_COMPARE(dlg->m_paramsReceived, 1);
    dlg->m_deviceList.SetCurSel(-1);
    QStringList shown;
    // Collects every text written to pane 0. Reading the pane afterwards would show only the last
    // one, and the point here is how often L87 appears.
    AfxSetStatusTextHook([&shown](int pane, LPCTSTR text) {
        if (pane == 0)
            shown << QString::fromUtf8(text);
    });
    // Once per datagram that could not go: header and data, the network
    // record once, the version and the read request.
    const QList<QPair<int, QStringList>> cases{
        {IDC_SET_OUTPUT_FORMAT, {"L87", "L87"}},
        {IDC_SET_NETWORK, {"L87"}},
        {IDC_GET_PARAMETERS, {"L87", "L87"}},
    };
    for (const auto &c : cases) {
        shown.clear();
        click(*dlg, c.first);
        QVERIFY(sends().isEmpty());
        QCOMPARE(shown, c.second);
    }
    // Taken away while the list it refers to still exists.
    AfxSetStatusTextHook({});
}

// Both ends of the range are allowed. Cut to 16 bits, 65536 would turn into 0 and 70000 into 4464,
// so these rows also show that a value is refused and not wrapped.
void TestVarnelDlgExchange::serverPortOutOfRangeSendsNothing_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("sent");
    QTest::newRow("0") << "0" << true;
    QTest::newRow("65535") << "65535" << true;
    QTest::newRow("65536") << "65536" << false;
    QTest::newRow("70000") << "70000" << false;
    QTest::newRow("-1") << "-1" << false;
}

void TestVarnelDlgExchange::serverPortOutOfRangeSendsNothing()
{
    QFETCH(QString, port);
    QFETCH(bool, sent);
    auto dlg = open();
    QVERIFY(dlg);
    readParameters(*dlg, "ver_client1_1.1", knownBlock());
    QTRY_COMPARE(dlg->m_paramsReceived, 1);
    QStringList messages;
    // Replaces the silent hook from init() to keep the texts of the boxes.
    AfxSetMessageBoxHook([&messages](LPCTSTR text, UINT) {
        messages << QString::fromUtf8(text);
        return IDOK;
    });
    // A widget has the keyboard focus only in an active window, so without this the focus check at
    // the end could not succeed.
    QApplication::setActiveWindow(dlg->m_hWnd);
    QVERIFY(QTest::qWaitForWindowActive(dlg->m_hWnd));
    dlg->m_serverPortEdit.SetWindowText(port.toUtf8().constData());
    click(*dlg, IDC_SET_NETWORK);
    if (sent) {
        // Two lines, as in setNetworkGoesToTheSearchPort: the header and the record were sent.
        QCOMPARE(varneltest::traces().size(), 2);
        QVERIFY(messages.isEmpty());
        return;
    }
    QCOMPARE(messages, QStringList{"Please enter an integer between 0 and 65535."});
    // After the message the user is put back into the field that has to be corrected.
    QVERIFY(dlg->m_serverPortEdit.m_hWnd->hasFocus());
    QVERIFY(varneltest::traces().isEmpty());
}

void TestVarnelDlgExchange::unansweredRequestsAreShown()
{
    auto dlg = open();
    QVERIFY(dlg);
    discover(*dlg, "R1");
    dlg->m_deviceList.SetCurSel(0);

    // A read that no reader answers; the block that comes late is still shown.
    click(*dlg, IDC_GET_PARAMETERS);
    // Right after the click it is too early for the word about a missing answer; it may come only
    // once the waiting time is over.
    QVERIFY(status(*dlg, 1) != QStringLiteral("L97"));
    QTRY_COMPARE_WITH_TIMEOUT(status(*dlg, 1), QStringLiteral("L97"), 4000);
    deliver(*dlg, versionReply("ver_client1_1.1"));
    deliver(*dlg, replyDatagram(31, knownBlock()));
    QTRY_COMPARE(dlg->m_paramsReceived, 1);

    // A Set that is not acknowledged, then one acknowledged in time.
    click(*dlg, IDC_SET_CARD_AFFIXES);
    QTRY_COMPARE_WITH_TIMEOUT(status(*dlg, 1), QStringLiteral("L97"), 4000);
    deliver(*dlg, packetHeader(45, 0, 0x00));
    QTRY_COMPARE(status(*dlg, 0), QStringLiteral("L75"));
    click(*dlg, IDC_SET_CARD_AFFIXES);
    deliver(*dlg, packetHeader(45, 0, 0x00));
    // Has to be longer than the dialog waits for an answer, or the check below would pass before
    // the word could appear at all.
    QTest::qWait(2300);
    QVERIFY(status(*dlg, 1) != QStringLiteral("L97"));

    // Nothing sent, nothing awaited.
    dlg->m_deviceList.SetCurSel(-1);
    click(*dlg, IDC_SET_CARD_AFFIXES);
    // Emptied so that any text found after the wait must have been written during it.
    dlg->m_pStatusBar->SetText("", 1, 0);
    QTest::qWait(2300);
    QCOMPARE(status(*dlg, 1), QString());
}

void TestVarnelDlgExchange::unansweredSearchIsShown()
{
    // The broadcast needs a route: a network of this test's own namespace.
    // Only in a namespace of the test's own, which has loopback alone.
    int interfaces = 0;
    // The list ends with an entry whose index is 0. If it cannot be read the count stays 0, and
    // the test is skipped below.
    if (struct if_nameindex *list = if_nameindex()) {
        for (struct if_nameindex *i = list; i->if_index != 0; ++i)
            ++interfaces;
        if_freenameindex(list);
    }
    // Exactly one interface means loopback alone. The check keeps the commands below from changing
    // the network of the machine that runs the tests.
    if (geteuid() != 0 || interfaces != 1)
        QSKIP("needs root and a network namespace of its own (tests/isolate)");
    const auto ip = [](const QStringList &arguments) {
        return QProcess::execute("ip", arguments) == 0;
    };
    QVERIFY(ip({"link", "add", "uxsearch0", "type", "veth", "peer", "name", "uxsearchp"}));
    // Runs on every way out, also after a failed check. Deleting one end of a veth pair removes
    // the other end with it.
    const auto removeLink = qScopeGuard([&ip] { ip({"link", "del", "uxsearch0"}); });
    QVERIFY(ip({"addr", "add", "10.214.0.1/24", "dev", "uxsearch0"}));
    QVERIFY(ip({"link", "set", "uxsearch0", "up"}));
    QVERIFY(ip({"link", "set", "uxsearchp", "up"}));
    // The link carries once both ends are up.
    QTRY_VERIFY([] {
        // A new process for each attempt, because the state is read only once per call. LOWER_UP
        // is the flag that the link has a carrier.
        QProcess link;
        link.start("ip", {"-o", "link", "show", "uxsearch0"});
        return link.waitForFinished() && link.readAllStandardOutput().contains("LOWER_UP");
    }());
    // Gives the broadcast a way out. It is set before the dialog searches, which is why L81 is the
    // only right status here, while searchEmptiesTheList also accepts L80.
    QVERIFY(ip({"route", "add", "default", "dev", "uxsearch0"}));

    auto dlg = open();
    QVERIFY(dlg);
    click(*dlg, IDC_SEARCH_DEVICE);
    QCOMPARE(status(*dlg, 0), QStringLiteral("L81"));
    QTRY_COMPARE_WITH_TIMEOUT(status(*dlg, 1), QStringLiteral("L97"), 4000);
    // A reader that answers in time: no word.
    click(*dlg, IDC_SEARCH_DEVICE);
    // The list is still empty, so this clicks Search once more before it sends the reply; the
    // answer belongs to that last search.
    discover(*dlg, "R1");
    QTest::qWait(2300);
    QVERIFY(status(*dlg, 1) != QStringLiteral("L97"));
}

void TestVarnelDlgExchange::doubleClickNamesTheReader()
{
    auto dlg = open();
    QVERIFY(dlg);
    discover(*dlg, "R1");
    dlg->m_deviceList.SetCurSel(0);
    // The message a list box sends to its parent on a double click, with the control number in the
    // low word and the event in the high word. It does not say which line was hit, so the
    // selection is set first.
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DEVICE_LIST, LBN_DBLCLK),
                     LPARAM(dlg->m_deviceList.m_hWnd));
    QCOMPARE(status(*dlg, 0), QStringLiteral("L94 R1@127.0.0.2"));
    CString title;
    dlg->GetWindowText(title);
    QCOMPARE(QString::fromUtf8(title), QStringLiteral("L94 R1@127.0.0.2"));
}

// Starts a QApplication, which the widgets need, and runs the private slots in the order of their
// declaration.
QTEST_MAIN(TestVarnelDlgExchange)
#include "tst_varneldlg_exchange.moc"
