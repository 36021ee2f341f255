// The report window of the client: every statistical report, report drill-down and
// reminder list is a configuration of this frame (ReportDescriptor.h, docs/REPORTS.md).
//
// What the frame does for every report:
// - the condition panel at the left (MDI reports): the period (days, or years and months),
//   the conditions with their tick boxes, 统计时间点, 统计类型 and 查询; a refused period is
//   told and changes nothing;
// - the rows: one RE_AllReport with [family, code, date from, date to, condition 1,
//   condition 2, time point, "0"], shown in the columns of the operator's layout of the grid
//   (or the shipped defaults), the keys kept after the columns, and the total row of the
//   column sums; a failed report is told, and shows neither rows nor a total row;
// - sorting by a header click (the one rule of ListSort.h, the total row sorted along; the
//   report's first direction), banded rows, the panels "总记录：" and "当前行：";
// - 明细 (a drill-down of the selected row, modal) or 单据 (the bill behind it, view-only),
//   nothing on the total row; 导出, 刷新 (F5), 表格列配置, 退出 and Escape.
#pragma once

#include "client/frames/lists/ListColumnLayout.h"
#include "client/frames/report/ReportDescriptor.h"

#include <QDialog>
#include <QList>
#include <QWidget>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QMenu;
class QTableView;
class QTabWidget;
class QToolButton;
class QTreeView;
class QVBoxLayout;

namespace xh::client {

class ListSortModel;
class PanelStatusBar;
class ReportRowsModel;

class ReportFrame : public QWidget {
    Q_OBJECT
public:
    explicit ReportFrame(ReportDescriptor descriptor, QWidget *parent = nullptr);
    ~ReportFrame() override;

    const ReportDescriptor &descriptor() const { return d_; }

    // The condition panel (none in a drill-down), the button bar, the list, the status bar.
    QFrame *Panel1 = nullptr;
    QToolButton *SpeedButton3 = nullptr; // 查询
    QToolButton *SpeedButton4 = nullptr; // 更多条件... (a descriptor's moreConditions)
    QToolButton *SpeedButton1;           // 明细 or 单据
    QToolButton *SpeedButton2;           // 导出
    QToolButton *SpBtClose;              // 退出
    // A window with a tree of its own (ReportDescriptor::tree): the page control with its tree;
    // with the period in the bar (periodInBar), 查询 there; with 其它操作 (operatorMenu), that
    // button and the pop-up's entries of 明细 and 导出Excel (the buttons of both are hidden).
    QTabWidget *PageControl1 = nullptr;
    QTreeView *TreeView1 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpdOperator = nullptr;
    QAction *N9 = nullptr;
    QAction *Excel1 = nullptr;
    QTableView *ListView1;
    PanelStatusBar *StatusBar1;
    QMenu *AutoResfreshPop1;
    QAction *Refresh1; // 刷新 (F5)
    QAction *N5;       // 表格列配置
    // The period's controls: the day pickers, or the year and month lists (from year, from
    // month, to year, to month).
    QDateEdit *DateFrom1 = nullptr;
    QDateEdit *DateTo1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QComboBox *ComboBox3 = nullptr;
    QComboBox *ComboBox4 = nullptr;
    // 统计时间点 and 统计类型: the checked button's id is the index.
    QButtonGroup *TimePointGroup = nullptr;
    QButtonGroup *GroupingGroup = nullptr;

    // The report state: what the last 查询 (or the opening) made of the panel; 刷新 and the
    // drill-downs use it as it stands.
    QString ReportWhere;
    QString ReportWhere2;
    QString DateFrom;
    QString DateTo;
    ListColumnSlots ColumnSlots;
    QString FieldList; // the keys, then the columns' fields (what a report read from a view asks for)
    int CurrentRow = 0;

    // The tick box and value controls of a condition by their names.
    QCheckBox *conditionBox(const QString &name) const;
    QWidget *conditionValue(const QString &name) const;

    // The index of 统计时间点 and of 统计类型 (0 without them).
    int timePointIndex() const;
    int groupingIndex() const;
    // The code and the grid name of the current 统计类型.
    int reportCode() const;
    QString gridName() const;

    // The columns of the grid for the current 统计类型.
    void LoadListColumns();
    // Asks the server for the report under the state and shows it (above).
    void LoadReportRows();
    // 查询: the period checked and the state made from the panel, then the rows; false when
    // the period was refused.
    bool Query();
    // The keys of a row as shown, and whether it is the total row.
    QStringList rowKeys(int shownRow) const;
    bool isTotalRow(int shownRow) const;
    int rowCount() const;
    int selectedRow() const; // as shown, -1 for none
    void selectRow(int shownRow);
    // The texts of a row as shown.
    QStringList rowTexts(int shownRow) const;
    ListSortModel *sortModel() const { return sorted_; }
    ReportRowsModel *rowsModel() const { return model_; }

    // 明细 (the drill-down of the selected row) and 单据 (its bill).
    void OpenDrillDown();
    void OpenReportBill();
    // Closes the window (its sub-window, or the drill-down's dialog).
    void CloseWindow();

public slots:
    void FormShow();
    void SpeedButton3Click();
    // 更多条件...: the dialog's condition in place of the panel's; cancelled, nothing changes.
    void SpeedButton4Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Refresh1Click();
    void N5Click();
    // A click on a node of the tree: its condition, then the rows (nothing without a node).
    void TreeView1Click();
    void ListView1ColumnClick(int column);

signals:
    // After every load, failed or not.
    void rowsLoaded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildForm();
    void buildTree();
    void buildPeriodBar(QHBoxLayout *bar);
    void buildConditionPanel(QVBoxLayout *panel);
    void buildPeriod(QVBoxLayout *panel);
    QGroupBox *buildRadioGroup(const QString &name, const QString &caption, const QStringList &items, QButtonGroup **group);
    void setDefaults();
    // The state from the panel; with check, a refused period is told and changes nothing.
    bool takeConditions(bool check);
    void fillYears();
    void updateRowPanel();
    bool columnsEveryLoad() const;

    ReportDescriptor d_;
    ReportRowsModel *model_;
    ListSortModel *sorted_;
    QList<QCheckBox *> boxes_;
    QList<QWidget *> values_;
    bool shown_ = false;
    QString treeWhere_; // the selected node's condition
};

// A drill-down's window: the frame of its descriptor as a modal dialog, maximized.
class ReportDrillDown : public QDialog {
    Q_OBJECT
public:
    ReportDrillDown(ReportDescriptor descriptor, const QString &where, QWidget *owner);
    ReportFrame *Frame;
};

} // namespace xh::client
