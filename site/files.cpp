/*
 * Hands Qt paths and byte arrays to the bounded file reader, which works on encoded path strings
 * and byte vectors.
 */
#include "site/files.h"

#include <QFile>

#include <vector>

namespace site
{

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

proto::FileResult readInputFile(const QString &path, size_t limit, QByteArray &out)
{
    std::vector<uint8_t> bytes;
    const proto::FileResult r = proto::readFileBounded(localPath(path), limit, bytes);
    // out changes only on success.
    if (r.ok())
        out = QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    return r;
}

} // namespace site
