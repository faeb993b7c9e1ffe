// varnel's dialog under flood (bench/flood/run): the real dialog, offscreen. At
// one second it searches as a user would; when the real reader R1 is listed it
// selects it, reads its parameters, and then presses the buzzer's Set. Prints
// the figures of probe.h (no test tab here: report_ms is always -1).
//
//   bench_flood_varnel SECONDS
#include "bench/flood/probe.h"
#include "varnel/varneldlg.h"

#include <QApplication>
#include <QTest>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    RegisterVarnelResources();
    CVarnelDlg dlg;
    if (!dlg.Create(CVarnelDlg::IDD) || !dlg.m_socketReady) {
        std::fprintf(stderr, "the dialog could not open its socket\n");
        return 1;
    }
    const auto press = [&dlg](int id) {
        QTest::mouseClick(dlg.GetDlgItem(id)->m_hWnd, Qt::LeftButton);
    };
    qint64 listedMs = -1, readMs = -1;
    bool searched = false, asked = false, written = false;
    flood::Probe probe([&](qint64 t) {
        if (!searched && t >= 1000) {
            searched = true;
            press(IDC_SEARCH_DEVICE);
        }
        if (listedMs < 0) {
            int line = -1;
            for (int i = 0; i < dlg.m_deviceList.GetCount() && line < 0; ++i) {
                CString text;
                dlg.m_deviceList.GetText(i, text);
                if (text == "R1")
                    line = i;
            }
            if (line >= 0) {
                listedMs = t;
                dlg.m_deviceList.SetCurSel(line);
                dlg.m_paramsReceived = 0;
                asked = true;
                press(IDC_GET_PARAMETERS);
            }
        }
        if (asked && readMs < 0 && dlg.m_paramsReceived)
            readMs = t;
        if (readMs >= 0 && !written) {
            written = true;
            press(IDC_SET_BUZZER);
        }
    });
    probe.ready();
    probe.run(seconds);
    probe.print(dlg.m_deviceList.GetCount(), listedMs, readMs, -1);
    return 0;
}
