#include "Aa_customer_edit1.h"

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

#include <QApplication>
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

TForm_AA_Customer_Edit1::TForm_AA_Customer_Edit1(QWidget *parent)
    : CompanyRecordDialog({QStringLiteral("客户名称"), QStringLiteral("客户编号"), QStringLiteral("客户自定义%1："),
                           QStringLiteral("aa_customertype"), QStringLiteral("customertypeid")},
                          parent)
{
    setObjectName(QStringLiteral("Form_AA_Customer_Edit1"));
    setWindowTitle(QStringLiteral("客户资料"));
    config.view = QStringLiteral("v_aa_customerlist");
    config.recordName = QStringLiteral("客户");
    config.addRight = QStringLiteral("0101104");
    config.editRight = QStringLiteral("0101105");
    config.save = CustomerSaveSpec();

    buildForm();
    bindCompanyFields(CustomerFields(), BoxArea, Edit17);
    buildEnterChain();
    FlattenDatePickers(this);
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
    auto *flags = new QHBoxLayout;
    for (QCheckBox *b : {CheckBox1, CheckBox5, CheckBox3})
        flags->addWidget(b);
    flags->addStretch(1);

    g->addWidget(FieldCaption(QStringLiteral("类别：")), 0, 0);
    g->addWidget(BoxType, 0, 1);
    g->addWidget(FieldCaption(QStringLiteral("业务员：")), 0, 2);
    g->addWidget(BoxSalesman, 0, 3);
    g->addWidget(FieldCaption(QStringLiteral("区域：")), 0, 4);
    g->addWidget(BoxArea, 0, 5);
    g->addWidget(FieldCaption(QStringLiteral("联系人：")), 1, 0);
    g->addWidget(Edit17, 1, 1);
    g->addWidget(FieldCaption(QStringLiteral("出生日期：")), 1, 2);
    g->addWidget(MaskEdit1, 1, 3);
    g->addWidget(FieldCaption(QStringLiteral("联系电话：")), 1, 4);
    g->addWidget(Edit4, 1, 5);
    g->addWidget(FieldCaption(QStringLiteral("地址：")), 2, 0);
    g->addWidget(Edit8, 2, 1, 1, 3);
    g->addWidget(FieldCaption(QStringLiteral("邮编：")), 2, 4);
    g->addWidget(Edit9, 2, 5);
    g->addWidget(FieldCaption(QStringLiteral("网址：")), 3, 0);
    g->addLayout(webAddressRow(), 3, 1);
    g->addWidget(FieldCaption(QStringLiteral("E_Mail：")), 3, 2);
    g->addWidget(Edit11, 3, 3);
    g->addWidget(FieldCaption(QStringLiteral("QQ：")), 3, 4);
    g->addWidget(Edit13, 3, 5);
    g->addWidget(FieldCaption(QStringLiteral("优惠折扣：")), 4, 0);
    g->addWidget(Edit15, 4, 1);
    g->addWidget(FieldCaption(QStringLiteral("信用金额：")), 4, 2);
    g->addWidget(Edit21, 4, 3);
    g->addWidget(FieldCaption(QStringLiteral("信用天数：")), 4, 4);
    g->addWidget(Edit6, 4, 5);
    g->addWidget(FieldCaption(QStringLiteral("应收款：")), 5, 0);
    g->addWidget(Edit23, 5, 1);
    g->addWidget(FieldCaption(QStringLiteral("应付款：")), 5, 2);
    g->addWidget(Edit25, 5, 3);
    g->addWidget(FieldCaption(QStringLiteral("往来余款：")), 5, 4);
    g->addWidget(Edit26, 5, 5);
    g->addWidget(FieldCaption(QStringLiteral("备注：")), 6, 0);
    g->addWidget(Edit14, 6, 1, 1, 5);
    g->addLayout(flags, 7, 1, 1, 5);
    g->setRowStretch(8, 1);
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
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
    ClientDataSet2 = addDetail(QStringLiteral("ClientDataSet2"));
    DataSource2 = new xh::data::ClientDataSetModel(ClientDataSet2, this);
    DataSource2->setObjectName(QStringLiteral("DataSource2"));
    DataSource2->setColumns({{QStringLiteral("name"), QStringLiteral("地址")}, {QStringLiteral("namecode"), QStringLiteral("助记码")}});
    DBGridEh2 = new QTableView;
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setModel(DataSource2);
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
        const int row = ClientDataSet2->currentRow();
        if (row >= 0 && row < DataSource2->rowCount())
            DBGridEh2->selectRow(row);
    };
    connect(ClientDataSet2, &xh::data::ClientDataSet::currentRowChanged, this, follow);
    connect(ClientDataSet2, &xh::data::ClientDataSet::reset, this, [this, follow] {
        DBGridEh2->setColumnWidth(0, 300);
        DBGridEh2->setColumnWidth(1, 200);
        follow();
    });
    connect(DBGridEh2, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            ClientDataSet2->moveTo(i.row());
    });

    addUpdateLog(v);

    connect(SpeedButton34, &QToolButton::clicked, this, &TForm_AA_Customer_Edit1::SpeedButton34Click);
    connect(SpeedButton35, &QToolButton::clicked, this, &TForm_AA_Customer_Edit1::SpeedButton35Click);
    connect(SpeedButton36, &QToolButton::clicked, this, &TForm_AA_Customer_Edit1::SpeedButton36Click);
}

void TForm_AA_Customer_Edit1::buildEnterChain()
{
    const EnterChain::Target buttons = EnterChain::firstEnabled({BitBtn1, BitBtn2}, BitBtn3);
    Chain->follow({Edit1, Edit24, Edit2});
    Chain->link(Edit2, BoxType, [this] { PageControl1->setCurrentWidget(TabSheet1); });
    Chain->follow({BoxType, BoxSalesman, BoxArea, Edit17, MaskEdit1, Edit4, Edit8, Edit9, Edit12, Edit11, Edit13, Edit15,
                   Edit21, Edit6, Edit23, Edit25, Edit26, Edit14});
    Chain->link(Edit14, buttons);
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

void TForm_AA_Customer_Edit1::recordCleared()
{
    LB_UpdateLog->hide();
    // A category preset by the caller counts as no change.
    Fields->preset(QStringLiteral("customertypeid"), qint64(DefaultTypeId), DefaultTypeName);
}

void TForm_AA_Customer_Edit1::openAddressEditor(int editMode)
{
    TForm_AA_Customer_Edit2 dialog(this);
    dialog.setDataSet(ClientDataSet2);
    dialog.EditMode = editMode;
    dialog.exec();
}

void TForm_AA_Customer_Edit1::SpeedButton34Click()
{
    if (!ClientDataSet2->isActive())
        return;
    openAddressEditor(0);
}

void TForm_AA_Customer_Edit1::SpeedButton35Click()
{
    if (ClientDataSet2->isActive() && !ClientDataSet2->isEmpty())
        openAddressEditor(1);
}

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
    TForm_AA_Customer_Edit1 dialog(QApplication::activeWindow());
    dialog.setOpening({editMode, companyId, caller, defaultTypeId, defaultTypeName});
    dialog.exec();
}

} // namespace xh::client
