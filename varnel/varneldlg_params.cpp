// CVarnelDlg: what the Set buttons and the read button send, and how a
// reader's parameter block fills the form.
#include "varnel/varneldlg.h"

#include "protocol/commands.h"
#include "varnel/exchange/formcontrols.h"
#include "varnel/exchange/receiveaction.h"
#include "varnel/exchange/setcommand.h"
#include "varnel/exchange/shownparameters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

using namespace varnelform;

namespace
{

// Status text: a hexadecimal prefix or suffix holds other characters.
const int NOT_HEXADECIMAL_LINE = 96;

DWORD AddressOf(const CIPAddressCtrl &control)
{
    DWORD address = 0;
    control.GetAddress(address);
    return address;
}

// Entry i of the result is item i of the combo, so a position found in this list can go straight
// to SetCurSel. ShowParameters relies on that for the SerialText controls.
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

// The dialog's integer that an edit of kind DialogInteger is exchanged with.
int CVarnelDlg::*IntegerMember(int id)
{
    // Returning a pointer to member lets ReadFormValues read and ShowControl write through one
    // mapping. An id without its own case falls through to m_wgHighPulse, so a further
    // DialogInteger control needs a case here or it would share that value.
    switch (id) {
    case IDC_SERVER_PORT:
        return &CVarnelDlg::m_serverPort;
    case IDC_LOW_PULSE:
        return &CVarnelDlg::m_wgLowPulse;
    default:
        return &CVarnelDlg::m_wgHighPulse;
    }
}

} // namespace

std::string CVarnelDlg::WindowText(const CWnd &control)
{
    CString text;
    control.GetWindowText(text);
    return text.str();
}

// Walks the formControls() table, so each entry there gets a value under its control id. The three
// integers come from the dialog's members and not from the edits, so callers must run
// UpdateData(TRUE) first.
FormValues CVarnelDlg::ReadFormValues() const
{
    FormValues f;
    for (const FormControl &c : formControls()) {
        CWnd *control = GetDlgItem(c.id);
        ControlValue &v = f[c.id];
        switch (c.kind) {
        case ControlKind::Selection:
            // With nothing selected GetCurSel gives -1, which is passed on unchanged for the
            // command builder to handle.
            v.number = static_cast<CComboBox *>(control)->GetCurSel();
            break;
        case ControlKind::DialogInteger:
            v.number = this->*IntegerMember(c.id);
            break;
        case ControlKind::Address:
            v.address = AddressOf(*static_cast<CIPAddressCtrl *>(control));
            break;
        // Serial combos are read as the text they show, not as an index. The way back differs:
        // ShowControl selects them by index.
        case ControlKind::SerialText:
        case ControlKind::Text:
            v.text = WindowText(*control);
            break;
        }
    }
    return f;
}

// All Set buttons except the network one come through here. The button id is looked up in
// kSetButtons, the form is read, and SetCommand::build turns it into the data bytes for that
// command.
void CVarnelDlg::SendSetCommand(int buttonId)
{
    // The lambda takes an int, so each SetButton converts to its id before the comparison.
    const SetButton *button = std::find_if(std::begin(kSetButtons), std::end(kSetButtons),
                                           [buttonId](int id) { return id == buttonId; });
    if (button == std::end(kSetButtons))
        return;
    const UINT cmdId = button->cmdId;
    // Moves the edits into the integer members that ReadFormValues reads; without it the command
    // would carry the values of the last exchange.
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
    // The wait starts only when every datagram went out. A second Set within the two seconds
    // restarts the same timer, and a success reply stops it in UdpCmdRecv.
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

// Unlike the other Set handlers, this one picks the reader itself: SendDatagram takes the address
// of a directed search-port datagram from m_selectedDevice and does not look at the list.
void CVarnelDlg::OnSetNetwork()
{
    UpdateData(TRUE);
    // A port out of range has been refused with a message; nothing goes out.
    if (m_serverPort < 0 || m_serverPort > 65535)
        return;
    const FormValues form = ReadFormValues();
    // SelectDevice leaves m_selectedDevice untouched when no name matches, so it is emptied first
    // to keep an earlier reader's record from lingering.
    m_selectedDevice = DISCOVER_DEV_T();
    const int line = m_deviceList.GetCurSel();
    if (line == LB_ERR) {
        m_pStatusBar->SetText(m_texts[87], 0, 0);
        return;
    }
    CString name;
    m_deviceList.GetText(line, name);
    SelectDevice(name);
    // The record is built from the form values and the name of the selected list line, both taken
    // before anything is sent.
    const std::vector<BYTE> record = SetCommand::networkRecord(form, name.str());
    if (SendRequest(proto::CMD_SET_NETWORK, record.data(), int(record.size()),
                    Destination::SelectedReader) == 0)
        SetTimer(WRITE_TIMER, ANSWER_WAIT_MS);
}

void CVarnelDlg::OnGetParameters()
{
    UpdateData(TRUE);
    // The version is asked for first because ShowParameters interprets the block by
    // m_clientVersion, which the version reply sets. The result is not checked; the parameter read
    // is tried in either case.
    SendRequest(proto::CMD_GET_VERSION, nullptr, 0, Destination::SelectedReader);
    GetDlgItem(IDC_GET_PARAMETERS)->EnableWindow(FALSE);
    m_paramsReceived = 0;
    if (SendRequest(proto::CMD_GET_PARAMETERS, nullptr, 0, Destination::SelectedReader) == 0) {
        // Read after the send, since SendToDevice refreshes m_selectedDevice from the current list
        // line. The reply arrives as a window message, so it cannot be handled before this address
        // is stored.
        m_readRequestAddr = ReceiveAction::recordIp(m_selectedDevice);
        SetTimer(READ_TIMER, ANSWER_WAIT_MS);
    }
    GetDlgItem(IDC_GET_PARAMETERS)->EnableWindow(TRUE);
}

void CVarnelDlg::ShowControl(const FormControl &c, const ControlValue &v)
{
    CWnd *control = GetDlgItem(c.id);
    switch (c.kind) {
    case ControlKind::Selection:
    // For serial combos the number is an index into the items collected by ItemsOf; -1 would clear
    // the selection.
    case ControlKind::SerialText:
        static_cast<CComboBox *>(control)->SetCurSel(v.number);
        break;
    case ControlKind::DialogInteger:
        // Changes only the member. The edit shows the new value once ShowParameters calls
        // UpdateData(FALSE).
        this->*IntegerMember(c.id) = v.number;
        break;
    case ControlKind::Address:
        static_cast<CIPAddressCtrl *>(control)->SetAddress(v.address);
        break;
    case ControlKind::Text:
        control->SetWindowText(v.text.c_str());
        break;
    }
}

void CVarnelDlg::ShowParameters(const BYTE *block)
{
    m_paramsReceived = 1;
    // The serial combos' items are gathered up front, so the block can be interpreted without
    // access to the controls.
    ShownParameters::SerialItems items;
    for (const FormControl &c : formControls())
        if (c.kind == ControlKind::SerialText)
            items[c.id] = ItemsOf(*static_cast<CComboBox *>(GetDlgItem(c.id)));
    const ShownParameters s = ShownParameters::fromBlock(
        proto::ParameterBlock::fromBytes(block, proto::PARAMETER_BLOCK_LEN), m_clientVersion,
        items);

    // Only controls for which the block gave a value are touched; the others keep what they show.
    for (const FormControl &c : formControls())
        if (s.controls.has(c.id))
            ShowControl(c, s.controls[c.id]);
    if (m_clientVersion == 1)
        GetDlgItem(IDC_SET_CODE_OPTIONS)->EnableWindow(TRUE);

    // The code options only the newer reader variant offers.
    for (const FormControl &c : formControls())
        if (c.newerOnly)
            GetDlgItem(c.id)->EnableWindow(m_clientVersion == 1);
    GetDlgItem(IDC_GET_PARAMETERS)->EnableWindow(TRUE);
    for (int id : kSetButtons)
        GetDlgItem(id)->EnableWindow(TRUE);
    // Must come after the ShowControl loop, as it copies the three integer members into their
    // edits. UpdateData(TRUE) here would instead overwrite the received numbers with the old edit
    // contents.
    UpdateData(FALSE);
    m_pStatusBar->SetText(m_texts[76], 0, 0);
}
