/*
 * Builds the Qt widget for a dialog template item and turns its events into WM_COMMAND messages.
 * AfxCreateControl picks the widget, wires its signal or event filter to AfxNotifyParent and
 * stores the control id, which AfxNotifyParent later reads to address the parent's window object.
 * The text helpers map the one window text onto what each widget kind shows, and the address
 * control works on its edit's text as dotted octets.
 */
#include "varnel/platform/controls.h"

#include "varnel/platform/afxinternal.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace
{

// Address field: four decimal octets separated by dots.
class IpAddressEdit : public QLineEdit
{
public:
    explicit IpAddressEdit(QWidget *parent) : QLineEdit(parent)
    {
        // The validator limits what the user types; a text set by the program does not pass
        // through it.
        setValidator(new QRegularExpressionValidator(pattern(), this));
        setProperty("afxIpAddress", true);
    }

private:
    // Compiled once for every address field of the program.
    static const QRegularExpression &pattern()
    {
        // Each octet is optional, so a half-filled address such as "10..3" can be typed on the way
        // to a full one. 256 is refused, because no alternative covers it.
        static const QRegularExpression compiled = [] {
            const QString octet = QStringLiteral("(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])?");
            QRegularExpression re(QStringLiteral("^%1(\\.%1){0,3}$").arg(octet));
            re.optimize();
            return re;
        }();
        return compiled;
    }
};

// Turns focus changes of an edit into its notifications to the dialog.
class EditFocusFilter : public QObject
{
public:
    using QObject::QObject;
    // Focus changes while the top-level window is hidden, such as during its construction, raise
    // no notification.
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
        // The parent's handler has already run by now, ahead of the edit's own handling of the
        // event; returning true would keep the event from the edit.
        return false;
    }
};

} // namespace

QString AfxFromAnsi(LPCTSTR text)
{
    return QString::fromUtf8(text ? text : "");
}

// Sends at once, so the parent's handler has finished when this returns. Only a window object
// attached to the control's direct parent is reached; without one the notification is dropped.
void AfxNotifyParent(QWidget *control, WORD code)
{
    if (!control)
        return;
    // The id becomes the low word of wParam and the code the high word, the two halves that
    // CWnd::OnWndMsg compares.
    const int id = control->property(kAfxCtrlIdProperty).toInt();
    CWnd *parent = CWnd::FromHandlePermanent(control->parentWidget());
    if (parent)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), code), LPARAM(control));
}

void AfxSetWidgetText(QWidget *widget, const QString &text)
{
    // A child widget of none of these kinds falls through to the status bar helper, and so does a
    // null widget, which fails each cast.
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
        // A text that no item has leaves the selection as it was.
        if (index >= 0)
            combo->setCurrentIndex(index);
    } else if (widget && widget->isWindow())
        widget->setWindowTitle(text);
    else
        AfxSetStatusBarText(widget, text);
}

QString AfxWidgetText(const QWidget *widget)
{
    // Tests the kinds in the same order as AfxSetWidgetText, so a text is read from where it was
    // set.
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
    return AfxStatusBarText(widget);
}

// The new widget is a child of `parent`, which owns it and deletes it.
QWidget *AfxCreateControl(const DialogItem &item, QWidget *parent, const QRect &rect,
                          int closedComboHeight)
{
    const QString text = AfxFromAnsi(item.text);
    QWidget *widget = nullptr;
    QRect geometry = rect;
    switch (item.kind) {
    case DialogItemKind::Button: {
        auto *button = new QPushButton(text, parent);
        // Enter is the dialog's business, not a button's.
        button->setAutoDefault(false);
        button->setDefault(false);
        // The captured pointer cannot dangle: the button is also the sender, so the connection
        // ends with it.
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
        QListWidget *list = AfxCreateListBox(parent);
        widget = list;
        break;
    }
    case DialogItemKind::DropDownList: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(false);
        // The template gives the height of the open list; the closed box is one line.
        const int itemHeight = qMax(1, combo->fontMetrics().height() + 2);
        // A template height of 120, a closed height of 20 and a font height of 14 give 100 / 16,
        // so 6 visible items. A template height below the closed one still gives 1.
        combo->setMaxVisibleItems(qMax(1, (rect.height() - closedComboHeight) / itemHeight));
        geometry.setHeight(closedComboHeight);
        // activated is emitted when the user picks an item, even the current one again, and not
        // when the program changes the selection.
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated),
                         [combo]() { AfxNotifyParent(combo, CBN_SELCHANGE); });
        widget = combo;
        break;
    }
    case DialogItemKind::Edit:
    case DialogItemKind::IpAddress: {
        QLineEdit *edit = item.kind == DialogItemKind::Edit ? new QLineEdit(text, parent)
                                                            : new IpAddressEdit(parent);
        // The filter is a child of the edit and is deleted with it.
        edit->installEventFilter(new EditFocusFilter(edit));
        widget = edit;
        break;
    }
    }
    // Enters the control in the index that GetDlgItem searches. The index is keyed by the parent,
    // so the widget must have its parent by now.
    AfxSetCtrlId(widget, item.id);
    widget->setObjectName(item.id == IDC_STATIC ? QStringLiteral("static")
                                                : QStringLiteral("ctrl_%1").arg(item.id));
    widget->setGeometry(geometry);
    widget->setEnabled(!(item.style & WS_DISABLED));
    // Without a tab stop the control is passed over by Tab but still takes the focus from a click.
    // Labels and group boxes are left out, as this policy would let a click focus them.
    if (!(item.style & WS_TABSTOP) && item.kind != DialogItemKind::Label &&
        item.kind != DialogItemKind::GroupBox)
        widget->setFocusPolicy(Qt::ClickFocus);
    // A child made visible here appears only once its parent is shown.
    widget->setVisible((item.style & WS_VISIBLE) != 0);
    return widget;
}

// --- CIPAddressCtrl

void CIPAddressCtrl::SetAddress(DWORD address)
{
    // The top byte comes first: 0xC0A80001 is shown as 192.168.0.1.
    if (auto *edit = qobject_cast<QLineEdit *>(m_hWnd))
        edit->setText(QStringLiteral("%1.%2.%3.%4")
                          .arg((address >> 24) & 0xff)
                          .arg((address >> 16) & 0xff)
                          .arg((address >> 8) & 0xff)
                          .arg(address & 0xff));
}

void CIPAddressCtrl::SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3)
{
    // Each byte is widened before its shift; as a plain int, an octet of 128 or more shifted by 24
    // would reach the sign bit.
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
