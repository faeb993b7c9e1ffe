// CVarnelDlg: varnel's one dialog, on template 102. Its implementation is split
// by concern: lifecycle and form (varneldlg.cpp), texts and languages
// (varneldlg_texts.cpp), the UDP exchange (varneldlg_udp.cpp) and the
// parameter commands (varneldlg_params.cpp).
#pragma once

#include "varnel/resource.h"

#include "protocol/commands.h"
#include "protocol/discovery.h"
#include "protocol/packet.h"
#include "protocol/searchwindow.h"
#include "varnel/exchange/formcontrols.h"
#include "varnel/platform/platform.h"

#define WM_UDP_NOTIFY (WM_USER + 101)

typedef proto::DISCOVER_DEV_T DISCOVER_DEV_T;
typedef proto::DISCOVER_DEV_T __DISCOVER_DEV;

class CVarnelDlg : public CDialogEx
{
public:
    explicit CVarnelDlg(CWnd *pParent = nullptr);
    ~CVarnelDlg() override;

    enum { IDD = IDD_VARNEL_DIALOG };
    enum { TEXT_LINES = 512, TEXT_SIZE = 256 };
    // The ports of the exchange: replies come to ours, searches go to the readers'.
    enum { LOCAL_PORT = proto::COMMAND_PORT, SEARCH_PORT = proto::SEARCH_PORT };
    // One single-shot timer per kind of request: a search, a parameter read
    // and a Set that get no answer within ANSWER_WAIT_MS say so in the status
    // bar. A late answer is still taken.
    enum { SEARCH_TIMER = 1, READ_TIMER = 2, WRITE_TIMER = 3, ANSWER_WAIT_MS = 2000 };
    // Ends a search's time for replies (proto::SEARCH_REPLY_WINDOW_MS).
    enum { SEARCH_WINDOW_TIMER = 4 };
    // The most lines the device list holds; further readers are not listed.
    enum { MAX_READERS = 10000 };

    // Texts and languages.
    void LoadTexts();
    void ApplyTexts();
    int SaveLanguage(int language);
    // Line 88 filled with the four octets of an address; line 92 filled with
    // the two ports; line 94 filled with a list line and four octets. A line
    // whose conversions do not fit is replaced by a built-in English text.
    CString FormatSentText(BYTE a, BYTE b, BYTE c, BYTE d) const;
    CString FormatPortsText(int localPort, int searchPort) const;
    CString FormatSelectedText(LPCTSTR name, BYTE a, BYTE b, BYTE c, BYTE d) const;

    // The UDP exchange.
    void OpenSocket();
    void UdpCmdRecv(const BYTE *packet, int receivedBytes, const SOCKADDR_IN &sourceAddress);
    int SendToDevice(const BYTE *data, int length);
    void SelectDevice(LPCTSTR name);
    void BuildHeader(UINT cmdId, const BYTE *data, int length, proto::MspSendCmd_t &header);
    static BYTE DataChecksum(const BYTE *data, int length);

    // Parameters.
    void ShowParameters(const BYTE *block);

    // Control members, in the order DoDataExchange binds them.
    CListBox m_deviceList;             // 1004
    CIPAddressCtrl m_ipAddr;           // 1007
    CIPAddressCtrl m_netmaskAddr;      // 1008
    CIPAddressCtrl m_gatewayAddr;      // 1009
    CIPAddressCtrl m_dns1Addr;         // 1010
    CIPAddressCtrl m_dns2Addr;         // 1011
    CComboBox m_netModeCombo;          // 1012
    CEdit m_serverAddrEdit;            // 1013
    CEdit m_serverPortEdit;            // 1039
    CComboBox m_httpLanguageCombo;     // 1015
    CEdit m_lowPulseEdit;              // 1044
    CEdit m_highPulseEdit;             // 1048
    CComboBox m_hiddenOptionCombo;     // 1031
    CComboBox m_workModeCombo;         // 1029
    CComboBox m_lightCombo;            // 1026
    CComboBox m_enterCombo;            // 1020
    CComboBox m_newlineCombo;          // 1022
    CEdit m_codePrefixEdit;            // 1049
    CEdit m_codeSuffixEdit;            // 1050
    CComboBox m_cardInputCombo;        // 1017
    CComboBox m_outputTypeCombo;       // 1016
    CComboBox m_buzzerCombo;           // 1033
    CComboBox m_cloudProviderCombo;    // 1037
    CIPAddressCtrl m_cloudServerAddr;  // 1051
    CEdit m_cloudText1Edit;            // 1040
    CEdit m_cloudText2Edit;            // 1042
    CEdit m_cloudText3Edit;            // 1043
    CEdit m_cloudText4Edit;            // 1047
    CEdit m_cloudText5Edit;            // 1045
    CEdit m_cloudText6Edit;            // 1046
    CComboBox m_baudRateCombo;         // 1036
    CComboBox m_dataBitsCombo;         // 1034
    CComboBox m_stopBitsCombo;         // 1041
    CComboBox m_restartCombo;          // 1025
    CComboBox m_cardNumberFormatCombo; // 1055
    CComboBox m_encryptCombo;          // 1054
    CComboBox m_usageCountCombo;       // 1058
    CComboBox m_workMode2Combo;        // 1057
    CEdit m_ntpAddrEdit;               // 1056
    CEdit m_backupAddrEdit;            // 1059
    CComboBox m_parityCombo;           // 1068
    CComboBox m_codeFormatCombo;       // 1067
    CComboBox m_codeAffixTypeCombo;    // 1063
    CComboBox m_netProtocolCombo;      // 1061
    CComboBox m_outputFromDigitCombo;  // 1062
    CEdit m_cardPrefixEdit;            // 1070
    CEdit m_cardSuffixEdit;            // 1071
    CComboBox m_cardFormatCombo;       // 1072
    CComboBox m_cardAffixTypeCombo;    // 1073

    // The three integers exchanged with edits 1039, 1044 and 1048.
    int m_serverPort = 0;
    int m_wgLowPulse = 0;
    int m_wgHighPulse = 0;

    HICON m_hIcon = nullptr;
    CStatusBarCtrl *m_pStatusBar = nullptr;
    SOCKET m_socket = INVALID_SOCKET;
    char m_texts[TEXT_LINES][TEXT_SIZE];
    SOCKADDR_IN m_bindAddr;
    SOCKADDR_IN m_broadcastAddr;
    SOCKADDR_IN m_deviceAddr;
    int m_socketReady = 0;
    int m_paramsReceived = 0;
    int m_clientVersion = 0;
    CArray<__DISCOVER_DEV *, __DISCOVER_DEV *> m_devices;
    DISCOVER_DEV_T m_selectedDevice;
    int m_language = 0;
    int m_menuLanguage = 0;
    CString m_iniPath;

    // The sixteen Set buttons, each with the command it sends, in the command
    // table's write order. A button reads as its id.
    struct SetButton {
        int id;
        UINT cmdId;
        constexpr operator int() const { return id; }
    };
    static const SetButton kSetButtons[16];

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnSearchDevice();
    afx_msg LRESULT OnUdpNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSetNetwork();
    afx_msg void OnSetOutputFormat();
    afx_msg void OnSetCardInputFormat();
    afx_msg void OnSetKeyboardFormat();
    afx_msg void OnSetCardAffixes();
    afx_msg void OnSetLight();
    afx_msg void OnSetBuzzer();
    afx_msg void OnSetWorkMode();
    afx_msg void OnSetHiddenOption();
    afx_msg void OnSetWiegandTiming();
    afx_msg void OnSetCloud();
    afx_msg void OnGetParameters();
    afx_msg void OnSetSerial();
    afx_msg void OnSetRestart();
    afx_msg void OnLowPulseKillFocus();
    afx_msg void OnHighPulseKillFocus();
    afx_msg void OnSetCodeOptions();
    afx_msg void OnSetCodePrefix();
    afx_msg void OnSetCodeSuffix();
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLanguageChinese();
    afx_msg void OnLanguageEnglish();
    afx_msg void OnDeviceDblClk();
    DECLARE_MESSAGE_MAP()

private:
    // The directory the program lies in, without a trailing separator.
    static CString ProgramDirectory();
    // Puts the default value, items and selection back into every control.
    void ResetControls();
    // Tells the user in the first status part that the language could not be kept.
    void ShowLanguageNotSaved();
    // Names, in the first status part, a file beside the program that is there
    // but could not be read (m_fileProblem); nothing when both were fine.
    void ShowFileProblem();

    // The exchange with readers (varneldlg_udp.cpp, varneldlg_params.cpp).
    // The text of a control as the platform's ANSI bytes.
    static std::string WindowText(const CWnd &control);
    // The form's values, as the Set commands read them.
    FormValues ReadFormValues() const;
    // Builds one Set command from the form and sends its header, then its data.
    // Sends the command of Set button `buttonId` from the form.
    void SendSetCommand(int buttonId);
    // Puts value `v` into control `c`.
    void ShowControl(const varnelform::FormControl &c, const varnelform::ControlValue &v);
    // Who a request goes to: every reader (the broadcast address) or the
    // reader selected in the list.
    enum class Destination { AllReaders, SelectedReader };
    // The one send path of every request: frames it with the wire-format
    // library and sends the header datagram, the command's pause, then the data
    // datagram (none when `length` is 0) to the port the command goes to.
    // Returns 0 when every datagram went, -1 otherwise.
    int SendRequest(UINT cmdId, const BYTE *data, int length, Destination to);
    // One datagram of a request. To the command port it goes through
    // SendToDevice; to the search port it goes to every reader or to
    // `m_selectedDevice` (set network, which names `record` in the debugger
    // output), and line 81 or 80 tells whether it went.
    int SendDatagram(const BYTE *bytes, int length, int port, Destination to, const char *record);
    // The reader the last parameter read went to, host order (0: none yet);
    // a parameter block from any other sender is not shown.
    DWORD m_readRequestAddr = 0;
    // Search replies are taken only for a few seconds after a search; when the
    // time is up the status bar says how many were ignored.
    proto::SearchWindow m_searchWindow;
    // The list reached MAX_READERS in this search and the status bar said so.
    bool m_listFullShown = false;

    CFont m_boldFont;
    // The language picked in this run when config.ini could not record it
    // (0: none); the text table follows it instead of the file.
    int m_unsavedLanguage = 0;
    // Set by LoadTexts: what went wrong reading language.csv or config.ini.
    CString m_fileProblem;
};
