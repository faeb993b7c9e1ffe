#include "tavrin/sitetab_plans.h"

#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "protocol/fields.h"

#include <QMap>
#include <optional>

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

namespace
{

// The block fields behind the controls an output type greys out.
QSet<QString> greyedFields(int outputTypeIndex)
{
    QSet<QString> out;
    const std::optional<OutputControls> c = outputControls(outputTypeIndex);
    if (!c)
        return out;
    const auto add = [&out](bool enabled, std::initializer_list<const char *> names) {
        if (!enabled)
            for (const char *n : names)
                out.insert(QLatin1String(n));
    };
    add(c->keyboard, {"usbhid_last_add_enter", "usbhid_last_add_newline"});
    add(c->serial, {"uart_baudrate", "uart_databits", "uart_stopbits", "uart_parity"});
    add(c->formats, {"uart_tavrin_format", "uart_card_format"});
    add(c->affixes, {"tavrin_prefix_type", "tavrin_prefix", "tavrin_suffix_type", "tavrin_suffix",
                     "card_prefix_suffix_type", "card_prefix", "card_suffix"});
    add(c->pulses, {"wg_low_pulse", "wg_high_pulse"});
    return out;
}

// A form field that may be invalid: the block field it sets and where the
// form groups hold its text (in the network group or in the format group).
struct FormFieldText {
    FormField field;
    const char *name;
    QString NetworkForm::*network;
    QString FormatForm::*format;
};

const FormFieldText FORM_FIELD_TEXTS[] = {
    {FormField::Ip, "ip", &NetworkForm::ip, nullptr},
    {FormField::Netmask, "netmask", &NetworkForm::netmask, nullptr},
    {FormField::Gateway, "gateway", &NetworkForm::gateway, nullptr},
    {FormField::Dns1, "dns1", &NetworkForm::dns1, nullptr},
    {FormField::Dns2, "dns2", &NetworkForm::dns2, nullptr},
    {FormField::ServerPort, "server_port", &NetworkForm::server_port, nullptr},
    {FormField::LowPulse, "wg_low_pulse", nullptr, &FormatForm::wg_low_pulse},
    {FormField::HighPulse, "wg_high_pulse", nullptr, &FormatForm::wg_high_pulse},
};

const FormFieldText *formFieldText(FormField f)
{
    for (const FormFieldText &t : FORM_FIELD_TEXTS)
        if (t.field == f)
            return &t;
    return nullptr;
}

// The text of `t` in `groups` (const or not).
template <typename Groups> auto &textIn(Groups &groups, const FormFieldText &t)
{
    return t.network ? groups.network.*t.network : groups.format.*t.format;
}

// The block field a form field that may be invalid sets.
const char *fieldOf(FormField f)
{
    const FormFieldText *t = formFieldText(f);
    return t ? t->name : "";
}

// Gives `to` the text of form field `f` that `from` holds.
void copyFormField(FormGroups &to, const FormGroups &from, FormField f)
{
    if (const FormFieldText *t = formFieldText(f))
        textIn(to, *t) = textIn(from, *t);
}

// Field name -> value text of the form as it was filled. A value the form was
// filled with that the form cannot send (a port above 65535 read from a
// reader) counts as edited once the form holds a valid one: it is taken from
// `form` to read the rest and named in `edited`.
QMap<QString, std::string> filledValues(FormGroups filled, const FormGroups &form,
                                        GroupChoice choice, QSet<QString> &edited)
{
    // Each pass makes one field valid (`form` is); the bound only guards that.
    for (int pass = 0; pass < 16; ++pass) {
        const FormAssignments a = formAssignments(filled, choice);
        if (a.invalid == FormField::None) {
            QMap<QString, std::string> out;
            for (const site::Assignment &x : a.assignments)
                out.insert(QLatin1String(x.field->name), x.text);
            return out;
        }
        edited.insert(QLatin1String(fieldOf(a.invalid)));
        copyFormField(filled, form, a.invalid);
    }
    return {}; // every field counts as edited
}

} // namespace

FormAssignments sentAssignments(const FormGroups &form, GroupChoice choice,
                                const FormGroups *filled)
{
    FormAssignments all = formAssignments(form, choice);
    if (all.invalid != FormField::None)
        return all;
    const QSet<QString> greyed = greyedFields(form.format.output_type);
    QSet<QString> edited;
    if (filled) {
        const QMap<QString, std::string> before = filledValues(*filled, form, choice, edited);
        for (const site::Assignment &a : all.assignments) {
            const QString name = QLatin1String(a.field->name);
            if (!before.contains(name) || before.value(name) != a.text)
                edited.insert(name);
        }
        // An affix and its type go together.
        for (const site::Assignment &a : all.assignments) {
            const QString type = QLatin1String(a.field->affixType);
            if (type.isEmpty())
                continue;
            const QString name = QLatin1String(a.field->name);
            if (edited.contains(type))
                edited.insert(name);
        }
        for (const site::Assignment &a : all.assignments) {
            const QString type = QLatin1String(a.field->affixType);
            if (!type.isEmpty() && edited.contains(QLatin1String(a.field->name)))
                edited.insert(type);
        }
    }
    FormAssignments out;
    for (const site::Assignment &a : all.assignments) {
        const QString name = QLatin1String(a.field->name);
        if (!greyed.contains(name) && (!filled || edited.contains(name)))
            out.assignments.push_back(a);
    }
    return out;
}

QStringList changeLines(const std::vector<site::FieldChange> &changes)
{
    QStringList out;
    for (const site::FieldChange &c : changes)
        out << QStringLiteral("%1: %2 → %3")
                   .arg(QLatin1String(c.field->name), QString::fromStdString(c.before),
                        QString::fromStdString(c.after));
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
