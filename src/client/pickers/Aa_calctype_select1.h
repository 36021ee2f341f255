// 选择计算方式: the picker of a line's calculation type (CalcType), opened from the column
// by_calctype of the order, quote and outsourcing line grids. The four types are one
// constant table; the caller reads SelectedCalcType() when Accepted and writes it into the
// line's calctype.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;

namespace xh::client {

class SortedListView;

// One calculation type: its code (0 数量x单价, 1 份数x单价, 2 面积x数量x单价, 3 长边x数量x单价),
// caption and explanation.
struct CalcTypeRow {
    int code;
    QString caption;
    QString explanation;
};
// The four types in code order, made once for the process.
const QList<CalcTypeRow> &CalcTypeRows();

class TForm_AA_Calctype_Select1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Calctype_Select1(QWidget *parent = nullptr);

    bool Accepted = false;

    SortedListView *ListView1;
    QPushButton *BitBtn4; // 确定(&O)
    QPushButton *BitBtn1; // 取消(&C)

    // The code of the selected row; -1 when no row is selected.
    int SelectedCalcType() const;

public slots:
    void FormShow();
    void BitBtn4Click();
    void BitBtn1Click();
    void ListView1DblClick();

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace xh::client
