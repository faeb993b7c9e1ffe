// Control classes: buttons, edits, list box, drop-down lists, IP-address
// fields and the status bar, each a window known by its control id.
#pragma once

#include "varnel/platform/cwnd.h"

#include <functional>
#include <vector>

class CButton : public CWnd
{
};

class CStatic : public CWnd
{
};

class CEdit : public CWnd
{
};

class CListBox : public CWnd
{
public:
    void ResetContent();
    // Inserts at `index` (−1: at the end); returns the index or LB_ERR.
    int InsertString(int index, LPCTSTR text);
    int GetCount() const;
    // The selected line, or LB_ERR when none is.
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetText(int index, CString &text) const;
};

class CComboBox : public CWnd
{
public:
    void ResetContent();
    int InsertString(int index, LPCTSTR text);
    int GetCount() const;
    // The selected item, or CB_ERR when none is.
    int GetCurSel() const;
    // Selects `index`; −1 clears the selection and returns CB_ERR.
    int SetCurSel(int index);
    void GetLBText(int index, CString &text) const;
};

class CIPAddressCtrl : public CWnd
{
public:
    // The address as a 32-bit value whose most significant byte is the first octet.
    void SetAddress(DWORD address);
    void SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3);
    // Returns the number of non-blank fields.
    int GetAddress(DWORD &address) const;
};

#define SBARS_SIZEGRIP 0x0100
#define SBT_NOBORDERS 0x0100

class CStatusBarCtrl : public CWnd
{
public:
    ~CStatusBarCtrl() override;
    BOOL Create(DWORD style, const CRect &rect, CWnd *pParentWnd, UINT nID);
    // `widths` holds the right edge of each part in client pixels; −1 reaches the end.
    BOOL SetParts(int nParts, const int *widths);
    int GetParts(int nParts, int *widths) const;
    BOOL SetText(LPCTSTR text, int nPane, int nType = 0);
    CString GetText(int nPane, int *pType = nullptr) const;
};

// Called with every text a status bar is given, in order (tests follow texts
// that later ones replace); an empty function removes it.
typedef std::function<void(int nPane, LPCTSTR text)> AfxStatusTextHook;
AfxStatusTextHook AfxSetStatusTextHook(AfxStatusTextHook hook);
