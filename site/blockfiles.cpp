/*
 * Passes block files to and from the simulator's loader and saver, converting the strings on the
 * way and handing back the failure text if the caller gave an error pointer.
 */
#include "site/blockfiles.h"

#include "blockfile.h"

namespace site
{

bool loadBlock(const QString &path, proto::ParameterBlock &block, QString *error)
{
    std::string why;
    if (readersim::loadBlockFile(path.toStdString(), block, why))
        return true;
    if (error)
        *error = QString::fromStdString(why);
    return false;
}

bool saveBlock(const QString &path, const proto::ParameterBlock &block, QString *error)
{
    std::string why;
    if (readersim::saveBlockFile(path.toStdString(), block, why))
        return true;
    if (error)
        *error = QString::fromStdString(why);
    return false;
}

} // namespace site
