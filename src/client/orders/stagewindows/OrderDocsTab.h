// The 图文 tab of the stage windows: the pictures and documents of the selected order
// (v_ss_docdetail, the operator's columns of "<window>明细2"), with 新增, 修改, 删除, 下载 and
// 批量新增. Each window gives the rights it tests (OrderDocsRights); a window that only lists
// and downloads hides the editing buttons.
//
// 新增 and 修改 open 图文信息 (TForm_SS_Docdetail_Edit1), which writes the saved row into
// the list itself; 删除 sends the delete and takes the row out without reading the list
// again; 下载 saves the unpacked file where the operator chooses; 批量新增 opens 批量新增图文
// and reads the tab again afterwards. Only the uploader changes or deletes a file (the
// server holds him to it as well). Every failure is told: a refused or failed delete, and a
// download that fails on the way, finds no file, or cannot be written.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QTableView;
class QToolButton;

namespace xh::client {

class ListFrame;
class OrderListWindow;

// 下载 of one picture or document of an order: the save dialog proposing the name it was
// attached under, then its stored file fetched, unpacked and written there. Every failure
// is told (the call, a missing file, the write).
void DownloadOrderDoc(QWidget *parent, const QString &userName, const QString &storedName);

struct OrderDocsRights {
    bool editable = true;    // 新增, 修改, 删除, 批量新增 are shown
    QString editRight;       // tested by them; empty: none
    QString editRefusal;
    QString downloadRight;   // tested by 下载; empty: none
    QString downloadRefusal;
};

class OrderDocsTab : public QWidget {
    Q_OBJECT
public:
    // gridName: the tab's column layout ("业务确认明细2"); selectedOrder gives the order
    // selected in the window's list, 0 for none.
    OrderDocsTab(const QString &gridName, OrderDocsRights rights, std::function<qint64()> selectedOrder, QWidget *parent = nullptr);

    // Adds the tab to the window as its page "图文" (TabSheet1), filled for the selected order
    // when shown. Returns the tab.
    static OrderDocsTab *AddTo(OrderListWindow &window, const QString &gridName, OrderDocsRights rights);

    QToolButton *SpBtAdd;      // 新增
    QToolButton *SpBtEdit;     // 修改
    QToolButton *SpBtDelete;   // 删除
    QToolButton *SpeedButton5; // 下载
    QToolButton *SpeedButton1; // 批量新增
    ListFrame *DocList;        // the rows (its list ListView3), keyed by docdetailid
    QTableView *ListView3;

    // The order whose files are listed (0: none).
    qint64 OrderId = 0;
    // Lists the order's files (0 clears the list); a failed read leaves the rows as they were.
    void Load(qint64 orderId);

public slots:
    void SpBtAddClick();
    void SpBtEditClick();
    void SpBtDeleteClick();
    void SpeedButton5Click();
    void SpeedButton1Click();

private:
    bool allowed(const QString &right, const QString &refusal) const;
    // The selected file's row as shown, -1 for none.
    int selectedFile() const;
    // The selected file for a change or delete: the right first, then a selected row, then
    // the operator's own upload (else notMine is shown); -1 when there is none such.
    int ownSelectedFile(const QString &notMine) const;
    void openEditor(int mode, int row);

    OrderDocsRights rights_;
    std::function<qint64()> selectedOrder_;
};

} // namespace xh::client
