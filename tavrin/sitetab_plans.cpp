#include "tavrin/sitetab_plans.h"

#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "protocol/fields.h"

#include <QMap>
#include <algorithm>
#include <optional>

using namespace proto;

namespace
{

// A value of `f` as readerctl's `set` takes it: a slot or a byte keeps the low
// byte of the number, as the reader does.
std::string numberText(const FieldInfo &f, uint32_t value)
{
    return std::to_string(f.storage == Storage::U32 ? value : value & 0xFFu);
}

// Latin-1 bytes of `text`, as the form stores a text field: at most width - 1
// of them, up to the first NUL.
std::string storedText(const FieldInfo &f, const QString &text)
{
    std::string s = text.toLatin1().toStdString();
    s = s.substr(0, std::min(s.find('\0'), f.range.width - 1));
    return s;
}

// The text of the value control `c` gives its field; nullopt when the control
// holds no valid value. `type`: an affix's type, as the form sends it.
std::optional<std::string> fieldText(const FormControl &c, const FieldInfo &f,
                                     const ControlValue &v, uint32_t type)
{
    bool ok = false;
    switch (c.kind) {
    case ControlKind::Choice:
        return numberText(f, valueAtPosition(f, v.index));
    case ControlKind::NumberItems:
        return numberText(f, v.text.toUInt());
    case ControlKind::Flag:
        return numberText(f, v.checked ? 1 : 0);
    case ControlKind::Number: {
        const uint n = v.text.toUInt(&ok, 10);
        if (!ok || n > c.max)
            return std::nullopt;
        return numberText(f, n / c.scale);
    }
    case ControlKind::Address: {
        if (v.text.isEmpty())
            return c.emptyIsZero ? std::optional<std::string>("0.0.0.0") : std::nullopt;
        const std::optional<uint32_t> a = ipv4FromText(v.text.toStdString());
        return a ? std::optional<std::string>(ipv4ToText(*a)) : std::nullopt;
    }
    case ControlKind::Text:
        return storedText(f, v.text);
    case ControlKind::Affix: {
        // The form's own reading of an affix (odd digits, skipped characters)
        // is given to the reader in the one form both read alike.
        const AffixField bytes = affixFromTextTavrin(v.text.toLatin1().toStdString(), type);
        return affixToText(bytes.data(), type);
    }
    }
    return std::nullopt;
}

bool chosen(FormGroup group, GroupChoice choice)
{
    switch (group) {
    case FormGroup::Network:
        return choice.network;
    case FormGroup::Format:
        return choice.format;
    case FormGroup::External:
        return choice.external;
    }
    return false;
}

// Field name -> value text for each field of the chosen groups; `invalid`
// names the first control (in the form's order) that holds no valid value.
QMap<QString, std::string> namedValues(const FormValues &form, GroupChoice choice, QString *invalid)
{
    // Choices first, so that each affix is read by the type the form gives it.
    QMap<QString, std::string> out;
    for (bool affixes : {false, true})
        for (const FormControl &c : formControls()) {
            // The form's own address is neither used nor needed to be valid.
            if (!chosen(c.group, choice) || (c.kind == ControlKind::Affix) != affixes ||
                c.field == std::string("ip"))
                continue;
            const FieldInfo &f = *findField(c.field);
            const uint32_t type =
                affixes ? uint32_t(std::stoul(out.value(QLatin1String(f.affixType), "0"))) : 0;
            const std::optional<std::string> text =
                fieldText(c, f, form.value(QLatin1String(c.field)), type);
            if (!text) {
                if (invalid && invalid->isEmpty())
                    *invalid = QLatin1String(c.field);
                continue;
            }
            out.insert(QLatin1String(c.field), *text);
            if (*c.alsoSets)
                out.insert(QLatin1String(c.alsoSets), *text);
        }
    return out;
}

} // namespace

FormAssignments formAssignments(const FormValues &form, GroupChoice choice)
{
    FormAssignments out;
    const QMap<QString, std::string> values = namedValues(form, choice, &out.invalid);
    if (!out.invalid.isEmpty())
        return out;
    for (const FieldInfo &f : parameterFields()) {
        const auto v = values.constFind(QLatin1String(f.name));
        if (v != values.constEnd())
            out.assignments.push_back({&f, *v});
    }
    return out;
}

FormAssignments sentAssignments(const FormValues &form, GroupChoice choice,
                                const FormValues *filled)
{
    FormAssignments all = formAssignments(form, choice);
    if (!all.invalid.isEmpty())
        return all;
    QSet<QString> greyed;
    for (const QString &name : greyedFields(form.value(QStringLiteral("output_type")).index))
        greyed.insert(name);
    QSet<QString> edited;
    if (filled) {
        // A value the form was filled with that it cannot send is missing
        // here, and so counts as edited.
        const QMap<QString, std::string> before = namedValues(*filled, choice, nullptr);
        for (const site::Assignment &a : all.assignments) {
            const QString name = QLatin1String(a.field->name);
            if (!before.contains(name) || before.value(name) != a.text)
                edited.insert(name);
        }
        // An affix and its type go together.
        for (const site::Assignment &a : all.assignments) {
            const QString type = QLatin1String(a.field->affixType);
            if (!type.isEmpty() && edited.contains(type))
                edited.insert(QLatin1String(a.field->name));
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

QString backupFileName(const QByteArray &name, uint32_t ip)
{
    QString safe;
    for (const QChar c : QString::fromUtf8(name))
        safe +=
            (c.isLetterOrNumber() && c.unicode() < 128) || c == '-' || c == '_' ? c : QChar('_');
    return safe + '_' + QString::fromStdString(ipv4ToText(ip)) + QStringLiteral(".block");
}
