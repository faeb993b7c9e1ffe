// The language box of the window's top row. Only a choice made in its open
// drop-down list emits do_language_change; wheel and arrow keys on the closed
// box do not.
#pragma once

#include <QComboBox>

class QLanguageComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit QLanguageComboBox(QWidget *parent = nullptr);

signals:
    void do_language_change(int index);

public slots:
    void on_currentIndexChanged(int index);
    void on_highlighted(int index);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_selected = 2147483647; // idle
};
