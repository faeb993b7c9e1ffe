// Fonts, icons and painting: CFont, icon handles, CPaintDC and the system
// metrics the dialog's painting asks for.
#pragma once

#include "varnel/platform/wintypes.h"

#include <QIcon>
#include <memory>

class QFont;
class CWnd;

struct IconHandle {
    QIcon icon;
};

#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define FF_SWISS 0x20

class CFont
{
public:
    CFont();
    ~CFont();
    CFont(const CFont &) = delete;
    CFont &operator=(const CFont &) = delete;

    // A font by its logical height (positive: cell height, negative: character
    // height, both in pixels here), weight, style and face name.
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                    LPCTSTR lpszFacename);
    BOOL DeleteObject();

    std::unique_ptr<QFont> m_font;
};

int GetSystemMetrics(int nIndex);

// The painting context of one paint message; valid inside OnPaint only.
class CPaintDC
{
public:
    explicit CPaintDC(CWnd *pWnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC &) = delete;
    CPaintDC &operator=(const CPaintDC &) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON hIcon);

private:
    HDC m_hDC = nullptr;
};
