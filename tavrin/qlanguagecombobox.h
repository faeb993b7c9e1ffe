// The language box of the window's top row. Only a choice made in its open
// drop-down list emits do_language_change; wheel and arrow keys on the closed
// box do not.
//
// The box is as wide as its widest name, as any combo box sized to its
// contents. Names written in a script the window's font does not cover (the
// Chinese, Japanese and Arabic ones with most fonts) need fallback fonts found
// and loaded just to be measured, a good part of the window's whole start-up;
// those are measured once the box has painted (or when its list opens), and
// the box takes their width then if it is larger. With the usual fonts the
// widest name is a Latin one, so the box never changes.
#pragma once

#include <QComboBox>
#include <QLoggingCategory>
#include <QSize>

// The box's arming trace ("on_highlighted 0", ...): debug messages of this
// category, off unless enabled.
Q_DECLARE_LOGGING_CATEGORY(language_box_trace)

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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

signals:
    void do_language_change(int index);

public slots:
    void on_currentIndexChanged(int index);
    void on_highlighted(int index);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The size hint over the names the box's font draws by itself.
    QSize own_script_hint() const;
    // From now on every name counts; the layout is told when that widens the box.
    void measure_every_name();

    int m_selected = IDLE;
    bool every_name_measured = false;
    bool measuring_scheduled = false;
};
