/*
 * Ties window objects to Qt widgets and carries messages to them. Static maps lead from a widget
 * to its attached or temporary object, its children by control id and its timers, and the widgets'
 * destroyed signals clear the entries. SendMessage calls WindowProc at once; PostMessage and
 * timers queue an event, which AfxDispatchPostedMessage later hands to the attached object's
 * WindowProc. That searches the message maps from the derived class towards the base and leaves
 * the rest to DefWindowProc. The maps have no locks, so code that touches them must stay on the
 * GUI thread.
 */
#include "varnel/platform/cwnd.h"

#include "varnel/platform/afxinternal.h"
#include "varnel/platform/gdi.h"
#include "varnel/platform/postedmessage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace
{

// The window object attached to each widget. An entry goes when the object
// detaches or the widget is destroyed, whichever comes first.
std::unordered_map<const QWidget *, CWnd *> &permanentWindows()
{
    static std::unordered_map<const QWidget *, CWnd *> map;
    return map;
}

// Temporary window objects for handles that no object is attached to.
std::unordered_map<QWidget *, std::unique_ptr<CWnd>> &temporaryWindows()
{
    static std::unordered_map<QWidget *, std::unique_ptr<CWnd>> map;
    return map;
}

// Each window's children by control id, in the order they were given their
// ids (GetDlgItem answers the first; several static texts share one id).
typedef std::unordered_map<int, std::vector<QWidget *>> ControlsById;

std::unordered_map<const QWidget *, ControlsById> &controlIndex()
{
    static std::unordered_map<const QWidget *, ControlsById> index;
    return index;
}

AfxMessageBoxHook &messageBoxHook()
{
    static AfxMessageBoxHook hook;
    return hook;
}

} // namespace

QEvent::Type PostedMessageEvent::eventType()
{
    // Registered with Qt once, on the first call, so the number stays the same and differs from
    // other registered event types.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// Returns true when the event was a posted message and has been dealt with, false when the caller
// should treat it as usual. The handler runs at least once if an object is attached, and
// m_afterDispatch is called even when that handler destroyed the widget.
bool AfxDispatchPostedMessage(QWidget *widget, QEvent *event)
{
    if (event->type() != PostedMessageEvent::eventType())
        return false;
    auto *posted = static_cast<PostedMessageEvent *>(event);
    // Repeats for at most this long, then lets the toolkit paint.
    constexpr qint64 sliceMs = 10;
    QElapsedTimer slice;
    slice.start();
    // A handler may destroy the widget. The guarded pointer then turns null, which ends the loop
    // and prevents a re-post to a dead widget.
    QPointer<QWidget> target(widget);
    bool again = false;
    do {
        // Looked up on each pass, because the handler may have detached or replaced the window
        // object.
        if (CWnd *wnd = CWnd::FromHandlePermanent(target))
            wnd->WindowProc(posted->m_message, posted->m_wParam, posted->m_lParam);
        again = target && posted->m_again && posted->m_again();
    } while (again && slice.elapsed() < sliceMs);
    if (again && !posted->m_afterDispatch) {
        // Behind whatever is queued, painting included: the window paints
        // before the next slice, not after it.
        QCoreApplication::postEvent(
            target.data(),
            new PostedMessageEvent(posted->m_message, posted->m_wParam, posted->m_lParam,
                                   std::move(posted->m_afterDispatch), std::move(posted->m_again)),
            Qt::LowEventPriority);
        return true;
    }
    // Done, or the slice is over: the sender of the message raises the next
    // one when it is due (the sockets glue re-arms its notifier, which fires
    // at the event loop's next pass while a datagram waits). In between, the
    // window paints and its timers run: a message re-posted at once could be
    // handled again before a timer that fell due during the slice.
    if (posted->m_afterDispatch)
        posted->m_afterDispatch();
    return true;
}

// Ends the chain of maps that OnWndMsg walks: the entry with a null pfn stops its inner loop, the
// null base map its outer one.
const AFX_MSGMAP *CCmdTarget::GetMessageMap() const
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

// Only the link goes; the widget lives on and belongs to its Qt parent or creator.
CWnd::~CWnd()
{
    Detach();
}

CWnd *CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    const auto &map = permanentWindows();
    const auto found = map.find(hWnd);
    return found == map.end() ? nullptr : found->second;
}

// Prefers the attached object and otherwise makes a temporary one, which is reused for later calls
// and deleted with the widget. The caller does not own the result and must not keep a temporary
// one beyond the widget's life.
CWnd *CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd *wnd = FromHandlePermanent(hWnd))
        return wnd;
    auto &temps = temporaryWindows();
    auto it = temps.find(hWnd);
    if (it != temps.end())
        return it->second.get();
    auto wnd = std::make_unique<CWnd>();
    wnd->m_hWnd = hWnd;
    CWnd *raw = wnd.get();
    temps.emplace(hWnd, std::move(wnd));
    // The widget is being destroyed when this runs, so hWnd serves only as a key.
    QObject::connect(hWnd, &QObject::destroyed, [hWnd]() {
        auto &map = temporaryWindows();
        auto found = map.find(hWnd);
        if (found != map.end()) {
            found->second->m_hWnd = nullptr;
            map.erase(found);
        }
    });
    return raw;
}

// Fails for a null handle or when this object already has a widget. If another object was attached
// to the same widget, this one takes over its map entry.
BOOL CWnd::Attach(HWND hWnd)
{
    if (!hWnd || m_hWnd)
        return FALSE;
    m_hWnd = hWnd;
    permanentWindows()[hWnd] = this;
    // The connection survives a Detach, and another object may have attached since, so the entry
    // is erased only while it still names this one.
    QObject::connect(hWnd, &QObject::destroyed, [hWnd, this]() {
        auto &map = permanentWindows();
        const auto found = map.find(hWnd);
        if (found != map.end() && found->second == this)
            map.erase(found);
    });
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    // A temporary object, or one whose entry another has taken over, has no entry of its own to
    // erase.
    if (hWnd && FromHandlePermanent(hWnd) == this)
        permanentWindows().erase(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

// Attaches this object to a child control, so that messages dispatched to the control reach this
// object's message map. Fails when another object is attached to the child, and also on a second
// call, because Attach refuses an object that has a widget.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd *pParent)
{
    if (!pParent)
        return FALSE;
    CWnd *item = pParent->GetDlgItem(int(nID));
    if (!item)
        return FALSE;
    HWND hWnd = item->m_hWnd;
    if (FromHandlePermanent(hWnd) && FromHandlePermanent(hWnd) != this)
        return FALSE;
    return Attach(hWnd);
}

void AfxSetCtrlId(QWidget *control, int id)
{
    control->setProperty(kAfxCtrlIdProperty, id);
    QWidget *parent = control->parentWidget();
    if (!parent)
        return;
    auto &index = controlIndex();
    // try_emplace tells whether the parent is new to the index, so its destroyed signal is
    // connected once and not again for each child.
    const auto entry = index.try_emplace(parent);
    if (entry.second)
        QObject::connect(parent, &QObject::destroyed, [parent]() { controlIndex().erase(parent); });
    entry.first->second[id].push_back(control);
    // Whichever goes first, the control or its parent, the index forgets it.
    QObject::connect(control, &QObject::destroyed, [parent, control, id]() {
        auto &index = controlIndex();
        const auto window = index.find(parent);
        if (window == index.end())
            return;
        const auto controls = window->second.find(id);
        if (controls == window->second.end())
            return;
        auto &list = controls->second;
        list.erase(std::remove(list.begin(), list.end(), control), list.end());
    });
}

// Finds only direct children registered through AfxSetCtrlId, not controls nested deeper.
CWnd *CWnd::GetDlgItem(int nID) const
{
    if (!m_hWnd)
        return nullptr;
    const auto &index = controlIndex();
    const auto window = index.find(m_hWnd);
    if (window == index.end())
        return nullptr;
    const auto controls = window->second.find(nID);
    // A list can be empty, since the id's entry stays when its controls are destroyed.
    if (controls == window->second.end() || controls->second.empty())
        return nullptr;
    return FromHandle(controls->second.front());
}

int CWnd::GetDlgCtrlID() const
{
    if (!m_hWnd)
        return 0;
    const QVariant id = m_hWnd->property(kAfxCtrlIdProperty);
    return id.isValid() ? id.toInt() : 0;
}

// A top-level widget has no parent widget, and FromHandle answers null for it.
CWnd *CWnd::GetParent() const
{
    return m_hWnd ? FromHandle(m_hWnd->parentWidget()) : nullptr;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR text)
{
    if (CWnd *item = GetDlgItem(nID))
        item->SetWindowText(text);
}

int CWnd::GetDlgItemText(int nID, CString &text) const
{
    text.Empty();
    if (CWnd *item = GetDlgItem(nID))
        item->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetWindowText(LPCTSTR text)
{
    if (m_hWnd)
        AfxSetWidgetText(m_hWnd, QString::fromUtf8(text ? text : ""));
}

void CWnd::GetWindowText(CString &text) const
{
    text = m_hWnd ? CString(AfxWidgetText(m_hWnd).toUtf8().toStdString()) : CString();
}

// Copies at most maxCount − 1 bytes and then the terminator: "Hello" with maxCount 4 stores "Hel"
// and returns 3.
int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const
{
    if (!buffer || maxCount <= 0)
        return 0;
    CString text;
    GetWindowText(text);
    int n = text.GetLength();
    if (n > maxCount - 1)
        n = maxCount - 1;
    memcpy(buffer, text.GetString(), size_t(n));
    buffer[n] = '\0';
    return n;
}

int CWnd::GetWindowTextLength() const
{
    CString text;
    GetWindowText(text);
    return text.GetLength();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!m_hWnd)
        return FALSE;
    // isEnabled() is also false when a parent is disabled, so TRUE may tell of the parent's state
    // and not the control's own.
    const BOOL wasDisabled = !m_hWnd->isEnabled();
    m_hWnd->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_hWnd && m_hWnd->isEnabled();
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!m_hWnd)
        return FALSE;
    // isHidden() looks at the widget's own state: a child shown inside a window that is still
    // hidden counts as visible here, while IsWindowVisible answers FALSE for it.
    const BOOL wasVisible = !m_hWnd->isHidden();
    m_hWnd->setVisible(nCmdShow != SW_HIDE);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    return m_hWnd && m_hWnd->isVisible();
}

BOOL CWnd::IsIconic() const
{
    // Asks the top-level window, so a child control reports its window's state.
    return m_hWnd && m_hWnd->window()->isMinimized();
}

void CWnd::SetFont(CFont *pFont, BOOL bRedraw)
{
    if (!m_hWnd || !pFont || !pFont->m_font)
        return;
    m_hWnd->setFont(*pFont->m_font);
    if (bRedraw)
        m_hWnd->update();
}

CWnd *CWnd::SetFocus()
{
    // Read first, because setFocus changes the answer and may run focus handlers before it
    // returns.
    CWnd *previous = GetFocus();
    if (m_hWnd)
        m_hWnd->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd *CWnd::GetFocus()
{
    return FromHandle(QApplication::focusWidget());
}

void CWnd::Invalidate(BOOL)
{
    if (m_hWnd)
        m_hWnd->update();
}

void CWnd::GetClientRect(CRect *rect) const
{
    if (!rect)
        return;
    *rect = CRect();
    if (m_hWnd)
        *rect = CRect(0, 0, m_hWnd->width(), m_hWnd->height());
}

void CWnd::GetWindowRect(CRect *rect) const
{
    if (!rect)
        return;
    *rect = CRect();
    if (m_hWnd) {
        // Right and bottom lie one past the last pixel: a widget 100 wide at x 50 gives 50 and
        // 150.
        const QPoint topLeft = m_hWnd->mapToGlobal(QPoint(0, 0));
        *rect = CRect(topLeft.x(), topLeft.y(), topLeft.x() + m_hWnd->width(),
                      topLeft.y() + m_hWnd->height());
    }
}

// The position is relative to the parent; for a top-level window the geometry leaves out the
// frame.
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL)
{
    if (m_hWnd)
        m_hWnd->setGeometry(x, y, width, height);
}

void CWnd::ClientToScreen(CPoint *point) const
{
    if (!point || !m_hWnd)
        return;
    const QPoint p = m_hWnd->mapToGlobal(QPoint(point->x, point->y));
    *point = CPoint(p.x(), p.y());
}

void CWnd::ScreenToClient(CPoint *point) const
{
    if (!point || !m_hWnd)
        return;
    const QPoint p = m_hWnd->mapFromGlobal(QPoint(point->x, point->y));
    *point = CPoint(p.x(), p.y());
}

HICON CWnd::SetIcon(HICON hIcon, BOOL)
{
    // The toolkit keeps one icon in several sizes; big and small are the same.
    if (m_hWnd && hIcon)
        m_hWnd->setWindowIcon(hIcon->icon);
    // The previous icon is not reported, so callers get null even when one was set.
    return nullptr;
}

// Goes straight to this object, attached or not: a temporary one answers with its own message map.
// The global SendMessage looks up the attached object instead.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

namespace
{

// Each window's timers by id. A timer is a child of the window's widget: it
// goes with the window, and its entry goes with it. KillTimer is called for
// every reply that answers a wait, so the lookup must not walk the children.
typedef std::unordered_map<UINT_PTR, QTimer *> TimersById;

std::unordered_map<const QWidget *, TimersById> &timerIndex()
{
    static std::unordered_map<const QWidget *, TimersById> index;
    return index;
}

QTimer *findTimer(HWND hWnd, UINT_PTR id)
{
    const auto &index = timerIndex();
    const auto window = index.find(hWnd);
    if (window == index.end())
        return nullptr;
    const auto timer = window->second.find(id);
    return timer == window->second.end() ? nullptr : timer->second;
}

} // namespace

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void *)
{
    if (!m_hWnd || nIDEvent == 0)
        return 0;
    // An id in use keeps its timer: the start() below replaces the interval and begins counting
    // anew.
    QTimer *timer = findTimer(m_hWnd, nIDEvent);
    if (!timer) {
        timer = new QTimer(m_hWnd);
        timer->setObjectName(QStringLiteral("afx_timer_%1").arg(nIDEvent));
        // Never early: a handler may rely on the time having passed.
        timer->setTimerType(Qt::PreciseTimer);
        // The lambdas capture the handle and not this object, which may be detached or gone while
        // the timer runs on.
        HWND hWnd = m_hWnd;
        QObject::connect(timer, &QTimer::timeout, timer,
                         [hWnd, nIDEvent] { ::PostMessage(hWnd, WM_TIMER, nIDEvent, 0); });
        timerIndex()[hWnd][nIDEvent] = timer;
        // Runs for KillTimer and for the end of the window alike, so the index does not keep a
        // pointer to a deleted timer.
        QObject::connect(timer, &QObject::destroyed, [hWnd, nIDEvent]() {
            auto &index = timerIndex();
            const auto window = index.find(hWnd);
            if (window == index.end())
                return;
            window->second.erase(nIDEvent);
            if (window->second.empty())
                index.erase(window);
        });
    }
    timer->start(int(nElapse));
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    QTimer *timer = m_hWnd ? findTimer(m_hWnd, nIDEvent) : nullptr;
    if (!timer)
        return FALSE;
    // Deleting clears the index entry at once, so a SetTimer right after makes a new timer. A
    // WM_TIMER already queued is still delivered, and handlers must allow for it.
    delete timer;
    return TRUE;
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR, UINT type)
{
    return AfxMessageBox(text, type);
}

// Sent and posted messages both arrive here. The object must outlive the call, because its members
// are written again after the handler returns.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Remember the message for Default(), also across nested messages.
    const UINT savedMessage = m_curMessage;
    const WPARAM savedWParam = m_curWParam;
    const LPARAM savedLParam = m_curLParam;
    m_curMessage = message;
    m_curWParam = wParam;
    m_curLParam = lParam;
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    // If a WM_TIMER handler sends itself a WM_COMMAND and then calls Default(), this makes
    // Default() see WM_TIMER again.
    m_curMessage = savedMessage;
    m_curWParam = savedWParam;
    m_curLParam = savedLParam;
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    // The first match wins, so a derived class's entry hides one of its base for the same message.
    for (const AFX_MSGMAP *map = GetMessageMap(); map; map = map->pBaseMap) {
        for (const AFX_MSGMAP_ENTRY *e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != message)
                continue;
            // A click on control 1001 matches only an entry with nID 1001 and nCode BN_CLICKED.
            if (message == WM_COMMAND && (e->nCode != HIWORD(wParam) || e->nID != LOWORD(wParam)))
                continue;
            *pResult = e->pfn(this, wParam, lParam);
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_ICONERASEBKGND && m_hWnd && wParam) {
        // For this message wParam carries a pointer to a QPainter, which must be alive and
        // painting in this widget's coordinates.
        QPainter *painter = reinterpret_cast<QPainter *>(wParam);
        painter->fillRect(m_hWnd->rect(), m_hWnd->palette().window());
        return 1;
    }
    // Painting, mouse presses and the rest: the toolkit already does what the
    // default handling would.
    return 0;
}

// Meant for use inside a handler: it passes on the parameters the message arrived with, not values
// the handler has changed.
LRESULT CWnd::Default()
{
    return DefWindowProc(m_curMessage, m_curWParam, m_curLParam);
}

// A null handle, or a widget with no attached object, gives 0 without any handling.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd *wnd = CWnd::FromHandlePermanent(hWnd);
    return wnd ? wnd->WindowProc(message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!hWnd)
        return FALSE;
    // Qt owns the event from here and drops it if the widget is destroyed first. TRUE means
    // queued, not handled, so anything wParam or lParam points to must stay valid until delivery.
    QCoreApplication::postEvent(hWnd, new PostedMessageEvent(message, wParam, lParam));
    return TRUE;
}

// Returns the previous hook, so a caller can put it back afterwards.
AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook)
{
    AfxMessageBoxHook previous = std::move(messageBoxHook());
    messageBoxHook() = std::move(hook);
    return previous;
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT)
{
    // A hook replaces the box, and its return value becomes the answer. Without one there is only
    // an OK button, whatever `type` holds.
    if (messageBoxHook())
        return messageBoxHook()(text, type);
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    QString::fromUtf8(text ? text : ""), QMessageBox::Ok,
                    QApplication::activeWindow());
    // exec() runs a nested event loop, so timers and posted messages are still handled while the
    // box is open.
    box.exec();
    return IDOK;
}
