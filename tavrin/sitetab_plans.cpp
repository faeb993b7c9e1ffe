#include "tavrin/sitetab_plans.h"

#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "protocol/fields.h"

using namespace proto;

namespace
{

site::Assignment assignment(const char *name, const std::string &text)
{
    return {findField(name), text};
}

// Every named field written by one of `commands`, with the value `block` holds.
void addFieldsOf(const ParameterBlock &block, const std::vector<Command> &commands,
                 std::vector<site::Assignment> &out, const char *except = "")
{
    for (const FieldInfo &f : parameterFields()) {
        const uint32_t writer = writingCommand(f);
        bool written = false;
        for (const Command &c : commands)
            written = written || c.cmdId == writer;
        if (written && std::string(f.name) != except)
            out.push_back({&f, site::valueText(f, block)});
    }
}

// The block the form's requests would leave behind, starting from zero.
ParameterBlock applied(const std::vector<Command> &commands)
{
    ParameterBlock block;
    for (const Command &c : commands)
        block.applySlice(c.cmdId, c.data.data(), c.data.size());
    return block;
}

} // namespace

FormAssignments formAssignments(const FormGroups &form, GroupChoice choice)
{
    FormAssignments out;
    ParameterImage image;
    const auto take = [&](const GroupRequests &group, const char *except = "") {
        if (group.invalid != FormField::None) {
            out.invalid = group.invalid;
            return false;
        }
        addFieldsOf(applied(group.commands), group.commands, out.assignments, except);
        return true;
    };
    // The form's own address is neither used nor needed to be valid.
    NetworkForm network = form.network;
    network.ip = QStringLiteral("0.0.0.0");
    if (choice.network && !take(setNetworkRequests(QByteArray(), network, image), "ip"))
        return {out.invalid, {}};
    if (choice.format && !take(setFormatRequests(form.format, image)))
        return {out.invalid, {}};
    if (choice.external && !take(setExternalRequests(form.external, image)))
        return {out.invalid, {}};
    return out;
}

QList<uint32_t> planAddresses(uint32_t start, uint32_t netmask, int count,
                              const QSet<uint32_t> &taken)
{
    QList<uint32_t> out;
    const uint32_t lastHost = (start | ~netmask) - (netmask == 0xffffffffu ? 0 : 1);
    for (uint64_t a = start; a <= lastHost && out.size() < count; ++a)
        if (!taken.contains(uint32_t(a)))
            out << uint32_t(a);
    return out;
}

std::vector<site::Assignment> addressAssignments(uint32_t ip, uint32_t netmask, uint32_t gateway)
{
    return {assignment("dhcp", "0"), assignment("ip", ipv4ToText(ip)),
            assignment("netmask", ipv4ToText(netmask)), assignment("gateway", ipv4ToText(gateway))};
}

QString backupFileName(const QByteArray &name, uint32_t ip)
{
    QString safe;
    for (const QChar c : QString::fromUtf8(name))
        safe +=
            (c.isLetterOrNumber() && c.unicode() < 128) || c == '-' || c == '_' ? c : QChar('_');
    return safe + '_' + QString::fromStdString(ipv4ToText(ip)) + QStringLiteral(".block");
}
