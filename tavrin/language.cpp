#include "language.h"

#include <QCoreApplication>
#include <QTranslator>

int init_language(QTranslator *translator)
{
    QCoreApplication::installTranslator(translator);
    return 0;
}

void switch_language(QTranslator *, int) {}

QStringList language_names()
{
    return {QStringLiteral("English")};
}
