// The application object and the start of the program: CWinApp, the common
// controls, the control container, and the entry that runs InitInstance.
#pragma once

#include "varnel/platform/cwnd.h"

#define AFX_RESTART_MANAGER_SUPPORT_RESTART 0x01
#define ID_HELP 0xE146

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
#define ICC_WIN95_CLASSES 0x000000FF

// The toolkit has every control ready; this checks the structure only.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *init);

class CWinApp : public CCmdTarget
{
public:
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    HICON LoadIcon(UINT nIDResource) const;
    // The registry is not used on this platform; kept for the calling code.
    void SetRegistryKey(LPCTSTR) {}
    void OnHelp() {}

    CWnd *m_pMainWnd = nullptr;
    DWORD m_dwRestartManagerSupportFlags = 0;
    CString m_appName;
};

CWinApp *AfxGetApp();
void AfxEnableControlContainer();

// The program's entry: creates the toolkit application, runs the one
// CWinApp object's InitInstance and, if that returns TRUE, the event loop.
int AfxWinMain(int argc, char **argv);
