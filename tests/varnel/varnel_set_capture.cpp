// Records what the dialog sends from its Set buttons for many form states: for
// a few readers' blocks (shown as from an older and a newer reader), the
// datagrams of every Set button after the block is shown, then after each
// selection of each drop-down (none included) and each of a list of texts in
// each edit and address field. One line per datagram or debugger line, written
// to the file named by the first argument. Run it before and after a change of
// the dialog's form code and compare the two files: any difference is a change
// of what the dialog sends.
#include "tests/support/known_block.h"
#include "tests/support/packets.h"
#include "tests/support/varnel_traces.h"
#include "varnel/varneldlg.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

const quint32 READER = 0x7F000002; // 127.0.0.2

// Texts tried in every edit and address field: valid, invalid, out of range,
// outside ASCII, too long, hexadecimal and not.
const char *const TEXTS[] = {
    "",
    "0",
    "65535",
    "65536",
    "-1",
    "abc",
    "0a1B2c",
    "0a1",
    "zz",
    "192.168.1.20",
    "300.1.2.3",
    "1.2.3",
    "\xc3\xa9t\xc3\xa9",
    "\xe4\xb8\xad\xe6\x96\x87",
    "123456789012345678901234567890123456789012345678901234567890123456789"};

// The readers' search port, where set network goes: its debugger lines give
// only sizes, so its datagrams are taken from here.
class SearchPort
{
public:
    SearchPort()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(CVarnelDlg::SEARCH_PORT);
        m_bound = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    ~SearchPort()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool bound() const { return m_bound; }
    // What has arrived since the last call, one hexadecimal datagram a line.
    QStringList take()
    {
        QStringList out;
        char buf[2048];
        ssize_t n;
        while ((n = ::recv(m_fd, buf, sizeof buf, 0)) > 0)
            out << QString::fromLatin1(QByteArray(buf, int(n)).toHex(' '));
        return out;
    }

private:
    int m_fd = -1;
    bool m_bound = false;
};

class Capture
{
public:
    Capture(CVarnelDlg &dlg, QTextStream &out, SearchPort &search)
        : m_dlg(dlg), m_out(out), m_search(search)
    {
    }

    void deliver(const QByteArray &datagram)
    {
        SOCKADDR_IN from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(READER);
        m_dlg.UdpCmdRecv(reinterpret_cast<const BYTE *>(datagram.constData()), datagram.size(),
                         from);
    }

    // Shows `block` as a reader of `clientVersion` sent it.
    void show(const QByteArray &block, int clientVersion)
    {
        m_dlg.m_clientVersion = clientVersion;
        m_dlg.ShowParameters(reinterpret_cast<const BYTE *>(block.constData()));
    }

    // Clicks every Set button and writes what each sent.
    void clickAll(const QString &state)
    {
        for (int id : CVarnelDlg::kSetButtons) {
            QWidget *button = m_dlg.GetDlgItem(id)->m_hWnd;
            varneltest::traces().clear();
            m_search.take();
            if (button->isEnabled())
                QTest::mouseClick(button, Qt::LeftButton);
            m_out << state << " button " << id << (button->isEnabled() ? "" : " disabled") << "\n";
            for (const QString &line : varneltest::traces())
                if (!line.startsWith(QStringLiteral("recv")))
                    m_out << "  " << line.trimmed() << "\n";
            for (const QString &datagram : m_search.take())
                m_out << "  search port: " << datagram << "\n";
        }
    }

    // Every control state after `block`, each from the block shown afresh.
    void vary(const QString &name, const QByteArray &block, int clientVersion)
    {
        for (int id = IDC_IP; id <= IDC_CARD_AFFIX_TYPE; ++id) {
            CWnd *item = m_dlg.GetDlgItem(id);
            if (!item || !item->m_hWnd)
                continue;
            if (auto *combo = qobject_cast<QComboBox *>(item->m_hWnd)) {
                for (int i = -1; i < combo->count(); ++i) {
                    show(block, clientVersion);
                    combo->setCurrentIndex(i);
                    clickAll(QStringLiteral("%1 control %2 index %3").arg(name).arg(id).arg(i));
                }
            } else if (auto *edit = qobject_cast<QLineEdit *>(item->m_hWnd)) {
                for (const char *text : TEXTS) {
                    show(block, clientVersion);
                    edit->setText(QString::fromUtf8(text));
                    clickAll(QStringLiteral("%1 control %2 text %3")
                                 .arg(name)
                                 .arg(id)
                                 .arg(QString::fromUtf8(text)));
                }
            }
        }
    }

private:
    CVarnelDlg &m_dlg;
    QTextStream &m_out;
    SearchPort &m_search;
};

QByteArray discovery(const QByteArray &name)
{
    QByteArray rec = name + QByteArray(16 - name.size(), '\0');
    return rec + QByteArray(96 - rec.size(), '\0');
}

QByteArray randomBlock(quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray block(720, '\0');
    for (char &c : block)
        c = char(random.bounded(256));
    return block;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&file);

    QTemporaryDir dir;
    QFile table(dir.filePath(QStringLiteral("language.csv")));
    if (!table.open(QIODevice::WriteOnly))
        return 1;
    table.write(varneltest::markerTable());
    table.close();
    AfxSetModuleFileName(dir.filePath(QStringLiteral("varnel")).toUtf8().constData());
    AfxSetMessageBoxHook([](LPCTSTR, UINT) { return IDOK; });
    varneltest::startCatchingTraces();

    CVarnelDlg dlg;
    if (!dlg.Create(CVarnelDlg::IDD))
        return 1;
    SearchPort search;
    if (!search.bound())
        return 1;
    Capture capture(dlg, out, search);
    QTest::mouseClick(dlg.GetDlgItem(IDC_SEARCH_DEVICE)->m_hWnd, Qt::LeftButton);
    capture.deliver(replyDatagram(3, discovery("R1")));
    if (dlg.m_deviceList.GetCount() != 1)
        return 1;
    dlg.m_deviceList.SetCurSel(0);

    const QByteArray blocks[] = {QByteArray(720, '\0'), knownBlock(), randomBlock(1),
                                 randomBlock(2)};
    for (int b = 0; b < 4; ++b)
        for (int version : {0, 1}) {
            capture.show(blocks[b], version);
            capture.clickAll(QStringLiteral("block %1 version %2").arg(b).arg(version));
        }
    capture.vary(QStringLiteral("known"), knownBlock(), 1);
    capture.vary(QStringLiteral("random"), randomBlock(3), 0);

    varneltest::stopCatchingTraces();
    AfxSetMessageBoxHook({});
    AfxSetModuleFileName(nullptr);
    return 0;
}
