// CsvTable: one column of the translation table language.csv as read from
// disk: line number -> text. Cells are split at commas, empty cells dropped,
// no quoting; only lines ended by a line feed count, and a carriage return
// before the line feed is dropped. Only what the dialog can show is kept:
// lines 1 to LAST_LINE, the one column asked for, each cell cut to CELL_BYTES.
// Plain C++, no widgets.
#pragma once

#include "protocol/files.h"

#include <map>
#include <string>

class CsvTable
{
public:
    enum {
        LAST_LINE = 511,
        CELL_BYTES = 255,
        // A table of 511 lines in a few languages stays far below this.
        MAX_FILE_BYTES = 1024 * 1024,
    };

    // Reads column `column` of the file; false when it is missing, not a
    // regular file, larger than MAX_FILE_BYTES or unreadable (Status() says
    // which); the table is then empty.
    bool Load(const std::string &path, int column);
    // Parses text already in memory, as Load does with the file's content.
    void Parse(const std::string &content, int column);

    // The cell at line `line` (from 1) of the column read; nullptr if none.
    const std::string *Cell(int line) const;
    const std::string &Path() const { return m_path; }
    proto::FileStatus Status() const { return m_status; }
    const std::map<int, std::string> &Lines() const { return m_lines; }

private:
    std::map<int, std::string> m_lines;
    std::string m_path;
    proto::FileStatus m_status = proto::FileStatus::Missing;
};
