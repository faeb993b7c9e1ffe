// CVarnelDlg: the text table from language.csv, its assignment to the form,
// the language kept in config.ini and the right-click language menu.
#include "varnel/varneldlg.h"

#include "varnel/csvtable.h"
#include "varnel/formattemplate.h"

#include <cstdio>
#include <cstring>

namespace
{

// Line of the text table -> control that shows it.
struct TextUse {
    // Index into m_texts, so it must stay below TEXT_LINES.
    int line;
    int id;
};

const TextUse kTextUses[] = {
    {2, IDC_SEARCH_DEVICE},
    {3, IDC_GET_PARAMETERS},
    {4, IDC_GROUP_NETWORK},
    {5, IDC_LABEL_IP},
    {7, IDC_LABEL_NETMASK},
    {9, IDC_LABEL_GATEWAY},
    {11, IDC_LABEL_DNS1},
    {12, IDC_LABEL_DNS2},
    {6, IDC_LABEL_NET_MODE},
    {8, IDC_LABEL_SERVER_ADDR},
    {10, IDC_LABEL_SERVER_PORT},
    {13, IDC_LABEL_HTTP_LANGUAGE},
    {14, IDC_GROUP_FORMATS},
    {15, IDC_LABEL_OUTPUT_TYPE},
    {16, IDC_LABEL_CARD_INPUT},
    {17, IDC_LABEL_ENTER},
    {19, IDC_LABEL_BAUD_RATE},
    {21, IDC_LABEL_PARITY},
    {22, IDC_LABEL_NEWLINE},
    {23, IDC_LABEL_DATA_BITS},
    {24, IDC_LABEL_STOP_BITS},
    {25, IDC_LABEL_CODE_FORMAT},
    {26, IDC_GROUP_EXTERNAL},
    {27, IDC_LABEL_RESTART},
    {28, IDC_LABEL_WORK_MODE},
    {28, IDC_LABEL_WORK_MODE2},
    {29, IDC_LABEL_BUZZER},
    {30, IDC_LABEL_LIGHT},
    {31, IDC_GROUP_CODE_AFFIXES},
    {32, IDC_LABEL_CODE_AFFIX_TYPE},
    {32, IDC_LABEL_CARD_AFFIX_TYPE},
    {33, IDC_LABEL_CODE_PREFIX},
    {33, IDC_LABEL_CARD_PREFIX},
    {34, IDC_LABEL_CODE_SUFFIX},
    {34, IDC_LABEL_CARD_SUFFIX},
    {35, IDC_GROUP_CARD_AFFIXES},
    {36, IDC_LABEL_CARD_FORMAT},
    {37, IDC_GROUP_WIEGAND},
    {38, IDC_LABEL_LOW_PULSE},
    {39, IDC_LABEL_HIGH_PULSE},
    {40, IDC_GROUP_CODE_OPTIONS},
    {41, IDC_LABEL_CARD_NUMBER_FORMAT},
    {42, IDC_LABEL_ENCRYPT},
    {43, IDC_LABEL_NTP_ADDR},
    {44, IDC_LABEL_USAGE_COUNT},
    {45, IDC_LABEL_BACKUP_ADDR},
    {46, IDC_LABEL_NET_PROTOCOL},
    {47, IDC_LABEL_OUTPUT_FROM_DIGIT},
};

// One caption shared by all the Set buttons; ApplyTexts writes it in a loop over kSetButtons
// instead of through kTextUses.
const int kSetCaptionLine = 48;
const int kTitleLine = 93;
// Status text when config.ini could not record a language pick.
const int kNotSavedLine = 95;

// Built-in texts for format lines that cannot be used as they stand.
const char kSentFallback[] = "Sent to %d.%d.%d.%d";
// A fallback must take exactly the values its caller passes, here two integers from
// FormatPortsText.
const char kPortsFallback[] = "Local port %d, reader port %d";
// Takes the name first and then four octets, the order FormatSelectedText passes them in.
const char kSelectedFallback[] = "%s  %d.%d.%d.%d";
const char kNotSavedFallback[] = "The language could not be saved";
// Status text when config.ini is there but cannot be read.
const int kIniProblemLine = 100;
// Chinese is named because LoadTexts falls back to language 1, the number the Chinese menu item
// saves.
const char kIniProblemFallback[] = "config.ini unreadable; in Chinese";

// Status text when language.csv is there but cannot be read; built in, as the
// table is what failed.
const char *tableProblemText(proto::FileStatus why)
{
    // LoadTexts calls this only after ruling out Ok and Missing, so the default covers the
    // remaining read failures.
    switch (why) {
    case proto::FileStatus::NotRegular:
        return "language.csv is not a regular file; texts not loaded";
    case proto::FileStatus::TooLarge:
        return "language.csv is larger than 1 MiB; texts not loaded";
    default:
        return "language.csv could not be read; texts not loaded";
    }
}

} // namespace

// Fills m_texts for the language in force and notes a file problem for ShowFileProblem. Only lines
// the table yields are overwritten; any other line keeps its earlier content.
void CVarnelDlg::LoadTexts()
{
    const CString directory = ProgramDirectory();
    const CString tablePath = directory + "/language.csv";
    m_iniPath = directory + "/config.ini";

    // GetPrivateProfileInt returns just a number, so a failure shows only in the last error.
    // Clearing it first keeps an older error from being blamed on config.ini, also when an unsaved
    // pick means the file is not read.
    SetLastError(ERROR_SUCCESS);
    const int language = m_unsavedLanguage != 0
                             ? m_unsavedLanguage
                             : int(GetPrivateProfileInt("themes", "language", 1, m_iniPath));
    // Fetched at once, before the trace output or the table load can change the last error.
    const DWORD iniError = GetLastError();
    m_language = language;
    m_menuLanguage = language;

    char trace[2048];
    snprintf(trace, sizeof trace, "path:%s language:%d\n", (LPCTSTR)m_iniPath, language);
    OutputDebugStringA(trace);

    CsvTable table;
    table.Load(tablePath.str(), language);
    for (const auto &line : table.Lines()) {
        // Indexes from 512 up have no row in m_texts and are dropped.
        if (line.first >= TEXT_LINES)
            continue;
        const std::string &cell = line.second;
        // At most 255 bytes are copied, leaving room for the closing zero: a 300-byte cell loses
        // its last 45 bytes.
        const size_t length = cell.size() < TEXT_SIZE - 1 ? cell.size() : TEXT_SIZE - 1;
        memcpy(m_texts[line.first], cell.data(), length);
        m_texts[line.first][length] = '\0';
    }

    // A file that is there but could not be read is named in the status bar;
    // a missing one is not (the texts are then simply empty, the language 1).
    m_fileProblem = CString();
    // A problem with the table takes precedence, so only one file is named even when both failed.
    if (table.Status() != proto::FileStatus::Ok && table.Status() != proto::FileStatus::Missing)
        m_fileProblem = tableProblemText(table.Status());
    else if (iniError == ERROR_BAD_FILE_TYPE || iniError == ERROR_FILE_TOO_LARGE ||
             iniError == ERROR_ACCESS_DENIED)
        m_fileProblem =
            m_texts[kIniProblemLine][0] ? m_texts[kIniProblemLine] : kIniProblemFallback;
}

void CVarnelDlg::ShowFileProblem()
{
    // The bar pointer starts as null, so a call before the bar exists does nothing.
    if (m_pStatusBar && !m_fileProblem.IsEmpty())
        m_pStatusBar->SetText(m_fileProblem, 0, 0);
}

void CVarnelDlg::ApplyTexts()
{
    // Must run first, since the title, labels and captions below are all taken from m_texts.
    LoadTexts();
    SetWindowText(m_texts[kTitleLine]);
    for (const TextUse &use : kTextUses)
        SetDlgItemText(use.id, m_texts[use.line]);
    for (int id : kSetButtons)
        SetDlgItemText(id, m_texts[kSetCaptionLine]);
    // Puts the controls back to their defaults, so switching the language also discards what was
    // entered or read into the form.
    ResetControls();
}

// Returns 0 when both entries were written and -1 otherwise. The menu mark moves to the new
// language in either case.
int CVarnelDlg::SaveLanguage(int language)
{
    m_menuLanguage = language;
    const CString iniPath = ProgramDirectory() + "/config.ini";
    char value[16];
    snprintf(value, sizeof value, "%d", language);
    // Both writes are attempted before either result is looked at. If only the version entry
    // fails, the pick still counts as unsaved and is kept in m_unsavedLanguage.
    const BOOL versionWritten =
        WritePrivateProfileString("Version_Info", "Version", "20171001", iniPath);
    const BOOL languageWritten = WritePrivateProfileString("themes", "language", value, iniPath);
    if (versionWritten && languageWritten) {
        // The file is current again, so the next LoadTexts may read the language from it.
        m_unsavedLanguage = 0;
        return 0;
    }
    // The pick still holds for this run: the next load of the texts must not
    // read the old language back from the file.
    m_unsavedLanguage = language;
    return -1;
}

void CVarnelDlg::ShowLanguageNotSaved()
{
    if (m_pStatusBar)
        m_pStatusBar->SetText(
            m_texts[kNotSavedLine][0] ? m_texts[kNotSavedLine] : kNotSavedFallback, 0, 0);
}

void CVarnelDlg::OnRButtonDown(UINT nFlags, CPoint point)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_LANGUAGE_CHINESE, "中文");
    menu.AppendMenu(MF_STRING, ID_LANGUAGE_ENGLISH, "英文");
    // Only 1 marks the Chinese item; any other number read from config.ini marks English.
    menu.CheckMenuRadioItem(ID_LANGUAGE_CHINESE, ID_LANGUAGE_ENGLISH,
                            m_menuLanguage == 1 ? ID_LANGUAGE_CHINESE : ID_LANGUAGE_ENGLISH,
                            MF_BYCOMMAND);
    // The click comes in client coordinates but the menu wants screen coordinates. A copy is
    // converted so that the base class still gets the original point.
    CPoint screen = point;
    ClientToScreen(&screen);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    CDialogEx::OnRButtonDown(nFlags, point);
    menu.DestroyMenu();
}

void CVarnelDlg::OnLanguageChinese()
{
    // Saving comes before ApplyTexts, because LoadTexts takes the language from config.ini or
    // m_unsavedLanguage. The failure message comes last, so its text is already in the new
    // language.
    const int saved = SaveLanguage(1);
    ApplyTexts();
    if (saved != 0)
        ShowLanguageNotSaved();
}

void CVarnelDlg::OnLanguageEnglish()
{
    // Follows the same order as OnLanguageChinese, with 2 as the language number.
    const int saved = SaveLanguage(2);
    ApplyTexts();
    if (saved != 0)
        ShowLanguageNotSaved();
}

CString CVarnelDlg::FormatSentText(BYTE a, BYTE b, BYTE c, BYTE d) const
{
    const int values[4] = {a, b, c, d};
    return CString(FormatTemplate::FormatIntegers(m_texts[88], kSentFallback, 4, values));
}

CString CVarnelDlg::FormatPortsText(int localPort, int searchPort) const
{
    const int values[2] = {localPort, searchPort};
    return CString(FormatTemplate::FormatIntegers(m_texts[92], kPortsFallback, 2, values));
}

CString CVarnelDlg::FormatSelectedText(LPCTSTR name, BYTE a, BYTE b, BYTE c, BYTE d) const
{
    const int values[4] = {a, b, c, d};
    return CString(
        FormatTemplate::FormatTextAndIntegers(m_texts[94], kSelectedFallback, name, 4, values));
}
