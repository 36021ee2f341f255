#include "client/orders/entry/SsBillEditor.h"

#include "client/orders/entry/BillHeaderCalls.h"
#include "client/orders/entry/SsBillSave.h"
#include "client/frames/bill/BillKinds.h"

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

namespace {

QString editorText(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

int editorInt(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isNull() ? 0 : v.toInt();
}

double editorNumber(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isNull() ? 0 : v.toDouble();
}

bool editorFlag(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return v.toDouble() != 0;
}

} // namespace

SsBillEditor::SsBillEditor(const SsFormKind &kind, QWidget *parent) : SsBillForm(kind.editorConfig(), parent), kind_(kind)
{
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    LB_Title1->setText(kind_.billTitle);
    LB_Title1->adjustSize();
    setPrintControlsVisible(false);
    // The stored code may be changed; 开单人 is a list of the staff.
    Edit1->setReadOnly(false);
    SsBillForm::EditOP->hide();
    SsBillForm::EditOP->setObjectName(QStringLiteral("EditOPText"));
    EditOPList = new QComboBox;
    EditOPList->setObjectName(QStringLiteral("EditOP"));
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
    BitBtn3 = addButton(QStringLiteral("BitBtn3"), QStringLiteral("退出(&C)"));
    setSaveButton(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &SsBillEditor::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &SsBillEditor::BitBtn3Click);
}

SsBillEditor::~SsBillEditor() = default;

namespace {
// 开单人's list: the staff in use, by name.
const QString StaffTable = QStringLiteral("aa_staff");
const QString StaffFields = QStringLiteral("name,staffid");
const QString StaffOrder = QStringLiteral("name asc");
const QString StaffInUse = QStringLiteral("useflag=0");
} // namespace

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
    EditOPList->addItem(QString(), 0);
    for (int r = 0; r < staff->rowCount(); ++r)
        EditOPList->addItem(staff->value(r, QStringLiteral("name")).toString(), staff->value(r, QStringLiteral("staffid")).toInt());
}

void SsBillEditor::FormShow()
{
    // The staff list does not depend on the bill: asked for first, it is answered while the
    // bill is read.
    const std::unique_ptr<xh::transport::CallAhead> staff = SendDataSetAhead(0, StaffTable, StaffFields, StaffOrder, 1, StaffInUse);
    const bool read = LoadStoredBill(kind_.catalogue().headerView, kind_.catalogue().headerKey);
    loadStaff(staff.get());
    const bool found = !LoadedHeader.isEmpty();
    fillHeader();
    bool canSave = found && read && ViewOnly == 0;
    if (canSave && kind_.savesOnlyPending)
        canSave = editorInt(LoadedHeader, "billstate") == 0;
    if (ViewOnly != 0)
        setWindowTitle(QStringLiteral("单据明细"));
    BitBtn1->setEnabled(canSave);
    BoxServicetype->setFocus(Qt::OtherFocusReason);
    BoxServicetype->lineEdit()->end(false);
    BillLoaded = true;
    if (!found && read)
        ShowInfo(kind_.goneText);
}

void SsBillEditor::fillHeader()
{
    const QVariantHash &row = LoadedHeader;
    const QVariant billDate = row.value(QStringLiteral("billdate"));
    QDateTime at = billDate.toDateTime();
    if (!at.isValid())
        at = ReadBillDateTime(billDate.toString().left(19).replace(QLatin1Char('T'), QLatin1Char(' '))).value_or(QDateTime());
    BillDateTime->setEditText(at.isValid() ? BillDateTimeText(at) : QString());
    Edit1->setText(editorText(row, "billcode"));
    const int op = editorInt(row, "opid");
    EditOPList->setCurrentIndex(EditOPList->findData(op));
    setLookupValue(BoxServicetype, editorInt(row, "servicetypeid"), editorText(row, "by_servicetype"));
    setLookupValue(BoxCustomer, editorInt(row, "customerid"), editorText(row, "by_customer"));
    Edit7->setText(editorText(row, "linkman"));
    Edit8->setText(editorText(row, "phone"));
    Edit11->setText(editorText(row, "adr"));
    Edit6->setText(GeneralDecimal(editorNumber(row, "by_customerbalance")));
    setLookupValue(BoxChargetype, editorInt(row, "chargetypeid"), editorText(row, "by_chargetype"));
    Edit3->setText(editorText(row, "ex_adr"));
    const auto setDate = [&row](BlankableDateEdit *box, const char *field) {
        const QString text = editorText(row, field);
        if (text.isEmpty())
            box->setBlank(xh::localToday());
        else
            box->setDateText(text.left(10));
    };
    setDate(MaskEdit1, "ex_orderdate");
    Edit4->setText(editorText(row, "is_adr"));
    setDate(MaskEdit2, "is_orderdate");
    setLookupValue(BoxSource, editorInt(row, "sourceid"), editorText(row, "by_source"));
    setLookupValue(BoxPriority, editorInt(row, "priorityid"), editorText(row, "by_priority"));
    setLookupValue(BoxDepartment, editorInt(row, "departmentid"), editorText(row, "by_department"));
    setLookupValue(BoxSalesman, editorInt(row, "salesmanid"), editorText(row, "by_salesman"));
    Edit2->setText(editorText(row, "remark"));
    CheckBox1->setChecked(editorFlag(row, "b_design"));
    CheckBox2->setChecked(editorFlag(row, "b_work"));
    CheckBox3->setChecked(editorFlag(row, "b_ex_is"));
    TotalQty = editorNumber(row, "totalqty");
    const std::pair<QLineEdit *, const char *> money[] = {{Edit12, "totalamt"}, {Edit13, "examt"},        {Edit10, "otheramt"},
                                                          {Edit14, "discamt"},  {Edit15, "factamt"},      {Edit16, "taxamt"},
                                                          {Edit17, "othercostamt"}, {Edit18, "payamt2"}};
    for (const auto &[box, field] : money)
        box->setText(GeneralDecimal(editorNumber(row, field)));
}

void SsBillEditor::BitBtn1Click()
{
    if (!BitBtn1->isEnabled())
        return;
    const bool chosen = EditOPList->currentIndex() >= 0 && !EditOPList->currentText().isEmpty();
    const int operatorId = chosen ? EditOPList->currentData().toInt() : 0;
    if (!xh::client::SaveChangedBill(*this, kind_.soKind, LoadedHeader, operatorId, chosen))
        return;
    Saved = 1;
    close();
}

void SsBillEditor::BitBtn3Click()
{
    close();
}

} // namespace xh::client
