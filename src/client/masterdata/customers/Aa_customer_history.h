// 客户历史业务: every business-order line of one customer (v_aa_customerhistory), the
// newest order first, each line in the colour of its order's stage, with a keyword
// search. The customer list opens it to look; the order entry forms open it to pick: they
// read Accepted and the ticked lines (TickedDetailIds) after it closes.
#pragma once

#include "client/foundation/lists/ListColumnLayout.h"

#include <QColor>
#include <QDialog>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;

namespace xh::client {

class ListRowsModel;
class PanelStatusBar;
class CustomerHistorySortModel;

class TForm_AA_Customer_History : public QDialog {
    Q_OBJECT
public:
    static inline const QString GridName = QStringLiteral("客户历史业务");

    explicit TForm_AA_Customer_History(QWidget *parent = nullptr);

    // Set by the opener before showing.
    int CustomerId = 0;
    // Set by 确定 when the list holds a row.
    bool Accepted = false;

    int CurrentRow = 0; // the selected row, from 1; 0 for none
    int TickedCount() const;
    QString ListCondition;
    QString ListFieldList;
    ListColumnSlots ColumnSlots;
    int SortColumn = -1;
    bool SortAsText = true;
    int SortFlip = 1;

    QLabel *Label1;
    QLineEdit *Edit1;
    QToolButton *SpeedButton3; // 查询
    QToolButton *SpeedButton4; // 确定
    QToolButton *SpeedButton1; // 单据
    QToolButton *SpeedButton2; // 导出
    QToolButton *SpBtClose;    // 退出
    QTableView *ListView1;
    QMenu *PopupMenu1;
    QAction *N1; // 全选
    QAction *N2; // 全清
    QAction *N3; // 反选
    QAction *N7; // 表格列配置
    PanelStatusBar *StatusBar1;

    ListRowsModel *rowsModel() const { return model_; }
    // The order line ids (servicedetailid) of the ticked rows, in the order shown.
    QList<int> TickedDetailIds() const;
    // The order (serviceid) of a row as shown, 0 when it has none.
    int serviceIdAt(int row) const;

    // The text colour of an order stage (billstate); invalid for the default colour.
    static QColor StageColor(int billstate);
    // The condition of a search for the typed text (quotes doubled here).
    static QString KeywordCondition(int customerId, const QString &typed);

    // The order viewer (业务明细) the 单据 button and a double click open; until one is
    // set, 单据 stays disabled and a double click does nothing.
    using OrderViewer = std::function<void(QWidget *owner, int serviceId)>;
    static void SetOrderViewer(OrderViewer viewer);

public slots:
    void FormShow();
    void LoadListColumns();
    void LoadListPage();
    void SpeedButton3Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void SpBtCloseClick();
    void N1Click();
    void N2Click();
    void N3Click();
    void N7Click();
    void ListView1ColumnClick(int column);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updatePanels();
    int selectedRow() const;
    void selectRow(int row);

    ListRowsModel *model_;
    CustomerHistorySortModel *sorter_;
};

// Opens the history of the customer modally (maximized) and frees it.
void ShowCustomerHistory(QWidget *owner, int customerId);

} // namespace xh::client
