#include "varnel/platform/controls.h"

#include "varnel/platform/afxinternal.h"
#include "varnel/platform/postedmessage.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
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

// Address field: four decimal octets separated by dots.
class IpAddressEdit : public QLineEdit
{
public:
    explicit IpAddressEdit(QWidget *parent) : QLineEdit(parent)
    {
        setValidator(new QRegularExpressionValidator(pattern(), this));
        setProperty("afxIpAddress", true);
    }

private:
    // Compiled once for every address field of the program.
    static const QRegularExpression &pattern()
    {
        static const QRegularExpression compiled = [] {
            const QString octet = QStringLiteral("(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])?");
            QRegularExpression re(QStringLiteral("^%1(\\.%1){0,3}$").arg(octet));
            re.optimize();
            return re;
        }();
        return compiled;
    }
};

QString fromAnsi(LPCTSTR text)
{
    return QString::fromUtf8(text ? text : "");
}

// The next painting of a control's window, watched through an event filter
// by a control that brings itself up to date just before it.
class NextWindowPaint
{
public:
    // Starts watching the window of `control` with `filter`; once is enough.
    void watch(QWidget *control, QObject *filter)
    {
        if (m_window)
            return;
        m_window = control->window();
        m_window->installEventFilter(filter);
    }
    bool isDue(QObject *watched, QEvent *event) const
    {
        return m_window && watched == m_window && event->type() == QEvent::UpdateRequest;
    }
    void stop(QObject *filter)
    {
        if (m_window)
            m_window->removeEventFilter(filter);
        m_window = nullptr;
    }

private:
    QPointer<QWidget> m_window;
};

// A list line keeps the bytes it was given: a text that is not valid in the
// code page is shown with replacement characters, but reads back as it was
// written, so that a line still names what it was inserted for.
// Only such a line stores its bytes; any other reads back from its text.
const int kAnsiTextRole = Qt::UserRole + 1;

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
    QString currentText() const { return m_pending ? fromAnsi(m_pending->constData()) : text(); }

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
        setText(fromAnsi(ansi.constData()));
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
            texts << fromAnsi(lines[size_t(i)].constData());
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

// Turns focus changes of an edit into its notifications to the dialog.
class EditFocusFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
            auto *widget = static_cast<QWidget *>(watched);
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // A menu or list popping up does not take the focus from the edit
            // for good; a message box of our own must not raise more of them.
            if (reason != Qt::PopupFocusReason && !AfxInModalMessage() &&
                widget->window()->isVisible())
                AfxNotifyParent(widget,
                                event->type() == QEvent::FocusOut ? EN_KILLFOCUS : EN_SETFOCUS);
        }
        return false;
    }
};

// The list of a list box, with the lines waiting to be inserted taken in.
QListWidget *listOf(HWND hWnd)
{
    auto *list = qobject_cast<QListWidget *>(hWnd);
    if (auto *box = dynamic_cast<ListBoxWidget *>(list))
        box->takePending();
    return list;
}

QComboBox *comboOf(HWND hWnd)
{
    return qobject_cast<QComboBox *>(hWnd);
}

} // namespace

void AfxNotifyParent(QWidget *control, WORD code)
{
    if (!control)
        return;
    const int id = control->property(kAfxCtrlIdProperty).toInt();
    CWnd *parent = CWnd::FromHandlePermanent(control->parentWidget());
    if (parent)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), code), LPARAM(control));
}

void AfxSetWidgetText(QWidget *widget, const QString &text)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // A drop-down list shows only its items; setting a text selects the
        // item that has it exactly, as the platform does.
        const int index = combo->findText(text, Qt::MatchExactly);
        if (index >= 0)
            combo->setCurrentIndex(index);
    } else if (widget && widget->isWindow())
        widget->setWindowTitle(text);
    else if (auto *status = dynamic_cast<StatusBarWidget *>(widget)) {
        if (StatusPartLabel *part = status->part(0))
            part->setTextNow(text);
    }
}

QString AfxWidgetText(const QWidget *widget)
{
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (widget && widget->isWindow())
        return widget->windowTitle();
    if (auto *status = dynamic_cast<const StatusBarWidget *>(widget)) {
        if (const StatusPartLabel *part = status->part(0))
            return part->currentText();
    }
    return QString();
}

QWidget *AfxCreateControl(const DialogItem &item, QWidget *parent, const QRect &rect,
                          int closedComboHeight)
{
    const QString text = fromAnsi(item.text);
    QWidget *widget = nullptr;
    QRect geometry = rect;
    switch (item.kind) {
    case DialogItemKind::Button: {
        auto *button = new QPushButton(text, parent);
        // Enter is the dialog's business, not a button's.
        button->setAutoDefault(false);
        button->setDefault(false);
        QObject::connect(button, &QPushButton::clicked,
                         [button]() { AfxNotifyParent(button, BN_CLICKED); });
        widget = button;
        break;
    }
    case DialogItemKind::GroupBox: {
        auto *group = new QGroupBox(text, parent);
        group->setFocusPolicy(Qt::NoFocus);
        widget = group;
        break;
    }
    case DialogItemKind::Label: {
        auto *label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        widget = label;
        break;
    }
    case DialogItemKind::ListBox: {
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
        widget = list;
        break;
    }
    case DialogItemKind::DropDownList: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(false);
        // The template gives the height of the open list; the closed box is one line.
        const int itemHeight = qMax(1, combo->fontMetrics().height() + 2);
        combo->setMaxVisibleItems(qMax(1, (rect.height() - closedComboHeight) / itemHeight));
        geometry.setHeight(closedComboHeight);
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated),
                         [combo]() { AfxNotifyParent(combo, CBN_SELCHANGE); });
        widget = combo;
        break;
    }
    case DialogItemKind::Edit:
    case DialogItemKind::IpAddress: {
        QLineEdit *edit = item.kind == DialogItemKind::Edit ? new QLineEdit(text, parent)
                                                            : new IpAddressEdit(parent);
        edit->installEventFilter(new EditFocusFilter(edit));
        widget = edit;
        break;
    }
    }
    AfxSetCtrlId(widget, item.id);
    widget->setObjectName(item.id == IDC_STATIC ? QStringLiteral("static")
                                                : QStringLiteral("ctrl_%1").arg(item.id));
    widget->setGeometry(geometry);
    widget->setEnabled(!(item.style & WS_DISABLED));
    if (!(item.style & WS_TABSTOP) && item.kind != DialogItemKind::Label &&
        item.kind != DialogItemKind::GroupBox)
        widget->setFocusPolicy(Qt::ClickFocus);
    widget->setVisible((item.style & WS_VISIBLE) != 0);
    return widget;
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
    auto *item = new QListWidgetItem(fromAnsi(ansi.constData()));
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
    const int selected = combo->currentIndex();
    combo->insertItem(index, fromAnsi(text));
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

// --- CIPAddressCtrl

void CIPAddressCtrl::SetAddress(DWORD address)
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_hWnd))
        edit->setText(QStringLiteral("%1.%2.%3.%4")
                          .arg((address >> 24) & 0xff)
                          .arg((address >> 16) & 0xff)
                          .arg((address >> 8) & 0xff)
                          .arg(address & 0xff));
}

void CIPAddressCtrl::SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3)
{
    SetAddress((DWORD(f0) << 24) | (DWORD(f1) << 16) | (DWORD(f2) << 8) | DWORD(f3));
}

int CIPAddressCtrl::GetAddress(DWORD &address) const
{
    address = 0;
    auto *edit = qobject_cast<QLineEdit *>(m_hWnd);
    if (!edit)
        return 0;
    const QStringList fields = edit->text().split(QLatin1Char('.'));
    int filled = 0;
    for (int i = 0; i < 4; ++i) {
        const QString field = i < fields.size() ? fields[i].trimmed() : QString();
        bool ok = false;
        const uint value = field.toUInt(&ok);
        if (ok && value <= 255) {
            address |= DWORD(value) << (24 - 8 * i);
            ++filled;
        }
    }
    return filled;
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
