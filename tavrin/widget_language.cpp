// The window's language switch.
#include "language.h"
#include "sitetab.h"
#include "ui_widget.h"
#include "widget.h"

#include <QComboBox>

// The generated retranslateUi only renames the items of the form's combo
// boxes. A switch starts the form afresh: each box is cleared and refilled
// with its translated items, so it shows its first item, and the output-type
// slot sees the index go to -1 and then to 0.
static void refill_form_combo_boxes(QWidget *window, const QComboBox *language_box)
{
    for (QComboBox *box : window->findChildren<QComboBox *>()) {
        if (box == language_box)
            continue;
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        box->clear();
        box->insertItems(0, items);
    }
}

void Widget::on_language_change(int index)
{
    // The box holds only the table's languages; anything else is ignored.
    if (index < 0 || index >= LANGUAGE_COUNT)
        return;
    switch_language(translator, index);
    // Every text of the form in the new language; line edits back at their
    // default texts and the report's value labels empty.
    ui->retranslateUi(this);
    refill_form_combo_boxes(this, ui->comboBox_language);
    site_tab->retranslate();
    ui->tabWidget->setTabText(ui->tabWidget->indexOf(site_tab), SiteTab::title());
    // Runs nested in the box's own index change; the box is in its applied
    // state, so this refilling emits no further switch.
    ui->comboBox_language->clear();
    ui->comboBox_language->addItems(language_names());
    ui->comboBox_language->setCurrentIndex(index);
    ui->label_ver->setText(QStringLiteral("V1.6.4"));
}
