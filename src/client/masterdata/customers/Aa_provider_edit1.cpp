/*
 * Builds the supplier editor on top of CompanyRecordDialog: a basic page, a page with an editable
 * grid of contact persons, a page of user fields and the update log. The constructor creates the
 * controls first, then binds them to the record's fields and chains them for the Enter key. Header
 * values are tracked by Fields and contact persons by ClientDataSet4, so the change test and the
 * checks before a save look at both. Callers come in through OpenProviderEditor, which passes
 * mode, key, caller and default category to the shared editor runner.
 */
#include "Aa_provider_edit1.h"
#include "common/rightcodes.h"

#include "ProviderEditorOpener.h"
#include "ProviderSave.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/records/EnterChain.h"
#include "client/frames/records/MasterRecord.h"
#include "platform/dataset/ClientDataSet.h"

#include "client/foundation/helpers/WindowHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

TForm_AA_Provider_Edit1::TForm_AA_Provider_Edit1(QWidget *parent)
    : CompanyRecordDialog({QStringLiteral("单位"), QStringLiteral("Provider"), QStringLiteral("厂商/外协资料"), QStringLiteral("厂商"),
                           rights::right("厂商目录", "新增").text(), rights::right("厂商目录", "修改").text(), ProviderSaveSpec()},
                          parent)
{
    // The order matters: binding and the Enter chain use controls that buildForm() creates, and
    // the size hint is complete only once the pages are filled.
    buildForm();
    bindCompanyFields(ProviderFields(), BoxSalesman, Edit4);
    buildEnterChain();
    // expandedTo takes the larger value for width and height separately: a hint of 700 by 400
    // gives a fixed window of 700 by 443.
    setFixedSize(sizeHint().expandedTo(QSize(674, 443)));
}

// The two buttons connected at the end are created by buildLinkmanPage(), so the connections must
// stay below that call.
void TForm_AA_Provider_Edit1::buildForm()
{
    QVBoxLayout *v = buildCompanyFrame();
    buildBasicPage();
    PageControl1->addTab(TabSheet1, QStringLiteral("基本信息"));
    PageControl1->addTab(buildLinkmanPage(), QStringLiteral("联系人组"));
    addUserFieldsPage();
    addUpdateLog(v);

    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_AA_Provider_Edit1::SpeedButton3Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm_AA_Provider_Edit1::SpeedButton5Click);
}

void TForm_AA_Provider_Edit1::buildBasicPage()
{
    QGridLayout *g = buildBasicPanel();
    Edit14 = new QPlainTextEdit;
    Edit14->setObjectName(QStringLiteral("Edit14"));
    Edit14->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the remark.
    Edit14->setTabChangesFocus(true);
    // Room for about two lines: twice the height of a single-line field plus 6 pixels, so a field
    // of 22 gives 50.
    Edit14->setFixedHeight(Edit1->sizeHint().height() * 2 + 6);
    CheckBox11 = NamedCheckBox("CheckBox11", QStringLiteral("厂商/供应商"));
    CheckBox5 = NamedCheckBox("CheckBox5", QStringLiteral("外协厂商标志"));
    PaintTextRed(CheckBox5);
    CheckBox1 = NamedCheckBox("CheckBox1", QStringLiteral("同为客户标志"));
    CheckBox3 = NamedCheckBox("CheckBox3", QStringLiteral("停用标志"));
    layOutBasicPanel(g,
                     {{{QStringLiteral("联系电话："), Edit4}, {QStringLiteral("联系人："), Edit17}, {QStringLiteral("邮编："), Edit9}},
                      {{QStringLiteral("地址："), Edit8, 5}},
                      {{QStringLiteral("信用金额："), Edit21}, {QStringLiteral("信用天数："), Edit6}}},
                     {QStringLiteral("备注："), Edit14, 5, Qt::AlignTop | Qt::AlignRight}, {CheckBox11, CheckBox5, CheckBox1, CheckBox3});
}

// Creates the members TabSheet2, SpeedButton3, SpeedButton5, ClientDataSet4 and DBGridEh4 along
// the way. The data set has to exist before the grid is attached to it, and the column keys are
// its field names; checkEntries() relies on the key "name" to select a cell.
QWidget *TForm_AA_Provider_Edit1::buildLinkmanPage()
{
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *t2 = new QVBoxLayout(TabSheet2);
    t2->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    SpeedButton3 = TextToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("新增"));
    SpeedButton5 = TextToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("删除"));
    bar->addWidget(SpeedButton3);
    bar->addWidget(SpeedButton5);
    bar->addStretch(1);
    t2->addLayout(bar);
    ClientDataSet4 = addDetail(QStringLiteral("ClientDataSet4"));
    DBGridEh4 = new BillLineGrid;
    DBGridEh4->setObjectName(QStringLiteral("DBGridEh4"));
    DBGridEh4->setDataSet(ClientDataSet4);
    DBGridEh4->setLineColumns({
        LineColumn(QStringLiteral("name"), QStringLiteral("姓名"), 100),
        LineColumn(QStringLiteral("sex"), QStringLiteral("性别"), 60)
            .choices({QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("未知")}),
        LineColumn(QStringLiteral("department"), QStringLiteral("部门"), 80),
        LineColumn(QStringLiteral("job"), QStringLiteral("职务"), 80),
        LineColumn(QStringLiteral("phone"), QStringLiteral("联系电话"), 120),
        LineColumn(QStringLiteral("e_mail"), QStringLiteral("E_mail"), 80),
        LineColumn(QStringLiteral("qq"), QStringLiteral("QQ"), 80),
        LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 120),
    });
    t2->addWidget(DBGridEh4, 1);
    return TabSheet2;
}

void TForm_AA_Provider_Edit1::buildEnterChain()
{
    // Both ends of the chain, Edit26 and ZDY5, lead to this same button target, so Enter arrives
    // at the buttons from the basic fields and from the user fields alike.
    const EnterChain::Target buttons = EnterChain::firstEnabled({BitBtn1, BitBtn2}, BitBtn3);
    Chain->follow({Edit1, Edit24, Edit2});
    // This step also brings the basic page to the front: a field on a hidden tab page cannot take
    // the focus, so Enter would stall while another page is showing.
    Chain->link(Edit2, BoxType, [this] { PageControl1->setCurrentWidget(TabSheet1); });
    // The memo 备注 keeps Enter for its line breaks.
    Chain->follow({BoxType, BoxSalesman, BoxArea, Edit4, Edit17, Edit8, Edit9, Edit12, Edit11, Edit13, Edit21, Edit6, Edit23,
                   Edit25, Edit26});
    Chain->link(Edit26, buttons);
    Chain->follow({ZDY1, ZDY2, ZDY3, ZDY4, ZDY5});
    Chain->link(ZDY5, buttons);
}

bool TForm_AA_Provider_Edit1::recordChanged() const
{
    // A contact person added and left blank is no change: the save drops it.
    return Fields->changed() || LinkmenChanged(*ClientDataSet4);
}

// The checks run in turn and the first failure ends them with false, after pointing the operator
// to the control concerned. A partner must be a supplier, an outsourcer or both; with neither box
// ticked the save is refused.
bool TForm_AA_Provider_Edit1::checkEntries(int mode)
{
    if (!checkNameAndNumber(mode))
        return false;
    if (!CheckBox11->isChecked() && !CheckBox5->isChecked()) {
        RefuseAt(QStringLiteral("厂商/供应商或外协厂商至少选择一项！"), CheckBox11);
        return false;
    }
    // Contact persons: rows added and left blank are not sent; a row without a name would
    // make the server refuse the whole save, so it is named here and nothing is sent.
    if (ClientDataSet4->isActive()) {
        // Blank rows must go before the search, or they would be reported as persons without a
        // name. It also makes the row number fit the grid: with a named row, a blank row and a row
        // holding only a phone, the last one becomes row 1 and is the one selected. A negative
        // result means no such row.
        DropBlankLinkmen(*ClientDataSet4);
        const int row = FirstLinkmanWithoutName(*ClientDataSet4);
        if (row >= 0) {
            DBGridEh4->selectCell(row, QStringLiteral("name"));
            RefuseAt(QStringLiteral("联系人姓名不能为空！"), DBGridEh4);
            return false;
        }
    }
    return true;
}

ColumnValues TForm_AA_Provider_Edit1::fixedInsertColumns(const QString &today) const
{
    return ProviderFixedInsert(today);
}

// Prepares the form for a new record. The update log is hidden, and the category comes from the
// opener: the supplier picker passes id 0 and an empty name when no category is selected.
void TForm_AA_Provider_Edit1::recordCleared()
{
    LB_UpdateLog->hide();
    // A new record is a supplier in the caller's category: both presets count as no change.
    Fields->preset(QStringLiteral("provider"), true);
    Fields->preset(QStringLiteral("providertypeid"), qint64(DefaultTypeId), DefaultTypeName);
}

void TForm_AA_Provider_Edit1::SpeedButton3Click()
{
    // Without an open data set there is nothing to add a row to, so the button does nothing.
    if (!ClientDataSet4->isActive())
        return;
    DBGridEh4->appendLine();
}

void TForm_AA_Provider_Edit1::SpeedButton5Click()
{
    // The empty test comes before the question, so the operator is not asked to confirm deleting a
    // person who is not there.
    if (!ClientDataSet4->isActive() || ClientDataSet4->isEmpty())
        return;
    // One contact person goes, the current one: the question says so.
    if (AskQuestion(QStringLiteral("是否确定删除当前联系人？")))
        DBGridEh4->deleteLine();
}

// The supplier list and the pickers open the editor only through this.
void OpenProviderEditor(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName)
{
    // The supplier picker shows the use of the values: mode 0 with key 0 and a default category
    // opens a new record, mode 1 with the row's key opens an existing one.
    RunMasterEditor<TForm_AA_Provider_Edit1>({editMode, companyId, caller, defaultTypeId, defaultTypeName});
}

} // namespace xh::client
