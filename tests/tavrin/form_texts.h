// Helpers of the language tests: a snapshot of every text the window shows,
// and a language choice made the way a user makes it, through the open list
// of the language box.
#pragma once

#include "tavrin/qlanguagecombobox.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

// objectName -> the texts it shows; a combo box gives all its items.
using FormTexts = QMap<QString, QStringList>;

inline FormTexts form_texts(QWidget *window)
{
    FormTexts texts;
    texts[QStringLiteral("windowTitle")] = QStringList(window->windowTitle());
    for (QLabel *w : window->findChildren<QLabel *>())
        texts[w->objectName()] = QStringList(w->text());
    for (QAbstractButton *w : window->findChildren<QAbstractButton *>())
        if (!w->objectName().isEmpty())
            texts[w->objectName()] = QStringList(w->text());
    for (QGroupBox *w : window->findChildren<QGroupBox *>())
        texts[w->objectName()] = QStringList(w->title());
    for (QLineEdit *w : window->findChildren<QLineEdit *>())
        if (!w->objectName().isEmpty())
            texts[w->objectName()] = QStringList(w->text());
    for (QComboBox *w : window->findChildren<QComboBox *>()) {
        QStringList items;
        for (int i = 0; i < w->count(); ++i)
            items << w->itemText(i);
        texts[w->objectName()] = items;
    }
    for (QTabWidget *w : window->findChildren<QTabWidget *>())
        for (int i = 0; i < w->count(); ++i)
            texts[w->objectName() + QLatin1Char('/') + w->widget(i)->objectName()] =
                QStringList(w->tabText(i));
    return texts;
}

// Opens the box's list, moves over another item onto `index` (each move
// highlights the item, as the mouse does) and picks it with Return.
inline void choose_from_list(QComboBox *box, int index)
{
    box->setFocus();
    box->showPopup();
    QAbstractItemView *view = box->view();
    const int other = (index + 1) % box->count();
    view->setCurrentIndex(box->model()->index(other, box->modelColumn()));
    view->setCurrentIndex(box->model()->index(index, box->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
}

// The value labels of the test tab, which a switch empties.
inline QStringList value_labels()
{
    return {"label_id",     "label_machine", "label_sn",
            "label_status", "label_in_out",  "label_utc_time"};
}
