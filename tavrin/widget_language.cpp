// The window's language switch.
#include "tavrin/language.h"
#include "tavrin/paced_update.h"
#include "tavrin/setting_form.h"
#include "tavrin/sitetab.h"
#include "tavrin/widget.h"
#include "ui_widget.h"

#include <QComboBox>
#include <QGuiApplication>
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

// Whether any letter of `text` is written right to left (a mixed item such
// as "IP ثابت" is laid out as the language has it).
bool holdsRightToLeft(const QString &text)
{
    for (const QChar c : text)
        if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return true;
    return false;
}

} // namespace

void Widget::on_language_change(int index)
{
    // The box holds only the table's languages; anything else is ignored.
    if (index < 0 || index >= LANGUAGE_COUNT)
        return;
    // Labels of reports that came before the switch are kept with the rest.
    label_update->flush();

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
    keepChoiceItemsLeftToRight();
    for (const auto &e : kept.edits)
        e.first->setText(e.second);
    for (const auto &l : kept.labels)
        l.first->setText(l.second);
    for (const auto &w : kept.words)
        w.first->setText(tr(w.second));

    site_tab->retranslate();
    ui->tabWidget->setTabText(ui->tabWidget->indexOf(site_tab), SiteTab::title());
    // Runs nested in the box's own index change; the box is in its applied
    // state, so this refilling emits no further switch.
    ui->comboBox_language->clear();
    ui->comboBox_language->addItems(language_names());
    ui->comboBox_language->setCurrentIndex(index);
    ui->label_ver->setText(QStringLiteral("V1.6.4"));
}

void Widget::keepChoiceItemsLeftToRight()
{
    if (QGuiApplication::layoutDirection() != Qt::RightToLeft)
        return;
    // A left-to-right mark after a text written left to right makes its
    // trailing neutrals (#, +, brackets) follow the letters before them. Choices are read by
    // index, so the mark never reaches a reader.
    const QChar mark(0x200E);
    for (const FormControl &c : formControls()) {
        if (c.kind != ControlKind::Choice)
            continue;
        auto *box = findChild<QComboBox *>(QLatin1String(c.widget));
        if (!box)
            continue;
        for (int i = 0; i < box->count(); ++i) {
            const QString text = box->itemText(i);
            if (!holdsRightToLeft(text) && !text.endsWith(mark))
                box->setItemText(i, text + mark);
        }
    }
}
