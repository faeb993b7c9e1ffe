// The window's languages: the start-up choice from the system locale, the
// switch at run time, and the names shown in the language box.
#pragma once

#include <QStringList>

QT_BEGIN_NAMESPACE
class QTranslator;
QT_END_NAMESPACE

// Loads and installs the catalog of the system's language into `translator`;
// returns that language's index in language_names() (0 when not offered).
int init_language(QTranslator *translator);
// Makes language `index` the active one.
void switch_language(QTranslator *translator, int index);
// Display names of the languages, in index order.
QStringList language_names();
