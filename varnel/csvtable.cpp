#include "varnel/csvtable.h"

#include <cstdio>

bool CsvTable::Load(const std::string &path)
{
    m_lines.clear();
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::string content;
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        content.append(chunk, n);
    fclose(f);
    Parse(content);
    m_path = path;
    return true;
}

void CsvTable::Parse(const std::string &content)
{
    m_lines.clear();
    int lineNumber = 1;
    size_t start = 0;
    for (;;) {
        const size_t end = content.find('\n', start);
        // Text after the last line feed is not a line.
        if (end == std::string::npos)
            break;
        size_t length = end - start;
        if (length > 0 && content[end - 1] == '\r')
            --length;
        if (length > 0) {
            const std::vector<std::string> cells = SplitLine(content.substr(start, length));
            std::map<int, std::string> &row = m_lines[lineNumber];
            for (size_t k = 0; k < cells.size(); ++k)
                row[int(k) + 1] = cells[k];
        }
        start = end + 1;
        if (lineNumber == 0x7fffffff)
            break;
        ++lineNumber;
    }
}

std::vector<std::string> CsvTable::SplitLine(const std::string &line)
{
    std::vector<std::string> cells;
    size_t start = 0;
    while (start <= line.size()) {
        size_t comma = line.find(',', start);
        if (comma == std::string::npos)
            comma = line.size();
        if (comma > start)
            cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return cells;
}

const std::string *CsvTable::Cell(int line, int column) const
{
    const auto row = m_lines.find(line);
    if (row == m_lines.end())
        return nullptr;
    const auto cell = row->second.find(column);
    return cell == row->second.end() ? nullptr : &cell->second;
}
