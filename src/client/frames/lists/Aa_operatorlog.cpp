/*
 * Shows the log entries of one record in a dialog and lets the user export them. ShowOperatorLog
 * stores the record's id and kind before running the dialog, because showing it triggers the query
 * that reads both. The rows fetched become lines of text in the list, and the export works from
 * that list's model and columns instead of querying again.
 */
#include "client/frames/lists/Aa_operatorlog.h"

#include "client/frames/lists/ListExport.h"

#include <QApplication>
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/lists/SortedListView.h"

#include "platform/dataset/FieldValue.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

TForm_AA_OperatorLog::TForm_AA_OperatorLog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_AA_OperatorLog"));
    setWindowTitle(QStringLiteral("操作日志"));
    setMinimumSize(430, 500);

    SpBtAdd = new QToolButton;
    SpBtAdd->setObjectName(QStringLiteral("SpBtAdd"));
    SpBtAdd->setText(QStringLiteral("导出"));
    SpBtAdd->setAutoRaise(true);
    SpBtClose = new QToolButton;
    SpBtClose->setObjectName(QStringLiteral("SpBtClose"));
    SpBtClose->setText(QStringLiteral("退出"));
    SpBtClose->setAutoRaise(true);
    auto *top = new QHBoxLayout;
    top->addWidget(SpBtAdd);
    top->addWidget(SpBtClose);
    top->addStretch();

    ListView1 = new SortedListView;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setListColumns({{QStringLiteral("操作员"), 110}, {QStringLiteral("操作时间"), 135}, {QStringLiteral("操作事件"), 155}});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ListView1, 1);

    connect(SpBtAdd, &QToolButton::clicked, this, &TForm_AA_OperatorLog::SpBtAddClick);
    connect(SpBtClose, &QToolButton::clicked, this, &TForm_AA_OperatorLog::SpBtCloseClick);
}

void TForm_AA_OperatorLog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // skipping them avoids a second query and keeps the selected row.
    if (!e->spontaneous())
        FormShow();
}

void TForm_AA_OperatorLog::FormShow()
{
    // For record 25 of kind 1 this gives "billid=25 and logflag=1". Both values are integers, so
    // they need no quoting.
    const QString where = QStringLiteral("billid=%1 and logflag=%2").arg(LogBillId).arg(LogFlag);
    const auto rows = FetchDataSet(0, QStringLiteral("v_aa_oplog"), QStringLiteral("*"), QStringLiteral("logid asc"), 1, where);
    // Without a result the list keeps what it showed; it is cleared only once new rows are there.
    if (!rows)
        return;
    ListView1->clearRows();
    // The order must match the columns set in the constructor, as texts are placed by position.
    const QStringList fields = {QStringLiteral("by_op"), QStringLiteral("opdate"), QStringLiteral("opcontent")};
    for (int r = 0; r < rows->rowCount(); ++r) {
        QStringList texts;
        for (const QString &f : fields) {
            const int c = rows->columnIndex(f);
            // A field missing from the result gives an empty text, so the texts after it stay
            // under their own headings.
            texts << (c < 0 ? QString() : xh::data::valueToText(rows->rows[r].value(c), rows->columns[c].type));
        }
        ListView1->addRow(texts);
    }
    ListView1->selectFirst();
}

void TForm_AA_OperatorLog::SpBtAddClick()
{
    ExportList(*ListView1->model(), ExportColumnsOf(ListView1), windowTitle());
}

void TForm_AA_OperatorLog::SpBtCloseClick()
{
    reject();
}

void ShowOperatorLog(qint64 recordId, int logFlag)
{
    TForm_AA_OperatorLog dialog(QApplication::activeWindow());
    dialog.LogBillId = recordId;
    dialog.LogFlag = logFlag;
    dialog.exec();
}

} // namespace xh::client
