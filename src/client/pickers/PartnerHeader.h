// The partner header of a bill form: the bill's trading partner (a customer, a supplier or an
// outsourcer) in a lookup box with "..." beside it (the partner picker), his balance (what
// the books say: a customer's ar, what he owes; a supplier's or outsourcer's ap), and
// 业务部门 and 业务员 that follow him. Every bill form with a partner configures one
// (PartnerHeaderConfig: which kind of partner, its captions, object names and places,
// whether it shows the balance and offers the picker, its quick add) and keeps the ids in
// its own members:
//
//     PartnerHeaderConfig supplier(PartnerKind::Supplier);
//     supplier.place(FieldAt(Area::Header, 1, 2), FieldAt(Area::Header, 1, 3), FieldAt(Area::Header, 1, 4),
//                    FieldAt(Area::Header, 2, 1));
//     Partner = new PartnerHeader(this, supplier, &ProviderId, &DepartmentId, &SalesmanId);
//     Partner->fields(BoxProvider, SpBCustomer1, Edit6, BoxDepartment, BoxSalesman);
//     ...
//     Partner->addLookups(BoxDepartment, Edit2, BoxInvoice); // successors: the partner, 业务员, an empty list
//
// What it does for the form:
// - the three lookup boxes as rows of the form's lookup boxes: the partners of the kind's
//   flag in v_aa_company (the first ten by code, searched by name, pinyin initials, code,
//   address, phone and the name or initials run on into the phone; an empty list moves on,
//   without a word, to where the form says),
//   业务部门 (the departments in use) and 业务员 (the salesmen, of the department chosen);
//   a taken partner brings his department and salesman (none included, but a customer who has
//   none leaves the bill's), his balance and the contact fields the form has; a taken salesman
//   brings his department;
// - "..." (SpBCustomer1): 选择客户 for a customer, 选择厂商 for a supplier or an outsourcer
//   offering the suppliers, or the outsourcers, alone (the kind the save takes);
//   the partner is taken only once his row is read again (a failed read is reported and
//   keeps the partner shown), with his balance and contact fields; a department or salesman
//   he has replaces the bill's, none keeps it;
// - the balance: "0" once the partner's box is left with no partner taken; blank to an operator
//   restricted from 查看往来余款, unless he is an administrator (a hidden figure is no 0);
// - the quick add: a name no partner has (a partner's whole name is taken as if picked when
//   one partner has it; one that several share opens the list on them at the save), when the
//   box is left or at the save, asks the form's question ("该客户资料不存在，是否新增？") and
//   opens 新增资料 with the partner's flag ticked (and locked, but for the money bills) and the
//   typed name, phone and address; a partner saved there is taken, with no balance; declined,
//   the name stays in the box, asked no more, and a save stops on it in the kind's words
//   ("该客户不存在，请重新选择！"), nothing sent; a form
//   without the question, or an editor that turned it off, leaves the name for the save to
//   refuse in the kind's words ("该客户不存在，请重新选择！");
// - a new bill: no partner, balance 0, the operator and his department as 业务员 and 业务部门
//   when the account set says so (默认业务员).
#pragma once

#include "client/frames/bill/BillForm.h"

#include <QObject>
#include <QString>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace xh::client {

// Company: any trading partner (the money bills' 往来单位: no flag, 选择往来单位, 往来余款).
enum class PartnerKind { Customer, Supplier, Outsourcer, Company };

struct PartnerHeaderConfig {
    // The kind's captions, names and question: 客户名称 BoxCustomer, 客户总欠款 Edit6, "该客户资料不存在，
    // 是否新增？"; 厂商名称 BoxProvider, 厂商欠款 Edit6, "该厂商资料不存在，是否新增？"; 外协厂商
    // BoxProvider, 厂商总欠款 Edit8, "该外协厂商不存在，是否新增？"; 往来单位 BoxCompany, 往来余款
    // Edit6, "往来单位资料不存在，是否新增？" (客户标志 ticked, not locked).
    explicit PartnerHeaderConfig(PartnerKind kind);
    // Where the partner's box, his balance, 业务部门 and 业务员 stand.
    void place(const BillFormFrame::Placement &partner, const BillFormFrame::Placement &balance,
               const BillFormFrame::Placement &department, const BillFormFrame::Placement &salesman);

    PartnerKind kind;
    QString caption;                  // "客户名称："
    QString boxName;                  // "BoxCustomer"
    BillFormFrame::Placement at;      // the partner's box
    bool picker = true;               // "..." (SpBCustomer1) beside the box
    // The balance (shown only); an empty name: the form shows none.
    QString balanceCaption;           // "客户总欠款："
    QString balanceName;              // "Edit6"
    BillFormFrame::Placement balanceAt;
    BillFormFrame::Placement departmentAt; // 业务部门 (BoxDepartment)
    BillFormFrame::Placement salesmanAt;   // 业务员 (BoxSalesman)
    // A new bill starts with the operator as 业务员 where the account set says so.
    bool operatorAsSalesman = true;
    // "..." brings the partner's department and salesman (a form whose picker takes the partner
    // alone keeps its own: 其它收入, 费用开支).
    bool pickerTakesStaff = true;
    // Enter on an empty list of partners: empty, it hides and moves on without a word (the
    // customer of an order), and a save refuses a name no partner has in the kind's words
    // ("该客户不存在，请重新选择！"); else this message both times, the list staying open on Enter
    // (应收应付对冲开单).
    QString missingText;
    // The quick add of a name no partner has, when the box is left and at a save; declined, the
    // name stays in the box, not asked about again, for the save to refuse in the kind's words.
    // An empty question: no quick add, the name stays for the save to refuse.
    QString quickAddQuestion;         // "该客户资料不存在，是否新增？"
    bool quickAddFlagLocked = true;   // the partner's flag in 新增资料 cannot be unticked
    // The partner's contact fields of the bill (the order forms), none for the others.
    QLineEdit *linkman = nullptr;     // linkman
    QLineEdit *phone = nullptr;       // phone
    QLineEdit *address = nullptr;     // adr
};

class PartnerHeader : public QObject {
    Q_OBJECT
public:
    // Makes the header's fields and lays them out on the form; the ids are the form's members.
    PartnerHeader(BillForm *form, const PartnerHeaderConfig &config, int *partnerId, int *departmentId, int *salesmanId);

    const PartnerHeaderConfig &config() const { return config_; }
    // The header's fields under the form's own names.
    void fields(QComboBox *&box, QToolButton *&picker, QLineEdit *&balance, QComboBox *&department, QComboBox *&salesman) const;
    void fields(QComboBox *&box, QComboBox *&department, QComboBox *&salesman) const;

    QComboBox *Box;            // the partner
    QToolButton *PickerButton; // "..." SpBCustomer1; nullptr without the picker
    QLineEdit *Balance;        // nullptr without the balance
    QComboBox *BoxDepartment;  // 业务部门
    QComboBox *BoxSalesman;    // 业务员

    // Registers the three boxes with the form's lookup boxes; the successors of the partner
    // and of 业务员 (业务部门 goes on to 业务员), and where an empty list of partners moves on
    // to (none: the partner's successor).
    void addLookups(QWidget *partnerNext, QWidget *salesmanNext, QWidget *emptyListNext = nullptr);
    // A new bill's header (above).
    void reset();
    // An editor of a stored bill without the quick add: a name no partner has stays in the box
    // for the save to refuse, and the balance stays.
    void setQuickAdd(bool on) { quickAdd_ = on; }
    // Takes the partner of that id as "..." takes the one picked (his row read again); false,
    // with the partner shown kept, when it cannot be read or is gone.
    bool takePartner(qint64 id);
    // An editor without a picker of its own: "..." stays and does nothing.
    void setPicking(bool on) { picking_ = on; }

signals:
    // A partner was taken from the list or through "..." (not by the quick add).
    void partnerChosen();

public slots:
    // "...": the kind's picker.
    void PickPartner();
    // The balance as the operator may see it.
    void MaskBalance();

private:
    // The quick add of a name no partner has; false where the header has none to offer.
    bool partnerLeftUnchosen(const QString &typed);
    void takePartnerRow(qint64 id, const QVariantHash &row);

    BillForm *form_;
    PartnerHeaderConfig config_;
    int *partnerId_;
    int *departmentId_;
    int *salesmanId_;
    bool quickAdd_ = true;
    bool picking_ = true;
    bool asking_ = false;
    QString declined_; // the name the quick add was last declined for
};

} // namespace xh::client
