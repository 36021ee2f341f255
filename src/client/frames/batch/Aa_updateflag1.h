// 更新标志: the yes/no flags a list sets or clears on many rows at once. Each row of the
// dialog is one flag; a ticked row is written, with 1 when its result shows "√" (a double
// click toggles it) and 0 otherwise. The list appends its own time and operator.
#pragma once

#include "client/foundation/helpers/SetList.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace xh::client {

struct UpdateFlagRow {
    QString caption;
    QString field;
};
// The flags of a mode: 0 customers, 1 suppliers and outsourcers, 2 products.
QList<UpdateFlagRow> UpdateFlag1Rows(int mode);

class TForm_AA_UpdateFlag1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AA_UpdateFlag1(QWidget *parent = nullptr);

    int UpdateMode = 0;  // set by the opener
    SetList FlagSetList; // "outflag=0,useflag=1" after 确定
    bool Accepted = false;

    QTreeView *ListView1;
    QStandardItemModel *FlagRows;
    QLabel *Label1;
    QPushButton *BitBtn4; // 确定(&O)
    QPushButton *BitBtn1; // 取消(&C)

    // Ticks a row (the flag is written) and sets its result (true: "√").
    void setFlag(int row, bool ticked, bool result);

public slots:
    void FormShow();
    void ListView1DblClick();
    void BitBtn4Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void paintRows();
};

} // namespace xh::client
