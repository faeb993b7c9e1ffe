// Everything the dialog code uses of the platform layer.
#pragma once

#include "carray.h"
#include "codepage.h"
#include "controls.h"
#include "cstring.h"
#include "cwnd.h"
#include "debugout.h"
#include "dialog.h"
#include "dlgtemplate.h"
#include "gdi.h"
#include "menu.h"
#include "module.h"
#include "profile.h"
#include "resources.h"
#include "sockets.h"
#include "winapp.h"
#include "wintypes.h"
