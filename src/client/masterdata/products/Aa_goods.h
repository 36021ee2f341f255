// 产品目录: the product list, an MDI child opened by the main menu (N230) after the browse
// right (产品目录's 浏览). The list frame set up with the product view, its picture icon, the
// category tree of aa_goodstype and twelve search modes, plus 新增/修改/复制产品 through the
// product editor, 删除 of ticked products, the batch updates of category, kind, brand,
// default warehouse and flags, 添加/删除存放仓库, 图片管理, label printing (打印) and the
// combined query (高级查询, the stock panel, StockConditionsForm).
#pragma once

#include "client/foundation/helpers/SetList.h"
#include "client/frames/ListFrame.h"

class QAction;
class QMenu;

namespace xh::client {

// The frame's settings of the product list.
ListFrameConfig GoodsListConfig();

class TForm_AA_Goods : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_AA_Goods(QWidget *parent = nullptr);

    QToolButton *SpeedButton4; // 高级查询
    QToolButton *SpBtAdd;      // 新增
    QToolButton *SpBtEdit;     // 修改
    QToolButton *SpBtDelete;   // 删除
    QToolButton *SpdPrint1;    // 打印
    QAction *N10; // 复制产品
    QAction *N9;  // 图片管理
    QAction *N20; // 更新产品类别
    QAction *N22; // 更新产品属性
    QAction *N23; // 更新产品品牌
    QAction *N14; // 更新默认仓库
    QAction *N21; // 更新产品标志
    QAction *N4;  // 添加存放仓库
    QAction *N15; // 删除存放仓库
    // The label styles of the last 打印 are the frame's PM_Print (rebuilt at every click).

    // Sends the SET list (with this client's time and operator appended) for each ticked
    // row, or the selected one; rewrites each updated row from the server.
    void UpdateTickedRows(const SetList &set);
    // op 0 adds, op 1 removes one storage warehouse of each ticked row, or the selected one.
    void ChangeProductStores(int op);
    // Prints the labels of the list's present condition with one style.
    void PrintProductLabels(int recId);
    // The entries that open the product editor or the picture manager are enabled only
    // while those windows can be opened.
    void UpdateOpenerEntries();

public slots:
    void SpBtAddClick();
    void SpBtEditClick();
    void SpBtDeleteClick();
    void ListView1DblClick() override;
    void N10Click();
    void N9Click();
    void N20Click();
    void N22Click();
    void N23Click();
    void N14Click();
    void N21Click();
    void N4Click();
    void N15Click();
    void SpdPrint1Click();
    void SpeedButton4Click();

protected:
    QString TreeCondition(const NODEDATA &node, bool root) const override;
    std::optional<QString> QueryCondition() const override;
    void showEvent(QShowEvent *event) override;

private:
    bool mayUpdate() const;
    void openEditor(int editMode);
};

} // namespace xh::client
