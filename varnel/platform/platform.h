// Everything the dialog code uses of the platform layer.
#pragma once

#include "varnel/platform/carray.h"
#include "varnel/platform/codepage.h"
#include "varnel/platform/controls.h"
#include "varnel/platform/cstring.h"
#include "varnel/platform/cwnd.h"
#include "varnel/platform/debugout.h"
#include "varnel/platform/dialog.h"
#include "varnel/platform/dlgtemplate.h"
#include "varnel/platform/gdi.h"
#include "varnel/platform/menu.h"
#include "varnel/platform/module.h"
#include "varnel/platform/profile.h"
#include "varnel/platform/resources.h"
#include "varnel/platform/sockets.h"
#include "varnel/platform/winapp.h"
#include "varnel/platform/wintypes.h"
