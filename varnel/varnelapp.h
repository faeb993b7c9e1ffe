// CVarnelApp: the application object; it runs the dialog modally and ends.
#pragma once

#include "varnel/platform/platform.h"

class CVarnelApp : public CWinApp
{
public:
    CVarnelApp();
    BOOL InitInstance() override;
};
