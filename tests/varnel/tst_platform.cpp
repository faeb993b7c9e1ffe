// The platform layer on its own: profile strings and the user's store for
// them, code pages, integer data exchange, the message map with sent and posted messages, timers,
// socket notifications, status bar parts, list box lines, the program's path and the debugger
// output.
#include "varnel/platform/afxinternal.h"
#include "varnel/platform/platform.h"
#include "varnel/platform/profilestore.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <poll.h>
#include <vector>

namespace
{

const UINT IDD_PROBE = 9001;
const int IDC_PROBE_BUTTON = 100;
const int IDC_PROBE_EDIT = 101;
const int IDC_PROBE_OTHER = 102;
const UINT WM_PROBE = WM_USER + 5;
const UINT WM_PROBE_SOCKET = WM_USER + 101;

const DialogItem kProbeItems[] = {
    {DialogItemKind::Button, IDC_PROBE_BUTTON, 4, 4, 40, 14, "Go",
     WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {DialogItemKind::Edit, IDC_PROBE_EDIT, 4, 20, 40, 12, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {DialogItemKind::Edit, IDC_PROBE_OTHER, 4, 36, 40, 12, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP},
};
const DialogTemplate kProbeTemplate = {IDD_PROBE,      "probe", 100,         60,
                                       "MS Shell Dlg", 9,       kProbeItems, 3};

// A dialog that records what reaches its handlers.
class CProbeDlg : public CDialog
{
public:
    CProbeDlg() : CDialog(IDD_PROBE) {}

    std::vector<QString> events;
    std::vector<QByteArray> datagrams;
    std::vector<int> senderPorts; // of each datagram, host order
    int slowUs = 0;               // time the socket handler takes, as a busy dialog's

protected:
    afx_msg void OnGo() { events.push_back(QStringLiteral("click")); }
    afx_msg void OnEditKillFocus() { events.push_back(QStringLiteral("killfocus")); }
    afx_msg void OnTimer(UINT_PTR id) { events.push_back(QStringLiteral("timer %1").arg(id)); }
    afx_msg LRESULT OnProbe(WPARAM w, LPARAM l)
    {
        events.push_back(QStringLiteral("probe %1 %2").arg(w).arg(l));
        return 7;
    }
    afx_msg LRESULT OnSocket(WPARAM w, LPARAM l)
    {
        events.push_back(QStringLiteral("socket %1").arg(WSAGETSELECTEVENT(l)));
        char buffer[64];
        SOCKADDR_IN from;
        int fromLength = sizeof from;
        const int n = recvfrom(SOCKET(w), buffer, sizeof buffer, 0,
                               reinterpret_cast<SOCKADDR *>(&from), &fromLength);
        if (n > 0) {
            datagrams.emplace_back(buffer, n);
            senderPorts.push_back(ntohs(from.sin_port));
        }
        if (slowUs > 0)
            QThread::usleep(unsigned(slowUs));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeDlg, CDialog)
ON_BN_CLICKED(IDC_PROBE_BUTTON, &CProbeDlg::OnGo)
ON_EN_KILLFOCUS(IDC_PROBE_EDIT, &CProbeDlg::OnEditKillFocus)
ON_MESSAGE(WM_PROBE, &CProbeDlg::OnProbe)
ON_MESSAGE(WM_PROBE_SOCKET, &CProbeDlg::OnSocket)
ON_WM_TIMER()
END_MESSAGE_MAP()

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList g_logged;
void captureLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    g_logged << QString::fromLatin1(context.category) + QLatin1Char(' ') + message;
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { AfxRegisterDialogTemplate(&kProbeTemplate); }

    void profileRead_data();
    void profileRead();
    void profileWrite_data();
    void profileWrite();
    void profileStringBuffer();
    void profileStore_data();
    void profileStore();
    void codePages();
    void parseInteger_data();
    void parseInteger();
    void messageMap();
    void timers();
    void windowObjectsForgetDestroyedWidgets();
    void socketNotifications();
    void socketReadAhead();
    void statusPartsLookLikeLabels_data();
    void statusPartsLookLikeLabels();
    void statusTextShownAtPainting();
    void listLinesLookAsStyled_data();
    void listLinesLookAsStyled();
    void listLaidOutBeforePainting();
    void listLinesInsertedAtTopReadAtOnce();
    void moduleFileName();
    void debugOutput();
};

void TestPlatform::profileRead_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value"); // read with default 42

    QTest::newRow("no file") << QByteArray() << "themes"
                             << "language" << 42;
    QTest::newRow("plain") << QByteArray("[themes]\nlanguage=2\n") << "themes"
                           << "language" << 2;
    QTest::newRow("names ignore case") << QByteArray("[THEMES]\r\nLanguage=3\r\n") << "themes"
                                       << "LANGUAGE" << 3;
    QTest::newRow("blanks around") << QByteArray(" [ themes ] \n  language =  7  \n") << "themes"
                                   << "language" << 7;
    QTest::newRow("other section") << QByteArray("[other]\nlanguage=2\n[themes]\nx=1\n") << "themes"
                                   << "language" << 42;
    QTest::newRow("first section of the name counts")
        << QByteArray("[themes]\na=1\n[themes]\nlanguage=5\n") << "themes"
        << "language" << 42;
    QTest::newRow("first key counts")
        << QByteArray("[themes]\nlanguage=1\nlanguage=2\n") << "themes"
        << "language" << 1;
    QTest::newRow("comment") << QByteArray("[themes]\n;language=2\n") << "themes"
                             << "language" << 42;
    QTest::newRow("leading digits") << QByteArray("[themes]\nlanguage=2abc\n") << "themes"
                                    << "language" << 2;
    QTest::newRow("not a number") << QByteArray("[themes]\nlanguage=abc\n") << "themes"
                                  << "language" << 0;
    QTest::newRow("empty value") << QByteArray("[themes]\nlanguage=\n") << "themes"
                                 << "language" << 0;
    QTest::newRow("negative") << QByteArray("[themes]\nlanguage=-1\n") << "themes"
                              << "language" << -1;
    QTest::newRow("quoted") << QByteArray("[themes]\nlanguage=\"4\"\n") << "themes"
                            << "language" << 4;
    QTest::newRow("huge") << QByteArray("[themes]\nlanguage=99999999999999999999\n") << "themes"
                          << "language" << 2147483647;
    QTest::newRow("junk") << QByteArray("\xff\x00junk\n[themes\nlanguage=2\n", 26) << "themes"
                          << "language" << 2;
}

void TestPlatform::profileRead()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(int, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    if (!content.isEmpty())
        writeFile(path, content);
    QCOMPARE(int(GetPrivateProfileInt(section.toUtf8(), key.toUtf8(), 42, path.toUtf8())), value);
}

void TestPlatform::profileWrite_data()
{
    QTest::addColumn<QByteArray>("before"); // empty: no file
    QTest::addColumn<QByteArray>("after");  // of writing themes/language=2

    QTest::newRow("creates the file") << QByteArray() << QByteArray("[themes]\nlanguage=2\n");
    QTest::newRow("replaces the value ignoring case")
        << QByteArray("[Themes]\nLANGUAGE=1\nother=x\n")
        << QByteArray("[Themes]\nlanguage=2\nother=x\n");
    QTest::newRow("adds to the section, keeps the rest")
        << QByteArray("; note\n[themes]\nfont=1\n\n[other]\nk=v\n")
        << QByteArray("; note\n[themes]\nfont=1\nlanguage=2\n\n[other]\nk=v\n");
    QTest::newRow("keeps the line ends")
        << QByteArray("[x]\r\na=1\r\n") << QByteArray("[x]\r\na=1\r\n[themes]\r\nlanguage=2\r\n");
}

void TestPlatform::profileWrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    if (!before.isEmpty())
        writeFile(path, before);
    QVERIFY(WritePrivateProfileString("themes", "language", "2", path.toUtf8()));
    QCOMPARE(readFile(path), after);
    QCOMPARE(int(GetPrivateProfileInt("themes", "language", 0, path.toUtf8())), 2);
}

void TestPlatform::profileStringBuffer()
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("config.ini")).toUtf8();
    QVERIFY(WritePrivateProfileString("Version_Info", "Version", "20171001", path));
    char buffer[6];
    QCOMPARE(GetPrivateProfileString("version_info", "version", "", buffer, sizeof buffer, path),
             DWORD(5));
    QCOMPARE(QByteArray(buffer), QByteArray("20171"));
    QCOMPARE(GetPrivateProfileString("version_info", "none", "dflt", buffer, sizeof buffer, path),
             DWORD(4));
    QCOMPARE(QByteArray(buffer), QByteArray("dflt"));

    // Values and names that would break the file's lines are refused.
    QVERIFY(!WritePrivateProfileString("themes", "language", "1\n[evil]", path));
    QVERIFY(!WritePrivateProfileString("themes", "a=b", "1", path));
    QVERIFY(!WritePrivateProfileString("a]b", "k", "1", path));
    // A directory where the file should be: nothing can be written.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub.ini")));
    QVERIFY(!WritePrivateProfileString("themes", "language", "1",
                                       dir.filePath(QStringLiteral("sub.ini")).toUtf8()));
    QVERIFY(!WritePrivateProfileString("themes", "language", "1",
                                       dir.filePath(QStringLiteral("no/such/dir.ini")).toUtf8()));
}

void TestPlatform::profileStore_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("writable"); // the program folder /opt/varnel
    QTest::addColumn<QString>("store");
    QTest::addColumn<bool>("inStore");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("write");

    const QString ini = QStringLiteral("/opt/varnel/config.ini");
    const QString store = QStringLiteral("/home/u/.config/varnel");
    const QString stored = store + QStringLiteral("/config.ini");
    QTest::newRow("writable folder: beside the program")
        << ini << true << store << true << ini << ini;
    QTest::newRow("read-only folder, no copy yet: read beside, written to the store")
        << ini << false << store << false << ini << stored;
    QTest::newRow("read-only folder, copy in the store: both there")
        << ini << false << store << true << stored << stored;
    QTest::newRow("no store known: beside the program")
        << ini << false << QString() << false << ini << ini;
    QTest::newRow("a file of another folder stays")
        << QStringLiteral("/etc/varnel.ini") << false << store << false
        << QStringLiteral("/etc/varnel.ini") << QStringLiteral("/etc/varnel.ini");
    QTest::newRow("a file of a folder below stays")
        << QStringLiteral("/opt/varnel/sub/config.ini") << false << store << false
        << QStringLiteral("/opt/varnel/sub/config.ini")
        << QStringLiteral("/opt/varnel/sub/config.ini");
}

void TestPlatform::profileStore()
{
    QFETCH(QString, fileName);
    QFETCH(bool, writable);
    QFETCH(QString, store);
    QFETCH(bool, inStore);
    QFETCH(QString, read);
    QFETCH(QString, write);
    profilestore::Facts facts;
    facts.programFolder = "/opt/varnel";
    facts.programFolderWritable = writable;
    facts.userStore = store.toStdString();
    facts.inUserStore = inStore;
    const profilestore::Location where = profilestore::Choose(fileName.toStdString(), facts);
    QCOMPARE(QString::fromStdString(where.read), read);
    QCOMPARE(QString::fromStdString(where.write), write);
}

void TestPlatform::codePages()
{
    const char text[] = "中文 ok";
    WCHAR wide[16];
    QCOMPARE(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 6);
    QCOMPARE(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 16), 6);
    QCOMPARE(wide[0], WCHAR(0x4E2D));
    QCOMPARE(wide[5], WCHAR(0));
    QCOMPARE(MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 3), 0);
    QCOMPARE(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));

    char back[16];
    QCOMPARE(WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr), 10);
    QCOMPARE(WideCharToMultiByte(CP_UTF8, 0, wide, -1, back, 16, nullptr, nullptr), 10);
    QCOMPARE(QByteArray(back), QByteArray(text));
    QCOMPARE(WideCharToMultiByte(CP_ACP, 0, wide, 2, back, 5, nullptr, nullptr), 0);

    const char bad[] = "a\xff";
    QCOMPARE(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bad, 2, wide, 16), 0);
    QCOMPARE(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
    QCOMPARE(MultiByteToWideChar(CP_ACP, 0, bad, 2, wide, 16), 2);
    QCOMPARE(wide[1], WCHAR(0xFFFD));
    QCOMPARE(MultiByteToWideChar(1252, 0, text, -1, wide, 16), 0);
}

void TestPlatform::parseInteger_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << QByteArray("400") << true << 400;
    QTest::newRow("blanks and sign") << QByteArray("  -12 ") << true << -12;
    QTest::newRow("plus") << QByteArray("+7") << true << 7;
    QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
    QTest::newRow("smallest") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
    QTest::newRow("too large") << QByteArray("2147483648") << false << 0;
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("letters after") << QByteArray("12ab") << false << 0;
    QTest::newRow("inner blank") << QByteArray("1 2") << false << 0;
    QTest::newRow("hex") << QByteArray("0x10") << false << 0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0;
}

void TestPlatform::parseInteger()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    int parsed = 0;
    QCOMPARE(AfxParseInteger(text.constData(), parsed), ok);
    if (ok)
        QCOMPARE(parsed, value);
}

void TestPlatform::messageMap()
{
    CProbeDlg dlg;
    QVERIFY(dlg.Create(IDD_PROBE));
    QApplication::setActiveWindow(dlg.m_hWnd);
    QVERIFY(QTest::qWaitForWindowActive(dlg.m_hWnd));

    // Template units become pixels, and controls are found by id.
    CRect r(0, 0, 100, 60);
    dlg.MapDialogRect(&r);
    QCOMPARE(dlg.m_hWnd->size(), QSize(r.Width(), r.Height()));
    auto *button = qobject_cast<QPushButton *>(dlg.GetDlgItem(IDC_PROBE_BUTTON)->m_hWnd);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(dlg.events, std::vector<QString>{QStringLiteral("click")});

    // Focus loss of the edit.
    dlg.events.clear();
    dlg.GetDlgItem(IDC_PROBE_EDIT)->SetFocus();
    dlg.GetDlgItem(IDC_PROBE_OTHER)->SetFocus();
    QCOMPARE(dlg.events, std::vector<QString>{QStringLiteral("killfocus")});

    // Sent at once with its result; posted ones wait for the event loop.
    dlg.events.clear();
    QCOMPARE(dlg.SendMessage(WM_PROBE, 1, 2), LRESULT(7));
    QVERIFY(PostMessage(dlg.m_hWnd, WM_PROBE, 3, 4));
    QVERIFY(dlg.PostMessage(WM_PROBE, 5, -6));
    QCOMPARE(dlg.events.size(), size_t(1));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(dlg.events,
             (std::vector<QString>{QStringLiteral("probe 1 2"), QStringLiteral("probe 3 4"),
                                   QStringLiteral("probe 5 -6")}));
    // Messages without an entry go to the default handling.
    QCOMPARE(dlg.SendMessage(WM_USER + 99), LRESULT(0));

    // A message posted to a dialog that is gone is dropped.
    PostMessage(dlg.m_hWnd, WM_PROBE, 9, 9);
    dlg.DestroyWindow();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(dlg.events.size(), size_t(3));
}

void TestPlatform::timers()
{
    CProbeDlg dlg;
    QVERIFY(dlg.Create(IDD_PROBE));
    QCOMPARE(dlg.SetTimer(1, 5), UINT_PTR(1));
    QCOMPARE(dlg.SetTimer(2, 5), UINT_PTR(2));
    // Setting a running timer again restarts it: still one timer for the id.
    QCOMPARE(dlg.SetTimer(2, 5), UINT_PTR(2));
    QCOMPARE(dlg.KillTimer(1), BOOL(TRUE));
    QCOMPARE(dlg.KillTimer(1), BOOL(FALSE));
    QTRY_VERIFY(!dlg.events.empty());
    QTest::qWait(30);
    for (const QString &event : dlg.events)
        QCOMPARE(event, QStringLiteral("timer 2"));
    QCOMPARE(dlg.KillTimer(2), BOOL(TRUE));
    QCOMPARE(dlg.KillTimer(2), BOOL(FALSE));

    // The timers of a window go with it; a later window starts with none.
    QCOMPARE(dlg.SetTimer(3, 1000), UINT_PTR(3));
    dlg.DestroyWindow();
    QCOMPARE(dlg.KillTimer(3), BOOL(FALSE));
    for (int i = 0; i < 20; ++i) {
        CProbeDlg next;
        QVERIFY(next.Create(IDD_PROBE));
        QCOMPARE(next.KillTimer(3), BOOL(FALSE));
        QCOMPARE(next.SetTimer(3, 1000), UINT_PTR(3));
        next.DestroyWindow();
    }
}

void TestPlatform::windowObjectsForgetDestroyedWidgets()
{
    // A widget destroyed while an object is attached leaves no trace: a new
    // widget, often at the same address, has no object until one attaches.
    for (int i = 0; i < 20; ++i) {
        CWnd wnd;
        auto *widget = new QWidget;
        QVERIFY(wnd.Attach(widget));
        QCOMPARE(CWnd::FromHandlePermanent(widget), &wnd);
        delete widget;
        auto *next = new QWidget;
        QCOMPARE(CWnd::FromHandlePermanent(next), static_cast<CWnd *>(nullptr));
        delete next;
        wnd.m_hWnd = nullptr;
    }
}

void TestPlatform::socketNotifications()
{
    WSADATA data;
    QCOMPARE(WSAStartup(MAKEWORD(2, 2), &data), 0);
    QCOMPARE(data.wVersion, WORD(MAKEWORD(2, 2)));

    CProbeDlg dlg;
    QVERIFY(dlg.Create(IDD_PROBE));
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    QVERIFY(s != INVALID_SOCKET);
    SOCKADDR_IN addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    QCOMPARE(bind(s, reinterpret_cast<SOCKADDR *>(&addr), sizeof addr), 0);
    socklen_t length = sizeof addr;
    QCOMPARE(getsockname(s, reinterpret_cast<SOCKADDR *>(&addr), &length), 0);
    QCOMPARE(WSAAsyncSelect(s, dlg.m_hWnd, WM_PROBE_SOCKET, FD_READ), 0);

    const SOCKET sender = socket(AF_INET, SOCK_DGRAM, 0);
    for (const char *payload : {"one", "two", "three"})
        QVERIFY(sendto(sender, payload, int(strlen(payload)), 0,
                       reinterpret_cast<SOCKADDR *>(&addr), sizeof addr) > 0);
    // One message per datagram, each handled before the next is raised.
    QTRY_COMPARE(dlg.datagrams.size(), size_t(3));
    QCOMPARE(dlg.datagrams[0], QByteArray("one"));
    QCOMPARE(dlg.datagrams[2], QByteArray("three"));
    QCOMPARE(dlg.events[0], QStringLiteral("socket %1").arg(FD_READ));
    // A fourth datagram is handled after any message the first three raised:
    // once it is read, every message so far has read exactly one datagram.
    QVERIFY(sendto(sender, "four", 4, 0, reinterpret_cast<SOCKADDR *>(&addr), sizeof addr) > 0);
    QTRY_COMPARE(dlg.datagrams.size(), size_t(4));
    QCOMPARE(dlg.events.size(), size_t(4));

    // After closing, nothing more arrives and nothing crashes.
    QCOMPARE(closesocket(s), 0);
    closesocket(sender);
    QCOMPARE(WSACleanup(), 0);
}

// A burst is read ahead, 16 datagrams per system call; every call still gets
// one datagram, in order, cut to the caller's buffer, with its sender.
void TestPlatform::socketReadAhead()
{
    WSADATA data;
    QCOMPARE(WSAStartup(MAKEWORD(2, 2), &data), 0);
    CProbeDlg dlg;
    QVERIFY(dlg.Create(IDD_PROBE));
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    const SOCKET sender = socket(AF_INET, SOCK_DGRAM, 0);
    SOCKADDR_IN addr{}, senderAddr{};
    addr.sin_family = senderAddr.sin_family = AF_INET;
    addr.sin_addr.s_addr = senderAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(bind(s, reinterpret_cast<SOCKADDR *>(&addr), sizeof addr), 0);
    QCOMPARE(bind(sender, reinterpret_cast<SOCKADDR *>(&senderAddr), sizeof senderAddr), 0);
    socklen_t length = sizeof addr;
    QCOMPARE(getsockname(s, reinterpret_cast<SOCKADDR *>(&addr), &length), 0);
    length = sizeof senderAddr;
    QCOMPARE(getsockname(sender, reinterpret_cast<SOCKADDR *>(&senderAddr), &length), 0);
    const auto send = [&](const QByteArray &payload) {
        return sendto(sender, payload.constData(), payload.size(), 0,
                      reinterpret_cast<SOCKADDR *>(&addr), sizeof addr) == payload.size();
    };
    const auto payload = [](int i) {
        return QByteArray::number(i).rightJustified(4, '0') +
               QByteArray(i * 37 % 150, char('a' + i % 26));
    };

    // Three waiting before the event loop runs: the first read takes them all.
    QCOMPARE(WSAAsyncSelect(s, dlg.m_hWnd, WM_PROBE_SOCKET, FD_READ), 0);
    for (int i = 0; i < 3; ++i)
        QVERIFY(send(payload(i)));
    pollfd waiting{s, POLLIN, 0};
    QCOMPARE(::poll(&waiting, 1, 1000), 1);
    QTest::qSleep(20); // the other two land too
    char buffer[8];
    SOCKADDR_IN from{};
    int fromLength = sizeof from;
    QCOMPARE(recvfrom(s, buffer, 4, 0, reinterpret_cast<SOCKADDR *>(&from), &fromLength), 4);
    QCOMPARE(QByteArray(buffer, 4), QByteArray("0000"));
    QCOMPARE(fromLength, int(sizeof from));
    QCOMPARE(int(ntohs(from.sin_port)), int(ntohs(senderAddr.sin_port)));
    QCOMPARE(::poll(&waiting, 1, 0), 0); // the system holds none of them now
    QCOMPARE(recvfrom(s, buffer, 8, MSG_PEEK, nullptr, nullptr), 8);
    QCOMPARE(QByteArray(buffer, 4), QByteArray("0001"));
    QCOMPARE(recvfrom(s, buffer, 8, 0, nullptr, nullptr), 8);
    QCOMPARE(QByteArray(buffer, 4), QByteArray("0001"));
    // The third stays read ahead, which the system no longer reports: a new
    // registration raises its message all the same.
    QCOMPARE(WSAAsyncSelect(s, dlg.m_hWnd, WM_PROBE_SOCKET, FD_READ), 0);
    QTRY_COMPARE(dlg.datagrams.size(), size_t(1));
    QCOMPARE(dlg.datagrams[0], payload(2).left(64));

    // A burst of 100, more than the read ahead holds: each once, in order,
    // cut to the dialog's 64 bytes, from the sender.
    dlg.datagrams.clear();
    dlg.senderPorts.clear();
    for (int i = 0; i < 100; ++i)
        QVERIFY(send(payload(i)));
    QTRY_COMPARE(dlg.datagrams.size(), size_t(100));
    for (int i = 0; i < 100; ++i) {
        QCOMPARE(dlg.datagrams[size_t(i)], payload(i).left(64));
        QCOMPARE(dlg.senderPorts[size_t(i)], int(ntohs(senderAddr.sin_port)));
    }
    QCOMPARE(recvfrom(s, buffer, 8, 0, nullptr, nullptr), SOCKET_ERROR);
    QCOMPARE(WSAGetLastError(), EAGAIN);

    // A dialog too slow to read a burst in one turn (the turn ends with
    // datagrams read ahead, which the system no longer reports) still gets
    // every one.
    dlg.datagrams.clear();
    dlg.slowUs = 1500;
    for (int i = 0; i < 40; ++i)
        QVERIFY(send(payload(i)));
    QTRY_COMPARE_WITH_TIMEOUT(dlg.datagrams.size(), size_t(40), 10000);
    for (int i = 0; i < 40; ++i)
        QCOMPARE(dlg.datagrams[size_t(i)], payload(i).left(64));
    dlg.slowUs = 0;

    QCOMPARE(closesocket(s), 0);
    closesocket(sender);
    QCOMPARE(WSACleanup(), 0);
}

void TestPlatform::statusPartsLookLikeLabels_data()
{
    QTest::addColumn<QString>("text");
    QString dump;
    for (int i = 0; i < 1200; ++i)
        dump += QStringLiteral(" %1").arg(i * 37 % 256, 2, 16, QLatin1Char('0'));
    QTest::newRow("bytes of a long datagram") << dump;
    QTest::newRow("kerned pairs") << QStringLiteral("AVAWAYTo Ty Wa LT P. ").repeated(40);
    QTest::newRow("short") << QStringLiteral("Sent to 10.0.0.1");
    QTest::newRow("beyond ASCII") << QStringLiteral("\u05d0\u05d1 ab ").repeated(100);
    QTest::newRow("tab") << QStringLiteral("a\tb ").repeated(200);
}

// The picture a plain label gives with `text` in the place and frame of `part`.
QImage asPlainLabel(const QLabel *part, const QString &text)
{
    QLabel plain(part->parentWidget());
    plain.setTextFormat(Qt::PlainText);
    plain.setFrameShape(part->frameShape());
    plain.setFrameShadow(part->frameShadow());
    plain.setIndent(part->indent());
    plain.setGeometry(part->geometry());
    plain.setText(text);
    plain.show();
    return plain.grab().toImage();
}

// A part draws a long text only as far as it can be seen: the picture must be
// the one a plain label with the same text gives, and the text stays whole.
void TestPlatform::statusPartsLookLikeLabels()
{
    QFETCH(QString, text);
    CProbeDlg dlg;
    QVERIFY(dlg.Create(IDD_PROBE));
    CStatusBarCtrl bar;
    QVERIFY(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 20), &dlg, 7));
    const int edges[2] = {60, -1};
    QVERIFY(bar.SetParts(2, edges));
    const QByteArray bytes = text.toUtf8();
    QVERIFY(bar.SetText(bytes.constData(), 1));
    QCOMPARE(QString::fromUtf8(bar.GetText(1)), text);

    const QList<QLabel *> parts = bar.m_hWnd->findChildren<QLabel *>();
    QCOMPARE(parts.size(), 2);
    QLabel *part = parts.at(1);
    QCOMPARE(part->grab().toImage(), asPlainLabel(part, text));
    QCOMPARE(part->text(), text); // painted, the label holds the whole text
}

// A text set in the status bar reaches its part when the window paints, and
// only the last of several set in between; it reads back at once.
void TestPlatform::statusTextShownAtPainting()
{
    CProbeDlg dlg;
    QVERIFY(dlg.Create(IDD_PROBE));
    CStatusBarCtrl bar;
    QVERIFY(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 20), &dlg, 7));
    const int edges[2] = {60, -1};
    QVERIFY(bar.SetParts(2, edges));
    dlg.m_hWnd->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.m_hWnd));
    QLabel *part = bar.m_hWnd->findChildren<QLabel *>().at(1);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    part->installEventFilter(&counter);
    const int &paints = counter.paints;
    for (const char *text : {" 01 02", " 03 04", " 05 06"}) {
        QVERIFY(bar.SetText(text, 1));
        QCOMPARE(QString::fromUtf8(bar.GetText(1)), QString::fromLatin1(text));
    }
    QTRY_VERIFY(paints > 0);
    QCOMPARE(part->text(), QStringLiteral(" 05 06"));
    QCOMPARE(part->grab().toImage(), asPlainLabel(part, QStringLiteral(" 05 06")));
    // The first part through the window's text, at once.
    QVERIFY(bar.SetText("later", 0));
    AfxSetWidgetText(bar.m_hWnd, QStringLiteral("now"));
    QCOMPARE(QString::fromUtf8(bar.GetText(0)), QStringLiteral("now"));
    QTest::qWait(50); // the window paints: the text set before does not come back
    QCOMPARE(bar.m_hWnd->findChildren<QLabel *>().at(0)->text(), QStringLiteral("now"));
}

void TestPlatform::listLinesLookAsStyled_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("focused");
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("V%1").arg(i, 4, 10, QLatin1Char('0'));
    QTest::newRow("reader names, more than fit") << names << -1 << false;
    QTest::newRow("one selected") << names << 2 << false;
    QTest::newRow("one selected, focused") << names << 2 << true;
    QTest::newRow("cut short, kerned, beyond ASCII, empty")
        << QStringList{QStringLiteral("Reader at the far end of the long corridor, second floor"),
                       QStringLiteral("AVAWAYTo Ty"),
                       QStringLiteral("\u05d0\u05d1 ab"),
                       QStringLiteral("\u4e2d\u6587 V1"),
                       QString(),
                       QStringLiteral("a\tb")}
        << -1 << false;
}

// Lines are drawn from layouts the list keeps: every line, each state of it,
// and a list painted again after lines were inserted above, must look as the
// style's own drawing of the same list.
void TestPlatform::listLinesLookAsStyled()
{
    QFETCH(QStringList, lines);
    QFETCH(int, selected);
    QFETCH(bool, focused);
    CProbeDlg dlg;
    QVERIFY(dlg.Create(IDD_PROBE));
    const DialogItem item = {DialogItemKind::ListBox, 7, 0, 0, 0, 0, "", WS_CHILD | WS_VISIBLE};
    const QRect rect(0, 0, 140, 120);
    QWidget *ours = AfxCreateControl(item, dlg.m_hWnd, rect, 20);
    QWidget *styled = AfxCreateControl(item, dlg.m_hWnd, rect.translated(150, 0), 20);
    auto *styledList = qobject_cast<QListWidget *>(styled);
    QVERIFY(styledList);
    styledList->setItemDelegate(new QStyledItemDelegate(styledList));
    dlg.m_hWnd->resize(300, 130);
    dlg.m_hWnd->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.m_hWnd));
    CListBox list;
    CListBox plain;
    QVERIFY(list.Attach(ours));
    QVERIFY(plain.Attach(styled));
    // Half the lines, painted; then the rest inserted at the top, as replies come.
    const int half = lines.size() / 2;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray bytes = lines[i].toUtf8();
        for (CListBox *box : {&list, &plain})
            QCOMPARE(box->InsertString(0, bytes.constData()), 0);
        if (i + 1 == half)
            QCOMPARE(ours->grab().toImage(), styled->grab().toImage());
    }
    if (selected >= 0) {
        list.SetCurSel(selected);
        plain.SetCurSel(selected);
    }
    if (focused) {
        ours->setFocus();
        const QImage focusedOurs = ours->grab().toImage();
        styled->setFocus();
        QCOMPARE(focusedOurs, styled->grab().toImage());
    } else {
        QCOMPARE(ours->grab().toImage(), styled->grab().toImage());
    }
    list.Detach();
    plain.Detach();
}

// Lines inserted, the window's next painting shows the list laid out anew:
// its scroll bar reaches the last line, with no timer run in between.
// A list box of 140 × 60 in the dialog, shown; null when it could not be.
QListWidget *shownListBox(CProbeDlg &dlg)
{
    if (!dlg.Create(IDD_PROBE))
        return nullptr;
    const DialogItem item = {DialogItemKind::ListBox, 7, 0, 0, 0, 0, "", WS_CHILD | WS_VISIBLE};
    auto *widget =
        qobject_cast<QListWidget *>(AfxCreateControl(item, dlg.m_hWnd, {0, 0, 140, 60}, 20));
    dlg.m_hWnd->show();
    return widget && QTest::qWaitForWindowExposed(dlg.m_hWnd) ? widget : nullptr;
}

void TestPlatform::listLaidOutBeforePainting()
{
    CProbeDlg dlg;
    QListWidget *widget = shownListBox(dlg);
    QVERIFY(widget);
    QTest::qWait(20);
    CListBox list;
    QVERIFY(list.Attach(widget));
    for (int i = 0; i < 50; ++i)
        QCOMPARE(list.InsertString(0, QByteArray::number(i).constData()), 0);
    QCOMPARE(widget->verticalScrollBar()->maximum(), 0);
    QEvent paint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(dlg.m_hWnd->window(), &paint);
    QVERIFY(widget->verticalScrollBar()->maximum() > 0);
    widget->scrollToBottom();
    QVERIFY(widget->visualItemRect(widget->item(49)).bottom() <= widget->viewport()->height());
    list.Detach();
}

// Lines inserted at the top reach the list widget together, before the
// window paints; through the list box they are there at once, in order, with
// their bytes.
void TestPlatform::listLinesInsertedAtTopReadAtOnce()
{
    CProbeDlg dlg;
    QListWidget *widget = shownListBox(dlg);
    QVERIFY(widget);
    CListBox list;
    QVERIFY(list.Attach(widget));
    const auto text = [&list](int index) {
        CString line;
        list.GetText(index, line);
        return QByteArray(static_cast<LPCTSTR>(line));
    };
    const QByteArray notUtf8("\xff\xfe R9");
    for (const char *line : {"a", "b", notUtf8.constData()})
        QCOMPARE(list.InsertString(0, line), 0);
    QCOMPARE(list.GetCount(), 3);
    QCOMPARE(text(0), notUtf8);
    QCOMPARE(text(2), QByteArray("a"));
    // One more above, one at the end, and a selection counted with them.
    QCOMPARE(list.InsertString(0, "c"), 0);
    QCOMPARE(list.InsertString(-1, "end"), 4);
    QCOMPARE(list.InsertString(0, "d"), 0);
    QCOMPARE(list.SetCurSel(1), 1);
    QCOMPARE(text(list.GetCurSel()), QByteArray("c"));
    QTest::qWait(50); // the window paints
    QStringList shown;
    for (int row = 0; row < widget->count(); ++row)
        shown << widget->item(row)->text();
    QCOMPARE(shown, (QStringList{"d", "c", QString::fromUtf8(notUtf8), "b", "a", "end"}));
    QCOMPARE(text(2), notUtf8);
    // Emptied with lines still waiting: none of them comes back.
    QCOMPARE(list.InsertString(0, "e"), 0);
    list.ResetContent();
    QCOMPARE(list.GetCount(), 0);
    QTest::qWait(50);
    QCOMPARE(widget->count(), 0);
    list.Detach();
}

void TestPlatform::moduleFileName()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileName(nullptr, path, MAX_PATH);
    QVERIFY(n > 0);
    QCOMPARE(QString::fromUtf8(path), QCoreApplication::applicationFilePath());

    AfxSetModuleFileName("/opt/varnel/varnel");
    QCOMPARE(GetModuleFileName(nullptr, path, MAX_PATH), DWORD(18));
    QCOMPARE(QByteArray(path), QByteArray("/opt/varnel/varnel"));
    char small[8];
    QCOMPARE(GetModuleFileName(nullptr, small, sizeof small), DWORD(sizeof small));
    QCOMPARE(QByteArray(small), QByteArray("/opt/va"));
    QCOMPARE(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    AfxSetModuleFileName(nullptr);
}

void TestPlatform::debugOutput()
{
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    OutputDebugStringA("hidden\n");
    QLoggingCategory::setFilterRules(QStringLiteral("varnel.debugoutput.debug=true"));
    OutputDebugStringA("path:/x language:1\n");
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    QCOMPARE(g_logged, QStringList{QStringLiteral("varnel.debugoutput path:/x language:1")});
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
