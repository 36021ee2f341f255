// 厂商/外协资料: the editor of one supplier or outsourcer (aa_company) with its contact
// persons (aa_linkman), edited in place in the grid of 联系人组. Opened by the supplier
// list, the supplier picker and 新增厂商... of the trading-partner picker through
// OpenProviderEditor (ProviderEditorOpener.h); what it shares with the customer editor is
// CompanyRecordDialog's, the shared master-record behaviour (load,
// change test, save, previous/next over the caller's rows) is MasterRecordDialog's.
#pragma once

#include "CompanyRecordDialog.h"

class QCheckBox;
class QPlainTextEdit;
class QToolButton;

namespace xh::client {

class BillLineGrid;

class TForm_AA_Provider_Edit1 : public CompanyRecordDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Provider_Edit1(QWidget *parent = nullptr);

    QWidget *TabSheet2; // 联系人组
    QPlainTextEdit *Edit14; // 备注
    QCheckBox *CheckBox11; // 厂商/供应商
    QCheckBox *CheckBox5;  // 外协厂商标志
    QCheckBox *CheckBox1;  // 同为客户标志
    QCheckBox *CheckBox3;  // 停用标志
    BillLineGrid *DBGridEh4;     // 联系人组
    QToolButton *SpeedButton3;   // 新增
    QToolButton *SpeedButton5;   // 删除
    xh::data::ClientDataSet *ClientDataSet4;

    bool recordChanged() const override;

public slots:
    void SpeedButton3Click();
    void SpeedButton5Click();

protected:
    bool checkEntries(int mode) override;
    ColumnValues fixedInsertColumns(const QString &today) const override;
    void recordCleared() override;

private:
    void buildForm();
    void buildBasicPage();
    QWidget *buildLinkmanPage();
    void buildEnterChain();
};

} // namespace xh::client
