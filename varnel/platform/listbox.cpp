#include "varnel/platform/controls.h"

#include "varnel/platform/afxinternal.h"
#include "varnel/platform/nextwindowpaint.h"

#include <QApplication>
#include <QHash>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVariant>
#include <algorithm>
#include <memory>
#include <optional>

namespace
{

// A list line keeps the bytes it was given: a text that is not valid in the
// code page is shown with replacement characters, but reads back as it was
// written, so that a line still names what it was inserted for.
// Only such a line stores its bytes; any other reads back from its text.
const int kAnsiTextRole = Qt::UserRole + 1;

// Draws the lines of a list box. A line that is plainly shown (one line of
// text from the left, not selected, focused, hovered or cut short, no icon,
// check box or background) is drawn exactly as the style draws it, from a
// text layout made the first time the line is painted and kept: the style
// lays each line's text out four times at every paint (its size, the text
// rectangle, the elision and the drawing), and a burst of replies inserts at
// the top, so that every paint shows mostly lines painted before. Any other
// line is drawn by the style as ever.
class ListLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const Line *line = plainLine(opt);
        if (!line) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // As the common style draws an item's text: the colour of its state,
        // a margin each side, centred vertically on whole pixels.
        QPalette::ColorGroup group =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const QRect text = textRect(opt);
        const QRect aligned = QStyle::alignedRect(opt.direction, opt.displayAlignment,
                                                  QSize(text.width(), line->height), text);
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setPen(opt.palette.color(group, QPalette::Text));
        line->layout.draw(painter, QPointF(text.x(), aligned.top()));
        painter->restore();
    }

private:
    struct Line {
        QTextLayout layout;
        int height = 0;    // of the laid-out line, in whole pixels as the style counts
        qreal width = 0;   // natural width of the text
        int roomWidth = 0; // width the line was laid out in
    };

    QRect textRect(const QStyleOptionViewItem &opt) const
    {
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        return opt.rect.adjusted(margin, 0, -margin, 0);
    }

    // The kept layout of a plainly shown line, or null.
    const Line *plainLine(const QStyleOptionViewItem &opt) const
    {
        const QStyle::State special = QStyle::State_Selected | QStyle::State_HasFocus |
                                      QStyle::State_MouseOver | QStyle::State_Editing;
        if ((opt.state & special) || opt.text.isEmpty() ||
            opt.features != QStyleOptionViewItem::HasDisplay ||
            opt.backgroundBrush.style() != Qt::NoBrush || opt.direction != Qt::LeftToRight ||
            opt.displayAlignment != (Qt::AlignLeft | Qt::AlignVCenter) ||
            opt.text.contains(QChar::LineSeparator) || opt.text.contains(QLatin1Char('\n')))
            return nullptr;
        const QRect room = textRect(opt);
        if (opt.font != m_font) {
            m_lines.clear();
            m_font = opt.font;
        }
        auto found = m_lines.find(opt.text);
        if (found == m_lines.end() || (*found)->roomWidth != room.width()) {
            // Only lines that were painted are kept: a burst shows a few pages
            // of them; a list scrolled through from end to end starts afresh.
            if (m_lines.size() >= 512)
                m_lines.clear();
            auto line = std::make_shared<Line>();
            line->roomWidth = room.width();
            line->layout.setText(opt.text);
            line->layout.setFont(opt.font);
            QTextOption textOption;
            textOption.setWrapMode(QTextOption::ManualWrap);
            textOption.setTextDirection(opt.direction);
            textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
            line->layout.setTextOption(textOption);
            line->layout.setCacheEnabled(true);
            line->layout.beginLayout();
            QTextLine textLine = line->layout.createLine();
            if (textLine.isValid()) {
                textLine.setLineWidth(room.width());
                line->height += textLine.height();
                line->width = textLine.naturalTextWidth();
            }
            const bool oneLine = !line->layout.createLine().isValid();
            line->layout.endLayout();
            if (!oneLine)
                return nullptr;
            found = m_lines.insert(opt.text, std::move(line));
        }
        // A line cut short is drawn with its ellipsis by the style.
        const Line *line = found->get();
        return line->width > room.width() || line->height > room.height() ? nullptr : line;
    }

    mutable QFont m_font;
    mutable QHash<QString, std::shared_ptr<Line>> m_lines;
};

// A list box. After lines are inserted or all removed, the toolkit lays a list
// out again from a timer of its own, which may come after the window's next
// painting: the list would be painted with its old layout (its old scroll
// bar) and once more a pass later. Here the layout waits until the window is
// about to paint, and is done then, once for all lines inserted since.
//
// Lines inserted at the top (a thousand readers answering a search, each
// listed first) wait in the same way and go into the list together, in one
// insertion: each on its own would have the toolkit update the view's rows,
// selection and scroll range. Any other use of the list (a call of the class
// library's list box, an event to the list) takes them in first, so that
// nothing sees the list without them.
class ListBoxWidget : public QListWidget
{
public:
    using QListWidget::QListWidget;

    // Inserts `ansi` at the top before the list is next used or painted.
    void insertAtTopSoon(LPCTSTR ansi)
    {
        if (m_pendingTop.empty()) {
            viewport()->update();
            layOutBeforePainting();
        }
        m_pendingTop.emplace_back(ansi ? ansi : "");
    }
    void dropPending() { m_pendingTop.clear(); }

    // Puts the lines waiting into the list; true when there were any.
    bool takePending()
    {
        if (m_pendingTop.empty())
            return false;
        std::vector<QByteArray> lines; // taken out first: inserting sends events here
        lines.swap(m_pendingTop);
        const int n = int(lines.size());
        QStringList texts;
        texts.reserve(n);
        for (int i = n - 1; i >= 0; --i) // the last inserted is the top line
            texts << AfxFromAnsi(lines[size_t(i)].constData());
        const QSignalBlocker blocker(this);
        insertItems(0, texts);
        for (int row = 0; row < n; ++row) {
            const QByteArray &ansi = lines[size_t(n - 1 - row)];
            if (texts.at(row).toUtf8() != ansi)
                item(row)->setData(kAnsiTextRole, ansi);
        }
        return true;
    }

    void reset() override
    {
        QListWidget::reset();
        layOutBeforePainting();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_nextPaint.isDue(watched, event)) {
            takePending(); // while still watched, so that the insertion does not watch again
            m_nextPaint.stop(this);
            executeDelayedItemsLayout();
            return false;
        }
        return QListWidget::eventFilter(watched, event);
    }

protected:
    bool event(QEvent *event) override
    {
        if (takePending())
            executeDelayedItemsLayout();
        return QListWidget::event(event);
    }

    bool viewportEvent(QEvent *event) override
    {
        if (takePending()) // painted without the window (grabbed, say)
            executeDelayedItemsLayout();
        return QListWidget::viewportEvent(event);
    }

    void rowsInserted(const QModelIndex &parent, int start, int end) override
    {
        QListWidget::rowsInserted(parent, start, end);
        layOutBeforePainting();
    }

private:
    void layOutBeforePainting() { m_nextPaint.watch(this, this); }

    NextWindowPaint m_nextPaint;
    std::vector<QByteArray> m_pendingTop; // lines for the top, oldest first
};

// The list of a list box, with the lines waiting to be inserted taken in.
QListWidget *listOf(HWND hWnd)
{
    auto *list = qobject_cast<QListWidget *>(hWnd);
    if (auto *box = dynamic_cast<ListBoxWidget *>(list))
        box->takePending();
    return list;
}

} // namespace

QListWidget *AfxCreateListBox(QWidget *parent)
{
    auto *list = new ListBoxWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lines are one line of text each: the view need not measure every
    // line again whenever one is inserted (a thousand readers answer a search).
    list->setUniformItemSizes(true);
    list->setItemDelegate(new ListLineDelegate(list));
    QObject::connect(list, &QListWidget::itemDoubleClicked,
                     [list]() { AfxNotifyParent(list, LBN_DBLCLK); });
    QObject::connect(list, &QListWidget::itemSelectionChanged,
                     [list]() { AfxNotifyParent(list, LBN_SELCHANGE); });
    return list;
}

// --- CListBox

void CListBox::ResetContent()
{
    if (auto *box = dynamic_cast<ListBoxWidget *>(m_hWnd))
        box->dropPending();
    if (QListWidget *list = listOf(m_hWnd)) {
        const QSignalBlocker blocker(list);
        list->clear();
    }
}

int CListBox::InsertString(int index, LPCTSTR text)
{
    if (auto *box = dynamic_cast<ListBoxWidget *>(m_hWnd); box && index == 0) {
        box->insertAtTopSoon(text);
        return 0;
    }
    QListWidget *list = listOf(m_hWnd);
    if (!list || index > list->count())
        return LB_ERR;
    if (index < 0)
        index = list->count();
    const QSignalBlocker blocker(list);
    const QByteArray ansi(text ? text : "");
    auto *item = new QListWidgetItem(AfxFromAnsi(ansi.constData()));
    if (item->text().toUtf8() != ansi)
        item->setData(kAnsiTextRole, ansi);
    list->insertItem(index, item);
    return index;
}

int CListBox::GetCount() const
{
    QListWidget *list = listOf(m_hWnd);
    return list ? list->count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    QListWidget *list = listOf(m_hWnd);
    if (!list)
        return LB_ERR;
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? LB_ERR : list->row(selected.first());
}

int CListBox::SetCurSel(int index)
{
    QListWidget *list = listOf(m_hWnd);
    if (!list)
        return LB_ERR;
    const QSignalBlocker blocker(list);
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        return LB_ERR;
    }
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

int CListBox::GetText(int index, CString &text) const
{
    QListWidget *list = listOf(m_hWnd);
    if (!list || index < 0 || index >= list->count()) {
        text.Empty();
        return LB_ERR;
    }
    const QListWidgetItem *item = list->item(index);
    const QVariant bytes = item->data(kAnsiTextRole);
    text = CString((bytes.isValid() ? bytes.toByteArray() : item->text().toUtf8()).toStdString());
    return text.GetLength();
}
