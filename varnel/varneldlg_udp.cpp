// CVarnelDlg: the UDP socket, the search, the device list, sending to the
// selected reader and the receive path.
#include "varnel/varneldlg.h"

#include "protocol/commands.h"
#include "varnel/exchange/receiveaction.h"
#include "varnel/formattemplate.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

namespace
{

// One datagram is read per notification, into a buffer cleared before each read.
const int RECEIVE_BUFFER_LEN = 4096;
// Status text, second part: no answer in time, and what to check.
const int NO_ANSWER_LINE = 97;

// Status lines: replies ignored, list full.
const int kIgnoredLine = 98;
const int kListFullLine = 99;
// Needs exactly one integer conversion, as UdpCmdRecv passes only MAX_READERS.
const char kIgnoredFallback[] = "Stray replies ignored: %d";
const char kListFullFallback[] = "List full (%d readers)";

// A steady clock keeps the search window's length right when the system time is changed. The
// values mean something only relative to each other.
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The address of a record as varnel keeps it, first octet first.
const BYTE *RecordOctets(const DISCOVER_DEV_T &record)
{
    // Points into the record itself, so it is valid only while the record lives and follows any
    // change to it. The octets lie in network order and can be copied straight into s_addr.
    return record.bytes.data() + proto::DISCOVER_IP_OFFSET;
}

} // namespace

// Reports each failure in the first status part and returns early. m_socketReady becomes 1 only at
// the very end, and OnSearchDevice refuses to search until then.
void CVarnelDlg::OpenSocket()
{
    WSADATA wsaData;
    if (WSAStartup(MAKEWORD(2, 2), &wsaData) != 0) {
        m_pStatusBar->SetText(m_texts[82], 0, 0);
        WSACleanup();
        return;
    }
    m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (m_socket == INVALID_SOCKET) {
        m_pStatusBar->SetText(m_texts[83], 0, 0);
        return;
    }
    m_pStatusBar->SetText(FormatPortsText(LOCAL_PORT, SEARCH_PORT), 1, 0);

    memset(&m_bindAddr, 0, sizeof m_bindAddr);
    m_bindAddr.sin_family = AF_INET;
    // Readers send their replies to this fixed port, so the socket has to own it before a search
    // makes sense.
    m_bindAddr.sin_port = htons(LOCAL_PORT);
    m_bindAddr.sin_addr.s_addr = htonl(INADDR_ANY);
    int broadcast = 1;
    setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, (const char *)&broadcast, sizeof broadcast);
    // Many readers may answer one search at nearly the same time. Datagrams wait here until the
    // window thread reads them, and those that do not fit are lost.
    int receiveBuffer = proto::RECEIVE_BUFFER_BYTES;
    setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, (const char *)&receiveBuffer, sizeof receiveBuffer);
    memset(&m_broadcastAddr, 0, sizeof m_broadcastAddr);
    m_broadcastAddr.sin_family = AF_INET;
    m_broadcastAddr.sin_port = htons(SEARCH_PORT);
    m_broadcastAddr.sin_addr.s_addr = htonl(INADDR_BROADCAST);

    // On failure the socket is closed and reset to INVALID_SOCKET, so the member never keeps a
    // closed handle.
    if (bind(m_socket, (const SOCKADDR *)&m_bindAddr, sizeof m_bindAddr) == SOCKET_ERROR) {
        m_pStatusBar->SetText(m_texts[84], 0, 0);
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
        return;
    }
    // From here on arrivals are announced as WM_UDP_NOTIFY messages, so receiving runs on the
    // dialog's thread and needs no locking. The call also makes the socket non-blocking.
    WSAAsyncSelect(m_socket, m_hWnd, WM_UDP_NOTIFY, FD_READ);
    m_pStatusBar->SetText(m_texts[85], 0, 0);
    m_socketReady = 1;
}

// Reads a single datagram per message. Winsock posts another FD_READ after recvfrom if more data
// is waiting, so no loop is needed.
LRESULT CVarnelDlg::OnUdpNotify(WPARAM, LPARAM lParam)
{
    if (WSAGETSELECTEVENT(lParam) != FD_READ)
        return 0;
    BYTE buffer[RECEIVE_BUFFER_LEN];
    memset(buffer, 0, sizeof buffer);
    SOCKADDR_IN from;
    memset(&from, 0, sizeof from);
    int fromLength = sizeof from;
    const int received =
        recvfrom(m_socket, (char *)buffer, sizeof buffer, 0, (SOCKADDR *)&from, &fromLength);
    // Errors and empty datagrams are passed over without a message.
    if (received > 0) {
        UdpCmdRecv(buffer, received, from);
        // Written after UdpCmdRecv, so the dump of the latest datagram is what stays in the second
        // status part.
        m_pStatusBar->SetText(ReceiveAction::hexDump(buffer, size_t(received)).c_str(), 1, 0);
    }
    return 0;
}

// ReceiveAction::decide classifies the datagram without touching the dialog; the switch below then
// applies the result to the members, timers and controls.
void CVarnelDlg::UdpCmdRecv(const BYTE *packet, int receivedBytes, const SOCKADDR_IN &sourceAddress)
{
    // Passed to decide as a function, so that code can ask for the form's current state without
    // knowing the controls.
    const auto readForm = [this] {
        ReceiveAction::FormState form;
        form.workMode = m_workModeCombo.GetCurSel();
        form.hiddenOption = m_hiddenOptionCombo.GetCurSel();
        form.buzzer = m_buzzerCombo.GetCurSel();
        form.baudText = WindowText(m_baudRateCombo);
        form.dataBitsText = WindowText(m_dataBitsCombo);
        form.stopBitsText = WindowText(m_stopBitsCombo);
        return form;
    };

    // Zero stands for no parameter read yet and is turned into an empty optional, so it is not
    // compared as if it were an address.
    const std::optional<uint32_t> asked =
        m_readRequestAddr ? std::optional<uint32_t>(m_readRequestAddr) : std::nullopt;
    // Debugger lines are made only while a debugger reads them.
    const ReceiveAction action = ReceiveAction::decide(
        packet, size_t(receivedBytes > 0 ? receivedBytes : 0), ntohl(sourceAddress.sin_addr.s_addr),
        readForm, asked, IsDebuggerPresent() != FALSE);
    for (const std::string &line : action.traces)
        OutputDebugStringA(line.c_str());

    switch (action.kind) {
    case ReceiveAction::Kind::Version:
        // Kept for later, as ShowParameters uses it to interpret a block and to enable the newer
        // controls.
        m_clientVersion = action.clientVersion;
        break;
    case ReceiveAction::Kind::Discovery: {
        // Only answers to a search of ours are listed, and only so many.
        if (!m_searchWindow.accept(NowMs(), ntohl(sourceAddress.sin_addr.s_addr)))
            break;
        // One accepted reply is enough to end the wait for an answer. For later replies the timer
        // is already gone and the call has no effect.
        KillTimer(SEARCH_TIMER);
        // The limit is checked before allocating, so the 10001st reader is dropped. The message
        // appears once per search, because OnSearchDevice clears m_listFullShown.
        if (m_devices.GetSize() >= MAX_READERS) {
            if (!m_listFullShown) {
                const int values[1] = {MAX_READERS};
                m_pStatusBar->SetText(FormatTemplate::FormatIntegers(m_texts[kListFullLine],
                                                                     kListFullFallback, 1, values)
                                          .c_str(),
                                      0, 0);
            }
            m_listFullShown = true;
            break;
        }
        // m_devices owns this record through a raw pointer; OnSearchDevice deletes it before the
        // next search's replies are handled.
        __DISCOVER_DEV *record = new __DISCOVER_DEV(action.record);
        m_devices.Add(record);
        // New lines go on top while records are added at the end: readers arriving as A, B, C are
        // listed as C, B, A. A list index is therefore no index into m_devices, and lookups go by
        // name.
        m_deviceList.InsertString(0, record->name().c_str());
        break;
    }
    case ReceiveAction::Kind::Success:
        KillTimer(WRITE_TIMER);
        m_pStatusBar->SetText(m_texts[75], 0, 0);
        break;
    case ReceiveAction::Kind::Parameters:
        KillTimer(READ_TIMER);
        ShowParameters(action.block.data());
        break;
    case ReceiveAction::Kind::Drop:
    case ReceiveAction::Kind::Ignore:
        break;
    }
}

// Sends to the reader on the current list line, copying its record into m_selectedDevice first.
// Returns -1 with a status text when no line is selected or the send fails.
int CVarnelDlg::SendToDevice(const BYTE *data, int length)
{
    const int line = m_deviceList.GetCurSel();
    if (line == LB_ERR) {
        m_pStatusBar->SetText(m_texts[87], 0, 0);
        return -1;
    }
    CString name;
    m_deviceList.GetText(line, name);
    SelectDevice(name);

    const BYTE *octets = RecordOctets(m_selectedDevice);
    memset(&m_deviceAddr, 0, sizeof m_deviceAddr);
    m_deviceAddr.sin_family = AF_INET;
    m_deviceAddr.sin_port = htons(LOCAL_PORT);
    // The octets are already in network order, so they are copied without htonl.
    memcpy(&m_deviceAddr.sin_addr.s_addr, octets, 4);
    if (sendto(m_socket, (const char *)data, size_t(length), 0, (const SOCKADDR *)&m_deviceAddr,
               sizeof m_deviceAddr) == SOCKET_ERROR) {
        m_pStatusBar->SetText(m_texts[80], 0, 0);
        return -1;
    }
    m_pStatusBar->SetText(FormatSentText(octets[0], octets[1], octets[2], octets[3]), 0, 0);
    const std::string dump = ReceiveAction::hexDump(data, size_t(length));
    char trace[2048];
    // snprintf cuts a long dump to fit the trace buffer; the status bar below gets the full
    // string.
    snprintf(trace, sizeof trace, "senddata(%d.%d.%d.%d): %s\n", octets[0], octets[1], octets[2],
             octets[3], dump.c_str());
    OutputDebugStringA(trace);
    m_pStatusBar->SetText(dump.c_str(), 1, 0);
    return 0;
}

// Returns -1 before anything is sent when the command is unknown or cannot be framed. A negative
// length counts as no data.
int CVarnelDlg::SendRequest(UINT cmdId, const BYTE *data, int length, Destination to)
{
    const proto::CommandInfo *command = proto::findCommand(cmdId);
    const std::optional<proto::FramedRequest> framed =
        proto::frameRequest(cmdId, data, size_t(length > 0 ? length : 0));
    if (!command || !framed)
        return -1;
    const proto::HeaderBytes &header = framed->header;
    // A failed header does not stop the data datagram; the failure is kept in result and returned
    // at the end.
    int result = SendDatagram(header.data(), int(header.size()), command->port, to, "MspSendCmd_t");
    if (framed->data.empty())
        return result;
    // A short blocking pause: some readers need it between header and data.
    if (command->pauseMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(command->pauseMs));
    if (SendDatagram(framed->data.data(), int(framed->data.size()), command->port, to,
                     "DISCOVER_DEV_T") != 0)
        result = -1;
    return result;
}

int CVarnelDlg::SendDatagram(const BYTE *bytes, int length, int port, Destination to,
                             const char *record)
{
    // On the command port the destination argument is not looked at: SendToDevice takes the reader
    // from the list.
    if (port == LOCAL_PORT)
        return SendToDevice(bytes, length);
    SOCKADDR_IN address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    if (to == Destination::SelectedReader) {
        // Replaces the broadcast address with that of m_selectedDevice, which the caller must have
        // set beforehand, as OnSetNetwork does.
        memcpy(&address.sin_addr.s_addr, RecordOctets(m_selectedDevice), 4);
        char trace[2048];
        snprintf(trace, sizeof trace, "%s:%d", record, length);
        OutputDebugStringA(trace);
    }
    const ssize_t sent = sendto(m_socket, (const char *)bytes, size_t(length), 0,
                                (const SOCKADDR *)&address, sizeof address);
    m_pStatusBar->SetText(m_texts[sent == SOCKET_ERROR ? 80 : 81], 0, 0);
    return sent == SOCKET_ERROR ? -1 : 0;
}

// Takes the first record, in order of arrival, whose name equals the list text. Without a match
// m_selectedDevice keeps its old content.
void CVarnelDlg::SelectDevice(LPCTSTR name)
{
    for (ptrdiff_t i = 0; i < m_devices.GetSize(); ++i) {
        if (m_devices[i]->name() == name) {
            // A copy and not a pointer, so the selection outlives the records a new search
            // deletes.
            m_selectedDevice = *m_devices[i];
            return;
        }
    }
}

void CVarnelDlg::BuildHeader(UINT cmdId, const BYTE *data, int length, proto::MspSendCmd_t &header)
{
    header = proto::buildHeader(cmdId, data, size_t(length > 0 ? length : 0));
}

BYTE CVarnelDlg::DataChecksum(const BYTE *data, int length)
{
    // With no data the library is not called and the result is 0xFF.
    return length > 0 ? proto::dataChecksum(data, size_t(length)) : 0xFF;
}

void CVarnelDlg::OnSearchDevice()
{
    UpdateData(TRUE);
    if (!m_socketReady) {
        m_pStatusBar->SetText(m_texts[79], 0, 0);
        return;
    }
    // The search goes out before the old list is emptied: no reply is read
    // before this handler returns, so the first still finds the list empty,
    // and the readers answer while the old lines go.
    const bool sent = SendRequest(proto::CMD_SEARCH, nullptr, 0, Destination::AllReaders) == 0;
    m_deviceList.ResetContent();
    // RemoveAll drops only the pointers, so the records have to be deleted first.
    for (ptrdiff_t i = 0; i < m_devices.GetSize(); ++i)
        delete m_devices[i];
    m_devices.RemoveAll();

    if (sent)
        SetTimer(SEARCH_TIMER, ANSWER_WAIT_MS);
    m_listFullShown = false;
    // Opened even when the send failed; only the no-answer timer depends on the send.
    m_searchWindow.opened(NowMs());
    // The extra millisecond makes the timer fire after the window has closed, so the count of
    // ignored replies covers the whole window.
    SetTimer(SEARCH_WINDOW_TIMER, UINT(proto::SEARCH_REPLY_WINDOW_MS) + 1);
    UpdateData(FALSE);
}

void CVarnelDlg::OnTimer(UINT_PTR nIDEvent)
{
    // Each wait ends once; the answer, when it comes later, is taken as ever.
    if (!KillTimer(nIDEvent))
        return;
    // The search, read and write waits share one message in the second status part. The window
    // timer goes on to report ignored replies.
    if (nIDEvent != SEARCH_WINDOW_TIMER) {
        m_pStatusBar->SetText(m_texts[NO_ANSWER_LINE], 1, 0);
        return;
    }
    const uint64_t ignored = m_searchWindow.takeIgnored();
    if (ignored == 0)
        return;
    // The counter is 64 bits wide but the text takes an int, so 3000000000 would be shown as
    // 2147483647.
    const int values[1] = {ignored > 0x7fffffff ? 0x7fffffff : int(ignored)};
    m_pStatusBar->SetText(
        FormatTemplate::FormatIntegers(m_texts[kIgnoredLine], kIgnoredFallback, 1, values).c_str(),
        0, 0);
}

// Selects the reader for later use and shows its name and address. Nothing is sent to it.
void CVarnelDlg::OnDeviceDblClk()
{
    const int line = m_deviceList.GetCurSel();
    if (line == LB_ERR)
        return;
    CString name;
    m_deviceList.GetText(line, name);
    SelectDevice(name);
    const BYTE *octets = RecordOctets(m_selectedDevice);
    const CString text = FormatSelectedText(name, octets[0], octets[1], octets[2], octets[3]);
    m_pStatusBar->SetText(text, 0, 0);
    // The reader also appears in the title bar, until ApplyTexts sets the normal title again.
    SetWindowText(text);
}
