/*
 * Keeps the one application object and runs the program around it: the CWinApp constructor puts
 * the object in g_app, and AfxWinMain fetches it through AfxGetApp, so it must be constructed
 * before AfxWinMain is entered, which otherwise returns 1.
 */
#include "varnel/platform/winapp.h"

#include "varnel/platform/resources.h"

#include <QApplication>

namespace
{
CWinApp *g_app = nullptr;
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *init)
{
    return init && init->dwSize == sizeof(INITCOMMONCONTROLSEX);
}

CWinApp::CWinApp(LPCTSTR appName) : m_appName(appName)
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    // Clears the pointer only for the object still registered; one replaced by a later object
    // leaves that one in place.
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return AfxLoadIcon(nIDResource);
}

CWinApp *AfxGetApp()
{
    return g_app;
}

void AfxEnableControlContainer() {}

int AfxWinMain(int argc, char **argv)
{
    // Comes before InitInstance, because widgets can't be created without a QApplication.
    QApplication application(argc, argv);
    CWinApp *app = AfxGetApp();
    if (!app)
        return 1;
    if (!app->m_appName.IsEmpty())
        QApplication::setApplicationName(QString::fromUtf8(app->m_appName));
    if (!app->InitInstance())
        return app->ExitInstance();
    const int result = application.exec();
    app->ExitInstance();
    return result;
}
