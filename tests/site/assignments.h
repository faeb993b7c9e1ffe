// FIELD=VALUE texts of a test as assignments; a bad one is a fault of the test.
#pragma once

#include "site/fieldvalues.h"

#include <QStringList>
#include <QtGlobal>

#include <vector>

inline std::vector<site::Assignment> assign(const QStringList &list)
{
    std::vector<site::Assignment> out;
    for (const QString &s : list) {
        site::Assignment a;
        std::string error;
        if (!site::parseAssignment(s.toStdString(), a, error))
            qFatal("bad test assignment %s", error.c_str());
        out.push_back(a);
    }
    return out;
}
