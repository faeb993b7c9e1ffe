// Files of the site work as Qt paths: the safe writer and the bounded reader
// of protocol/files.h, and the limits of the files the site work reads.
#pragma once

#include "protocol/blockfile.h"
#include "protocol/files.h"

#include <QByteArray>
#include <QString>

namespace site
{

// A site plan of 100,000 rows of many fields fits well below this.
constexpr size_t PLAN_FILE_LIMIT = 128u << 20;

// A path as the system takes it (the file-name encoding of the locale).
std::string localPath(const QString &path);

// readFileBounded into a byte array.
proto::FileResult readInputFile(const QString &path, size_t limit, QByteArray &out);

// The file's error as a QString.
inline QString errorText(const proto::FileResult &r)
{
    return QString::fromStdString(r.error);
}

} // namespace site
