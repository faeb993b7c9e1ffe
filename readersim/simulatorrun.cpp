/*
 * Turns the parsed options into a Simulator filled with readers, or into a saved factory block.
 * prepareSimulator applies the simulator-wide settings first, then asks startBlock for each
 * reader's parameters, wraps them in a ReaderModel and adds that to the simulator. Failures travel
 * up as false with a text in `error`, and the first one ends the setup. saveDefaultBlock works
 * alone and needs no Simulator.
 */
#include "readersim/simulatorrun.h"

#include "protocol/blockfile.h"
#include "readersim/console.h"
#include "readersim/readermodel.h"

#include <QDir>
#include <QFile>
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
        // The one --block file serves every reader, so each gets its own address and netmask put
        // back; otherwise all would start at the file's address.
        b.setU32(proto::field::ip, s.ip);
        b.setU32(proto::field::netmask, s.netmask);
    }
    const QString &states = options.stateDir;
    const QString saved = QDir(states).filePath(QString::fromStdString(s.name) + ".block");
    // The empty state directory is tested by itself because QDir reads an empty path as the
    // current directory, where a .block file of that name would be loaded.
    if (states.isEmpty() || !QFileInfo::exists(saved))
        return true;
    const proto::FileResult r = proto::loadBlockFile(QFile::encodeName(saved).toStdString(), b);
    // A saved block that does not load stops the setup; there is no fallback to the block built
    // above.
    if (!r.ok()) {
        error = QString::fromStdString(r.error);
        return false;
    }
    // The saved address wins over the one in the options; the difference is only reported.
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
    const proto::FileResult saved =
        proto::saveBlockFile(QFile::encodeName(options.saveDefaultFile).toStdString(),
                             ReaderModel::factoryBlock(s.ip, s.netmask), false);
    if (!saved.ok())
        return fail(QString::fromStdString(saved.error) +
                    (saved.status == proto::FileStatus::Exists
                         ? QStringLiteral(": it is not replaced, give another name")
                         : QString()));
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
        // Set second, so an explicit version text replaces the old one when both options are
        // given.
        if (options.versionText)
            model.setVersionText(*options.versionText);
        if (!sim.addReader(model, &error))
            return false;
    }
    return true;
}

} // namespace readersim
