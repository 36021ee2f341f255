// Bill printing: the client's report engine with its three functions and its five data
// links, PrintBill (one routine for every bill, label and list print) and
// FillPrintStyles (the print-style box of a bill form). Styles come from the table
// PrintConfig of print.mdb, templates from the folder Print of the application folder.
#pragma once

#include "platform/report/ReportEngine.h"

#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;

namespace xh::client {

// The report engine of the data module. Made on first use with AmtToCN, NumToCN and
// AmtToNum registered, frxReport1UserFunction as their handler, and the report data sets
// frxDBDataset1 to frxDBDataset5 reading CltPrint1 to CltPrint5 of ShareDM1 (never closed
// by the engine).
xh::report::ReportEngine &frxReport1();

// Registers the three functions, in order, with their declarations, categories and
// descriptions, and sets the handler.
void registerReportFunctions(xh::report::ReportEngine &engine);

// The functions' handler: the name is compared in upper case; any other name gives an
// invalid value (printed as nothing).
QVariant frxReport1UserFunction(const QString &methodName, const QVariantList &params);

// Prints one bill (billId, empty text), labels or a list (billId 0, text = the list's
// WHERE condition) with the style recId: previews it when the account set says so,
// otherwise prints it on the template's printer with its copies. Data set k of the style
// (k < qty, at most five) is asked for with PR_Print and opened into CltPrint(k+1).
// design true opens the report designer modally on the loaded template with the opened
// data sets instead, and stops there; the memos Title and Myinfo stay as the template has
// them, and saving in the designer writes the style's file.
// A failing server call raises xh::transport::CallError, as every other server call of
// the client; a missing style, a missing template file (MissingTemplateText; in design
// mode the designer starts it empty), an unusable template or a report that cannot be laid
// out or printed are told to the user, and nothing is asked of the server.
void PrintBill(bool design, qint64 billId, const QString &text, int recId);

struct SignInState;
// The company's contact line of the memo Myinfo: every label, empty values included, the
// parts set apart by two full-width blanks.
QString CompanyContactLine(const SignInState &s);

// "报表文件不存在或丢失！" with the style and the file of the Print folder it names.
QString MissingTemplateText(const QString &styleName, const QString &printFile);

// Fills box with the styles of the bill kind (flag1, flag2): text stylename, data RecID;
// default styles first, then by creation number; the first is selected.
void FillPrintStyles(int flag1, int flag2, QComboBox *box);
// The same for a bill whose styles are of several kinds (the in/out bill: 入库单 and 出库单),
// default styles first, then by kind and creation number.
void FillPrintStyles(int flag1, const QList<int> &flag2s, QComboBox *box);

} // namespace xh::client
