/*
 * Opens a stored order or quote in the entry form, fills the boxes from its header row and saves
 * what was changed. The constructor adapts the base form, replacing the operator's text box with a
 * staff list and adding save and exit buttons. FormShow loads the staff and the bill, fills the
 * boxes and decides whether saving is allowed; LoadedHeader then stays as the baseline that
 * BitBtn1Click passes to the save. The staff list must be filled before the header, because the
 * operator is selected in it by id.
 */
#include "client/orders/entry/SsBillEditor.h"

#include "client/orders/entry/SsBillSave.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/bill/BillLoadedRow.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/frames/records/EnterChain.h"

#include "common/localclock.h"
#include "platform/dataset/ClientDataSet.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace xh::client {

SsBillEditor::SsBillEditor(const SsFormKind &kind, QWidget *parent) : SsBillForm(kind.editorConfig(), parent), kind_(kind)
{
    // A widget with a parent is embedded in it unless flagged as a window; the modality set next
    // takes effect on such a window and blocks the application's others.
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    LB_Title1->setText(kind_.billTitle);
    LB_Title1->adjustSize();
    setPrintControlsVisible(false);
    // The stored code may be changed; 开单人 is a list of the staff.
    Edit1->setReadOnly(false);
    // The base class has its own EditOP text box. It is hidden and renamed so that the object name
    // EditOP belongs to the list alone, and the qualified name reaches the base's member.
    SsBillForm::EditOP->hide();
    SsBillForm::EditOP->setObjectName(QStringLiteral("EditOPText"));
    EditOPList = new QComboBox;
    EditOPList->setObjectName(QStringLiteral("EditOP"));
    // Not editable, so an operator can only be picked from the items and comes with a staff id.
    EditOPList->setEditable(false);
    EditOPList->setMaxVisibleItems(20);
    BillFormFrame::Placement at;
    at.area = Area::TitleStrip;
    at.row = 0;
    at.column = 4;
    addField(QString(), EditOPList, at);
    // Enter in 单据编号 goes on to the staff list, where it stops (the list takes no Enter step).
    Chain->link(Edit1, EditOPList);
    SpeedButton1->hide();
    SpeedButton2->hide();

    BitBtn1 = addButton(QStringLiteral("BitBtn1"), QStringLiteral("保存(&S)"));
    BitBtn3 = addCloseButton(QStringLiteral("BitBtn3"), QStringLiteral("退出(&C)"));
    keepForViewer(BitBtn3);
    setSaveButton(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &SsBillEditor::BitBtn1Click);
}

SsBillEditor::~SsBillEditor() = default;

namespace {
// 开单人's list: the staff in use, by name.
const QString StaffTable = QStringLiteral("aa_staff");
// The name becomes the item's text and staffid its data, through which fillHeader finds the
// operator and BitBtn1Click reads him back.
const QString StaffFields = QStringLiteral("name,staffid");
const QString StaffOrder = QStringLiteral("name asc");
const QString StaffInUse = QStringLiteral("useflag=0");
} // namespace

// With a call sent ahead, takes its answer and reports a failure; with null, makes the read
// itself. Either way, no answer leaves the list as it was.
void SsBillEditor::loadStaff(xh::transport::CallAhead *ahead)
{
    std::optional<xh::DataSet> staff;
    if (ahead) {
        std::optional<FetchFailure> failure;
        staff = TakeDataSet(*ahead, &failure);
        if (failure)
            failure->report(ReadFailedText);
    } else {
        staff = FetchDataSet(0, StaffTable, StaffFields, StaffOrder, 1, StaffInUse);
    }
    if (!staff)
        return;
    EditOPList->clear();
    // A blank first entry with id 0 gives a bill without operator something to select, and lets
    // the user clear the choice.
    EditOPList->addItem(QString(), 0);
    for (int r = 0; r < staff->rowCount(); ++r)
        EditOPList->addItem(staff->value(r, QStringLiteral("name")).toString(), staff->value(r, QStringLiteral("staffid")).toInt());
}

void SsBillEditor::FormShow()
{
    // The staff list does not depend on the bill: asked for first, it is answered while the
    // bill is read.
    const std::unique_ptr<xh::transport::CallAhead> staff = SendDataSetAhead(0, StaffTable, StaffFields, StaffOrder, 1, StaffInUse);
    // A false result means the read failed; a true one with an empty LoadedHeader means that the
    // bill no longer exists. The two are kept apart down to the message at the end.
    const bool read = LoadStoredBill(kind_.catalogue().headerView, kind_.catalogue().headerKey);
    loadStaff(staff.get());
    const bool found = !LoadedHeader.isEmpty();
    // Runs even when no row was found; the boxes are then filled from an empty row.
    fillHeader();
    bool canSave = found && read && ViewOnly == 0;
    // For kinds that save only pending bills, any billstate other than 0 leaves the save button
    // disabled, though the bill is still shown.
    if (canSave && kind_.savesOnlyPending)
        canSave = LoadedInt(LoadedHeader, "billstate") == 0;
    if (ViewOnly != 0)
        setWindowTitle(QStringLiteral("单据明细"));
    BitBtn1->setEnabled(canSave);
    BoxServicetype->setFocus(Qt::OtherFocusReason);
    // Puts the cursor behind the text without selecting it, so the first key typed does not
    // replace the service type.
    BoxServicetype->lineEdit()->end(false);
    BillLoaded = true;
    // Shown only after a successful read, so a failed one is not reported as a deleted bill.
    if (!found && read)
        ShowInfo(kind_.goneText);
}

void SsBillEditor::fillHeader()
{
    const QVariantHash &row = LoadedHeader;
    const std::optional<QDateTime> at = LoadedDateTime(row, "billdate");
    BillDateTime->setEditText(at ? BillDateTimeText(*at) : QString());
    Edit1->setText(LoadedText(row, "billcode"));
    // An operator missing from the list, such as one no longer in use, gives index -1 and an empty
    // selection; BitBtn1Click then treats him as not chosen.
    EditOPList->setCurrentIndex(EditOPList->findData(int(LoadedInt(row, "opid"))));
    const auto lookup = [this, &row](QComboBox *box, const char *idField, const char *nameField) {
        // Id and name both come from the loaded row, so the box can show a value without searching
        // its own list for it.
        setLookupValue(box, int(LoadedInt(row, idField)), LoadedText(row, nameField));
    };
    lookup(BoxServicetype, "servicetypeid", "by_servicetype");
    lookup(BoxCustomer, "customerid", "by_customer");
    Edit7->setText(LoadedText(row, "linkman"));
    Edit8->setText(LoadedText(row, "phone"));
    Edit11->setText(LoadedText(row, "adr"));
    Edit6->setText(LoadedMoney(row, "by_customerbalance").toString());
    lookup(BoxChargetype, "chargetypeid", "by_chargetype");
    Edit3->setText(LoadedText(row, "ex_adr"));
    // A blank picker still needs a day to hold and gets today's. As no date is stored and none is
    // shown, ChangedBillSetList sees no change in it.
    const auto setDate = [&row](BlankableDateEdit *box, const char *field) {
        const QString day = LoadedDay(row, field);
        if (day.isEmpty())
            box->setBlank(xh::localToday());
        else
            box->setDateText(day);
    };
    setDate(MaskEdit1, "ex_orderdate");
    Edit4->setText(LoadedText(row, "is_adr"));
    setDate(MaskEdit2, "is_orderdate");
    lookup(BoxSource, "sourceid", "by_source");
    lookup(BoxPriority, "priorityid", "by_priority");
    lookup(BoxDepartment, "departmentid", "by_department");
    lookup(BoxSalesman, "salesmanid", "by_salesman");
    Edit2->setText(LoadedText(row, "remark"));
    CheckBox1->setChecked(LoadedFlag(row, "b_design"));
    CheckBox2->setChecked(LoadedFlag(row, "b_work"));
    CheckBox3->setChecked(LoadedFlag(row, "b_ex_is"));
    // The totals are kept as numbers beside the boxes, so they have to be set here as well as in
    // the text.
    TotalQty = LoadedMoney(row, "totalqty").toDouble();
    // 项目金额 as stored: 实际金额 follows it until a line is posted or deleted.
    TotalAmt = LoadedMoney(row, "totalamt").toDouble();
    // Pairs each money box with its column; the box numbers do not follow the column order, so a
    // new amount needs its pair checked by hand.
    const std::pair<QLineEdit *, const char *> money[] = {{Edit12, "totalamt"}, {Edit13, "examt"},        {Edit10, "otheramt"},
                                                          {Edit14, "discamt"},  {Edit15, "factamt"},      {Edit16, "taxamt"},
                                                          {Edit17, "othercostamt"}, {Edit18, "payamt2"}};
    for (const auto &[box, field] : money)
        box->setText(LoadedMoney(row, field).toString());
}

void SsBillEditor::BitBtn1Click()
{
    // A disabled button sends no click, but the slot can also be called directly; this keeps
    // FormShow's decision in force then too.
    if (!BitBtn1->isEnabled())
        return;
    // The blank entry has an index but no text, so it counts as not chosen and gives operator 0,
    // as does index -1.
    const bool chosen = EditOPList->currentIndex() >= 0 && !EditOPList->currentText().isEmpty();
    const int operatorId = chosen ? EditOPList->currentData().toInt() : 0;
    // When the save does not go through, the window stays open with the entries in place and Saved
    // unchanged.
    if (!xh::client::SaveChangedBill(*this, kind_.catalogue(), LoadedHeader, operatorId, chosen))
        return;
    // Set before closing, so that code run by the close already finds it.
    Saved = 1;
    close();
}

void SsBillEditor::BitBtn3Click()
{
    close();
}

} // namespace xh::client
