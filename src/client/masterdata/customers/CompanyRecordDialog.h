// What the customer editor and the supplier/outsourcer editor share: both edit one row of
// aa_company. The name, mnemonic code and number above the pages; on 基本信息 the category,
// salesman and area lookups and the contact, address, web, credit and balance fields; the
// 自定义 page with its five user fields; the last-update line under the pages; the mnemonic
// code made from the name, the web address opened by "...", the name and number checks.
// Each editor lays out its own 基本信息 page from these controls and adds its own pages.
#pragma once

#include "client/frames/records/MasterFields.h"
#include "client/frames/records/MasterRecordDialog.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace xh::client {

// What differs between the two editors.
struct CompanyEditorKind {
    QString word;       // "客户" / "单位": names the name, the number and the user fields
    QString key;        // "Customer" / "Provider": the window Form_AA_<key>_Edit1; in lower case the
                        // category tree aa_<key>type, its column <key>typeid and the view v_aa_<key>list
    QString title;      // "客户资料"
    QString recordName; // names the record in messages: "客户"
    QString addRight;   // 客户目录's 新增
    QString editRight;  // 客户目录's 修改
    MasterSaveSpec save;
};

// A control of the 基本信息 grid with its caption to the left; span counts the grid columns the
// control takes (a pair of caption and control is two).
struct CompanyCell {
    QString caption;
    QWidget *field;
    int span = 1;
    Qt::Alignment captionAlignment = {};
};
using CompanyRow = QList<CompanyCell>;

// The words and tables a kind gives.
struct CompanyEditorTexts {
    QString name;      // "客户名称"
    QString code;      // "客户编号"
    QString userField; // the caption of a user field, %1 its number: "客户自定义%1："
    QString typeTable; // "aa_customertype"
    QString typeKey;   // its key and the record's column: "customertypeid"
    QString typeMissing; // a category typed that is none: "该客户类别不存在，请重新选择！"
};

class CompanyRecordDialog : public MasterRecordDialog {
    Q_OBJECT
public:
    QLineEdit *Edit1;  // name
    QLineEdit *Edit24; // 助记码
    QLineEdit *Edit2;  // number
    QTabWidget *PageControl1;
    QWidget *TabSheet1; // 基本信息
    QWidget *TabSheet3; // 自定义
    QWidget *Panel1;    // the controls of 基本信息 (and the lookup lists)
    QComboBox *BoxType;
    QComboBox *BoxSalesman;
    QComboBox *BoxArea;
    QLineEdit *Edit4;  // 联系电话
    QLineEdit *Edit17; // 联系人
    QLineEdit *Edit8;  // 地址
    QLineEdit *Edit9;  // 邮编
    QLineEdit *Edit12; // 网址
    QToolButton *SpBCustomer1; // opens the web address
    QLineEdit *Edit11; // E_Mail
    QLineEdit *Edit13; // QQ
    QLineEdit *Edit21; // 信用金额
    QLineEdit *Edit6;  // 信用天数
    QLineEdit *Edit23; // 应收款
    QLineEdit *Edit25; // 应付款
    QLineEdit *Edit26; // 往来余款
    QLineEdit *ZDY1;
    QLineEdit *ZDY2;
    QLineEdit *ZDY3;
    QLineEdit *ZDY4;
    QLineEdit *ZDY5;
    QLabel *LB_UpdateLog;

public slots:
    void Edit1Exit();
    void Edit24Exit();
    void SpBCustomer1Click();

protected:
    CompanyRecordDialog(const CompanyEditorKind &kind, QWidget *parent);

    // The name, code and number above the pages, then the empty page control; returns the
    // body's layout, to which addUpdateLog adds the last line.
    QVBoxLayout *buildCompanyFrame();
    // TabSheet1 with Panel1 and the shared controls made (not placed); returns Panel1's grid.
    QGridLayout *buildBasicPanel();
    // Lays out the grid of 基本信息 in three pairs of caption and control a row: the shared
    // rows (category, salesman and area first; web address, e-mail and QQ fourth; the three
    // balances sixth) around the kind's own second, third and fifth rows (ownRows, in order), then the remark
    // over the whole width and the flags under it.
    void layOutBasicPanel(QGridLayout *g, const QList<CompanyRow> &ownRows, const CompanyCell &remark,
                          const QList<QCheckBox *> &flags);
    // Adds the 自定义 page (TabSheet3) as the next tab.
    void addUserFieldsPage();
    void addUpdateLog(QVBoxLayout *body);
    // Binds the category, salesman and area lookups (Enter after each moves to the next
    // given control), the record's fields and the three balance fields shown only.
    void bindCompanyFields(const EditorFields &fields, QWidget *afterType, QWidget *afterArea);
    // The name must be given; the number too when an existing record is saved.
    bool checkNameAndNumber(int mode);

    void recordShown(const RecordRow &row) override;
    void afterInsert() override;
    QWidget *firstField() const override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    const CompanyEditorTexts texts_;
};

} // namespace xh::client
