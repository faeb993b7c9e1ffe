// The window's languages: the start-up choice from the system locale, the
// switch at run time, and the names shown in the language box.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <Qt>

QT_BEGIN_NAMESPACE
class QTranslator;
QT_END_NAMESPACE

// One row of the language table; the index in language_table() is the
// position of the language in the language box.
struct LanguageRow {
    const char *name;         // display name, UTF-8, never translated
    const char *catalog;      // compiled catalog in the resources
    QLocale::Language locale; // system language that chooses this row at start
    Qt::LayoutDirection direction;
};

constexpr int LANGUAGE_COUNT = 5;
const LanguageRow *language_table();

// Registers the embedded catalogs (they live in a static library, so the
// linker would otherwise drop them). Safe to call more than once.
void register_catalogs();

// Index of the row whose system language is `language`; 0 (English) for any
// language not offered.
int language_index(QLocale::Language language);

// Loads and installs the catalog of the default locale's language into
// `translator`, sets the application's layout direction; returns that
// language's index in language_names().
int init_language(QTranslator *translator);
// Makes language `index` the active one: catalog and layout direction. An
// index outside the table changes nothing.
void switch_language(QTranslator *translator, int index);
// Display names of the languages, in index order.
QStringList language_names();
