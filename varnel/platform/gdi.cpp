/*
 * Keeps a QFont behind CFont, reports the icon size, and draws icons through a QPainter that lives
 * as long as its CPaintDC.
 */
#include "varnel/platform/gdi.h"

#include "varnel/platform/cwnd.h"

#include <QFont>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

// Defined here because deleting the font needs the complete QFont type, which the header only
// declares.
CFont::CFont() = default;
CFont::~CFont() = default;

BOOL CFont::CreateFont(int nHeight, int, int, int, int nWeight, BYTE bItalic, BYTE bUnderline,
                       BYTE cStrikeOut, BYTE, BYTE, BYTE, BYTE, BYTE nPitchAndFamily,
                       LPCTSTR lpszFacename)
{
    // An existing font is kept; call DeleteObject first to replace it.
    if (m_font)
        return FALSE;
    m_font = std::make_unique<QFont>(QString::fromUtf8(lpszFacename ? lpszFacename : ""));
    if ((nPitchAndFamily & 0xF0) == FF_SWISS)
        m_font->setStyleHint(QFont::SansSerif);
    // A height of 16 gives 16 * 7 / 8 = 14 pixels, -16 gives 16, and 0 keeps the default size.
    if (nHeight > 0)
        // The cell height includes the internal leading; the em is about 7/8 of it.
        m_font->setPixelSize(qMax(1, nHeight * 7 / 8));
    else if (nHeight < 0)
        m_font->setPixelSize(-nHeight);
    m_font->setBold(nWeight >= FW_BOLD);
    m_font->setItalic(bItalic != 0);
    m_font->setUnderline(bUnderline != 0);
    m_font->setStrikeOut(cStrikeOut != 0);
    return TRUE;
}

BOOL CFont::DeleteObject()
{
    const BOOL had = m_font != nullptr;
    m_font.reset();
    return had;
}

int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}

CPaintDC::CPaintDC(CWnd *pWnd)
{
    // Without a window there is no painter, and DrawIcon returns FALSE.
    if (pWnd && pWnd->m_hWnd)
        m_hDC = new QPainter(pWnd->m_hWnd);
}

CPaintDC::~CPaintDC()
{
    delete m_hDC;
}

BOOL CPaintDC::DrawIcon(int x, int y, HICON hIcon)
{
    if (!m_hDC || !hIcon)
        return FALSE;
    const int cx = GetSystemMetrics(SM_CXICON);
    const int cy = GetSystemMetrics(SM_CYICON);
    hIcon->icon.paint(m_hDC, QRect(x, y, cx, cy));
    return TRUE;
}
