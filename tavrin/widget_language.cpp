// The window's language switch.
#include "language.h"
#include "ui_widget.h"
#include "widget.h"

void Widget::on_language_change(int index)
{
    // The box holds only the table's languages; anything else is ignored.
    if (index < 0 || index >= LANGUAGE_COUNT)
        return;
    switch_language(translator, index);
    // Refills every combo box of the form and resets the line edits and value
    // labels to their defaults.
    ui->retranslateUi(this);
    // Runs nested in the box's own index change; the box is in its applied
    // state, so this refilling emits no further switch.
    ui->comboBox_language->clear();
    ui->comboBox_language->addItems(language_names());
    ui->comboBox_language->setCurrentIndex(index);
    ui->label_ver->setText(QStringLiteral("V1.6.4"));
}
