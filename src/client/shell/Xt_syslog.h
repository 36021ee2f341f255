// 系统日志: the server's system log (v_xt_log) newest first, page by page, searched by one
// keyword; ticked (or the selected) entries are deleted from xt_log one by one, and the
// list exports to Excel. Administrators only (the server refuses the deletes of others).
#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace xh::client {

class PanelStatusBar;

// The WHERE text of a search for the keyword: empty for an empty keyword, otherwise the
// keyword (its quotes doubled) in the LIKE patterns of the five searched columns.
QString SysLogSearchFilter(const QString &keyword);

class TForm_XT_SysLog : public QWidget {
    Q_OBJECT
public:
    explicit TForm_XT_SysLog(QWidget *parent = nullptr);

    // List columns: the caption column first, then the sub-items.
    enum Column { ColByOp, ColOpDate, ColBillCode, ColOpContent, ColumnCount };
    // The entry's logid is kept on the caption column's item under this role.
    static constexpr int LogIdRole = Qt::UserRole + 1;

    int CurrentPage = 1;
    int PageCount = 0;
    int PagingOn = 1;
    QString SearchFilter;
    int CurrentRowNumber = 0;
    int TickedCount = 0;

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *SpeedButton3; // 查询
    QPushButton *SpBtClose;    // 退出
    QTableView *ListView1;
    QStandardItemModel *ListModel;
    QPushButton *SpBtFirst;
    QPushButton *SpBtPrior;
    QPushButton *SpBtNext;
    QPushButton *SpBtLast;
    QPushButton *SpBtAll;
    PanelStatusBar *StatusBar1;
    QMenu *PopupMenu1;
    QAction *N6;  // 刷新
    QAction *N2;  // 全选
    QAction *N3;  // 全清
    QAction *N13; // 反选
    QAction *N10; // 删除
    QAction *N8;  // 导出Excel

    // The logid of a list row, 0 for none.
    qint64 logIdAt(int row) const;
    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);

public slots:
    void FormShow();
    void LoadSysLogPage();
    void SpeedButton3Click();
    void SpBtFirstClick();
    void SpBtPriorClick();
    void SpBtNextClick();
    void SpBtLastClick();
    void SpBtAllClick();
    void N6Click();
    void N2Click();
    void N3Click();
    void N13Click();
    void N10Click();
    void N8Click();
    void SpBtCloseClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPageButtons(bool first, bool prior, bool next, bool last);
    void writeRowPanels();
    void selectRow(int row);
    void sortByColumn(int column);
    bool shownOnce_ = false;
    bool loading_ = false; // rows being added: the tick count is set afterwards
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace xh::client
