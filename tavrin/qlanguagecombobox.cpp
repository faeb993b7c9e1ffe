#include "tavrin/qlanguagecombobox.h"

#include <QDebug>

QLanguageComboBox::QLanguageComboBox(QWidget *parent) : QComboBox(parent)
{
    m_selected = IDLE;
    qDebug() << "QLanguageComboBox m_selected=S32MAX";
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QLanguageComboBox::on_currentIndexChanged);
    connect(this, QOverload<int>::of(&QComboBox::highlighted), this,
            &QLanguageComboBox::on_highlighted);
}

void QLanguageComboBox::on_currentIndexChanged(int index)
{
    qDebug() << "on_currentIndexChanged 1 m_selected=" << m_selected;
    if (m_selected != ARMED)
        return;
    // Applied before the emission: the switch refills this box from inside the
    // signal, and those index changes must not emit again.
    m_selected = APPLIED;
    qDebug() << "on_currentIndexChanged 2 m_selected=" << m_selected;
    emit do_language_change(index);
}

void QLanguageComboBox::on_highlighted(int)
{
    qDebug() << "on_highlighted 0";
    m_selected = ARMED;
}

void QLanguageComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    qDebug() << "focusOutEvent m_selected=S32MAX";
    m_selected = IDLE;
}
