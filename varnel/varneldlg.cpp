// CVarnelDlg: construction, data exchange, the message map, initialisation,
// painting, the default values of the form and the focus-loss limits.
#include "varnel/varneldlg.h"

#include <cstring>
#include <initializer_list>
#include <vector>

// Pairs each Set button with its protocol command. The search and get buttons have no row; the
// hidden IDC_SET_HIDDEN_OPTION and IDC_SET_CLOUD do. The size is written out, so a new button
// needs a larger number here and in the class, and a forgotten row would be zeroed without an
// error.
const CVarnelDlg::SetButton CVarnelDlg::kSetButtons[16] = {
    {IDC_SET_OUTPUT_FORMAT, proto::CMD_SET_OUTPUT_TYPE},
    {IDC_SET_CARD_INPUT, proto::CMD_SET_CARD_INPUT_FORMAT},
    {IDC_SET_KEYBOARD, proto::CMD_SET_KEYBOARD},
    {IDC_SET_SERIAL, proto::CMD_SET_UART},
    {IDC_SET_CODE_PREFIX, proto::CMD_SET_CODE_PREFIX},
    {IDC_SET_CODE_SUFFIX, proto::CMD_SET_CODE_SUFFIX},
    {IDC_SET_CARD_AFFIXES, proto::CMD_SET_CARD_OUTPUT},
    {IDC_SET_WIEGAND, proto::CMD_SET_WG_PULSE},
    {IDC_SET_RESTART, proto::CMD_SET_RESTART},
    {IDC_SET_WORK_MODE, proto::CMD_SET_WORK_MODE},
    {IDC_SET_LIGHT, proto::CMD_SET_FILL_LIGHT},
    {IDC_SET_BUZZER, proto::CMD_SET_BUZZER},
    {IDC_SET_HIDDEN_OPTION, proto::CMD_SET_HIDDEN_OPTION},
    {IDC_SET_CLOUD, proto::CMD_SET_CLOUD},
    {IDC_SET_CODE_OPTIONS, proto::CMD_SET_CODE_OPTIONS},
    {IDC_SET_NETWORK, proto::CMD_SET_NETWORK},
};

CVarnelDlg::CVarnelDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{
    // On this platform the resources are linked in as data; make them known
    // before the template and the icon are looked up.
    RegisterVarnelResources();
    // Makes each line of the text table an empty string, so a line that is not loaded shows as
    // blank and not as stray bytes.
    memset(m_texts, 0, sizeof m_texts);
    memset(&m_bindAddr, 0, sizeof m_bindAddr);
    memset(&m_broadcastAddr, 0, sizeof m_broadcastAddr);
    memset(&m_deviceAddr, 0, sizeof m_deviceAddr);
    m_hIcon = AfxLoadIcon(IDR_MAINFRAME);
}

CVarnelDlg::~CVarnelDlg()
{
    // The process usually ends with the dialog; a dialog that ends before it
    // gives its port back.
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
    delete m_pStatusBar;
    // The array holds plain pointers to devices this dialog owns. RemoveAll drops the pointers
    // without deleting what they point to, so the objects have to go first.
    for (ptrdiff_t i = 0; i < m_devices.GetSize(); ++i)
        delete m_devices[i];
    m_devices.RemoveAll();
}

// Works in both directions: UpdateData(TRUE) copies the controls into the members,
// UpdateData(FALSE) writes the members back. The DDX_Control lines tie a member to its control,
// which ResetControls relies on. The three DDX_Text lines carry values, so one UpdateData call
// moves the port and both pulse widths together, whichever field caused it.
void CVarnelDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DEVICE_LIST, m_deviceList);
    DDX_Control(pDX, IDC_IP, m_ipAddr);
    DDX_Control(pDX, IDC_NETMASK, m_netmaskAddr);
    DDX_Control(pDX, IDC_GATEWAY, m_gatewayAddr);
    DDX_Control(pDX, IDC_DNS1, m_dns1Addr);
    DDX_Control(pDX, IDC_DNS2, m_dns2Addr);
    DDX_Control(pDX, IDC_NET_MODE, m_netModeCombo);
    DDX_Control(pDX, IDC_SERVER_ADDR, m_serverAddrEdit);
    DDX_Control(pDX, IDC_SERVER_PORT, m_serverPortEdit);
    DDX_Control(pDX, IDC_HTTP_LANGUAGE, m_httpLanguageCombo);
    DDX_Control(pDX, IDC_LOW_PULSE, m_lowPulseEdit);
    DDX_Control(pDX, IDC_HIGH_PULSE, m_highPulseEdit);
    DDX_Control(pDX, IDC_HIDDEN_OPTION, m_hiddenOptionCombo);
    DDX_Control(pDX, IDC_WORK_MODE, m_workModeCombo);
    DDX_Control(pDX, IDC_LIGHT, m_lightCombo);
    DDX_Control(pDX, IDC_ENTER, m_enterCombo);
    DDX_Control(pDX, IDC_NEWLINE, m_newlineCombo);
    DDX_Control(pDX, IDC_CODE_PREFIX, m_codePrefixEdit);
    DDX_Control(pDX, IDC_CODE_SUFFIX, m_codeSuffixEdit);
    DDX_Control(pDX, IDC_CARD_INPUT, m_cardInputCombo);
    DDX_Control(pDX, IDC_OUTPUT_TYPE, m_outputTypeCombo);
    DDX_Control(pDX, IDC_BUZZER, m_buzzerCombo);
    DDX_Control(pDX, IDC_CLOUD_PROVIDER, m_cloudProviderCombo);
    DDX_Control(pDX, IDC_CLOUD_SERVER, m_cloudServerAddr);
    DDX_Control(pDX, IDC_CLOUD_TEXT1, m_cloudText1Edit);
    DDX_Control(pDX, IDC_CLOUD_TEXT2, m_cloudText2Edit);
    DDX_Control(pDX, IDC_CLOUD_TEXT3, m_cloudText3Edit);
    DDX_Control(pDX, IDC_CLOUD_TEXT4, m_cloudText4Edit);
    DDX_Control(pDX, IDC_CLOUD_TEXT5, m_cloudText5Edit);
    DDX_Control(pDX, IDC_CLOUD_TEXT6, m_cloudText6Edit);
    DDX_Text(pDX, IDC_SERVER_PORT, m_serverPort);
    // A DDV check belongs to the DDX line just before it, so this has to stay right after the
    // port's DDX_Text. 0 and 65535 pass, 65536 is refused. The pulse widths have no check here;
    // their lower limit is applied when the field loses focus.
    DDV_MinMaxInt(pDX, m_serverPort, 0, 65535);
    DDX_Text(pDX, IDC_LOW_PULSE, m_wgLowPulse);
    DDX_Text(pDX, IDC_HIGH_PULSE, m_wgHighPulse);
    DDX_Control(pDX, IDC_BAUD_RATE, m_baudRateCombo);
    DDX_Control(pDX, IDC_DATA_BITS, m_dataBitsCombo);
    DDX_Control(pDX, IDC_STOP_BITS, m_stopBitsCombo);
    DDX_Control(pDX, IDC_RESTART, m_restartCombo);
    DDX_Control(pDX, IDC_CARD_NUMBER_FORMAT, m_cardNumberFormatCombo);
    DDX_Control(pDX, IDC_ENCRYPT, m_encryptCombo);
    DDX_Control(pDX, IDC_USAGE_COUNT, m_usageCountCombo);
    DDX_Control(pDX, IDC_WORK_MODE2, m_workMode2Combo);
    DDX_Control(pDX, IDC_NTP_ADDR, m_ntpAddrEdit);
    DDX_Control(pDX, IDC_BACKUP_ADDR, m_backupAddrEdit);
    DDX_Control(pDX, IDC_PARITY, m_parityCombo);
    DDX_Control(pDX, IDC_CODE_FORMAT, m_codeFormatCombo);
    DDX_Control(pDX, IDC_CODE_AFFIX_TYPE, m_codeAffixTypeCombo);
    DDX_Control(pDX, IDC_NET_PROTOCOL, m_netProtocolCombo);
    DDX_Control(pDX, IDC_OUTPUT_FROM_DIGIT, m_outputFromDigitCombo);
    DDX_Control(pDX, IDC_CARD_PREFIX, m_cardPrefixEdit);
    DDX_Control(pDX, IDC_CARD_SUFFIX, m_cardSuffixEdit);
    DDX_Control(pDX, IDC_CARD_FORMAT, m_cardFormatCombo);
    DDX_Control(pDX, IDC_CARD_AFFIX_TYPE, m_cardAffixTypeCombo);
}

// Connects messages to handlers; a handler without an entry is not reached by its message. The
// sixteen buttons of kSetButtons each need a click entry here as well. The ON_WM lines name no
// function because each is bound to a fixed one, such as OnPaint.
BEGIN_MESSAGE_MAP(CVarnelDlg, CDialogEx)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_SEARCH_DEVICE, &CVarnelDlg::OnSearchDevice)
ON_MESSAGE(WM_UDP_NOTIFY, &CVarnelDlg::OnUdpNotify)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_SET_NETWORK, &CVarnelDlg::OnSetNetwork)
ON_BN_CLICKED(IDC_SET_OUTPUT_FORMAT, &CVarnelDlg::OnSetOutputFormat)
ON_BN_CLICKED(IDC_SET_CARD_INPUT, &CVarnelDlg::OnSetCardInputFormat)
ON_BN_CLICKED(IDC_SET_KEYBOARD, &CVarnelDlg::OnSetKeyboardFormat)
ON_BN_CLICKED(IDC_SET_CARD_AFFIXES, &CVarnelDlg::OnSetCardAffixes)
ON_BN_CLICKED(IDC_SET_LIGHT, &CVarnelDlg::OnSetLight)
ON_BN_CLICKED(IDC_SET_BUZZER, &CVarnelDlg::OnSetBuzzer)
ON_BN_CLICKED(IDC_SET_WORK_MODE, &CVarnelDlg::OnSetWorkMode)
ON_BN_CLICKED(IDC_SET_HIDDEN_OPTION, &CVarnelDlg::OnSetHiddenOption)
ON_BN_CLICKED(IDC_SET_WIEGAND, &CVarnelDlg::OnSetWiegandTiming)
ON_BN_CLICKED(IDC_SET_CLOUD, &CVarnelDlg::OnSetCloud)
ON_BN_CLICKED(IDC_GET_PARAMETERS, &CVarnelDlg::OnGetParameters)
ON_BN_CLICKED(IDC_SET_SERIAL, &CVarnelDlg::OnSetSerial)
ON_BN_CLICKED(IDC_SET_RESTART, &CVarnelDlg::OnSetRestart)
ON_EN_KILLFOCUS(IDC_LOW_PULSE, &CVarnelDlg::OnLowPulseKillFocus)
ON_EN_KILLFOCUS(IDC_HIGH_PULSE, &CVarnelDlg::OnHighPulseKillFocus)
ON_BN_CLICKED(IDC_SET_CODE_OPTIONS, &CVarnelDlg::OnSetCodeOptions)
ON_BN_CLICKED(IDC_SET_CODE_PREFIX, &CVarnelDlg::OnSetCodePrefix)
ON_BN_CLICKED(IDC_SET_CODE_SUFFIX, &CVarnelDlg::OnSetCodeSuffix)
ON_WM_RBUTTONDOWN()
ON_COMMAND(ID_LANGUAGE_CHINESE, &CVarnelDlg::OnLanguageChinese)
ON_COMMAND(ID_LANGUAGE_ENGLISH, &CVarnelDlg::OnLanguageEnglish)
ON_LBN_DBLCLK(IDC_DEVICE_LIST, &CVarnelDlg::OnDeviceDblClk)
END_MESSAGE_MAP()

BOOL CVarnelDlg::OnInitDialog()
{
    // Has to come first: the base call runs the first data exchange, which binds the member
    // controls. Before that they have no window to act on.
    CDialogEx::OnInitDialog();

    m_paramsReceived = 0;
    m_clientVersion = 0;

    m_boldFont.CreateFont(14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS,
                          "Arial");

    for (int id : kSetButtons)
        GetDlgItem(id)->EnableWindow(FALSE);

    for (int id :
         {IDC_SEARCH_DEVICE, IDC_SET_CLOUD, IDC_GET_PARAMETERS, IDC_DEVICE_LIST, IDC_SET_SERIAL,
          IDC_SET_RESTART, IDC_SET_LIGHT, IDC_SET_BUZZER, IDC_SET_WORK_MODE, IDC_SET_HIDDEN_OPTION,
          IDC_SET_WIEGAND, IDC_SET_NETWORK, IDC_SET_OUTPUT_FORMAT, IDC_SET_CARD_INPUT,
          IDC_SET_KEYBOARD, IDC_SET_CARD_AFFIXES, IDC_SET_CODE_PREFIX, IDC_SET_CODE_SUFFIX,
          IDC_SET_CODE_OPTIONS})
        GetDlgItem(id)->SetFont(&m_boldFont, TRUE);

    ApplyTexts();

    // The status bar covers the bottom 20 pixels of the client area.
    CRect rect;
    GetClientRect(&rect);
    rect.top = rect.bottom - 20;
    m_pStatusBar = new CStatusBarCtrl;
    m_pStatusBar->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, 2);
    // These are right edges, not widths: the first part ends at pixel 220, and -1 runs the second
    // to the right end of the bar.
    const int parts[2] = {220, -1};
    m_pStatusBar->SetParts(2, parts);
    m_pStatusBar->SetText(m_texts[77], 0, 0);

    OpenSocket();
    // A file problem goes over the socket's "ready" text, not over its failures.
    if (m_socketReady)
        ShowFileProblem();

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
}

// A minimised window is drawn by hand as its icon; otherwise the base class paints. The paint
// context is made in the icon branch alone, so it doesn't get in the way of the base class's own
// painting.
void CVarnelDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        // Centres the icon, and the added 1 rounds an odd gap up: with an icon 32 wide, a client
        // width of 37 gives 6 / 2 = 3 pixels on the left, and a width of 36 gives 5 / 2 = 2.
        const int x = (rect.Width() - cxIcon + 1) / 2;
        const int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialogEx::OnPaint();
    }
}

HCURSOR CVarnelDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

// Raises a low pulse under 100 to 100 when the user leaves the field: 50 becomes 100, while 100
// and 400 stay. The first UpdateData fetches what was typed and the second shows the corrected
// number; without it the field would still read 50. Both calls run the whole exchange, port
// included.
void CVarnelDlg::OnLowPulseKillFocus()
{
    UpdateData(TRUE);
    if (m_wgLowPulse < 100) {
        m_wgLowPulse = 100;
        UpdateData(FALSE);
    }
}

void CVarnelDlg::OnHighPulseKillFocus()
{
    UpdateData(TRUE);
    if (m_wgHighPulse < 100) {
        m_wgHighPulse = 100;
        UpdateData(FALSE);
    }
}

// Gives the directory of the running program without a trailing separator: /opt/varnel/tool
// becomes /opt/varnel. Overwriting the last separator with a terminator cuts the name off in
// place. Where no directory can be worked out, the result is the working directory, ".".
CString CVarnelDlg::ProgramDirectory()
{
    // One byte more than the call may fill, and all zero, so the text is terminated even when
    // MAX_PATH characters are written.
    std::vector<char> buffer(MAX_PATH + 1, '\0');
    char *path = buffer.data();
    const DWORD length = GetModuleFileName(nullptr, path, MAX_PATH);
    // A path cut short would name another directory: use the working one.
    if (length == 0 || length >= MAX_PATH)
        return CString(".");
    char *separator = strrchr(path, PATH_SEPARATOR_CHAR);
    if (!separator)
        return CString(".");
    *separator = '\0';
    return CString(path);
}

namespace
{

// Replaces the entries of a list and selects one. Emptying the list first lets ResetControls run
// again without doubling the entries. The selection counts from 0 in the order given, so it must
// be below the number of items.
void fillCombo(CComboBox &combo, std::initializer_list<LPCTSTR> items, int selection)
{
    combo.ResetContent();
    int index = 0;
    for (LPCTSTR item : items)
        combo.InsertString(index++, item);
    combo.SetCurSel(selection);
}

DWORD hostOrder(LPCTSTR dotted)
{
    return ntohl(inet_addr(dotted));
}

} // namespace

// Puts the form back to its defaults, dropping what the user chose or typed. Entries from m_texts
// appear as the table stands at the time of the call, so it has to be filled first. Only controls
// change here; m_serverPort and the pulse widths follow at the next UpdateData(TRUE).
void CVarnelDlg::ResetControls()
{
    auto line = [this](int n) -> LPCTSTR { return m_texts[n]; };

    m_ipAddr.SetAddress(hostOrder("192.168.0.1"));
    m_gatewayAddr.SetAddress(hostOrder("192.168.0.1"));
    m_netmaskAddr.SetAddress(hostOrder("255.255.255.0"));
    m_dns1Addr.SetAddress(hostOrder("114.114.114.114"));
    m_dns2Addr.SetAddress(hostOrder("8.8.8.8"));
    m_serverAddrEdit.SetWindowText("www.example.com");
    m_serverPortEdit.SetWindowText("80");
    fillCombo(m_netModeCombo, {line(49), line(50)}, 0);
    fillCombo(m_lightCombo, {line(66), line(65)}, 0);
    m_codePrefixEdit.SetWindowText("");
    m_codeSuffixEdit.SetWindowText("");
    fillCombo(m_enterCombo, {line(57), line(56)}, 1);
    fillCombo(m_newlineCombo, {line(54), line(55)}, 0);
    fillCombo(m_buzzerCombo, {line(63), line(64)}, 0);
    fillCombo(m_hiddenOptionCombo, {line(63), line(64)}, 0);
    fillCombo(m_cloudProviderCombo, {"阿里", "百度"}, 0);
    fillCombo(m_workModeCombo, {line(60), line(61), line(62)}, 0);
    fillCombo(
        m_outputTypeCombo,
        {line(51), line(52), "HTTP", "MQTT", "RS232/485", "WG26", "WG34", line(53), "TCP", "UDP"},
        0);
    fillCombo(m_cardInputCombo, {"6H", "8H", "8H10D", "6H10D", "2h3D+4h5d"}, 0);
    fillCombo(m_parityCombo, {"EVEN", "ODD", "NONE", "SPACE", "MARK"}, 2);
    fillCombo(m_codeFormatCombo, {line(89), line(78), line(90), line(91), "ASCII"}, 4);
    // Position 10 is 9600, and together with parity NONE, 8 data bits and 1 stop bit the serial
    // default is 9600 8N1. An entry inserted ahead of 9600 would shift that default.
    fillCombo(m_baudRateCombo,
              {"110", "134", "150", "300", "600", "1200", "1800", "2400", "4800", "7200", "9600",
               "14400", "19200", "38400", "57600", "115200", "128000", "256000"},
              10);
    fillCombo(m_dataBitsCombo, {"8", "7", "6", "5"}, 0);
    fillCombo(m_stopBitsCombo, {"1", "2"}, 0);
    fillCombo(m_cardAffixTypeCombo, {"hex", "ASCII"}, 1);
    fillCombo(m_cardFormatCombo, {"hex", "ASCII"}, 1);
    fillCombo(m_codeAffixTypeCombo, {"hex", "ASCII"}, 1);
    fillCombo(m_netProtocolCombo, {"HTTP", "TCP", "UDP"}, 0);
    m_outputFromDigitCombo.ResetContent();
    // Adds 51 entries in ascending order, so the position of an entry equals the number it shows.
    for (int i = 0; i <= 50; ++i) {
        CString number;
        number.Format("%d", i);
        m_outputFromDigitCombo.InsertString(i, number);
    }
    m_outputFromDigitCombo.SetCurSel(0);
    fillCombo(m_restartCombo, {"0", line(58), line(59)}, 1);
    fillCombo(m_httpLanguageCombo, {"PHP", "JSP", "C#", "ASP", "CGI"}, 0);
    m_lowPulseEdit.SetWindowText("400");
    m_highPulseEdit.SetWindowText("2000");
    for (CEdit *edit : {&m_cloudText1Edit, &m_cloudText2Edit, &m_cloudText3Edit, &m_cloudText4Edit,
                        &m_cloudText5Edit, &m_cloudText6Edit})
        edit->SetWindowText("");
    m_cloudServerAddr.SetAddress(0);
    fillCombo(m_cardNumberFormatCombo, {"8H10D", line(78), "2H3D+4H5D"}, 0);
    fillCombo(m_encryptCombo, {line(67), line(68)}, 0);
    fillCombo(m_usageCountCombo, {line(69), line(70)}, 0);
    fillCombo(m_workMode2Combo, {line(71), line(72)}, 0);
}
