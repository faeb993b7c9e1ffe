/*
 * Keeps a menu as a plain list of items; a toolkit menu is built from it only while one is being
 * shown. CreatePopupMenu has to come first: until then appending, marking and tracking return
 * FALSE. TrackPopupMenu takes the chosen id from the hook when one is set, otherwise from
 * showMenu, and either returns it or posts it to the window.
 */
#include "varnel/platform/menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

namespace
{

AfxPopupMenuHook &popupMenuHook()
{
    static AfxPopupMenuHook hook;
    return hook;
}

// Runs the toolkit's own event loop until the menu closes. A dismissed menu gives 0, so only an
// item with a non-zero id can be told from no choice.
UINT showMenu(const CMenu &menu, CPoint point, QWidget *owner)
{
    QMenu popup(owner);
    QActionGroup *radio = new QActionGroup(&popup);
    for (const CMenu::Item &item : menu.m_items) {
        if (item.flags & MF_SEPARATOR) {
            popup.addSeparator();
            continue;
        }
        QAction *action = popup.addAction(QString::fromUtf8(item.text));
        action->setData(item.id);
        if (item.flags & MFT_RADIOCHECK) {
            action->setCheckable(true);
            action->setChecked(item.flags & MF_CHECKED);
            // Being in an exclusive group makes the toolkit draw a radio mark instead of a tick.
            action->setActionGroup(radio);
        } else if (item.flags & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    QAction *chosen = popup.exec(QPoint(point.x, point.y));
    return chosen ? chosen->data().toUInt() : 0;
}

} // namespace

AfxPopupMenuHook AfxSetPopupMenuHook(AfxPopupMenuHook hook)
{
    AfxPopupMenuHook previous = std::move(popupMenuHook());
    popupMenuHook() = std::move(hook);
    return previous;
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_created)
        return FALSE;
    m_created = TRUE;
    m_items.clear();
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_created)
        return FALSE;
    m_created = FALSE;
    m_items.clear();
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!m_created)
        return FALSE;
    m_items.push_back({nIDNewItem, CString(lpszNewItem), nFlags});
    return TRUE;
}

// With ids 10 to 12 and 11 to check, all three become radio items, 11 gains the check and 10 and
// 12 lose it; items outside the range keep their flags. If no item in the range matches, the
// result is FALSE but the range's old checks are gone.
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDCheckItem, UINT nFlags)
{
    if (!m_created)
        return FALSE;
    BOOL found = FALSE;
    for (size_t pos = 0; pos < m_items.size(); ++pos) {
        Item &item = m_items[pos];
        const UINT key = (nFlags & MF_BYPOSITION) ? UINT(pos) : item.id;
        if (key < nIDFirst || key > nIDLast)
            continue;
        item.flags |= MFT_RADIOCHECK;
        if (key == nIDCheckItem) {
            item.flags |= MF_CHECKED;
            found = TRUE;
        } else {
            item.flags &= ~UINT(MF_CHECKED);
        }
    }
    return found;
}

UINT CMenu::GetMenuItemCount() const
{
    return UINT(m_items.size());
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    return nPos >= 0 && size_t(nPos) < m_items.size() ? m_items[size_t(nPos)].id : UINT(-1);
}

// The first match wins when ids repeat. An item without marks gives 0, so a missing one is told
// apart by all bits set.
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    for (size_t pos = 0; pos < m_items.size(); ++pos) {
        const UINT key = (nFlags & MF_BYPOSITION) ? UINT(pos) : m_items[pos].id;
        if (key == nID)
            return m_items[pos].flags & (MF_CHECKED | MFT_RADIOCHECK | MF_SEPARATOR);
    }
    return UINT(-1);
}

int CMenu::GetMenuString(UINT nIDItem, CString &text, UINT nFlags) const
{
    text.Empty();
    for (size_t pos = 0; pos < m_items.size(); ++pos) {
        const UINT key = (nFlags & MF_BYPOSITION) ? UINT(pos) : m_items[pos].id;
        if (key == nIDItem) {
            text = m_items[pos].text;
            return text.GetLength();
        }
    }
    return 0;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd *pWnd, const CRect *)
{
    if (!m_created)
        return FALSE;
    const CPoint point(x, y);
    const UINT chosen = popupMenuHook() ? popupMenuHook()(*this, point)
                                        : showMenu(*this, point, pWnd ? pWnd->m_hWnd : nullptr);
    if (nFlags & TPM_RETURNCMD)
        return BOOL(chosen);
    // The message carries only the low 16 bits of the id: 0x10005 would arrive as 5.
    if (chosen && pWnd)
        pWnd->PostMessage(WM_COMMAND, MAKEWPARAM(WORD(chosen), 0), 0);
    return TRUE;
}
