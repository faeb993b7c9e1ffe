/*
 * Runs the whole program as one modal dialog: InitInstance registers the resources, starts the
 * sockets, shows the form and returns FALSE on either path, so AfxWinMain skips its event loop and
 * ends with ExitInstance's 0.
 */
#include "varnel/varnelapp.h"

#include "varnel/resource.h"
#include "varnel/varneldlg.h"

#include <memory>

CVarnelApp::CVarnelApp() : CWinApp("varnel")
{
    m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART;
}

BOOL CVarnelApp::InitInstance()
{
    INITCOMMONCONTROLSEX initCtrls;
    initCtrls.dwSize = sizeof(initCtrls);
    initCtrls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&initCtrls);

    CWinApp::InitInstance();

    RegisterVarnelResources();
    if (!AfxSocketInit()) {
        CString text;
        AfxLoadString(IDS_SOCKETS_INIT_FAILED, text);
        AfxMessageBox(text);
        return FALSE;
    }

    AfxEnableControlContainer();

    // The dialog holds the 128 KiB text table: it lives on the heap.
    auto dlg = std::make_unique<CVarnelDlg>();
    m_pMainWnd = dlg.get();
    dlg->DoModal();
    // dlg is destroyed on return; clearing the pointer first keeps it from dangling.
    m_pMainWnd = nullptr;
    return FALSE;
}
