// Dialog templates as data: the dialog's caption, size and font, and one row
// per control with its kind, id, position and size in dialog units, text and
// window styles.
#pragma once

#include "varnel/platform/wintypes.h"

#include <cstddef>

enum class DialogItemKind {
    Button,       // push button
    GroupBox,     // frame with a title
    Label,        // right-aligned static text
    ListBox,      // single-selection list
    DropDownList, // non-editable drop-down list; the height is that of the open list
    Edit,         // single-line edit that scrolls horizontally
    IpAddress,    // four-octet address field
};

struct DialogItem {
    DialogItemKind kind;
    int id; // IDC_STATIC for controls the code never addresses
    short x, y, cx, cy;
    LPCTSTR text;
    DWORD style; // WS_VISIBLE, WS_DISABLED, WS_TABSTOP, WS_VSCROLL
};

struct DialogTemplate {
    UINT id;
    LPCTSTR caption;
    short cx, cy;
    LPCTSTR fontFace;
    int pointSize;
    const DialogItem *items;
    size_t itemCount;
};
