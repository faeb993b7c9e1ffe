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

    // Arming states of m_selected.
    static constexpr int IDLE = 2147483647; // nothing highlighted since the focus came
    static constexpr int ARMED = 0;         // an item of the open list was highlighted
    static constexpr int APPLIED = 1;       // a change was let through since arming

    int arming_state() const { return m_selected; }

signals:
    void do_language_change(int index);

public slots:
    void on_currentIndexChanged(int index);
    void on_highlighted(int index);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_selected = IDLE;
};
