/*
 * Builds the customer editor on top of the shared company dialog and adds the birth date,
 * discount, flags and a page of address rows. The constructor creates the widgets first, then
 * binds them to the record's columns and links them for the Enter key. The address page edits
 * ClientDataSet2 in memory through a second dialog, and signals keep its grid and the dataset on
 * the same row. OpenCustomerEditor is the entry point for callers.
 */
#include "Aa_customer_edit1.h"
#include "common/rightcodes.h"

#include "Aa_customer_edit2.h"
#include "CustomerEditorOpener.h"
#include "CustomerSave.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/frames/records/EnterChain.h"
#include "client/frames/records/MasterRecord.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

// The braces give the base its titles, the rights for adding and changing, and the description of
// how a customer is saved.
TForm_AA_Customer_Edit1::TForm_AA_Customer_Edit1(QWidget *parent)
    : CompanyRecordDialog({QStringLiteral("客户"), QStringLiteral("Customer"), QStringLiteral("客户资料"), QStringLiteral("客户"),
                           rights::right("客户目录", "新增").text(), rights::right("客户目录", "修改").text(), CustomerSaveSpec()},
                          parent)
{
    // The order matters: the date pickers must exist before FlattenDatePickers looks for them
    // under this dialog, and the binding and the Enter chain both use widgets that buildForm sets
    // up.
    buildForm();
    FlattenDatePickers(this);
    bindCompanyFields(CustomerFields(), BoxArea, Edit17);
    buildEnterChain();
    // Each dimension is raised separately to its minimum: a size hint of 700 by 400 becomes 700 by
    // 443.
    setFixedSize(sizeHint().expandedTo(QSize(674, 443)));
}

void TForm_AA_Customer_Edit1::buildForm()
{
    QVBoxLayout *v = buildCompanyFrame();

    // 基本信息
    QGridLayout *g = buildBasicPanel();
    MaskEdit1 = new BlankableDateEdit;
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    Edit15 = NamedLineEdit("Edit15");
    Edit15->setToolTip(QStringLiteral("提示：1表示无优惠，0.8表示8折优惠"));
    Edit14 = NamedLineEdit("Edit14");
    CheckBox1 = NamedCheckBox("CheckBox1", QStringLiteral("同为厂商标志"));
    CheckBox5 = NamedCheckBox("CheckBox5", QStringLiteral("同为外协标志"));
    CheckBox3 = NamedCheckBox("CheckBox3", QStringLiteral("停用标志"));
    // The numbers beside Edit8 and Edit14 fit a grid of six columns. Three label and field pairs
    // fill it; the address row has 1 + 3 + 1 + 1, and the remark row 1 + 5.
    layOutBasicPanel(g,
                     {{{QStringLiteral("联系人："), Edit17}, {QStringLiteral("出生日期："), MaskEdit1}, {QStringLiteral("联系电话："), Edit4}},
                      {{QStringLiteral("地址："), Edit8, 3}, {QStringLiteral("邮编："), Edit9}},
                      {{QStringLiteral("优惠折扣："), Edit15}, {QStringLiteral("信用金额："), Edit21}, {QStringLiteral("信用天数："), Edit6}}},
                     {QStringLiteral("备注："), Edit14, 5}, {CheckBox1, CheckBox5, CheckBox3});
    PageControl1->addTab(TabSheet1, QStringLiteral("基本信息"));

    addUserFieldsPage();

    // 地址列表
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    auto *t4 = new QVBoxLayout(TabSheet4);
    t4->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    SpeedButton34 = TextToolButton(QStringLiteral("SpeedButton34"), QStringLiteral("新增"));
    SpeedButton35 = TextToolButton(QStringLiteral("SpeedButton35"), QStringLiteral("修改"));
    SpeedButton36 = TextToolButton(QStringLiteral("SpeedButton36"), QStringLiteral("删除"));
    bar->addWidget(SpeedButton34);
    bar->addWidget(SpeedButton35);
    bar->addWidget(SpeedButton36);
    bar->addStretch(1);
    t4->addLayout(bar);
    // The dataset is made through addDetail and not with new, so that the base dialog knows these
    // rows as part of the customer. The model below needs it to exist already.
    ClientDataSet2 = addDetail(QStringLiteral("ClientDataSet2"));
    DataSource2 = new xh::data::ClientDataSetModel(ClientDataSet2, this);
    DataSource2->setObjectName(QStringLiteral("DataSource2"));
    // The order of the columns is tied to the widths set by index further down: 0 is the address,
    // 1 the mnemonic code.
    DataSource2->setColumns({{QStringLiteral("name"), QStringLiteral("地址")}, {QStringLiteral("namecode"), QStringLiteral("助记码")}});
    DBGridEh2 = new QTableView;
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setModel(DataSource2);
    // Cells cannot be edited in place, so changes to a row go through the address dialog and its
    // check for an empty address.
    DBGridEh2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh2->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridEh2->verticalHeader()->hide();
    DBGridEh2->setColumnWidth(0, 300);
    DBGridEh2->setColumnWidth(1, 200);
    t4->addWidget(DBGridEh2, 1);
    PageControl1->addTab(TabSheet4, QStringLiteral("地址列表"));

    // The grid follows the dataset's current row and moves it when a row is clicked.
    auto follow = [this] {
        // The row is checked against the model as well: with no current row, or one the model does
        // not have, the selection stays as it is.
        const int row = ClientDataSet2->currentRow();
        if (row >= 0 && row < DataSource2->rowCount())
            DBGridEh2->selectRow(row);
    };
    connect(ClientDataSet2, &xh::data::ClientDataSet::currentRowChanged, this, follow);
    // After a reset the widths are set again, so the layout does not depend on what the reset did
    // to the header, and the current row is selected anew.
    connect(ClientDataSet2, &xh::data::ClientDataSet::reset, this, [this, follow] {
        DBGridEh2->setColumnWidth(0, 300);
        DBGridEh2->setColumnWidth(1, 200);
        follow();
    });
    // The opposite direction of follow. Selecting a row from code does not emit clicked, so the
    // two connections cannot call each other endlessly.
    connect(DBGridEh2, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            ClientDataSet2->moveTo(i.row());
    });

    addUpdateLog(v);

    connect(SpeedButton34, &QToolButton::clicked, this, &TForm_AA_Customer_Edit1::SpeedButton34Click);
    connect(SpeedButton35, &QToolButton::clicked, this, &TForm_AA_Customer_Edit1::SpeedButton35Click);
    connect(SpeedButton36, &QToolButton::clicked, this, &TForm_AA_Customer_Edit1::SpeedButton36Click);
}

// Links the fields in the order in which Enter walks through them. Both chains end at the same
// target: the first enabled button of BitBtn1 and BitBtn2, else BitBtn3.
void TForm_AA_Customer_Edit1::buildEnterChain()
{
    const EnterChain::Target buttons = EnterChain::firstEnabled({BitBtn1, BitBtn2}, BitBtn3);
    Chain->follow({Edit1, Edit24, Edit2});
    // The step into the tab pages brings the first page to the front, since a field on a hidden
    // page cannot be typed into.
    Chain->link(Edit2, BoxType, [this] { PageControl1->setCurrentWidget(TabSheet1); });
    Chain->follow({BoxType, BoxSalesman, BoxArea, Edit17, MaskEdit1, Edit4, Edit8, Edit9, Edit12, Edit11, Edit13, Edit15,
                   Edit21, Edit6, Edit23, Edit25, Edit26, Edit14});
    Chain->link(Edit14, buttons);
    // The user fields form a chain of their own. Enter in Edit14 goes to the buttons, so the
    // operator reaches ZDY1 by changing the page.
    Chain->follow({ZDY1, ZDY2, ZDY3, ZDY4, ZDY5});
    Chain->link(ZDY5, buttons);
}

bool TForm_AA_Customer_Edit1::checkEntries(int mode)
{
    return checkNameAndNumber(mode);
}

ColumnValues TForm_AA_Customer_Edit1::fixedInsertColumns(const QString &today) const
{
    return CustomerFixedInsert(today);
}

// Called for a blank record, which has no update log to show yet.
void TForm_AA_Customer_Edit1::recordCleared()
{
    LB_UpdateLog->hide();
    // A category preset by the caller counts as no change.
    Fields->preset(QStringLiteral("customertypeid"), qint64(DefaultTypeId), DefaultTypeName);
}

// The dataset and the mode have to be set before exec(), because the dialog loads from them. Mode
// 0 starts a new address, mode 1 edits the current row. The result is not needed here: the dialog
// writes into ClientDataSet2 itself.
void TForm_AA_Customer_Edit1::openAddressEditor(int editMode)
{
    TForm_AA_Customer_Edit2 dialog(this);
    dialog.setDataSet(ClientDataSet2);
    dialog.EditMode = editMode;
    dialog.exec();
}

// An empty dataset is accepted here, unlike in the two slots below, since the first address has to
// be added to one.
void TForm_AA_Customer_Edit1::SpeedButton34Click()
{
    if (!ClientDataSet2->isActive())
        return;
    openAddressEditor(0);
}

// Editing needs a current row; without one the click does nothing.
void TForm_AA_Customer_Edit1::SpeedButton35Click()
{
    if (ClientDataSet2->isActive() && !ClientDataSet2->isEmpty())
        openAddressEditor(1);
}

// The dataset is tested before the question, so the operator is not asked when there is no row to
// remove. The change is made in the dataset, and the customer's save sends it.
void TForm_AA_Customer_Edit1::SpeedButton36Click()
{
    if (!ClientDataSet2->isActive() || ClientDataSet2->isEmpty())
        return;
    if (AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        ClientDataSet2->deleteRecord();
}

// The customer list and the pickers open the editor only through this.
void OpenCustomerEditor(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName)
{
    // The braces fill the request by position, so their order must match its fields: mode,
    // customer, caller, then the id and name of the preset category.
    RunMasterEditor<TForm_AA_Customer_Edit1>({editMode, companyId, caller, defaultTypeId, defaultTypeName});
}

} // namespace xh::client
