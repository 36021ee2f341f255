// 操作日志: the operation log of one record (v_aa_oplog), opened by ShowOperatorLog with
// the record's id and its kind (LogFlag: 1 purchase orders, 3 business orders, ...).
#pragma once

#include <QDialog>

class QToolButton;

namespace xh::client {

class SortedListView;

class TForm_AA_OperatorLog : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AA_OperatorLog(QWidget *parent = nullptr);

    qint64 LogBillId = 0;
    int LogFlag = 0;

    QToolButton *SpBtAdd;
    QToolButton *SpBtClose;
    SortedListView *ListView1;

public slots:
    void FormShow();
    void SpBtAddClick();
    void SpBtCloseClick();

protected:
    void showEvent(QShowEvent *e) override;
};

// Opens 操作日志 modally for one record of a kind (its LogFlag) and frees it.
void ShowOperatorLog(qint64 recordId, int logFlag);

} // namespace xh::client
