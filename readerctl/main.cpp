// readerctl: configures a whole site of readers from the command line. This
// file picks the command from the table in commands.cpp; the commands parse
// their arguments and print, the work itself is the site library's.
#include "readerctl/commands.h"
#include "readerctl/common.h"
#include "readerctl/jsonreport.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

using namespace readerctl;

int main(int argc, char **argv)
{
    // The handover report paints its charts and prints its PDF: that takes a
    // graphical application, on a platform that needs no screen.
    std::unique_ptr<QCoreApplication> application;
    if (argc > 1 && std::strcmp(argv[1], "report") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("readerctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(READERTOOLS_VERSION));

    QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return fail(EXIT_USAGE, QStringLiteral("give a command (readerctl --help lists them)"));
    const QString name = args.at(1);
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        out(generalHelp());
        return EXIT_OK;
    }
    if (name == QLatin1String("--version") || name == QLatin1String("-v")) {
        out(QStringLiteral("readerctl %1").arg(QStringLiteral(READERTOOLS_VERSION)));
        return EXIT_OK;
    }
    const Command *command = findCommand(name);
    if (!command)
        return fail(
            EXIT_USAGE,
            QStringLiteral("unknown command \"%1\" (readerctl --help lists them)").arg(name));
    // The parser of each command expects the program name first.
    args.removeAt(1);
    const int code = command->run(*command, args);
    // A program that asked for JSON gets a document also when the command
    // stopped before it had one (bad usage, a file it cannot read).
    if (code != EXIT_OK && args.contains(QStringLiteral("--json")) && !json::printed())
        json::print(json::failureDocument(name, lastFailure()));
    return code;
}
