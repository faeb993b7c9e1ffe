// The site's journal as the window keeps it: one connection shared by the
// setting tab and the Site tab, opened when first needed and tried again
// after a failure (the folder may have been mended meanwhile).
#pragma once

#include "site/journal.h"

#include <QString>

class SiteJournal
{
public:
    SiteJournal() = default;
    SiteJournal(const SiteJournal &) = delete;
    SiteJournal &operator=(const SiteJournal &) = delete;

    // The journal, open; nullptr with `error` (the file and the reason) when
    // it cannot be opened.
    site::Journal *open(QString *error = nullptr);
    // The journal when it is open already, else nullptr.
    site::Journal *opened() { return journal_.isOpen() ? &journal_ : nullptr; }

private:
    site::Journal journal_;
};
