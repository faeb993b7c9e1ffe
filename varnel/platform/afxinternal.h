// What the files of the platform layer share among themselves and the dialog
// code never uses.
#pragma once

#include "varnel/platform/dlgtemplate.h"
#include "varnel/platform/wintypes.h"

#include <QRect>
#include <QString>

class QWidget;

// Property holding a child window's control id.
constexpr char kAfxCtrlIdProperty[] = "afxCtrlId";

// Gives a child window its control id and enters it in its parent's index of
// controls by id, which GetDlgItem reads.
void AfxSetCtrlId(QWidget *control, int id);

// Window text of each kind of widget lives in a different place; the controls
// file knows them all.
void AfxSetWidgetText(QWidget *widget, const QString &text);
QString AfxWidgetText(const QWidget *widget);

// Creates the widget of one template row as a child of `parent`.
QWidget *AfxCreateControl(const DialogItem &item, QWidget *parent, const QRect &rect,
                          int closedComboHeight);

// Text in the system code page (UTF-8 here), NULL as empty.
QString AfxFromAnsi(LPCTSTR text);

// A list box's widget with its notifications to the dialog (listbox.cpp).
class QListWidget;
QListWidget *AfxCreateListBox(QWidget *parent);

// The text of a status bar's first part; nothing for any other widget
// (statusbar.cpp).
void AfxSetStatusBarText(QWidget *widget, const QString &text);
QString AfxStatusBarText(const QWidget *widget);

// Sends WM_COMMAND with a notification code from a control to its dialog.
void AfxNotifyParent(QWidget *control, WORD code);

// True while a message box of the layer is open (no nested notifications then).
bool AfxInModalMessage();
