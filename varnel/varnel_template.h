// Dialog template 102, the form of varnel, as data.
#pragma once

#include "varnel/platform/dlgtemplate.h"

extern const DialogTemplate g_varnelDialogTemplate;
