#include "varnel/csvtable.h"

namespace
{

// Cell `column` (from 1, empty cells not counted) of the line text at
// [begin, end) of `content`, cut to `limit` bytes; false when the line has fewer.
bool cellOf(const std::string &content, size_t begin, size_t end, int column, size_t limit,
            std::string &cell)
{
    int k = 0;
    while (begin <= end) {
        size_t comma = content.find(',', begin);
        if (comma == std::string::npos || comma > end)
            comma = end;
        if (comma > begin && ++k == column) {
            const size_t length = comma - begin;
            cell.assign(content, begin, length < limit ? length : limit);
            return true;
        }
        begin = comma + 1;
    }
    return false;
}

} // namespace

bool CsvTable::Load(const std::string &path, int column)
{
    m_lines.clear();
    std::vector<uint8_t> bytes;
    m_status = proto::readFileBounded(path, MAX_FILE_BYTES, bytes).status;
    if (m_status != proto::FileStatus::Ok)
        return false;
    Parse(std::string(bytes.begin(), bytes.end()), column);
    m_path = path;
    return true;
}

void CsvTable::Parse(const std::string &content, int column)
{
    m_lines.clear();
    if (column < 1)
        return;
    size_t start = 0;
    for (int lineNumber = 1; lineNumber <= LAST_LINE; ++lineNumber) {
        const size_t end = content.find('\n', start);
        // Text after the last line feed is not a line.
        if (end == std::string::npos)
            break;
        size_t stop = end;
        if (stop > start && content[stop - 1] == '\r')
            --stop;
        std::string cell;
        if (stop > start && cellOf(content, start, stop, column, CELL_BYTES, cell))
            m_lines[lineNumber] = cell;
        start = end + 1;
    }
}

const std::string *CsvTable::Cell(int line) const
{
    const auto row = m_lines.find(line);
    return row == m_lines.end() ? nullptr : &row->second;
}
