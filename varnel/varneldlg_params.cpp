// CVarnelDlg: what the Set buttons and the read button send, and how a
// reader's parameter block fills the form.
#include "varnel/varneldlg.h"

#include "protocol/commands.h"
#include "varnel/exchange/receiveaction.h"
#include "varnel/exchange/setcommand.h"
#include "varnel/exchange/shownparameters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

namespace
{

// Status text: a hexadecimal prefix or suffix holds other characters.
const int NOT_HEXADECIMAL_LINE = 96;

// Controls of the code options that only the newer reader variant offers.
const int CODE_OPTION_CONTROLS[] = {IDC_ENCRYPT,     IDC_CARD_NUMBER_FORMAT, IDC_WORK_MODE2,
                                    IDC_USAGE_COUNT, IDC_NTP_ADDR,           IDC_BACKUP_ADDR};

DWORD AddressOf(const CIPAddressCtrl &control)
{
    DWORD address = 0;
    control.GetAddress(address);
    return address;
}

std::vector<std::string> ItemsOf(const CComboBox &combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        items.push_back(text.str());
    }
    return items;
}

} // namespace

std::string CVarnelDlg::WindowText(const CWnd &control)
{
    CString text;
    control.GetWindowText(text);
    return text.str();
}

FormValues CVarnelDlg::ReadFormValues() const
{
    FormValues f;
    f.netMode = m_netModeCombo.GetCurSel();
    f.ip = AddressOf(m_ipAddr);
    f.netmask = AddressOf(m_netmaskAddr);
    f.gateway = AddressOf(m_gatewayAddr);
    f.dns1 = AddressOf(m_dns1Addr);
    f.dns2 = AddressOf(m_dns2Addr);
    f.serverAddr = WindowText(m_serverAddrEdit);
    f.serverPort = m_serverPort;
    f.httpLanguage = m_httpLanguageCombo.GetCurSel();
    f.outputType = m_outputTypeCombo.GetCurSel();
    f.cardInputFormat = m_cardInputCombo.GetCurSel();
    f.addEnter = m_enterCombo.GetCurSel();
    f.addNewline = m_newlineCombo.GetCurSel();
    f.baudText = WindowText(m_baudRateCombo);
    f.dataBitsText = WindowText(m_dataBitsCombo);
    f.stopBitsText = WindowText(m_stopBitsCombo);
    f.parity = m_parityCombo.GetCurSel();
    f.codeFormat = m_codeFormatCombo.GetCurSel();
    f.restart = m_restartCombo.GetCurSel();
    f.workMode = m_workModeCombo.GetCurSel();
    f.buzzer = m_buzzerCombo.GetCurSel();
    f.light = m_lightCombo.GetCurSel();
    f.hiddenOption = m_hiddenOptionCombo.GetCurSel();
    f.codeAffixType = m_codeAffixTypeCombo.GetCurSel();
    f.codePrefix = WindowText(m_codePrefixEdit);
    f.codeSuffix = WindowText(m_codeSuffixEdit);
    f.cardUartFormat = m_cardFormatCombo.GetCurSel();
    f.cardAffixType = m_cardAffixTypeCombo.GetCurSel();
    f.cardPrefix = WindowText(m_cardPrefixEdit);
    f.cardSuffix = WindowText(m_cardSuffixEdit);
    f.wgLowPulse = m_wgLowPulse;
    f.wgHighPulse = m_wgHighPulse;
    f.netProtocol = m_netProtocolCombo.GetCurSel();
    f.cardNumberFormat = m_cardNumberFormatCombo.GetCurSel();
    f.encrypt = m_encryptCombo.GetCurSel();
    f.usageCount = m_usageCountCombo.GetCurSel();
    f.outputFromDigit = m_outputFromDigitCombo.GetCurSel();
    f.workMode2 = m_workMode2Combo.GetCurSel();
    f.ntpAddr = WindowText(m_ntpAddrEdit);
    f.backupAddr = WindowText(m_backupAddrEdit);
    f.cloudProvider = m_cloudProviderCombo.GetCurSel();
    f.cloudServer = AddressOf(m_cloudServerAddr);
    const CEdit *cloudEdits[] = {&m_cloudText1Edit, &m_cloudText2Edit, &m_cloudText3Edit,
                                 &m_cloudText4Edit, &m_cloudText5Edit, &m_cloudText6Edit};
    for (size_t i = 0; i < 6; ++i)
        f.cloudTexts[i] = WindowText(*cloudEdits[i]);
    return f;
}

void CVarnelDlg::SendSetCommand(int buttonId)
{
    const SetButton *button = std::find_if(std::begin(kSetButtons), std::end(kSetButtons),
                                           [buttonId](int id) { return id == buttonId; });
    if (button == std::end(kSetButtons))
        return;
    const UINT cmdId = button->cmdId;
    UpdateData(TRUE);
    const SetCommand command = SetCommand::build(cmdId, ReadFormValues());
    for (const std::string &line : command.traces)
        OutputDebugStringA(line.c_str());
    if (command.refused) {
        // A prefix or suffix in the hexadecimal form holds other characters:
        // nothing of this command goes out.
        m_pStatusBar->SetText(m_texts[NOT_HEXADECIMAL_LINE], 0, 0);
        return;
    }
    if (SendRequest(cmdId, command.data.data(), int(command.data.size()),
                    Destination::SelectedReader) == 0)
        SetTimer(WRITE_TIMER, ANSWER_WAIT_MS);
}

void CVarnelDlg::OnSetOutputFormat()
{
    SendSetCommand(IDC_SET_OUTPUT_FORMAT);
}
void CVarnelDlg::OnSetCardInputFormat()
{
    SendSetCommand(IDC_SET_CARD_INPUT);
}
void CVarnelDlg::OnSetKeyboardFormat()
{
    SendSetCommand(IDC_SET_KEYBOARD);
}
void CVarnelDlg::OnSetCodePrefix()
{
    SendSetCommand(IDC_SET_CODE_PREFIX);
}
void CVarnelDlg::OnSetCodeSuffix()
{
    SendSetCommand(IDC_SET_CODE_SUFFIX);
}
void CVarnelDlg::OnSetLight()
{
    SendSetCommand(IDC_SET_LIGHT);
}
void CVarnelDlg::OnSetWorkMode()
{
    SendSetCommand(IDC_SET_WORK_MODE);
}
void CVarnelDlg::OnSetHiddenOption()
{
    SendSetCommand(IDC_SET_HIDDEN_OPTION);
}
void CVarnelDlg::OnSetBuzzer()
{
    SendSetCommand(IDC_SET_BUZZER);
}
void CVarnelDlg::OnSetCloud()
{
    SendSetCommand(IDC_SET_CLOUD);
}
void CVarnelDlg::OnSetWiegandTiming()
{
    SendSetCommand(IDC_SET_WIEGAND);
}
void CVarnelDlg::OnSetSerial()
{
    SendSetCommand(IDC_SET_SERIAL);
}
void CVarnelDlg::OnSetRestart()
{
    SendSetCommand(IDC_SET_RESTART);
}
void CVarnelDlg::OnSetCodeOptions()
{
    SendSetCommand(IDC_SET_CODE_OPTIONS);
}
void CVarnelDlg::OnSetCardAffixes()
{
    SendSetCommand(IDC_SET_CARD_AFFIXES);
}

void CVarnelDlg::OnSetNetwork()
{
    UpdateData(TRUE);
    // A port out of range has been refused with a message; nothing goes out.
    if (m_serverPort < 0 || m_serverPort > 65535)
        return;
    const FormValues form = ReadFormValues();
    m_selectedDevice = DISCOVER_DEV_T();
    const int line = m_deviceList.GetCurSel();
    if (line == LB_ERR) {
        m_pStatusBar->SetText(m_texts[87], 0, 0);
        return;
    }
    CString name;
    m_deviceList.GetText(line, name);
    SelectDevice(name);
    const std::vector<BYTE> record = SetCommand::networkRecord(form, name.str());
    if (SendRequest(proto::CMD_SET_NETWORK, record.data(), int(record.size()),
                    Destination::SelectedReader) == 0)
        SetTimer(WRITE_TIMER, ANSWER_WAIT_MS);
}

void CVarnelDlg::OnGetParameters()
{
    UpdateData(TRUE);
    SendRequest(proto::CMD_GET_VERSION, nullptr, 0, Destination::SelectedReader);
    GetDlgItem(IDC_GET_PARAMETERS)->EnableWindow(FALSE);
    m_paramsReceived = 0;
    if (SendRequest(proto::CMD_GET_PARAMETERS, nullptr, 0, Destination::SelectedReader) == 0) {
        m_readRequestAddr = ReceiveAction::recordIp(m_selectedDevice);
        SetTimer(READ_TIMER, ANSWER_WAIT_MS);
    }
    GetDlgItem(IDC_GET_PARAMETERS)->EnableWindow(TRUE);
}

void CVarnelDlg::ShowParameters(const BYTE *block)
{
    m_paramsReceived = 1;
    ShownParameters::SerialItems items;
    items.baud = ItemsOf(m_baudRateCombo);
    items.dataBits = ItemsOf(m_dataBitsCombo);
    items.stopBits = ItemsOf(m_stopBitsCombo);
    const ShownParameters s = ShownParameters::fromBlock(
        proto::ParameterBlock::fromBytes(block, proto::PARAMETER_BLOCK_LEN), m_clientVersion,
        items);

    m_ipAddr.SetAddress(s.ip);
    m_netmaskAddr.SetAddress(s.netmask);
    m_gatewayAddr.SetAddress(s.gateway);
    m_dns1Addr.SetAddress(s.dns1);
    m_dns2Addr.SetAddress(s.dns2);
    m_serverAddrEdit.SetWindowText(s.serverAddr.c_str());
    m_serverPort = s.serverPort;
    m_httpLanguageCombo.SetCurSel(s.httpLanguage);
    m_netModeCombo.SetCurSel(s.netMode);
    m_lightCombo.SetCurSel(s.light);
    m_enterCombo.SetCurSel(s.addEnter);
    m_newlineCombo.SetCurSel(s.addNewline);
    m_buzzerCombo.SetCurSel(s.buzzer);
    m_hiddenOptionCombo.SetCurSel(s.hiddenOption);
    m_cloudProviderCombo.SetCurSel(s.cloudProvider);
    m_workModeCombo.SetCurSel(s.workMode);
    m_outputTypeCombo.SetCurSel(s.outputType);
    m_cardInputCombo.SetCurSel(s.cardInputFormat);
    m_parityCombo.SetCurSel(s.parity);
    m_codeFormatCombo.SetCurSel(s.codeFormat);
    m_codeAffixTypeCombo.SetCurSel(s.codeAffixType);
    m_netProtocolCombo.SetCurSel(s.netProtocol);
    m_outputFromDigitCombo.SetCurSel(s.outputFromDigit);
    m_cardFormatCombo.SetCurSel(s.cardUartFormat);
    m_cardAffixTypeCombo.SetCurSel(s.cardAffixType);
    m_cardPrefixEdit.SetWindowText(s.cardPrefix.c_str());
    m_cardSuffixEdit.SetWindowText(s.cardSuffix.c_str());
    m_codePrefixEdit.SetWindowText(s.codePrefix.c_str());
    m_codeSuffixEdit.SetWindowText(s.codeSuffix.c_str());
    m_wgLowPulse = s.wgLowPulse;
    m_wgHighPulse = s.wgHighPulse;
    CEdit *cloudEdits[] = {&m_cloudText1Edit, &m_cloudText2Edit, &m_cloudText3Edit,
                           &m_cloudText4Edit, &m_cloudText5Edit, &m_cloudText6Edit};
    for (size_t i = 0; i < 6; ++i)
        cloudEdits[i]->SetWindowText(s.cloudTexts[i].c_str());
    if (m_clientVersion == 1) {
        m_cardNumberFormatCombo.SetCurSel(*s.cardNumberFormat);
        m_encryptCombo.SetCurSel(*s.encrypt);
        m_usageCountCombo.SetCurSel(*s.usageCount);
        m_workMode2Combo.SetCurSel(*s.workMode2);
        m_ntpAddrEdit.SetWindowText(s.ntpAddr->c_str());
        m_backupAddrEdit.SetWindowText(s.backupAddr->c_str());
        GetDlgItem(IDC_SET_CODE_OPTIONS)->EnableWindow(TRUE);
    }
    m_cloudServerAddr.SetAddress(s.cloudServer);
    if (s.baud)
        m_baudRateCombo.SetCurSel(*s.baud);
    if (s.dataBits)
        m_dataBitsCombo.SetCurSel(*s.dataBits);
    if (s.stopBits)
        m_stopBitsCombo.SetCurSel(*s.stopBits);
    m_restartCombo.SetCurSel(s.restart);

    for (int id : CODE_OPTION_CONTROLS)
        GetDlgItem(id)->EnableWindow(m_clientVersion == 1);
    GetDlgItem(IDC_GET_PARAMETERS)->EnableWindow(TRUE);
    for (int id : kSetButtons)
        GetDlgItem(id)->EnableWindow(TRUE);
    UpdateData(FALSE);
    m_pStatusBar->SetText(m_texts[76], 0, 0);
}
