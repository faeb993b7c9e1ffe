// The window's language switch.
#include "language.h"
#include "ui_widget.h"
#include "widget.h"

#include <QLabel>
#include <QLineEdit>

namespace
{

// What the user typed, chose or received survives a switch: the generated
// retranslateUi renames the combo boxes' items in place (indexes and check
// states stay as they are) but puts the line edits back at their default texts
// and empties the report labels, so those are kept aside and put back.
struct KeptTexts {
    QList<QPair<QLineEdit *, QString>> edits;
    QList<QPair<QLabel *, QString>> labels;
    // Report words shown in the old language, by their source text.
    QList<QPair<QLabel *, const char *>> words;
};

} // namespace

void Widget::on_language_change(int index)
{
    // The box holds only the table's languages; anything else is ignored.
    if (index < 0 || index >= LANGUAGE_COUNT)
        return;

    KeptTexts kept;
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        kept.edits.append({edit, edit->text()});
    static const char *const report_words[] = {QT_TR_NOOP("Success"), QT_TR_NOOP("Fail"),
                                               QT_TR_NOOP("In"), QT_TR_NOOP("Out")};
    for (QLabel *label : {ui->label_id, ui->label_machine, ui->label_sn, ui->label_status,
                          ui->label_in_out, ui->label_utc_time}) {
        const char *word = nullptr;
        if (label == ui->label_status || label == ui->label_in_out)
            for (const char *w : report_words)
                if (label->text() == tr(w))
                    word = w;
        if (word)
            kept.words.append({label, word});
        else
            kept.labels.append({label, label->text()});
    }

    switch_language(translator, index);
    ui->retranslateUi(this);
    for (const auto &e : kept.edits)
        e.first->setText(e.second);
    for (const auto &l : kept.labels)
        l.first->setText(l.second);
    for (const auto &w : kept.words)
        w.first->setText(tr(w.second));

    // Runs nested in the box's own index change; the box is in its applied
    // state, so this refilling emits no further switch.
    ui->comboBox_language->clear();
    ui->comboBox_language->addItems(language_names());
    ui->comboBox_language->setCurrentIndex(index);
    ui->label_ver->setText(QStringLiteral("V1.6.4"));
}
