// 产品资料: the editor of one product (aa_goods) with its storage warehouses and their
// stock limits (存放仓库), its commission method and range lines (区间提成设置) and the
// prices of its outsourcers (外协厂商价格). The window of a product (Openable::Product, which
// RegisterProductForms registers); the shared master-record behaviour (load, change
// test, save, previous/next over the caller's rows) is MasterRecordDialog's.
//
// An operator under the restriction on outsourcer prices (OutsourcerPricesHidden) sees no
// page 外协厂商价格 and a blank, read-only 默认外协价: the prices are neither read nor sent.
#pragma once

#include "client/frames/records/MasterRecordDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace xh::client {

class BillLineGrid;

class TForm_AA_Goods_Edit1 : public MasterRecordDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Goods_Edit1(QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 产品名称
    QLineEdit *Edit17; // 助记码
    QLineEdit *Edit2;  // 产品编号
    QTabWidget *PageControl1;
    QWidget *TabSheet1; // 基本信息
    QWidget *TabSheet2; // 外协厂商价格
    QWidget *TabSheet3; // 存放仓库
    QWidget *TabSheet4; // 区间提成设置
    QWidget *TabSheet5; // 自定义
    QWidget *Panel2;
    QLineEdit *Edit19; // 原厂编号
    QComboBox *BoxType;
    QComboBox *BoxGoodsFlag;
    QComboBox *BoxGoodCalctype;
    QLabel *Label37; // ？ next to 计算方式
    QLineEdit *Edit14; // 项目宽
    QLineEdit *Edit15; // 项目高
    QComboBox *ComboBox1; // 材料类型
    QLineEdit *Edit16;    // 材料厚度
    QComboBox *ComboBox2; // 工艺要求
    QComboBox *ComboBox3; // 装订要求
    QLineEdit *Edit4;     // 型号
    QLineEdit *BoxProducingarea;
    QComboBox *BoxUnit;
    QComboBox *BoxBand;
    QComboBox *BoxColor;
    QComboBox *BoxStock1;
    QLineEdit *Edit9;  // 参考进价
    QLineEdit *Edit10; // 参考售价
    QComboBox *BoxProvider;
    QLineEdit *Edit11; // 默认外协价
    QLineEdit *Edit12; // 项目成本价
    QLineEdit *Edit13; // 安装成本价
    QComboBox *BoxDispatchFlag;
    QLabel *Label5;    // 提成金额：
    QLineEdit *Edit5;  // 提成金额
    QLabel *Label6;    // 提成比例：
    QLineEdit *Edit6;  // 提成比例
    QLineEdit *Edit3;  // 送货提成
    QLineEdit *Edit24; // 安装提成
    QLineEdit *Edit7;  // 条码
    QLineEdit *Edit8;  // 备注
    QCheckBox *CheckBox1; // 自加工标志
    QCheckBox *CheckBox2; // 设计员提成标志
    QCheckBox *CheckBox3; // 制作员提成标志
    QCheckBox *CheckBox4; // 送货员提成标志
    QCheckBox *CheckBox7; // 安装员提成标志
    QCheckBox *CheckBox6; // 允许负库存标志
    QCheckBox *CheckBox5; // 停用标志
    QLineEdit *ZDY1;
    QLineEdit *ZDY2;
    QLineEdit *ZDY3;
    QLineEdit *ZDY4;
    QLineEdit *ZDY5;
    QLabel *LB_UpdateLog;

    BillLineGrid *DBGridEh1;   // 存放仓库
    BillLineGrid *DBGridEh2;   // 区间提成设置 (read-only)
    BillLineGrid *DBGridEh3;   // 外协厂商价格
    QToolButton *SpeedButton3; // 新增 (warehouses)
    QToolButton *SpeedButton5; // 删除 (warehouses)
    QToolButton *SpeedButton4; // 新增 (outsourcers)
    QToolButton *SpeedButton6; // 删除 (outsourcers)
    QToolButton *SpeedButton34; // 新增 (range line)
    QToolButton *SpeedButton35; // 修改 (range line)
    QToolButton *SpeedButton36; // 删除 (range line)
    xh::data::ClientDataSet *ClientDataSet1; // warehouses (v_aa_partstorelist)
    xh::data::ClientDataSet *ClientDataSet2; // commission ranges (aa_goodsdispatchcfg)
    xh::data::ClientDataSet *ClientDataSet3; // outsourcer prices (v_aa_goodsproviderpricelist)

    // Whether the outsourcer prices are kept from this operator (fixed when the dialog is made).
    bool pricesHidden() const { return pricesHidden_; }

public slots:
    void Edit1Exit();
    void Edit17Exit();
    void Label37Click();
    void BoxDispatchFlagChange();
    // Sets 提成金额 and 提成比例 by the method chosen: the one it does not use is "0" and read-only, grey.
    void ApplyCommissionFieldRules();
    void SpeedButton3Click();
    void SpeedButton5Click();
    void SpeedButton4Click();
    void SpeedButton6Click();
    void SpeedButton34Click();
    void SpeedButton35Click();
    void SpeedButton36Click();

protected:
    bool checkEntries(int mode) override;
    void recordShown(const RecordRow &row) override;
    void recordCleared() override;
    void afterInsert() override;
    QWidget *firstField() const override;
    bool readsDetail(int i) const override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    QWidget *buildBasicPage();
    QWidget *buildGridPage(const char *name, BillLineGrid *&grid, const QList<QToolButton *> &buttons);
    void bindFields();
    void buildEnterChain();
    void fillWordLists();
    void openRangeLine(int mode);

    bool pricesHidden_;
};

} // namespace xh::client
