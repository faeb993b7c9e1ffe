#include "tavrin/sitejournal.h"

site::Journal *SiteJournal::open(QString *error)
{
    // The file follows the user's data folder as it is now.
    const QString path = site::defaultJournalPath();
    if (journal_.isOpen() && journal_.path() == path)
        return &journal_;
    journal_.close();
    if (journal_.open(path, site::currentIdentity(QStringLiteral("tavrin"),
                                                  QStringLiteral(READERTOOLS_VERSION))))
        return &journal_;
    if (error)
        *error = journal_.lastError();
    return nullptr;
}
