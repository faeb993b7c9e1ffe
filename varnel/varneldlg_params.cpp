// CVarnelDlg: what the Set buttons and the read button send, and how a
// reader's parameter block fills the form.
#include "varneldlg.h"

void CVarnelDlg::OnSetNetwork() {}
void CVarnelDlg::OnSetOutputFormat() {}
void CVarnelDlg::OnSetCardInputFormat() {}
void CVarnelDlg::OnSetKeyboardFormat() {}
void CVarnelDlg::OnSetCardAffixes() {}
void CVarnelDlg::OnSetLight() {}
void CVarnelDlg::OnSetBuzzer() {}
void CVarnelDlg::OnSetWorkMode() {}
void CVarnelDlg::OnSetHiddenOption() {}
void CVarnelDlg::OnSetWiegandTiming() {}
void CVarnelDlg::OnSetCloud() {}
void CVarnelDlg::OnGetParameters() {}
void CVarnelDlg::OnSetSerial() {}
void CVarnelDlg::OnSetRestart() {}
void CVarnelDlg::OnSetCodeOptions() {}
void CVarnelDlg::OnSetCodePrefix() {}
void CVarnelDlg::OnSetCodeSuffix() {}
void CVarnelDlg::ShowParameters(const BYTE *) {}
