#include "varnel/platform/controls.h"

#include "varnel/platform/afxinternal.h"
#include "varnel/platform/nextwindowpaint.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace
{

// One part of the status bar: a plain text drawn from the left, cut at the
// part's right edge. The dialog shows the bytes of every datagram it receives
// here, up to a few thousand characters of which a few dozen can be seen; the
// toolkit would lay out the whole text at every paint. A text of printable
// ASCII is therefore drawn only as far as it can be seen (with characters to
// spare); any other text, alignment or format is drawn by the label as ever.
// The label's text stays whole.
//
// A text the dialog sets reaches the label when the window is about to paint
// (or the part paints), as a status bar of the platform shows it: of a burst
// of datagrams only the last is ever seen, and the label would otherwise take
// in every one. The part's text reads back at once all the same.
class StatusPartLabel : public QLabel
{
public:
    explicit StatusPartLabel(QWidget *parent) : QLabel(parent) {}

    // The text as set last, shown or still to be shown.
    QString currentText() const { return m_pending ? AfxFromAnsi(m_pending->constData()) : text(); }

    void setTextNow(const QString &text)
    {
        m_pending.reset();
        setText(text);
    }

    // Shows `ansi` from the window's next painting.
    void setTextSoon(LPCTSTR ansi)
    {
        const bool waiting = m_pending.has_value();
        m_pending = QByteArray(ansi ? ansi : "");
        if (waiting)
            return;
        update();
        m_nextPaint.watch(this, this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_nextPaint.isDue(watched, event)) {
            m_nextPaint.stop(this);
            applyPending();
        }
        return QLabel::eventFilter(watched, event);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            m_advances.clear();
        QLabel::changeEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        applyPending(); // painted without the window (grabbed, say)
        const int align = int(QStyle::visualAlignment(Qt::LeftToRight, alignment()));
        const int shown = (align & Qt::AlignLeft) && textFormat() == Qt::PlainText && !wordWrap() &&
                                  !testAttribute(Qt::WA_StyleSheet) &&
                                  pixmap(Qt::ReturnByValue).isNull()
                              ? visibleLength()
                              : text().size();
        if (shown >= text().size()) {
            QLabel::paintEvent(event);
            return;
        }
        // As the label draws a plain text without a buddy, from the left.
        QPainter painter(this);
        drawFrame(&painter);
        QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        int m = indent();
        if (m < 0 && frameWidth())
            m = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
        if (m > 0) {
            room.setLeft(room.left() + m);
            if (align & Qt::AlignTop)
                room.setTop(room.top() + m);
            if (align & Qt::AlignBottom)
                room.setBottom(room.bottom() - m);
        }
        QStyleOption option;
        option.initFrom(this);
        style()->drawItemText(&painter, room, align | Qt::TextExpandTabs | Qt::TextForceLeftToRight,
                              option.palette, isEnabled(), text().left(shown), foregroundRole());
    }

private:
    // How many characters of the text reach past the right edge, with a
    // quarter of the width and a few characters to spare; the whole length
    // when the text is not all printable ASCII or ends before that.
    int visibleLength()
    {
        const QString &t = text();
        for (const QChar c : t)
            if (c.unicode() < 0x20 || c.unicode() > 0x7e)
                return t.size();
        if (m_advances.empty()) {
            const QFontMetrics metrics = fontMetrics();
            for (ushort c = 0x20; c <= 0x7e; ++c)
                m_advances.push_back(qMax(0, metrics.horizontalAdvance(QChar(c))));
            m_widest = *std::max_element(m_advances.begin(), m_advances.end());
        }
        const int reach = width() + width() / 4 + 4 * m_widest;
        int x = 0;
        for (int i = 0; i < t.size(); ++i) {
            x += m_advances[size_t(t.at(i).unicode() - 0x20)];
            if (x > reach)
                return qMin(t.size(), i + 5);
        }
        return t.size();
    }

    void applyPending()
    {
        if (!m_pending)
            return;
        const QByteArray ansi = std::move(*m_pending);
        m_pending.reset();
        setText(AfxFromAnsi(ansi.constData()));
    }

    std::vector<int> m_advances; // of the characters 0x20 to 0x7e in the font
    int m_widest = 0;
    std::optional<QByteArray> m_pending; // the text to show at the next painting
    NextWindowPaint m_nextPaint;
};

// Status bar: parts side by side, each a plain text.
class StatusBarWidget : public QFrame
{
public:
    explicit StatusBarWidget(QWidget *parent) : QFrame(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setAutoFillBackground(true);
    }

    void setParts(const std::vector<int> &rightEdges)
    {
        m_rightEdges = rightEdges;
        while (int(m_parts.size()) < int(rightEdges.size())) {
            auto *label = new StatusPartLabel(this);
            label->setTextFormat(Qt::PlainText);
            label->setFrameShape(QFrame::StyledPanel);
            label->setFrameShadow(QFrame::Sunken);
            label->setIndent(2);
            label->show();
            m_parts.push_back(label);
        }
        while (m_parts.size() > rightEdges.size()) {
            delete m_parts.back();
            m_parts.pop_back();
        }
        relayout();
    }
    const std::vector<int> &rightEdges() const { return m_rightEdges; }
    StatusPartLabel *part(int i) const
    {
        return i >= 0 && size_t(i) < m_parts.size() ? m_parts[size_t(i)] : nullptr;
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QFrame::resizeEvent(event);
        relayout();
    }

private:
    void relayout()
    {
        int left = 0;
        for (size_t i = 0; i < m_parts.size(); ++i) {
            int right = m_rightEdges[i] < 0 ? width() : qMin(m_rightEdges[i], width());
            if (right < left)
                right = left;
            m_parts[i]->setGeometry(left, 0, right - left, height());
            left = right;
        }
    }

    std::vector<int> m_rightEdges;
    std::vector<StatusPartLabel *> m_parts;
};

} // namespace

void AfxSetStatusBarText(QWidget *widget, const QString &text)
{
    if (auto *status = dynamic_cast<StatusBarWidget *>(widget)) {
        if (StatusPartLabel *part = status->part(0))
            part->setTextNow(text);
    }
}

QString AfxStatusBarText(const QWidget *widget)
{
    if (auto *status = dynamic_cast<const StatusBarWidget *>(widget)) {
        if (const StatusPartLabel *part = status->part(0))
            return part->currentText();
    }
    return QString();
}

// --- CStatusBarCtrl

namespace
{
AfxStatusTextHook &statusTextHook()
{
    static AfxStatusTextHook hook;
    return hook;
}
} // namespace

AfxStatusTextHook AfxSetStatusTextHook(AfxStatusTextHook hook)
{
    AfxStatusTextHook previous = std::move(statusTextHook());
    statusTextHook() = std::move(hook);
    return previous;
}

CStatusBarCtrl::~CStatusBarCtrl()
{
    // The bar is a child of its dialog; it goes when the dialog goes, unless
    // it is destroyed first.
    delete Detach();
}

BOOL CStatusBarCtrl::Create(DWORD style, const CRect &rect, CWnd *pParentWnd, UINT nID)
{
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    auto *bar = new StatusBarWidget(pParentWnd->m_hWnd);
    if (style & WS_BORDER)
        bar->setFrameShape(QFrame::Box);
    AfxSetCtrlId(bar, int(nID));
    bar->setObjectName(QStringLiteral("ctrl_%1").arg(nID));
    bar->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    bar->setParts({-1});
    bar->setVisible((style & WS_VISIBLE) != 0);
    bar->raise();
    QObject::connect(bar, &QObject::destroyed, [this, bar]() {
        if (m_hWnd == bar)
            m_hWnd = nullptr;
    });
    return Attach(bar);
}

BOOL CStatusBarCtrl::SetParts(int nParts, const int *widths)
{
    auto *bar = dynamic_cast<StatusBarWidget *>(m_hWnd);
    if (!bar || nParts <= 0 || nParts > 256 || !widths)
        return FALSE;
    bar->setParts(std::vector<int>(widths, widths + nParts));
    return TRUE;
}

int CStatusBarCtrl::GetParts(int nParts, int *widths) const
{
    auto *bar = dynamic_cast<StatusBarWidget *>(m_hWnd);
    if (!bar)
        return 0;
    const auto &edges = bar->rightEdges();
    for (int i = 0; widths && i < nParts && size_t(i) < edges.size(); ++i)
        widths[i] = edges[size_t(i)];
    return int(edges.size());
}

BOOL CStatusBarCtrl::SetText(LPCTSTR text, int nPane, int)
{
    auto *bar = dynamic_cast<StatusBarWidget *>(m_hWnd);
    StatusPartLabel *part = bar ? bar->part(nPane) : nullptr;
    if (!part)
        return FALSE;
    part->setTextSoon(text);
    if (statusTextHook())
        statusTextHook()(nPane, text ? text : "");
    return TRUE;
}

CString CStatusBarCtrl::GetText(int nPane, int *pType) const
{
    if (pType)
        *pType = 0;
    auto *bar = dynamic_cast<StatusBarWidget *>(m_hWnd);
    const StatusPartLabel *part = bar ? bar->part(nPane) : nullptr;
    return part ? CString(part->currentText().toUtf8().toStdString()) : CString();
}
