// 厂商/外协资料: the editor of one supplier or outsourcer (aa_company) with its contact
// persons (aa_linkman), edited in place in the grid of 联系人组. Opened by the supplier
// list, the supplier picker and 新增厂商... of the trading-partner picker through
// OpenProviderEditor (ProviderEditorOpener.h); the shared master-record behaviour (load,
// change test, save, previous/next over the caller's rows) is MasterRecordDialog's.
#pragma once

#include "client/masterdata/common/MasterRecordDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace xh::client {

class BillLineGrid;

class TForm_AA_Provider_Edit1 : public MasterRecordDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Provider_Edit1(QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 单位名称
    QLineEdit *Edit24; // 助记码
    QLineEdit *Edit2;  // 单位编号
    QTabWidget *PageControl1;
    QWidget *TabSheet1; // 基本信息
    QWidget *TabSheet2; // 联系人组
    QWidget *TabSheet3; // 自定义
    QWidget *Panel1;
    QComboBox *BoxType;
    QComboBox *BoxSalesman;
    QComboBox *BoxArea;
    QLineEdit *Edit4;  // 联系电话
    QLineEdit *Edit17; // 联系人
    QLineEdit *Edit8;  // 地址
    QLineEdit *Edit9;  // 邮编
    QLineEdit *Edit12; // 网址
    QToolButton *SpBCustomer1;
    QLineEdit *Edit11; // E_Mail
    QLineEdit *Edit13; // QQ
    QLineEdit *Edit21; // 信用金额
    QLineEdit *Edit6;  // 信用天数
    QLineEdit *Edit23; // 应收款
    QLineEdit *Edit25; // 应付款
    QLineEdit *Edit26; // 往来余款
    QPlainTextEdit *Edit14; // 备注
    QCheckBox *CheckBox11; // 厂商/供应商
    QCheckBox *CheckBox5;  // 外协厂商标志
    QCheckBox *CheckBox1;  // 同为客户标志
    QCheckBox *CheckBox3;  // 停用标志
    QLineEdit *ZDY1;
    QLineEdit *ZDY2;
    QLineEdit *ZDY3;
    QLineEdit *ZDY4;
    QLineEdit *ZDY5;
    QLabel *LB_UpdateLog;
    BillLineGrid *DBGridEh4;     // 联系人组
    QToolButton *SpeedButton3;   // 新增
    QToolButton *SpeedButton5;   // 删除
    xh::data::ClientDataSet *ClientDataSet4;

    bool recordChanged() const override;

public slots:
    void Edit1Exit();
    void Edit24Exit();
    void SpBCustomer1Click();
    void SpeedButton3Click();
    void SpeedButton5Click();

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
    QWidget *buildBasicPage();
    QWidget *buildLinkmanPage();
    void bindFields();
    void buildEnterChain();
};

} // namespace xh::client
