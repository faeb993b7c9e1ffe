// The program's resources: dialog templates, icons and string table entries,
// linked in as data and made known to the layer before use.
#pragma once

#include "varnel/platform/cstring.h"
#include "varnel/platform/dlgtemplate.h"
#include "varnel/platform/wintypes.h"

#include <QIcon>

typedef QIcon (*AfxIconFactory)();

// Registering the same id again replaces the earlier entry.
void AfxRegisterDialogTemplate(const DialogTemplate *dialogTemplate);
void AfxRegisterIcon(UINT nID, AfxIconFactory draw);
void AfxRegisterString(UINT nID, LPCTSTR text);

const DialogTemplate *AfxFindDialogTemplate(UINT nID);
// The icon of resource `nID`; the handle lives until the process ends.
HICON AfxLoadIcon(UINT nID);
BOOL AfxLoadString(UINT nID, CString &text);
