// Dialogs: CDialog and CDialogEx built from a dialog template, modal or
// modeless, and dialog data exchange (DDX) between controls and members.
#pragma once

#include "cwnd.h"
#include "dlgtemplate.h"

class CDataExchange
{
public:
    CDataExchange(CWnd *pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {
    }
    // Names the edit that the next value comes from, for Fail().
    HWND PrepareEditCtrl(int nIDC);
    HWND PrepareCtrl(int nIDC);
    // Refuses the exchange: the focus goes back to the last control and the
    // rest of this exchange is skipped.
    void Fail();
    BOOL Failed() const { return m_bFailed; }

    BOOL m_bSaveAndValidate;
    CWnd *m_pDlgWnd;

private:
    HWND m_hWndLastControl = nullptr;
    BOOL m_bFailed = FALSE;
};

// Binds a control member to the control with id `nIDC` (once).
void DDX_Control(CDataExchange *pDX, int nIDC, CWnd &rControl);
// Exchanges a signed integer with the text of an edit. Saving text that is not
// an integer shows a message, puts the focus back and fails the exchange.
void DDX_Text(CDataExchange *pDX, int nIDC, int &value);
void DDX_Text(CDataExchange *pDX, int nIDC, CString &value);
// Checks the integer just saved: outside [minVal, maxVal] it shows a message,
// puts the focus back on that edit and fails the exchange.
void DDV_MinMaxInt(CDataExchange *pDX, int value, int minVal, int maxVal);

// The integer a DDX edit holds: optional blanks, an optional sign, decimal
// digits, optional blanks, within the range of a signed 32-bit integer.
bool AfxParseInteger(LPCTSTR text, int &value);

class DialogWindow;

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT nIDTemplate, CWnd *pParentWnd = nullptr);
    ~CDialog() override;

    // Creates the dialog, runs it until EndDialog and returns the result.
    virtual intptr_t DoModal();
    // Creates the dialog and its controls without a modal loop (OnInitDialog
    // runs as well); the window shows when the template says it is visible.
    BOOL Create(UINT nIDTemplate, CWnd *pParentWnd = nullptr);
    BOOL Create() { return Create(m_nIDTemplate, m_pParentWnd); }
    BOOL DestroyWindow();
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual BOOL OnInitDialog();
    // Converts a rectangle from dialog units to pixels of this dialog's font.
    void MapDialogRect(CRect *rect) const;
    const DialogTemplate *GetTemplate() const { return m_pTemplate; }

    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange *pDX);
    DECLARE_MESSAGE_MAP()

    UINT m_nIDTemplate;
    CWnd *m_pParentWnd;

private:
    BOOL CreateFromTemplate();
    friend class DialogWindow;

    const DialogTemplate *m_pTemplate = nullptr;
    int m_baseUnitX = 4; // average character width of the dialog font, pixels
    int m_baseUnitY = 8; // character height of the dialog font, pixels
};

class CDialogEx : public CDialog
{
public:
    explicit CDialogEx(UINT nIDTemplate, CWnd *pParentWnd = nullptr)
        : CDialog(nIDTemplate, pParentWnd)
    {
    }
};
