#include "simulatorrun.h"

#include "blockfile.h"
#include "console.h"
#include "readermodel.h"

#include <QDir>
#include <QFileInfo>

namespace readersim
{

namespace
{

// The block reader `s` starts from: the factory block or the --block file at
// the reader's address, unless the state directory kept one for it.
bool startBlock(const ReaderSpec &s, const Options &options, proto::ParameterBlock &b,
                QString &error)
{
    b = ReaderModel::factoryBlock(s.ip, s.netmask);
    if (options.startBlock) {
        b = *options.startBlock;
        b.setU32(proto::field::ip, s.ip);
        b.setU32(proto::field::netmask, s.netmask);
    }
    const QString &states = options.stateDir;
    const QString saved = QDir(states).filePath(QString::fromStdString(s.name) + ".block");
    if (states.isEmpty() || !QFileInfo::exists(saved))
        return true;
    std::string why;
    if (!loadBlockFile(saved.toStdString(), b, why)) {
        error = QString::fromStdString(why);
        return false;
    }
    if (b.u32(proto::field::ip) != s.ip)
        say(QStringLiteral("%1: saved block puts it at %2")
                .arg(QString::fromStdString(s.name), ipText(b.u32(proto::field::ip))));
    return true;
}

} // namespace

int saveDefaultBlock(const Options &options)
{
    const ReaderSpec s =
        options.specs.empty() ? ReaderSpec{"", 0xC0A80163u, netmaskOf(24)} : options.specs[0];
    std::string error;
    if (!saveBlockFile(options.saveDefaultFile.toStdString(),
                       ReaderModel::factoryBlock(s.ip, s.netmask), error))
        return fail(QString::fromStdString(error));
    say(QStringLiteral("factory block of %1 written to %2")
            .arg(ipText(s.ip), options.saveDefaultFile));
    return 0;
}

bool prepareSimulator(Simulator &sim, const Options &options, QString &error)
{
    sim.setFaults(options.faults);
    sim.setLogging(!options.quiet);
    QObject::connect(&sim, &Simulator::logLine, &sim, say);
    if (!options.stateDir.isEmpty()) {
        if (!QDir().mkpath(options.stateDir)) {
            error = QStringLiteral("%1: cannot create the directory").arg(options.stateDir);
            return false;
        }
        sim.setStateDirectory(options.stateDir);
    }
    for (const ReaderSpec &s : options.specs) {
        proto::ParameterBlock b;
        if (!startBlock(s, options, b, error))
            return false;
        ReaderModel model(s.name, b);
        if (options.oldVersion)
            model.setVersionText(OLD_VERSION_TEXT);
        if (options.versionText)
            model.setVersionText(*options.versionText);
        if (!sim.addReader(model, &error))
            return false;
    }
    return true;
}

} // namespace readersim
