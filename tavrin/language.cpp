/*
 * Makes one row of the language table active, so that catalog, layout direction and table time
 * language agree. init_language picks the row from the default locale at start, and
 * switch_language takes an index later. Both load into the translator the caller passes, and a
 * switch expects the one already installed.
 */
#include "tavrin/language.h"

#include "tavrin/table_time.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTranslator>

// Outside any namespace: Q_INIT_RESOURCE names a global function.
static void init_translation_resources()
{
    Q_INIT_RESOURCE(translations);
}

const LanguageRow *language_table()
{
    // The order is the index used everywhere, and English must stay first because language_index
    // falls back to 0. A sixth row fails to compile until LANGUAGE_COUNT grows.
    static const LanguageRow rows[LANGUAGE_COUNT] = {
        {"English", ":/ts/en_us.qm", QLocale::English, Qt::LeftToRight},
        {"简体中文", ":/ts/zh_cn.qm", QLocale::Chinese, Qt::LeftToRight},
        {"العربية", ":/ts/ar_sa.qm", QLocale::Arabic, Qt::RightToLeft},
        {"Português", ":/ts/pt_br.qm", QLocale::Portuguese, Qt::LeftToRight},
        {"日本語", ":/ts/ja_jp.qm", QLocale::Japanese, Qt::LeftToRight},
    };
    return rows;
}

void register_catalogs()
{
    // The static's initializer runs on the first call only, so every later load passes through at
    // no cost.
    static const bool registered = (init_translation_resources(), true);
    (void)registered;
}

int language_index(QLocale::Language language)
{
    // Only the language counts: zh_TW picks Simplified Chinese, pt_PT Brazilian
    // Portuguese.
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        if (language_table()[i].locale == language)
            return i;
    return 0;
}

// A failed load leaves the translator empty, so every text shows its English
// source; the direction is set all the same.
static void load_catalog(QTranslator *translator, int index)
{
    register_catalogs();
    (void)translator->load(QString::fromLatin1(language_table()[index].catalog));
}

int init_language(QTranslator *translator)
{
    const int index = language_index(QLocale().language());
    load_catalog(translator, index);
    QCoreApplication::installTranslator(translator);
    QGuiApplication::setLayoutDirection(language_table()[index].direction);
    set_table_time_language(language_table()[index].locale);
    return index;
}

void switch_language(QTranslator *translator, int index)
{
    // Keeps an index such as -1 from reading outside the table, and leaves the current language
    // installed.
    if (index < 0 || index >= LANGUAGE_COUNT)
        return;
    // Removed before loading and installed again after: Qt keeps installed translators in a list,
    // so a second install alone would enter it twice, and a load alone would send no
    // LanguageChange event to the application.
    QCoreApplication::removeTranslator(translator);
    load_catalog(translator, index);
    QCoreApplication::installTranslator(translator);
    QGuiApplication::setLayoutDirection(language_table()[index].direction);
    set_table_time_language(language_table()[index].locale);
}

QStringList language_names()
{
    QStringList names;
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        names << QString::fromUtf8(language_table()[i].name);
    return names;
}
