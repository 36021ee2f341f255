// 客户资料: the editor of one customer (aa_company) with its delivery addresses
// (aa_companyadr). Opened by the customer list and the pickers through
// OpenCustomerEditor (CustomerEditorOpener.h); the shared master-record behaviour (load,
// change test, save, previous/next over the caller's rows) is MasterRecordDialog's.
#pragma once

#include "client/masterdata/common/MasterRecordDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QToolButton;

namespace xh::data {
class ClientDataSetModel;
}

namespace xh::client {

class BlankableDateEdit;

class TForm_AA_Customer_Edit1 : public MasterRecordDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Customer_Edit1(QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 客户名称
    QLineEdit *Edit24; // 助记码
    QLineEdit *Edit2;  // 客户编号
    QTabWidget *PageControl1;
    QWidget *TabSheet1; // 基本信息
    QWidget *TabSheet3; // 自定义
    QWidget *TabSheet4; // 地址列表
    QWidget *Panel1;
    QComboBox *BoxType;
    QComboBox *BoxSalesman;
    QComboBox *BoxArea;
    QLineEdit *Edit17; // 联系人
    BlankableDateEdit *MaskEdit1; // 出生日期
    QLineEdit *Edit4;  // 联系电话
    QLineEdit *Edit8;  // 地址
    QLineEdit *Edit9;  // 邮编
    QLineEdit *Edit12; // 网址
    QToolButton *SpBCustomer1;
    QLineEdit *Edit11; // E_Mail
    QLineEdit *Edit13; // QQ
    QLineEdit *Edit15; // 优惠折扣
    QLineEdit *Edit21; // 信用金额
    QLineEdit *Edit6;  // 信用天数
    QLineEdit *Edit23; // 应收款
    QLineEdit *Edit25; // 应付款
    QLineEdit *Edit26; // 往来余款
    QLineEdit *Edit14; // 备注
    QCheckBox *CheckBox1; // 同为厂商标志
    QCheckBox *CheckBox5; // 同为外协标志
    QCheckBox *CheckBox3; // 停用标志
    QLineEdit *ZDY1;
    QLineEdit *ZDY2;
    QLineEdit *ZDY3;
    QLineEdit *ZDY4;
    QLineEdit *ZDY5;
    QLabel *LB_UpdateLog;
    QTableView *DBGridEh2;
    QToolButton *SpeedButton34; // 新增
    QToolButton *SpeedButton35; // 修改
    QToolButton *SpeedButton36; // 删除
    xh::data::ClientDataSet *ClientDataSet2;
    xh::data::ClientDataSetModel *DataSource2;

public slots:
    void Edit1Exit();
    void Edit24Exit();
    void SpBCustomer1Click();
    void SpeedButton34Click();
    void SpeedButton35Click();
    void SpeedButton36Click();

protected:
    bool checkEntries(int mode) override;
    ColumnValues fixedInsertColumns(const QString &today) const override;
    void recordShown(const RecordRow &row) override;
    void recordCleared() override;
    void afterInsert() override;
    QWidget *firstField() const override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void bindFields();
    void buildEnterChain();
    void openAddressEditor(int editMode);
};

} // namespace xh::client
