/*
 * Builds dialogs from templates as Qt widgets, runs them, and moves values between controls and
 * members. CreateFromTemplate makes and attaches the window and adds the controls; OnInitDialog
 * then fills them through UpdateData. User events reach DialogWindow, which sends them as messages
 * to its CDialog, where the message map leads to OnOK or OnCancel. OnOK saves through a
 * CDataExchange, and a failed exchange keeps the dialog open.
 */
#include "dialog.h"

#include "afxinternal.h"
#include "postedmessage.h"
#include "resources.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVariant>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace
{
// Number of refusal boxes now open. A box takes the focus from the edit, which can start another
// exchange; that one sees the count above 0 and fails without a second box.
int g_modalMessages = 0;
}

bool AfxInModalMessage()
{
    return g_modalMessages > 0;
}

// The widget that stands for a dialog: turns the toolkit's events into the
// dialog's messages.
class DialogWindow : public QDialog
{
public:
    DialogWindow(CDialog *owner, QWidget *parent) : QDialog(parent), m_owner(owner) {}
    // Afterwards events get QDialog's plain handling, so none reaches an owner that is being
    // destroyed.
    void detach() { m_owner = nullptr; }

protected:
    bool event(QEvent *e) override
    {
        if (AfxDispatchPostedMessage(this, e))
            return true;
        return QDialog::event(e);
    }
    void paintEvent(QPaintEvent *e) override
    {
        if (m_owner)
            m_owner->SendMessage(WM_PAINT);
        else
            QDialog::paintEvent(e);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (m_owner && e->button() == Qt::RightButton) {
            UINT flags = MK_RBUTTON;
            if (e->buttons() & Qt::LeftButton)
                flags |= MK_LBUTTON;
            if (e->modifiers() & Qt::ShiftModifier)
                flags |= MK_SHIFT;
            if (e->modifiers() & Qt::ControlModifier)
                flags |= MK_CONTROL;
            // The low word is x and the high word y: a click at (10, 20) gives 20 * 65536 + 10 =
            // 1310730.
            m_owner->SendMessage(WM_RBUTTONDOWN, flags,
                                 MAKELPARAM(WORD(e->pos().x()), WORD(e->pos().y())));
            return;
        }
        QDialog::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (!m_owner || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            QDialog::keyPressEvent(e);
            return;
        }
        // Enter and Escape must not reach QDialog, whose own handling would close the dialog
        // without OnOK or OnCancel.
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on a push button presses it; anywhere else it is the
            // dialog's OK command (there is no default button).
            if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
                button->click();
            else
                m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return;
        case Qt::Key_Escape:
            m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        default:
            QDialog::keyPressEvent(e);
        }
    }
    void closeEvent(QCloseEvent *e) override
    {
        // The close box is the dialog's Cancel command; EndDialog hides us.
        if (m_owner && isVisible()) {
            // Refusing the event leaves the decision to OnCancel; an override that does not call
            // EndDialog keeps the window open.
            e->ignore();
            m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        QDialog::closeEvent(e);
    }

private:
    CDialog *m_owner;
};

// --- data exchange

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    CWnd *item = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    // An unknown id clears the last control, so a later Fail() does not move the focus to an
    // earlier one.
    m_hWndLastControl = item ? item->m_hWnd : nullptr;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    return PrepareCtrl(nIDC);
}

void CDataExchange::Fail()
{
    m_bFailed = TRUE;
    if (m_hWndLastControl) {
        m_hWndLastControl->setFocus(Qt::OtherFocusReason);
        if (auto *edit = qobject_cast<QLineEdit *>(m_hWndLastControl))
            edit->selectAll();
    }
}

void DDX_Control(CDataExchange *pDX, int nIDC, CWnd &rControl)
{
    // DoDataExchange runs on each UpdateData, so a control that is already bound is skipped.
    if (!pDX || pDX->Failed() || rControl.m_hWnd)
        return;
    rControl.SubclassDlgItem(UINT(nIDC), pDX->m_pDlgWnd);
}

// On failure `value` is left as it was. " -42 " passes, while "", "+", "- 5" and "4x" are refused.
bool AfxParseInteger(LPCTSTR text, int &value)
{
    if (!text)
        return false;
    const char *p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!isdigit(static_cast<unsigned char>(*p)))
        return false;
    long long n = 0;
    while (isdigit(static_cast<unsigned char>(*p))) {
        n = n * 10 + (*p++ - '0');
        // Checking after each digit keeps `n` from overflowing. 2147483648 is let through here
        // because it is the magnitude of INT_MIN; the range check below refuses it without a minus
        // sign.
        if (n > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p != '\0')
        return false;
    if (negative)
        n = -n;
    if (n < INT_MIN || n > INT_MAX)
        return false;
    value = int(n);
    return true;
}

void DDX_Text(CDataExchange *pDX, int nIDC, int &value)
{
    if (!pDX || pDX->Failed())
        return;
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    CWnd *edit = CWnd::FromHandle(hWnd);
    if (!edit)
        return;
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format("%d", value);
        edit->SetWindowText(text);
        return;
    }
    CString text;
    edit->GetWindowText(text);
    int parsed = 0;
    if (AfxParseInteger(text, parsed)) {
        value = parsed;
        return;
    }
    // One refusal at a time: the message box itself moves the focus away.
    if (!AfxInModalMessage()) {
        ++g_modalMessages;
        AfxMessageBox("Please enter an integer.", MB_ICONEXCLAMATION);
        --g_modalMessages;
    }
    // Runs after the box has closed, so the focus ends up in the edit, and also when the box was
    // suppressed.
    pDX->Fail();
}

void DDV_MinMaxInt(CDataExchange *pDX, int value, int minVal, int maxVal)
{
    // Must directly follow the DDX_Text of the same edit, because Fail() returns the focus to the
    // control prepared last.
    if (!pDX || pDX->Failed() || !pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    if (!AfxInModalMessage()) {
        CString text;
        text.Format("Please enter an integer between %d and %d.", minVal, maxVal);
        ++g_modalMessages;
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        --g_modalMessages;
    }
    pDX->Fail();
}

void DDX_Text(CDataExchange *pDX, int nIDC, CString &value)
{
    if (!pDX || pDX->Failed())
        return;
    CWnd *edit = CWnd::FromHandle(pDX->PrepareEditCtrl(nIDC));
    if (!edit)
        return;
    if (pDX->m_bSaveAndValidate)
        edit->GetWindowText(value);
    else
        edit->SetWindowText(value);
}

// --- CDialog

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd *pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog()
{
    DestroyWindow();
}

BOOL CDialog::CreateFromTemplate()
{
    if (m_hWnd)
        return FALSE;
    m_pTemplate = AfxFindDialogTemplate(m_nIDTemplate);
    if (!m_pTemplate)
        return FALSE;
    auto *window = new DialogWindow(this, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
    window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window->setSizeGripEnabled(false);
    window->setWindowTitle(QString::fromUtf8(m_pTemplate->caption ? m_pTemplate->caption : ""));

    // Dialog units come from the dialog font: a horizontal unit is a quarter
    // of its average character width, a vertical one an eighth of its height.
    QFont font(QString::fromUtf8(m_pTemplate->fontFace ? m_pTemplate->fontFace : ""));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(m_pTemplate->pointSize > 0 ? m_pTemplate->pointSize : 9);
    window->setFont(font);
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The 52 letters divided by 26 give twice the average width, and adding 1 before halving
    // rounds it: 390 pixels give 15, then 16 / 2 = 8.
    m_baseUnitX = qMax(1, (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2);
    m_baseUnitY = qMax(1, metrics.height());

    Attach(window);
    CRect size(0, 0, m_pTemplate->cx, m_pTemplate->cy);
    MapDialogRect(&size);
    window->resize(size.Width(), size.Height());
    // A drop-down list's template height is that of its open list, so the closed height, 12 units,
    // is passed separately.
    CRect closedCombo(0, 0, 0, 12);
    MapDialogRect(&closedCombo);
    for (size_t i = 0; i < m_pTemplate->itemCount; ++i) {
        const DialogItem &item = m_pTemplate->items[i];
        // Edges are converted rather than sizes, so controls that touch in the template still
        // touch after rounding.
        CRect r(item.x, item.y, item.x + item.cx, item.y + item.cy);
        MapDialogRect(&r);
        AfxCreateControl(item, window, QRect(r.left, r.top, r.Width(), r.Height()),
                         closedCombo.Height());
    }
    // Centred on the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - window->rect().center());
    }
    return TRUE;
}

void CDialog::MapDialogRect(CRect *rect) const
{
    if (!rect)
        return;
    // Multiplying first keeps the fraction: with a base unit of 7, 10 units give 70 / 4 = 17
    // pixels.
    rect->left = rect->left * m_baseUnitX / 4;
    rect->right = rect->right * m_baseUnitX / 4;
    rect->top = rect->top * m_baseUnitY / 8;
    rect->bottom = rect->bottom * m_baseUnitY / 8;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd *pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    if (!CreateFromTemplate())
        return FALSE;
    // Runs before the window is shown, so the controls appear already filled.
    OnInitDialog();
    m_hWnd->show();
    return TRUE;
}

intptr_t CDialog::DoModal()
{
    if (!CreateFromTemplate())
        return -1;
    auto *window = static_cast<DialogWindow *>(m_hWnd);
    OnInitDialog();
    const int result = window->exec();
    // The controls are gone once DoModal returns; callers read the results from members saved by
    // UpdateData.
    DestroyWindow();
    return result;
}

BOOL CDialog::DestroyWindow()
{
    auto *window = static_cast<DialogWindow *>(m_hWnd);
    if (!window)
        return FALSE;
    window->detach();
    // Objects attached to the controls outlive them; they must not keep
    // handles of deleted windows.
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (CWnd *wnd = CWnd::FromHandlePermanent(child))
            wnd->Detach();
    }
    Detach();
    delete window;
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    // Hides the window and ends exec() with this result, but deletes nothing; a modeless dialog
    // keeps its window until DestroyWindow.
    if (auto *window = qobject_cast<QDialog *>(m_hWnd))
        window->done(nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.Failed();
}

BOOL CDialog::OnInitDialog()
{
    // This first exchange also binds the DDX_Control members, so an override should call the base
    // before using them.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange *) {}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}
