// The two text files varnel reads from its directory, language.csv and
// config.ini, and the format lines of the text table, fed with arbitrary bytes.
#include "varnel/csvtable.h"
#include "varnel/formattemplate.h"
#include "varnel/platform/profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string content(reinterpret_cast<const char *>(data), size);

    // The text table, and every cell tried as each of the three format lines.
    CsvTable table;
    table.Parse(content);
    const int values[4] = {192, 168, 0, 1};
    for (const auto &line : table.Lines()) {
        for (const auto &cell : line.second) {
            if (cell.second.empty())
                abort(); // empty cells are dropped
            const char *text = cell.second.c_str();
            FormatTemplate::Matches(text, "dddd");
            FormatTemplate::FormatIntegers(text, "%d.%d.%d.%d", 4, values);
            FormatTemplate::FormatIntegers(text, "%d %d", 2, values);
            FormatTemplate::FormatTextAndIntegers(text, "%s %d.%d.%d.%d", "name", 4, values);
        }
    }
    // The same bytes as one template line.
    FormatTemplate::FormatTextAndIntegers(content.c_str(), "%s %d.%d.%d.%d", content.c_str(), 4,
                                          values);

    // The configuration file: reading, and a write that must read back.
    std::string value;
    if (profile::Lookup(content, "themes", "language", value))
        profile::LeadingInteger(value);
    const std::string updated = profile::Update(content, "themes", "language", "2");
    if (!profile::Lookup(updated, "themes", "language", value) || value != "2")
        abort();
    return 0;
}
