// CVarnelDlg: the UDP socket, the search, the device list, sending to the
// selected reader and the receive path.
#include "varneldlg.h"

void CVarnelDlg::OpenSocket() {}

LRESULT CVarnelDlg::OnUdpNotify(WPARAM, LPARAM)
{
    return 0;
}

void CVarnelDlg::UdpCmdRecv(const BYTE *, int, const SOCKADDR_IN &) {}

int CVarnelDlg::SendToDevice(const BYTE *, int)
{
    return -1;
}

void CVarnelDlg::SelectDevice(LPCTSTR) {}

void CVarnelDlg::BuildHeader(UINT, const BYTE *, int, proto::MspSendCmd_t &) {}

BYTE CVarnelDlg::DataChecksum(const BYTE *, int)
{
    return 0xFF;
}

void CVarnelDlg::OnSearchDevice() {}

void CVarnelDlg::OnDeviceDblClk() {}
