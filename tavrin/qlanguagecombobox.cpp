#include "qlanguagecombobox.h"

QLanguageComboBox::QLanguageComboBox(QWidget *parent) : QComboBox(parent) {}

void QLanguageComboBox::on_currentIndexChanged(int) {}

void QLanguageComboBox::on_highlighted(int) {}

void QLanguageComboBox::focusOutEvent(QFocusEvent *event) { QComboBox::focusOutEvent(event); }
