// 新增资料: the small modal dialog in which a bill adds a trading partner in one step when
// the partner typed into it does not exist yet: name, category, contact, phone, address
// and the three partner flags, saved as one aa_company row that the server numbers
// (AA_Insert2, CompanyQuickAdd.h).
//
// The caller makes it as its child, ticks the flag of its partner kind (and usually locks
// it), fills in the typed name (and its phone and address where it has them), calls
// exec(), and only when Saved reads NewCompanyId and the four texts; then it frees it.
//
// The category tree follows 客户标志: customer categories while it is ticked, supplier
// categories otherwise; the chosen category is stored with the partner.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace xh::client {

class EnterChain;
class LookupBoxes;
struct CompanyQuickAddValues;

class TForm_AA_Company_Edit1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Company_Edit1(QWidget *parent = nullptr);

    QWidget *Panel1;      // the input panel; the category tree drops down on it
    QLineEdit *Edit1;     // 名称
    QComboBox *BoxType;   // 类别
    QLineEdit *Edit2;     // 联系人
    QLineEdit *Edit4;     // 联系电话
    QLineEdit *Edit3;     // 地址
    QCheckBox *CheckBox1; // 客户标志
    QCheckBox *CheckBox2; // 厂商标志
    QCheckBox *CheckBox3; // 外协标志
    QPushButton *BitBtn2; // 保存(&S)
    QPushButton *BitBtn3; // 取消(&C)
    LookupBoxes *Lookups;

    // Set only once the server has inserted the partner.
    bool Saved = false;
    // The companyid of the inserted partner.
    int NewCompanyId = 0;
    // The category chosen in BoxType, 0 for none.
    qint64 CategoryId() const;
    // The category table the tree shows now: aa_customertype or aa_providertype.
    QString CategoryTable() const;

    // What a save would send.
    CompanyQuickAddValues Values() const;

public slots:
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void followCustomerFlag();

    EnterChain *chain_;
    QString treeTable_;
};

} // namespace xh::client
