#include "tavrin/qlanguagecombobox.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QtMath>

// The arming trace, for whoever follows a language switch: off unless enabled
// (QT_LOGGING_RULES="tavrin.languagebox.debug=true").
Q_LOGGING_CATEGORY(language_box_trace, "tavrin.languagebox", QtWarningMsg)

QLanguageComboBox::QLanguageComboBox(QWidget *parent) : QComboBox(parent)
{
    m_selected = IDLE;
    qCDebug(language_box_trace) << "QLanguageComboBox m_selected=S32MAX";
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QLanguageComboBox::on_currentIndexChanged);
    connect(this, QOverload<int>::of(&QComboBox::highlighted), this,
            &QLanguageComboBox::on_highlighted);
}

void QLanguageComboBox::on_currentIndexChanged(int index)
{
    qCDebug(language_box_trace) << "on_currentIndexChanged 1 m_selected=" << m_selected;
    if (m_selected != ARMED)
        return;
    // Applied before the emission: the switch refills this box from inside the
    // signal, and those index changes must not emit again.
    m_selected = APPLIED;
    qCDebug(language_box_trace) << "on_currentIndexChanged 2 m_selected=" << m_selected;
    emit do_language_change(index);
}

void QLanguageComboBox::on_highlighted(int)
{
    qCDebug(language_box_trace) << "on_highlighted 0";
    m_selected = ARMED;
}

void QLanguageComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    qCDebug(language_box_trace) << "focusOutEvent m_selected=S32MAX";
    m_selected = IDLE;
}

namespace
{

// True when `font` has a glyph for every character of `text`.
bool drawn_by(const QRawFont &font, const QString &text)
{
    for (const uint c : text.toUcs4())
        if (!font.supportsCharacter(c))
            return false;
    return true;
}

} // namespace

QSize QLanguageComboBox::own_script_hint() const
{
    // The sum QComboBox makes for a box sized to its contents, over the names
    // the primary font draws: the widest text, the line height, then the
    // style's frame and arrow around them.
    const QFontMetrics fm = fontMetrics();
    const QRawFont primary = QRawFont::fromFont(font());
    int width = 0;
    for (int i = 0; i < count(); ++i) {
        const QString text = itemText(i);
        if (drawn_by(primary, text))
            width = qMax(width, fm.boundingRect(text).width());
    }
    if (count() == 0)
        width = 7 * fm.horizontalAdvance(QLatin1Char('x'));
    const QSize text_size(width, qMax(qCeil(QFontMetricsF(fm).height()), 14) + 2);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text_size, this);
}

QSize QLanguageComboBox::sizeHint() const
{
    return every_name_measured ? QComboBox::sizeHint() : own_script_hint();
}

QSize QLanguageComboBox::minimumSizeHint() const
{
    return every_name_measured ? QComboBox::minimumSizeHint() : own_script_hint();
}

void QLanguageComboBox::measure_every_name()
{
    if (every_name_measured)
        return;
    const QSize before = sizeHint();
    every_name_measured = true;
    if (sizeHint() != before)
        updateGeometry();
}

void QLanguageComboBox::showPopup()
{
    measure_every_name();
    QComboBox::showPopup();
}

void QLanguageComboBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    // After this paint has reached the screen, in the event loop's next pass.
    if (!every_name_measured && !measuring_scheduled) {
        measuring_scheduled = true;
        QTimer::singleShot(0, this, &QLanguageComboBox::measure_every_name);
    }
}
