// Pop-up menus: CMenu with string items, a radio mark, and tracking at a
// screen point; the chosen command is posted to the owner as WM_COMMAND.
#pragma once

#include "varnel/platform/cwnd.h"

#include <functional>
#include <vector>

#define MF_STRING 0x0000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_CHECKED 0x0008
#define MF_UNCHECKED 0x0000
#define MF_SEPARATOR 0x0800
#define MFT_RADIOCHECK 0x0200

#define TPM_LEFTALIGN 0x0000
#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_RETURNCMD 0x0100

class CMenu
{
public:
    struct Item {
        UINT id;
        CString text;
        UINT flags;
    };

    CMenu() = default;
    ~CMenu() { DestroyMenu(); }
    CMenu(const CMenu &) = delete;
    CMenu &operator=(const CMenu &) = delete;

    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL AppendMenu(UINT nFlags, UINT nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    // Marks `nIDCheckItem` as the chosen one of the radio group first..last.
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDCheckItem, UINT nFlags);
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString &text, UINT nFlags) const;
    // Shows the menu at a screen point until an item is chosen or the menu is
    // dismissed. The chosen command goes to `pWnd` as a posted WM_COMMAND, or
    // is returned with TPM_RETURNCMD.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd *pWnd, const CRect *lpRect = nullptr);

    BOOL m_created = FALSE;
    std::vector<Item> m_items;
};

// Replaces how a tracked menu is shown (tests pick an item instead of
// opening a menu); the function returns the chosen command, 0 for none.
typedef std::function<UINT(const CMenu &menu, CPoint screenPoint)> AfxPopupMenuHook;
AfxPopupMenuHook AfxSetPopupMenuHook(AfxPopupMenuHook hook);
