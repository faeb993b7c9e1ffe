// readersim's report run: card reports sent to a test server as the options
// plan them, each step printed unless --quiet.
#pragma once

#include "reportsender.h"

namespace readersim
{

// Starts `sender` on `plan`. When no readers are emulated beside it
// (`alsoReaders` false) the program ends once the last report is done, with
// status 0 when every report got a reply.
void startReports(ReportSender &sender, const ReportSender::Plan &plan, bool quiet,
                  bool alsoReaders);

} // namespace readersim
