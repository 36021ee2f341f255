/*
 * Builds a fixed-size entry dialog and sends what it holds to the server as one insert. The
 * customer flag decides which category table the combo and its tree read, and treeTable_ remembers
 * that table so that a switch happens only on a real change. Saving first settles a typed
 * category, then checks rights, name and flags, and only then calls the server. The new id is
 * stored before Saved is set and the dialog accepted, so a caller returning from exec() finds both
 * ready.
 */
#include "client/pickers/Aa_company_edit1.h"
#include "common/rightcodes.h"

#include "client/pickers/CompanyQuickAdd.h"
#include "client/pickers/CustomerPickerCalls.h"

#include "client/foundation/helpers/ChangeNotice.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/lookups/Aa_tree_select1.h"
#include "client/frames/lookups/LookupBoxes.h"
#include "client/frames/records/EnterChain.h"
#include "common/localclock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// Puts the menu path before the place, so 客户目录 is refused as 基础数据->客户目录 together with the action
// 新增.
QString quickAddRefusal(const QString &place)
{
    return RightToAddText(QStringLiteral("基础数据->") + place, QStringLiteral("新增"));
}

QLineEdit *quickAddLine(const char *name, int maxLength)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

QCheckBox *quickAddFlag(const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// 类别: the category tree of the partner's kind.
LookupSpec categorySpec(const QString &table, const QString &key)
{
    LookupSpec s(table, key);
    s.missingText = QStringLiteral("该类别不存在，请重新选择！");
    return s;
}

} // namespace

TForm_AA_Company_Edit1::TForm_AA_Company_Edit1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_Company_Edit1"));
    setWindowTitle(QStringLiteral("新增资料"));
    // setWindowFlags replaces the whole set, so a button not listed here, such as minimise or
    // maximise, is not asked for.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Edit1 = quickAddLine("Edit1", 200);
    BoxType = new QComboBox;
    BoxType->setObjectName(QStringLiteral("BoxType"));
    Edit2 = quickAddLine("Edit2", 50);
    Edit4 = quickAddLine("Edit4", 100);
    Edit3 = quickAddLine("Edit3", 100);
    CheckBox1 = quickAddFlag("CheckBox1", QStringLiteral("客户标志"));
    CheckBox2 = quickAddFlag("CheckBox2", QStringLiteral("厂商标志"));
    CheckBox3 = quickAddFlag("CheckBox3", QStringLiteral("外协标志"));

    auto *grid = new QGridLayout(Panel1);
    grid->setContentsMargins(16, 16, 16, 8);
    grid->setVerticalSpacing(12);
    const std::pair<const char *, QWidget *> rows[] = {
        {"名称：", Edit1}, {"类别：", BoxType}, {"联系人：", Edit2}, {"联系电话：", Edit4}, {"地址：", Edit3}};
    int r = 0;
    for (const auto &[caption, box] : rows) {
        auto *label = new QLabel(QString::fromUtf8(caption));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r++, 1);
    }
    auto *flags = new QHBoxLayout;
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3})
        flags->addWidget(c);
    flags->addStretch(1);
    grid->addLayout(flags, r++, 1);
    // r is now one past the last used row: five captioned boxes fill rows 0 to 4, the flags row 5,
    // and the empty row 6 takes the spare height so that the inputs stay together at the top.
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);

    BitBtn2 = DialogButton(QStringLiteral("BitBtn2"), QStringLiteral("保存(&S)"), this);
    BitBtn3 = DialogButton(QStringLiteral("BitBtn3"), QStringLiteral("取消(&C)"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1, 1);
    layout->addLayout(RightAlignedButtons({BitBtn2, BitBtn3}));
    // The tab order is chained pair by pair and runs as the rows do, with the phone (Edit4) before
    // the address (Edit3). The Enter chain below lists the same order, so change both together.
    setTabOrder(Edit1, BoxType);
    setTabOrder(BoxType, Edit2);
    setTabOrder(Edit2, Edit4);
    setTabOrder(Edit4, Edit3);

    // The category combo with its tree frame; a pick moves on to the contact.
    Lookups = new LookupBoxes(Panel1);
    // Starts on the customer table although CheckBox1 is still unticked; followCustomerFlag, run
    // from showEvent, moves to aa_providertype when the flag is still clear by then.
    treeTable_ = QStringLiteral("aa_customertype");
    Lookups->add(BoxType, LookupKind::Tree, categorySpec(treeTable_, QStringLiteral("customertypeid")), Edit2);
    chain_ = new EnterChain(this);
    chain_->setLookups(Lookups);
    chain_->follow({Edit1, BoxType, Edit2, Edit4, Edit3});
    chain_->link(Edit3, BitBtn2);

    // toggled also fires when code ticks the box, so a caller setting the flag before exec()
    // already switches the table. It does not fire when the state stays the same, which is why
    // showEvent calls the slot as well.
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm_AA_Company_Edit1::followCustomerFlag);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AA_Company_Edit1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    // Each dimension grows on its own where the contents need more: a size hint of 360 x 300 gives
    // 360 x 331.
    setFixedSize(QSize(347, 331).expandedTo(sizeHint()));
}

qint64 TForm_AA_Company_Edit1::CategoryId() const
{
    return Lookups->id(BoxType);
}

QString TForm_AA_Company_Edit1::CategoryTable() const
{
    return treeTable_;
}

void TForm_AA_Company_Edit1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The caller has set the flags by now: the tree of the customer flag as it stands.
    followCustomerFlag();
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Binds BoxType and the tree to the table of the current flag. The early return needs both
// treeTable_ and the tree frame to name that table, because the constructor sets treeTable_
// without loading the tree itself. On a switch the chosen id is cleared first, since an id of one
// category table means nothing in the other, and the open tree is closed before it is loaded anew.
void TForm_AA_Company_Edit1::followCustomerFlag()
{
    const bool customer = CheckBox1->isChecked();
    const QString table = customer ? QStringLiteral("aa_customertype") : QStringLiteral("aa_providertype");
    const QString key = customer ? QStringLiteral("customertypeid") : QStringLiteral("providertypeid");
    auto *tree = Lookups->treeFrame();
    if (table == treeTable_ && tree->TableName == table)
        return;
    // A category of the other kind is no choice any more.
    Lookups->setChosen(BoxType, 0, QString());
    tree->closeFrame();
    treeTable_ = table;
    Lookups->add(BoxType, LookupKind::Tree, categorySpec(table, key), Edit2);
    tree->LoadCategoryTree(table, key);
}

// The category is read from the lookup's chosen id and not from the text in BoxType, so typed text
// has to be settled with takeTypedNames before this is called for a save.
CompanyQuickAddValues TForm_AA_Company_Edit1::Values() const
{
    CompanyQuickAddValues v;
    v.name = Edit1->text();
    v.linkman = Edit2->text();
    v.phone = Edit4->text();
    v.address = Edit3->text();
    v.customer = CheckBox1->isChecked();
    v.provider = CheckBox2->isChecked();
    v.outsourcer = CheckBox3->isChecked();
    v.categoryId = CategoryId();
    return v;
}

// A missing right closes the dialog through reject(), as nothing entered here could help, while a
// missing name, missing flags or a failed call leave it open with the input kept. In all these
// cases Saved stays false.
void TForm_AA_Company_Edit1::BitBtn2Click()
{
    Lookups->closeAll();
    // A category typed whole is what it says, or the save waits.
    if (!Lookups->takeTypedNames())
        return;
    const CompanyQuickAddValues v = Values();
    // Each kind of partner ticked needs its own right.
    if (v.customer && !HasRight(rights::right("客户目录", "新增").text())) {
        ShowInfo(quickAddRefusal(QStringLiteral("客户目录")));
        reject();
        return;
    }
    // Supplier and outsourcer share the one right of 厂商目录. A partner ticked as customer and
    // outsourcer passes this check and the one above, so it needs both rights.
    if ((v.provider || v.outsourcer) && !HasRight(rights::right("厂商目录", "新增").text())) {
        ShowInfo(quickAddRefusal(QStringLiteral("厂商目录")));
        reject();
        return;
    }
    if (v.name.isEmpty()) {
        ShowInfo(QStringLiteral("名称不能为空，请重新输入！"));
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!v.customer && !v.provider && !v.outsourcer) {
        ShowInfo(QStringLiteral("请确定单位标志！"));
        return;
    }
    CompanyQuickAddReply reply;
    // The lambda decodes the reply into the outer variable and hands the raw array back to
    // CallDone; reply is used only after CallDone has returned true.
    if (!CallDone(QStringLiteral("保存失败！"), [&](auto &proxy) {
            const QJsonArray r =
                proxy.AA_Insert2(CompanyQuickAddRequest(v, xh::localNow(), signIn().CurrentOperatorId));
            reply = ReadCompanyQuickAddReply(r);
            return r;
        })) {
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    NewCompanyId = int(reply.companyId);
    Saved = true;
    NotifyRecordChanged(CustomerTable, reply.companyId, RecordChange::Saved, this);
    accept();
}

} // namespace xh::client
