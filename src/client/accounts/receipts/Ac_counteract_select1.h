// 选择单据 (TForm_AC_Counteract_Select1): the modal picker in which the receipt, payment and
// offset bills tick the open items of one trading partner and one side (receivables or
// payables) to take them as lines. It lists every open item of the partner and side at once
// (v_ac_counteract, no paging) on the list frame, in the operator's columns of the grid
// "选择未结应收应付明细", narrows them by a keyword and an optional range of 制单日期, opens the
// bill behind a row (业务明细, a double click: OpenSourceBill) and hands back the ticked items.
// It writes nothing.
//
//     TForm_AC_Counteract_Select1 picker(this);
//     picker.CompanyId = companyId;
//     picker.BillType = 0;                       // receivables
//     picker.exec();
//     if (picker.Accepted)
//         for (qint64 id : picker.TickedOpenItemIds()) ...
#pragma once

#include "client/frames/ListFrame.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QDateEdit;

namespace xh::client {

class TForm_AC_Counteract_Select1;

// The list of the picker: the list frame over the open items, asking the picker for its
// conditions and closing the picker where a list window would close itself.
class OpenItemList : public ListFrame {
    Q_OBJECT
public:
    static inline const QString GridName = QStringLiteral("选择未结应收应付明细");

    explicit OpenItemList(TForm_AC_Counteract_Select1 *picker);

    void ListView1DblClick() override;

protected:
    // The partner's items of the side: "companyid=7 and billtype=0".
    QString ShowCondition() const override;
    // The search of the picker's keyword and date range, always from the partner and side.
    std::optional<QString> QueryCondition() const override;

private:
    TForm_AC_Counteract_Select1 *picker_;
};

class TForm_AC_Counteract_Select1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AC_Counteract_Select1(QWidget *owner);

    qint64 CompanyId = 0;   // set before exec()
    int BillType = 0;       // 0 receivables, 1 payables
    bool Accepted = false;  // set by 确定 on a list with rows
    // counteractid of the ticked rows, in list order (as shown, sorted or not).
    QList<qint64> TickedOpenItemIds() const;

    // The search: "companyid=7 and billtype=0", the keyword over the bill code, the maker,
    // the department, both dates (as yyyy-mm-dd) and the remark when one is typed, and the
    // range of 制单日期 when ticked.
    QString SearchCondition() const;

    OpenItemList *List;
    QLineEdit *Edit3;               // the keyword
    QCheckBox *CheckBox1;           // 制单日期
    QDateEdit *DateTimePicker1;     // from
    QDateEdit *DateTimePicker2;     // to
    QToolButton *SpeedButton3;      // 查询
    QToolButton *ToolButton1;       // 确定
    QToolButton *ToolButton4;       // 退出
    QAction *N1;                    // 全选
    QAction *N2;                    // 全清
    QAction *N3;                    // 反选
    QAction *N5;                    // 业务明细
    QAction *N7;                    // 表格列配置

public slots:
    void ToolButton1Click();
    void N5Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool shown_ = false;
};

} // namespace xh::client
