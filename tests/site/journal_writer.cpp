// A second tool writing the journal: opens it and records COUNT write
// attempts and reads as TOOL, then prints "done". The journal test runs two
// of these at once.
#include "protocol/commands.h"
#include "protocol/fields.h"
#include "site/journal.h"
#include "site/readerjob.h"

#include <QCoreApplication>

#include <cstdio>

// Opens the journal, then for each round begins an attempt, makes up a verified outcome and
// finishes the attempt under the id it was given; no reader takes part. Wrong usage ends with 2
// and the first journal failure with 1, so "done" on stdout means that the whole run went through.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: journal_writer PATH TOOL COUNT\n");
        return 2;
    }
    site::Journal journal;
    if (!journal.open(args[1], site::currentIdentity(args[2], QStringLiteral("1")))) {
        std::fprintf(stderr, "%s\n", qPrintable(journal.lastError()));
        return 1;
    }
    const proto::FieldInfo *port = proto::findField("server_port");
    // A COUNT that is no number becomes 0 here, and nothing is recorded.
    for (int i = 0, n = args[3].toInt(); i < n; ++i) {
        site::WriteOutcome o;
        o.name = QStringLiteral("R%1").arg(i);
        // Round 5 is R5 at 0x7F000105 with port 6. Two tools with the same COUNT use the same
        // names, addresses and blocks; the tool name tells their attempts apart.
        o.addressBefore = o.addressAfter = 0x7F000100u + quint32(i);
        o.plan.after.setU32(port->range, quint32(i + 1));
        o.plan.changes.push_back({port, "0", std::to_string(i + 1)});
        o.plan.commands.push_back({proto::CMD_SET_NETWORK, proto::SEARCH_PORT, {}});
        const auto id =
            journal.beginAttempt(QStringLiteral("set"), o.name, o.addressBefore, o.plan);
        if (!id) {
            std::fprintf(stderr, "%s\n", qPrintable(journal.lastError()));
            return 1;
        }
        o.result = site::WriteOutcome::Result::Verified;
        o.commands = {site::CommandState::Acknowledged};
        o.changes.push_back({port, "0", std::to_string(i + 1), true, true, true});
        if (!journal.finishAttempt(*id, o, &o.plan.after)) {
            std::fprintf(stderr, "%s\n", qPrintable(journal.lastError()));
            return 1;
        }
    }
    std::printf("done\n");
    return 0;
}
