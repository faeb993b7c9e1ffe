/*
 * Swaps a label for a holder widget with frozen size hints, and passes each resize of the holder
 * on to the label.
 */
#include "tavrin/steady_label.h"

#include <QLabel>
#include <QLayout>
#include <QResizeEvent>

namespace
{

class LabelHolder : public QWidget
{
public:
    explicit LabelHolder(QLabel *label)
        : QWidget(label->parentWidget()), label(label), hint(label->sizeHint()),
          minimum_hint(label->minimumSizeHint())
    {
        setSizePolicy(label->sizePolicy());
    }

    QSize sizeHint() const override { return hint; }
    QSize minimumSizeHint() const override { return minimum_hint; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // A fixed size: the label's text no longer reaches any layout.
        label->setFixedSize(event->size());
    }

private:
    QLabel *label;
    const QSize hint;
    const QSize minimum_hint;
};

} // namespace

void keep_label_size(QLabel *label)
{
    QWidget *page = label->parentWidget();
    if (!page || !page->layout())
        return;
    auto *holder = new LabelHolder(label);
    // replaceWidget() hands back the label's old layout item, now owned here; deleting it leaves
    // the label itself alive.
    delete page->layout()->replaceWidget(label, holder);
    label->setParent(holder);
    label->move(0, 0);
    label->setFixedSize(holder->size());
    // setParent() hides a widget, so the label has to be shown again.
    label->show();
}
