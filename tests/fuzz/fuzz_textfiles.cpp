// The two text files varnel reads from its directory, language.csv and
// config.ini, and the format lines of the text table, fed with arbitrary bytes.
#include "varnel/csvtable.h"
#include "varnel/formattemplate.h"
#include "varnel/platform/profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string content(reinterpret_cast<const char *>(data), size);

    // The text table as each column is read, and every cell tried as each of
    // the format lines.
    const int values[4] = {192, 168, 0, 1};
    for (int column : {1, 2, 7}) {
        CsvTable table;
        table.Parse(content, column);
        for (const auto &line : table.Lines()) {
            const std::string &cell = line.second;
            check(line.first >= 1 && line.first <= CsvTable::LAST_LINE);
            check(!cell.empty() && cell.size() <= CsvTable::CELL_BYTES); // empty cells are dropped
            check(cell.find(',') == std::string::npos && cell.find('\n') == std::string::npos);
            const char *text = cell.c_str();
            FormatTemplate::Matches(text, "dddd");
            FormatTemplate::FormatIntegers(text, "%d.%d.%d.%d", 4, values);
            FormatTemplate::FormatIntegers(text, "%d %d", 2, values);
            FormatTemplate::FormatIntegers(text, "%d", 1, values);
            FormatTemplate::FormatTextAndIntegers(text, "%s %d.%d.%d.%d", "name", 4, values);
        }
    }
    // The same bytes as one template line.
    FormatTemplate::FormatTextAndIntegers(content.c_str(), "%s %d.%d.%d.%d", content.c_str(), 4,
                                          values);

    // The configuration file: reading, and a write that must read back and
    // keep what another key said.
    std::string value, version;
    if (profile::Lookup(content, "themes", "language", value))
        profile::LeadingInteger(value);
    const bool hadVersion = profile::Lookup(content, "Version_Info", "Version", version);
    const std::string updated = profile::Update(content, "themes", "language", "2");
    check(profile::Lookup(updated, "themes", "language", value) && value == "2");
    std::string versionAfter;
    if (hadVersion)
        check(profile::Lookup(updated, "Version_Info", "Version", versionAfter) &&
              versionAfter == version);
    return 0;
}
