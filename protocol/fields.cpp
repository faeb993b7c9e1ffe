/*
 * Holds the single table that describes the named parameter fields and answers lookups in it.
 * Small builder functions fill one FieldInfo each, and buildTable strings them together;
 * parameterFields builds the table on its first call and hands out that same object from then on.
 * The searches are linear and return pointers into it or null. The value functions work on a
 * FieldInfo alone and translate between wire values, their names and positions in a list.
 */
#include "protocol/fields.h"

#include "protocol/commands.h"
#include "protocol/conversions.h"

#include <climits>

namespace proto
{

namespace
{

constexpr uint32_t U32_MAX = 0xFFFFFFFFu;

// Sets what the kinds have in common; min, max, values and affixType keep their defaults until a
// builder for a specific kind fills them in.
FieldInfo base(const char *name, Field range, Storage storage, FieldKind kind,
               const char *description)
{
    FieldInfo f;
    f.name = name;
    f.range = range;
    f.storage = storage;
    f.kind = kind;
    f.description = description;
    return f;
}

FieldInfo integer(const char *name, Field range, Storage storage, uint32_t min, uint32_t max,
                  const char *description)
{
    FieldInfo f = base(name, range, storage, FieldKind::Integer, description);
    f.min = min;
    f.max = max;
    return f;
}

// The order of `values` matters: it is the list order that valuePosition and valueAtPosition count
// in, and the first entry is their base for anything outside the list.
FieldInfo choice(const char *name, Field range, Storage storage, std::vector<FieldValueName> values,
                 const char *description)
{
    FieldInfo f = base(name, range, storage, FieldKind::Choice, description);
    f.values = std::move(values);
    return f;
}

FieldInfo flag(const char *name, Field range, Storage storage, const char *description)
{
    FieldInfo f = base(name, range, storage, FieldKind::Flag, description);
    f.values = {{0, "off"}, {1, "on"}};
    return f;
}

FieldInfo address(const char *name, Field range, const char *description)
{
    return base(name, range, Storage::U32, FieldKind::Ipv4, description);
}

FieldInfo text(const char *name, Field range, const char *description)
{
    return base(name, range, Storage::Bytes, FieldKind::Text, description);
}

// `typeField` must be the exact name of another entry, as the link is kept only as text and
// nothing here checks it.
FieldInfo affix(const char *name, Field range, const char *typeField, const char *description)
{
    FieldInfo f = base(name, range, Storage::Bytes, FieldKind::Affix, description);
    f.affixType = typeField;
    return f;
}

// Copied into the three type fields, one of which governs both card affixes.
const std::vector<FieldValueName> AFFIX_TYPES = {{AFFIX_HEX, "hex"}, {AFFIX_TEXT, "text"}};

std::vector<FieldInfo> buildTable()
{
    using namespace field;
    // The table is built in two parts so that the loop over the cloud texts can put its entries
    // between them.
    std::vector<FieldInfo> t = {
        choice("dhcp", dhcp, Storage::U32, {{0, "static"}, {1, "dhcp"}}, "address mode"),
        address("ip", ip, "the reader's address"),
        address("netmask", netmask, "netmask"),
        address("gateway", gateway, "gateway"),
        address("dns1", dns1, "first DNS server"),
        address("dns2", dns2, "second DNS server"),
        text("server_addr", server_addr, "server the reader reports to (address or host name)"),
        integer("server_port", server_port, Storage::U32, 0, 65535, "that server's TCP port"),
        choice("http_language", http_language, Storage::U32,
               {{0, "PHP"}, {1, "JSP"}, {2, "C#"}, {3, "ASP"}, {4, "CGI"}},
               "server-side technology of the HTTP server"),
        integer("cloud_provider", cloud_provider, Storage::U32, 0, U32_MAX,
                "index of the cloud service provider"),
        address("cloud_server", cloud_server, "cloud server address"),
    };
    // CLOUD_TEXT_COUNT must match the six names: a larger count would leave null pointers here,
    // and findField compares each name as a C string.
    static const char *const cloudNames[CLOUD_TEXT_COUNT] = {
        "cloud_text1", "cloud_text2", "cloud_text3", "cloud_text4", "cloud_text5", "cloud_text6"};
    for (size_t i = 0; i < CLOUD_TEXT_COUNT; ++i)
        t.push_back(text(cloudNames[i], cloud_text(i), "cloud text (UTF-8)"));
    // Slot and Byte numbers stop at 255 because one byte carries the value. Entries with an empty
    // name, such as the bit rates, are shown as the number. Several lists do not start at 0:
    // output_type starts at 1, so its list position 0 holds value 1.
    const std::vector<FieldInfo> rest = {
        choice("output_type", output_type, Storage::Slot,
               {{1, "USB virtual keyboard"},
                {2, "USB virtual serial port"},
                {3, "HTTP"},
                {4, "MQTT"},
                {5, "RS232"},
                {6, "WG26"},
                {7, "WG34"},
                {8, "RS485"},
                {9, "AC Output"},
                {10, "TCP"},
                {11, "UDP"}},
               "where a read is passed on"),
        choice("card_input_format", card_input_format, Storage::Slot,
               {{1, "6H"}, {2, "8H"}, {3, "8H10D"}, {4, "6H10D"}, {5, "2H3D+4H5D"}},
               "card number input format"),
        flag("usbhid_last_add_enter", usbhid_last_add_enter, Storage::Byte,
             "keyboard output ends with Enter"),
        flag("usbhid_last_add_newline", usbhid_last_add_newline, Storage::Byte,
             "keyboard output ends with a new line"),
        choice("tavrin_prefix_type", tavrin_prefix_type, Storage::U32, AFFIX_TYPES,
               "how the code prefix is written"),
        affix("tavrin_prefix", tavrin_prefix, "tavrin_prefix_type",
              "bytes output before a scanned code"),
        choice("tavrin_suffix_type", tavrin_suffix_type, Storage::U32, AFFIX_TYPES,
               "how the code suffix is written"),
        affix("tavrin_suffix", tavrin_suffix, "tavrin_suffix_type",
              "bytes output after a scanned code"),
        flag("scan_code_fill_light", scan_code_fill_light, Storage::Slot, "fill light"),
        choice("work_mode", work_mode, Storage::Slot,
               {{0, "Normal"}, {1, "Single"}, {2, "Interval"}}, "work mode"),
        integer("hidden_option", hidden_option, Storage::Slot, 0, 255, "hidden option"),
        flag("buzzer", buzzer, Storage::Slot, "buzzer"),
        integer("wg_high_pulse", wg_high_pulse, Storage::U32, 0, U32_MAX,
                "Wiegand high pulse width, in units of 100 microseconds"),
        integer("wg_low_pulse", wg_low_pulse, Storage::U32, 0, U32_MAX,
                "Wiegand low pulse width, in units of 100 microseconds"),
        choice("uart_baudrate", uart_baudrate, Storage::U32,
               {{110, ""},
                {134, ""},
                {150, ""},
                {300, ""},
                {600, ""},
                {1200, ""},
                {1800, ""},
                {2400, ""},
                {4800, ""},
                {7200, ""},
                {9600, ""},
                {14400, ""},
                {19200, ""},
                {38400, ""},
                {57600, ""},
                {115200, ""},
                {128000, ""},
                {256000, ""}},
               "serial bit rate in bit/s"),
        choice("uart_databits", uart_databits, Storage::U32, {{5, ""}, {6, ""}, {7, ""}, {8, ""}},
               "serial data bits"),
        choice("uart_stopbits", uart_stopbits, Storage::U32, {{1, ""}, {2, ""}},
               "serial stop bits"),
        choice("uart_parity", uart_parity, Storage::U32,
               {{0, "Even"}, {1, "Odd"}, {2, "None"}, {3, "Space"}, {4, "Mark"}}, "serial parity"),
        choice(
            "uart_tavrin_format", uart_tavrin_format, Storage::U32,
            {{0, "Decimal"}, {1, "HEX"}, {2, "Decimal Reverse"}, {3, "HEX Reverse"}, {4, "ASCII"}},
            "how a scanned code is written to the serial line"),
        choice("restart_interval", restart_interval, Storage::U32,
               {{0, "never"}, {1, "every 12 hours"}, {2, "every 24 hours"}}, "automatic restart"),
        choice("net_protocol", net_protocol, Storage::Byte, {{0, "HTTP"}, {1, "TCP"}, {2, "UDP"}},
               "report protocol"),
        integer("card_number_format", card_number_format, Storage::Byte, 0, 255,
                "card number format (index)"),
        integer("encrypt", encrypt, Storage::Byte, 0, 255, "encryption (index)"),
        integer("usage_count", usage_count, Storage::Byte, 0, 255, "usage count (index)"),
        integer("output_from_digit", output_from_digit, Storage::U32, 0, 50,
                "position from which a code is output"),
        integer("work_mode_2", work_mode_2, Storage::U32, 0, U32_MAX, "second work mode (index)"),
        text("ntp_addr", ntp_addr, "time server address"),
        text("backup_addr", backup_addr, "backup server address"),
        choice("uart_card_format", uart_card_format, Storage::U32, {{0, "HEX"}, {1, "ASCII"}},
               "how a card number is written"),
        choice("card_prefix_suffix_type", card_prefix_suffix_type, Storage::U32, AFFIX_TYPES,
               "how both card affixes are written"),
        affix("card_prefix", card_prefix, "card_prefix_suffix_type",
              "bytes output before a card number"),
        affix("card_suffix", card_suffix, "card_prefix_suffix_type",
              "bytes output after a card number"),
    };
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

} // namespace

const std::vector<FieldInfo> &parameterFields()
{
    // C++ runs this initialisation once even when threads arrive together. As the table never
    // changes afterwards, the pointers from findField stay valid until the program's statics are
    // destroyed.
    static const std::vector<FieldInfo> table = buildTable();
    return table;
}

const FieldInfo *findField(const std::string &name)
{
    for (const FieldInfo &f : parameterFields())
        if (name == f.name)
            return &f;
    return nullptr;
}

const FieldInfo *findField(const Field &range)
{
    // Offset and width must both agree; a range that only overlaps a field or lies inside it finds
    // nothing.
    for (const FieldInfo &f : parameterFields())
        if (f.range.offset == range.offset && f.range.width == range.width)
            return &f;
    return nullptr;
}

uint32_t writingCommand(const FieldInfo &f)
{
    // The slice must contain the whole field, so one that straddles two slices gets 0. When
    // several slices contain it, the earliest entry in COMMANDS wins, which makes the order of
    // that table count.
    for (const CommandInfo &c : COMMANDS)
        if (c.data != Payload::None && f.range.offset >= c.slice.offset &&
            f.range.end() <= c.slice.end())
            return c.id;
    return 0;
}

std::string valueName(const FieldInfo &f, uint32_t value)
{
    for (const FieldValueName &v : f.values)
        if (v.value == value)
            return v.name;
    // The result is empty both for an unlisted value and for a listed one without a name, so it
    // cannot tell whether a value is allowed.
    return {};
}

int valuePosition(const FieldInfo &f, int64_t value)
{
    // `value` is 64 bits wide so that a negative number matches no entry instead of wrapping to a
    // large unsigned one.
    for (size_t i = 0; i < f.values.size(); ++i)
        if (f.values[i].value == value)
            return int(i);
    const int64_t first = f.values.empty() ? 0 : f.values.front().value;
    // For output_type, whose list starts at 1, value 12 gives 11 and value 0 gives -1. A bit rate
    // of 9600 is listed and returns its index 10, not 9600 - 110.
    const int64_t position = value - first;
    // 4294967295 minus 1 does not fit an int and so gives -1, the same number as a value one below
    // the first.
    return position >= INT_MIN && position <= INT_MAX ? int(position) : -1;
}

uint32_t valueAtPosition(const FieldInfo &f, int position)
{
    if (position >= 0 && size_t(position) < f.values.size())
        return f.values[size_t(position)].value;
    const uint32_t first = f.values.empty() ? 0 : f.values.front().value;
    // Unsigned arithmetic wraps: with a first value of 1, position -1 adds 0xFFFFFFFF and yields
    // 0. This undoes valuePosition for lists of consecutive values.
    return first + uint32_t(position);
}

const char *toString(FieldKind k)
{
    // Without a default label, compilers can warn when a new FieldKind has no case; the "?" below
    // serves numbers outside the enumeration.
    switch (k) {
    case FieldKind::Integer:
        return "integer";
    case FieldKind::Choice:
        return "choice";
    case FieldKind::Flag:
        return "flag";
    case FieldKind::Ipv4:
        return "ipv4";
    case FieldKind::Text:
        return "text";
    case FieldKind::Affix:
        return "affix";
    }
    return "?";
}

} // namespace proto
