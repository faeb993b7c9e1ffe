// CsvTable: the translation table language.csv as read from disk: line number
// -> column number -> text. Cells are split at commas, empty cells dropped, no
// quoting; only lines ended by a line feed count, and a carriage return before
// the line feed is dropped. Plain C++, no widgets.
#pragma once

#include <map>
#include <string>
#include <vector>

class CsvTable
{
public:
    // Reads the file; false when it cannot be opened (the table stays empty).
    bool Load(const std::string &path);
    // Parses text already in memory, as Load does with the file's content.
    void Parse(const std::string &content);
    // The non-empty cells of one line, in order.
    static std::vector<std::string> SplitLine(const std::string &line);

    // The cell at line `line`, column `column` (both from 1); nullptr if none.
    const std::string *Cell(int line, int column) const;
    const std::string &Path() const { return m_path; }
    const std::map<int, std::map<int, std::string>> &Lines() const { return m_lines; }

private:
    std::map<int, std::map<int, std::string>> m_lines;
    std::string m_path;
};
