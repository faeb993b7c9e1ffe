// varnel's half of tools_agree.sh. Searches, reads the one reader and presses
// the Set buttons of every group tavrin shows too, waiting for each
// acknowledgement:
//   tools_agree_varnel echo    writes back what the form shows, unchanged
//   tools_agree_varnel write   first puts other values into every group
#include "varnel_traces.h"
#include "varneldlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace
{

// Polls the condition while the event loop runs. It is evaluated once more after the loop, so a
// condition that comes true during the last wait still counts although the time is up.
bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool write = app.arguments().contains(QStringLiteral("write"));
    QTemporaryDir dir;
    QFile table(dir.filePath(QStringLiteral("language.csv")));
    if (!table.open(QIODevice::WriteOnly))
        return 2;
    table.write(varneltest::markerTable());
    // Closing flushes the buffered bytes, so the table is complete on disk before the dialog is
    // created.
    table.close();
    // Points the module path into the temporary directory, next to language.csv. This has to
    // happen before the dialog is constructed.
    AfxSetModuleFileName(dir.filePath(QStringLiteral("varnel")).toUtf8().constData());

    CVarnelDlg dlg;
    // Status 2 stands for a failed setup, a missing socket included; status 1 is kept for a reader
    // that does not answer as expected.
    if (!dlg.Create(CVarnelDlg::IDD) || !dlg.m_socketReady)
        return 2;
    const auto status = [&dlg] { return QString::fromUtf8(dlg.m_pStatusBar->GetText(0)); };
    // Sends a mouse press and release to the widget behind the control id, so the dialog's own
    // click handling runs.
    const auto click = [&dlg](int id) {
        QTest::mouseClick(dlg.GetDlgItem(id)->m_hWnd, Qt::LeftButton);
    };
    click(IDC_SEARCH_DEVICE);
    if (!waitFor([&] { return dlg.m_deviceList.GetCount() == 1; })) {
        std::fprintf(stderr, "varnel: %d readers listed\n", dlg.m_deviceList.GetCount());
        return 1;
    }
    // The wait above left exactly one line, so row 0 is the reader. It is selected first because
    // the click passes on nothing but the button id.
    dlg.m_deviceList.SetCurSel(0);
    click(IDC_GET_PARAMETERS);
    if (!waitFor([&] { return dlg.m_paramsReceived == 1; })) {
        std::fprintf(stderr, "varnel: the reader's parameters did not arrive\n");
        return 1;
    }

    if (write) {
        dlg.m_serverAddrEdit.SetWindowText("varnel.example");
        dlg.m_serverPortEdit.SetWindowText("8081");
        dlg.m_httpLanguageCombo.SetCurSel(3);
        dlg.m_outputTypeCombo.SetCurSel(8); // TCP
        dlg.m_cardInputCombo.SetCurSel(3);
        dlg.m_enterCombo.SetCurSel(1);
        dlg.m_newlineCombo.SetCurSel(1);
        // Type 0 goes with hex digits, so 0d0a stands for two bytes. The card affixes below take
        // the other case, type 1 with plain text.
        dlg.m_codeAffixTypeCombo.SetCurSel(0);
        dlg.m_codePrefixEdit.SetWindowText("0d0a");
        dlg.m_codeSuffixEdit.SetWindowText("0a");
        dlg.m_lightCombo.SetCurSel(1);
        dlg.m_workModeCombo.SetCurSel(2);
        dlg.m_buzzerCombo.SetCurSel(1);
        dlg.m_lowPulseEdit.SetWindowText("300");
        dlg.m_highPulseEdit.SetWindowText("1600");
        dlg.m_baudRateCombo.SetCurSel(16); // 128000
        dlg.m_dataBitsCombo.SetCurSel(1);  // 7
        dlg.m_stopBitsCombo.SetCurSel(1);  // 2
        dlg.m_parityCombo.SetCurSel(1);
        dlg.m_codeFormatCombo.SetCurSel(3);
        dlg.m_restartCombo.SetCurSel(2);
        dlg.m_cardFormatCombo.SetCurSel(1);
        dlg.m_cardAffixTypeCombo.SetCurSel(1);
        dlg.m_cardPrefixEdit.SetWindowText("CARD:");
        dlg.m_cardSuffixEdit.SetWindowText(";");
    }
    // Every group that tavrin shows as well (not the hidden option, the cloud
    // group or the code options of the newer readers).
    const int buttons[] = {IDC_SET_OUTPUT_FORMAT, IDC_SET_CARD_INPUT,  IDC_SET_KEYBOARD,
                           IDC_SET_CODE_PREFIX,   IDC_SET_CODE_SUFFIX, IDC_SET_LIGHT,
                           IDC_SET_WORK_MODE,     IDC_SET_BUZZER,      IDC_SET_WIEGAND,
                           IDC_SET_SERIAL,        IDC_SET_RESTART,     IDC_SET_CARD_AFFIXES,
                           IDC_SET_NETWORK};
    for (int id : buttons) {
        // Every group is acknowledged with the same L75, so the old text must go first; otherwise
        // the wait would succeed at once on the previous button's answer.
        dlg.m_pStatusBar->SetText("", 0, 0);
        click(id);
        // The first button without an acknowledgement ends the run with status 1, and the groups
        // after it are not sent.
        if (!waitFor([&] { return status() == QLatin1String("L75"); })) {
            std::fprintf(stderr, "varnel: button %d not acknowledged (%s)\n", id,
                         qPrintable(status()));
            return 1;
        }
    }
    // Reached only when all 13 buttons were acknowledged, so unlike the tavrin tool this line has
    // no failed form.
    std::printf("varnel %s: done\n", write ? "write" : "echo");
    return 0;
}
