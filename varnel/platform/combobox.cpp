/*
 * Carries out the drop-down list's calls on the QComboBox behind the window handle. Each call
 * casts the handle afresh, and one that is null or of another kind gives CB_ERR, an empty text or
 * no action. Calls that change the items or the selection block the widget's signals meanwhile, so
 * its listeners hear nothing of them.
 */
#include "varnel/platform/controls.h"

#include "varnel/platform/afxinternal.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace
{

QComboBox *comboOf(HWND hWnd)
{
    return qobject_cast<QComboBox *>(hWnd);
}

} // namespace

// --- CComboBox

void CComboBox::ResetContent()
{
    if (QComboBox *combo = comboOf(m_hWnd)) {
        const QSignalBlocker blocker(combo);
        combo->clear();
    }
}

int CComboBox::InsertString(int index, LPCTSTR text)
{
    QComboBox *combo = comboOf(m_hWnd);
    if (!combo || index > combo->count())
        return CB_ERR;
    if (index < 0)
        index = combo->count();
    const QSignalBlocker blocker(combo);
    // Read before the insertion, which can itself change the selection. With item 2 selected,
    // inserting at 1 or 2 makes it 3, and inserting at 3 leaves it 2.
    const int selected = combo->currentIndex();
    combo->insertItem(index, AfxFromAnsi(text));
    // Inserting never selects anything here (the toolkit selects the first
    // item of an empty box); an earlier selection moves with its item.
    combo->setCurrentIndex(selected < 0 ? -1 : (index <= selected ? selected + 1 : selected));
    return index;
}

int CComboBox::GetCount() const
{
    QComboBox *combo = comboOf(m_hWnd);
    return combo ? combo->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    QComboBox *combo = comboOf(m_hWnd);
    return combo && combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    QComboBox *combo = comboOf(m_hWnd);
    if (!combo)
        return CB_ERR;
    const QSignalBlocker blocker(combo);
    // An index past the end clears the selection too, just as −1 does.
    if (index < 0 || index >= combo->count()) {
        combo->setCurrentIndex(-1);
        return CB_ERR;
    }
    combo->setCurrentIndex(index);
    return index;
}

void CComboBox::GetLBText(int index, CString &text) const
{
    QComboBox *combo = comboOf(m_hWnd);
    if (!combo || index < 0 || index >= combo->count()) {
        text.Empty();
        return;
    }
    text = CString(combo->itemText(index).toUtf8().toStdString());
}
