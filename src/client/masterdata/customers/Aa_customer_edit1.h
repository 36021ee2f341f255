// 客户资料: the editor of one customer (aa_company) with its delivery addresses
// (aa_companyadr). Opened by the customer list and the pickers through
// OpenCustomerEditor (CustomerEditorOpener.h); what it shares with the supplier editor is
// CompanyRecordDialog's, the shared master-record behaviour (load,
// change test, save, previous/next over the caller's rows) is MasterRecordDialog's.
#pragma once

#include "CompanyRecordDialog.h"

class QCheckBox;
class QLineEdit;
class QTableView;
class QToolButton;

namespace xh::data {
class ClientDataSetModel;
}

namespace xh::client {

class BlankableDateEdit;

class TForm_AA_Customer_Edit1 : public CompanyRecordDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Customer_Edit1(QWidget *parent = nullptr);

    QWidget *TabSheet4; // 地址列表
    BlankableDateEdit *MaskEdit1; // 出生日期
    QLineEdit *Edit15; // 优惠折扣
    QLineEdit *Edit14; // 备注
    QCheckBox *CheckBox1; // 同为厂商标志
    QCheckBox *CheckBox5; // 同为外协标志
    QCheckBox *CheckBox3; // 停用标志
    QTableView *DBGridEh2;
    QToolButton *SpeedButton34; // 新增
    QToolButton *SpeedButton35; // 修改
    QToolButton *SpeedButton36; // 删除
    xh::data::ClientDataSet *ClientDataSet2;
    xh::data::ClientDataSetModel *DataSource2;

public slots:
    void SpeedButton34Click();
    void SpeedButton35Click();
    void SpeedButton36Click();

protected:
    bool checkEntries(int mode) override;
    ColumnValues fixedInsertColumns(const QString &today) const override;
    void recordCleared() override;

private:
    void buildForm();
    void buildEnterChain();
    void openAddressEditor(int editMode);
};

} // namespace xh::client
