// readersim's command line: the options (`readersim --help` lists them) read
// into plain values and checked, before anything is bound or sent.
#pragma once

#include "faults.h"
#include "parameters.h"
#include "readerspec.h"
#include "reportsender.h"

#include <QString>

#include <optional>
#include <vector>

class QCoreApplication;

namespace readersim
{

struct Options {
    enum class Mode {
        Search,      // --search: one search, then exit
        Get,         // --get: one parameter read, then exit
        SaveDefault, // --save-default: write a factory block, then exit
        Run,         // emulate readers and/or send card reports until stopped
    };
    Mode mode = Mode::Run;

    quint16 searchPort = 0;
    quint16 commandPort = 0;
    int waitMs = 0;
    int expect = 0;
    uint32_t target = 0; // the client modes' reader or broadcast address

    std::vector<ReaderSpec> specs;
    QString saveDefaultFile;
    std::optional<proto::ParameterBlock> startBlock; // --block
    QString stateDir;
    bool oldVersion = false;
    std::optional<std::string> versionText;
    Faults faults;
    bool quiet = false;
    std::optional<ReportSender::Plan> report;
};

// Reads the command line of `app`. --help prints the help and exits, as does
// an option the parser does not know. Returns the message of the first value
// that does not hold.
std::optional<QString> parseOptions(const QCoreApplication &app, Options &out);

} // namespace readersim
