// Windows and the message map: CCmdTarget and CWnd, the message-map macros,
// sending and posting messages, and the message box.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <functional>

class CFont;
class CCmdTarget;

// Each map row stores a plain function pointer, not a member pointer, so handlers with different
// parameter lists fit in one table. The lambda of AFX_MSG_CALL has no captures and therefore
// converts to this type.
typedef LRESULT (*AFX_PMSG)(CCmdTarget *target, WPARAM wParam, LPARAM lParam);

// One row of a message map. The macros below fill the fields by position, so changing their order
// means changing each row macro as well. A row of zeros with a null `pfn` ends the table; the
// array carries no count.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // window message
    UINT nCode;    // notification code of WM_COMMAND
    UINT nID;      // control or command id of WM_COMMAND
    AFX_PMSG pfn;  // calls the handler with the message's parameters
};

// The rows of one class and the link to its base class's map. Following `pBaseMap` goes from the
// derived class towards CCmdTarget, so a derived class needs to list only the messages it adds or
// changes.
struct AFX_MSGMAP {
    const AFX_MSGMAP *pBaseMap;
    const AFX_MSGMAP_ENTRY *lpEntries;
};

// Root of the classes that can own a message map. Handlers receive their object as a CCmdTarget
// pointer and cast it down with static_cast, so no class with a map may inherit from this one
// virtually.
class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;

protected:
    // Virtual, so a call through a base pointer yields the map of the most derived class that uses
    // DECLARE_MESSAGE_MAP. A class without that macro shares its base's map.
    virtual const AFX_MSGMAP *GetMessageMap() const;
};

// Ties a C++ object to a window handle and handles that window's messages. The object and the
// window have separate lifetimes: a CDialog exists before its window is created and after it is
// destroyed.
class CWnd : public CCmdTarget
{
public:
    // Null while no window is attached. CDialog refuses to create a second window while this is
    // set, and DDX_Control takes a set handle to mean that the control is already bound.
    HWND m_hWnd = nullptr;

    CWnd() = default;
    // Copying is ruled out because two objects would then claim the same handle.
    CWnd(const CWnd &) = delete;
    CWnd &operator=(const CWnd &) = delete;
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The window object of a handle: the one attached to it, or a temporary
    // object that lives as long as the window.
    static CWnd *FromHandle(HWND hWnd);
    // The attached object only, or nullptr.
    static CWnd *FromHandlePermanent(HWND hWnd);

    BOOL Attach(HWND hWnd);
    // Has to be called before the window is deleted while the object lives on, as
    // CDialog::DestroyWindow does for itself and its controls; otherwise the object keeps a
    // dangling handle.
    HWND Detach();
    // DDX_Control binds members through this, so the dialog's controls must exist before the first
    // data exchange.
    BOOL SubclassDlgItem(UINT nID, CWnd *pParent);

    CWnd *GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    CWnd *GetParent() const;
    void SetDlgItemText(int nID, LPCTSTR text);
    int GetDlgItemText(int nID, CString &text) const;

    void SetWindowText(LPCTSTR text);
    void GetWindowText(CString &text) const;
    int GetWindowText(LPTSTR buffer, int maxCount) const;
    int GetWindowTextLength() const;

    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    void SetFont(CFont *pFont, BOOL bRedraw = TRUE);
    CWnd *SetFocus();
    static CWnd *GetFocus();
    void Invalidate(BOOL bErase = TRUE);

    void GetClientRect(CRect *rect) const;
    void GetWindowRect(CRect *rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL bRepaint = TRUE);
    void ClientToScreen(CPoint *point) const;
    void ScreenToClient(CPoint *point) const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = 0);

    // Timers: every `nElapse` milliseconds the window gets WM_TIMER with the
    // timer's id until KillTimer. Setting an id again restarts its timer.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void *lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Routes one message through the message map, then to the default.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message being handled now.
    LRESULT Default();

    // These handlers are not virtual. The ON_WM_ macros call them by name on the class that owns
    // the map, so a method of the same name there hides the one here, and a class that lists the
    // message without writing a handler falls back to this one.
    void OnPaint() { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    HCURSOR OnQueryDragIcon() { return nullptr; }

private:
    // Default() takes no parameters, so the message it refers to has to be kept in the object.
    UINT m_curMessage = 0;
    WPARAM m_curWParam = 0;
    LPARAM m_curLParam = 0;
};

// Messages to any window handle; a posted message reaches the window's
// WindowProc from the event loop, a sent one at once.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Inside CWnd and its subclasses the members of the same name hide these two functions, so a call
// there that passes a handle needs the `::` prefix.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

#define MB_OK 0x00000000L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONSTOP 0x00000010L

// Shows a modal message box with the program's name as caption.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
// Replaces how message boxes are shown (tests record them instead of
// blocking); returns the previous way. An empty function restores the default.
typedef std::function<int(LPCTSTR text, UINT type)> AfxMessageBoxHook;
// Keep the returned hook and pass it back in to undo a temporary replacement.
AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook);

// Message-map declaration and definition, as the class library writes them.
#define afx_msg

// Leaves the class in its protected section, so members declared after it are protected until the
// next access label. The semicolon is part of the macro.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    const AFX_MSGMAP *GetMessageMap() const override;

// Opens the body of GetMessageMap and its static table, so only row macros and then
// END_MESSAGE_MAP may follow. The two typedefs give the later macros the class names without
// repeating them as arguments.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP *theClass::GetMessageMap() const                                              \
    {                                                                                              \
        typedef theClass ThisClass;                                                                \
        typedef baseClass TheBaseClass;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

// Adds the terminating row and closes the table. The sizeof line uses ThisClass even if the map
// has no rows. The base's GetMessageMap is called with a qualified name, which bypasses virtual
// dispatch; a virtual call would enter this same function again. Both statics are set up on the
// first call, so the returned pointer stays valid afterwards.
#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, nullptr                                                                           \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    (void)sizeof(ThisClass *);                                                                     \
    static const AFX_MSGMAP map = {this->TheBaseClass::GetMessageMap(), entries};                  \
    return &map;                                                                                   \
    }

// Wraps a handler call in a function of type AFX_PMSG. The cast is unchecked, so a map may only be
// used with an object of its own class. The void casts cover bodies that ignore some parameters.
// `body` must return a value, and a comma in it has to stand inside parentheses, or the
// preprocessor splits the argument.
#define AFX_MSG_CALL(body)                                                                         \
    [](CCmdTarget *target, WPARAM wParam, LPARAM lParam) -> LRESULT {                              \
        ThisClass *self = static_cast<ThisClass *>(target);                                        \
        (void)self;                                                                                \
        (void)wParam;                                                                              \
        (void)lParam;                                                                              \
        body                                                                                       \
    }

// The row carries code 0, which is the value of BN_CLICKED, so it fits the WM_COMMAND that the
// dialog sends for Enter, Escape and the close box. The handler takes no arguments and the message
// result is 0. The macro ends with a comma, so rows are written without separators.
#define ON_COMMAND(id, memberFxn)                                                                  \
    {                                                                                              \
        WM_COMMAND, 0, UINT(id), AFX_MSG_CALL((self->*memberFxn)(); return 0;)                     \
    }                                                                                              \
    ,
// Like ON_COMMAND, but for a chosen notification code, so one control can have several rows with
// different handlers. `memberFxn` is a full member pointer such as `&CDialog::OnOK`.
#define ON_CONTROL(code, id, memberFxn)                                                            \
    {                                                                                              \
        WM_COMMAND, UINT(code), UINT(id), AFX_MSG_CALL((self->*memberFxn)(); return 0;)            \
    }                                                                                              \
    ,
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
// Passes both parameters on unchanged and returns the handler's own result, unlike the command
// rows, which return 0.
#define ON_MESSAGE(message, memberFxn)                                                             \
    {                                                                                              \
        UINT(message), 0, 0, AFX_MSG_CALL(return (self->*memberFxn)(wParam, lParam);)              \
    }                                                                                              \
    ,
// Takes no argument: the handler must be called OnPaint.
#define ON_WM_PAINT()                                                                              \
    {                                                                                              \
        WM_PAINT, 0, 0, AFX_MSG_CALL(self->OnPaint(); return 0;)                                   \
    }                                                                                              \
    ,
// The handle returned by the handler becomes the message result, so a null handle gives 0.
#define ON_WM_QUERYDRAGICON()                                                                      \
    {                                                                                              \
        WM_QUERYDRAGICON, 0, 0, AFX_MSG_CALL(return (LRESULT)self->OnQueryDragIcon();)             \
    }                                                                                              \
    ,
// The timer's id travels in `wParam`; one OnTimer serves all timers of the window and tells them
// apart by it.
#define ON_WM_TIMER()                                                                              \
    {                                                                                              \
        WM_TIMER, 0, 0, AFX_MSG_CALL(self->OnTimer(UINT_PTR(wParam)); return 0;)                   \
    }                                                                                              \
    ,
// `wParam` holds the MK_ flags and `lParam` the packed position, the layout in which
// DialogWindow::mousePressEvent sends them.
#define ON_WM_RBUTTONDOWN()                                                                        \
    {                                                                                              \
        WM_RBUTTONDOWN, 0, 0,                                                                      \
            AFX_MSG_CALL(self->OnRButtonDown(UINT(wParam), CPoint(lParam)); return 0;)             \
    }                                                                                              \
    ,
