// 账户余额查询 (TForm_AC_Chargeaccount_Query1): the modal list of every settlement account with
// its balance as the books keep it (v_aa_chargeaccount: the sum of the account's movements,
// docs/BOOKS.md), in the server's order by 类别. Stopped accounts are listed too, in magenta.
// It only reads: four fixed columns, 刷新 (F5), 导出Excel under its own right, 退出.
//
//     TForm_AC_Chargeaccount_Query1 balances(this);
//     balances.exec();
#pragma once

#include "client/frames/ListFrame.h"

#include <QDialog>

namespace xh::client {

class TForm_AC_Chargeaccount_Query1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AC_Chargeaccount_Query1(QWidget *owner);

    ListFrame *List;           // ListView1 within it
    QToolButton *SpBtClose;    // 退出
    QAction *N6;               // 刷新
    QAction *N8;               // 导出Excel
};

} // namespace xh::client
