// Basic types, constants and small value classes of the platform layer: the
// names and widths the dialog code is written against.
#pragma once

#include <cstdint>

class QWidget;

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef uintptr_t WPARAM;
typedef uintptr_t UINT_PTR;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef char CHAR;
typedef char TCHAR;
typedef char16_t WCHAR; // UTF-16 code unit, as the platform's wide strings use
typedef const char *LPCSTR;
typedef char *LPSTR;
typedef const char *LPCTSTR;
typedef char *LPTSTR;
typedef const WCHAR *LPCWSTR;
typedef WCHAR *LPWSTR;
typedef BOOL *LPBOOL;
typedef void *HMODULE;
typedef void *HINSTANCE;

// A window handle is the toolkit widget that stands for the window.
typedef QWidget *HWND;

struct IconHandle;
typedef IconHandle *HICON;
typedef HICON HCURSOR;

class QPainter;
typedef QPainter *HDC;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define _T(x) x
#define LOWORD(l) ((WORD)(((uintptr_t)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((uintptr_t)(l)) >> 16) & 0xffff))
#define MAKEWORD(lo, hi) ((WORD)(((BYTE)(lo)) | (((WORD)((BYTE)(hi))) << 8)))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)((WORD)(hi))) << 16)))
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKEINTRESOURCE(i) ((LPCTSTR)(uintptr_t)((WORD)(i)))

// The longest program path the layer reports; on this platform that is the
// file system's own limit, not the 260 characters of the original.
#define MAX_PATH 4096
// Directory separator of program paths on this platform.
#define PATH_SEPARATOR_CHAR '/'

// Window messages the dialog tool uses.
#define WM_CLOSE 0x0010
#define WM_PAINT 0x000F
#define WM_ICONERASEBKGND 0x0027
#define WM_QUERYDRAGICON 0x0037
#define WM_SETICON 0x0080
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_RBUTTONDOWN 0x0204
#define WM_USER 0x0400

// Notification codes carried in the high word of WM_COMMAND's wParam.
#define BN_CLICKED 0
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define CBN_SELCHANGE 1
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200

#define IDOK 1
#define IDCANCEL 2
#define IDC_STATIC (-1)

#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

#define ICON_SMALL 0
#define ICON_BIG 1

#define SW_HIDE 0
#define SW_SHOW 5

#define SM_CXICON 11
#define SM_CYICON 12

// Window styles the templates and the status bar use.
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_BORDER 0x00800000L
#define WS_DISABLED 0x08000000L
#define WS_TABSTOP 0x00010000L
#define WS_VSCROLL 0x00200000L

#define LB_ERR (-1)
#define CB_ERR (-1)

class CPoint
{
public:
    LONG x = 0;
    LONG y = 0;
    CPoint() = default;
    CPoint(LONG px, LONG py) : x(px), y(py) {}
    // From the coordinates packed in a mouse message's lParam.
    explicit CPoint(LPARAM l) : x((short)LOWORD(l)), y((short)HIWORD(l)) {}
    bool operator==(const CPoint &o) const { return x == o.x && y == o.y; }
};

class CSize
{
public:
    LONG cx = 0;
    LONG cy = 0;
    CSize() = default;
    CSize(LONG w, LONG h) : cx(w), cy(h) {}
};

class CRect
{
public:
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    CRect() = default;
    CRect(LONG l, LONG t, LONG r, LONG b) : left(l), top(t), right(r), bottom(b) {}
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
};

// The calling thread's last error code.
inline DWORD &AfxLastErrorSlot()
{
    thread_local DWORD lastError = 0;
    return lastError;
}
inline DWORD GetLastError()
{
    return AfxLastErrorSlot();
}
inline void SetLastError(DWORD error)
{
    AfxLastErrorSlot() = error;
}
#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_BAD_FILE_TYPE 222
#define ERROR_FILE_TOO_LARGE 223
#define ERROR_NO_UNICODE_TRANSLATION 1113
