// 业务明细: one business order shown in full, read-only. 基本信息 lists the header as titled
// values (客户总欠款 and 毛利 left out for an operator under the restrictions that hide them;
// the server sends him neither value in any case); nine further tabs list the order's lines,
// pictures and documents, production, delivery and installation staff, materials used,
// commission lines, reward and penalty lines and operator log, each read again whenever it
// is chosen. 下载 on the 图文 tab saves a file where the operator chooses.
//
// Every window that shows an order opens it the same way: ShowOrderViewer(owner, serviceid).
#pragma once

#include <QDialog>
#include <QList>

class QMenu;
class QAction;
class QTabWidget;
class QTableWidget;

namespace xh {
struct DataSet;
}

namespace xh::client {

class TForm_SS_Detail1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_SS_Detail1(QWidget *parent = nullptr);

    qint64 ServiceId = 0;

    QTabWidget *PageControl1;
    QTableWidget *ValueListEditor1; // 基本信息: 标题, 内容
    // The grids of pages 1 to 9, in page order: 项目, 图文, 制作员, 送货员, 安装员, 使用材料,
    // 提成明细, 奖惩明细, 操作日志.
    QList<QTableWidget *> Grids;
    QMenu *PopupMenu4;  // on the 图文 grid
    QAction *N1;        // 下载

    // The header rows the operator may see, in order (title, field); 44 or fewer.
    static QList<std::pair<QString, QString>> HeaderRows();

public slots:
    void FormShow();
    void PageControl1Change(int index);
    void N1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadPage(int index);
    bool shown_ = false;
};

// Opens the viewer of the order modally (maximized) and frees it.
void ShowOrderViewer(QWidget *owner, qint64 serviceId);

} // namespace xh::client
