#include "Aa_customer_edit1.h"

#include "Aa_customer_edit2.h"
#include "CustomerEditorOpener.h"
#include "CustomerSave.h"

#include "client/foundation/lookups/Aa_tree_select1.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/masterdata/common/BlankableDateEdit.h"
#include "client/masterdata/common/EnterChain.h"
#include "client/masterdata/common/MasterLookups.h"
#include "client/masterdata/common/MasterRecord.h"
#include "common/pinyin.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"
#include "platform/desktop/DesktopOpen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

void greyReadOnly(QLineEdit *e)
{
    e->setReadOnly(true);
    QPalette p = e->palette();
    p.setColor(QPalette::Text, Qt::gray);
    e->setPalette(p);
}

} // namespace

TForm_AA_Customer_Edit1::TForm_AA_Customer_Edit1(QWidget *parent) : MasterRecordDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_Customer_Edit1"));
    setWindowTitle(QStringLiteral("客户资料"));
    config.view = QStringLiteral("v_aa_customerlist");
    config.recordName = QStringLiteral("客户");
    config.addRight = QStringLiteral("0101104");
    config.editRight = QStringLiteral("0101105");
    config.save = CustomerSaveSpec();

    buildForm();
    bindFields();
    buildEnterChain();
    FlattenDatePickers(this);
    setFixedSize(sizeHint().expandedTo(QSize(674, 443)));
}

void TForm_AA_Customer_Edit1::buildForm()
{
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(0, 0, 0, 0);

    Edit1 = NamedLineEdit("Edit1");
    Edit24 = NamedLineEdit("Edit24");
    Edit2 = NamedLineEdit("Edit2");
    Edit2->setToolTip(QStringLiteral("编号为空，系统默认编号"));
    auto *top = new QGridLayout;
    top->addWidget(FieldCaption(QStringLiteral("客户名称："), true), 0, 0);
    top->addWidget(Edit1, 0, 1, 1, 3);
    top->addWidget(FieldCaption(QStringLiteral("助记码：")), 1, 0);
    top->addWidget(Edit24, 1, 1);
    top->addWidget(FieldCaption(QStringLiteral("客户编号："), true), 1, 2);
    top->addWidget(Edit2, 1, 3);
    v->addLayout(top);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(PageControl1, 1);

    // 基本信息
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *t1 = new QVBoxLayout(TabSheet1);
    t1->setContentsMargins(2, 2, 2, 2);
    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    t1->addWidget(Panel1);
    auto *g = new QGridLayout(Panel1);
    g->setContentsMargins(4, 4, 4, 4);
    BoxType = new QComboBox;
    BoxType->setObjectName(QStringLiteral("BoxType"));
    BoxSalesman = new QComboBox;
    BoxSalesman->setObjectName(QStringLiteral("BoxSalesman"));
    BoxArea = new QComboBox;
    BoxArea->setObjectName(QStringLiteral("BoxArea"));
    Edit17 = NamedLineEdit("Edit17");
    MaskEdit1 = new BlankableDateEdit;
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    Edit4 = NamedLineEdit("Edit4");
    Edit8 = NamedLineEdit("Edit8");
    Edit9 = NamedLineEdit("Edit9");
    Edit12 = NamedLineEdit("Edit12");
    SpBCustomer1 = new QToolButton;
    SpBCustomer1->setObjectName(QStringLiteral("SpBCustomer1"));
    SpBCustomer1->setText(QStringLiteral("..."));
    SpBCustomer1->setToolTip(QStringLiteral("访问网站"));
    SpBCustomer1->setFocusPolicy(Qt::NoFocus);
    Edit11 = NamedLineEdit("Edit11");
    Edit13 = NamedLineEdit("Edit13");
    Edit15 = NamedLineEdit("Edit15");
    Edit15->setToolTip(QStringLiteral("提示：1表示无优惠，0.8表示8折优惠"));
    Edit21 = NamedLineEdit("Edit21");
    Edit6 = NamedLineEdit("Edit6");
    Edit23 = NamedLineEdit("Edit23");
    Edit25 = NamedLineEdit("Edit25");
    Edit26 = NamedLineEdit("Edit26");
    for (QLineEdit *e : {Edit23, Edit25, Edit26})
        greyReadOnly(e);
    Edit14 = NamedLineEdit("Edit14");
    CheckBox1 = new QCheckBox(QStringLiteral("同为厂商标志"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox5 = new QCheckBox(QStringLiteral("同为外协标志"));
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    CheckBox3 = new QCheckBox(QStringLiteral("停用标志"));
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));

    auto *url = new QHBoxLayout;
    url->setSpacing(0);
    url->addWidget(Edit12);
    url->addWidget(SpBCustomer1);
    auto *flags = new QHBoxLayout;
    flags->addWidget(CheckBox1);
    flags->addWidget(CheckBox5);
    flags->addWidget(CheckBox3);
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
    g->addLayout(url, 3, 1);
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

    // 自定义
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto *g3 = new QGridLayout(TabSheet3);
    QLineEdit **zdy[] = {&ZDY1, &ZDY2, &ZDY3, &ZDY4, &ZDY5};
    for (int i = 0; i < 5; ++i) {
        *zdy[i] = new QLineEdit;
        (*zdy[i])->setObjectName(QStringLiteral("ZDY%1").arg(i + 1));
        g3->addWidget(FieldCaption(QStringLiteral("客户自定义%1：").arg(i + 1)), i, 0);
        g3->addWidget(*zdy[i], i, 1);
    }
    g3->setRowStretch(5, 1);
    PageControl1->addTab(TabSheet3, QStringLiteral("自定义"));

    // 地址列表
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    auto *t4 = new QVBoxLayout(TabSheet4);
    t4->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    auto tool = [](const char *name, const QString &text) {
        auto *b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAutoRaise(true);
        return b;
    };
    SpeedButton34 = tool("SpeedButton34", QStringLiteral("新增"));
    SpeedButton35 = tool("SpeedButton35", QStringLiteral("修改"));
    SpeedButton36 = tool("SpeedButton36", QStringLiteral("删除"));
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

    LB_UpdateLog = new QLabel;
    LB_UpdateLog->setObjectName(QStringLiteral("LB_UpdateLog"));
    QPalette p = LB_UpdateLog->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    LB_UpdateLog->setPalette(p);
    LB_UpdateLog->hide();
    v->addWidget(LB_UpdateLog);

    connect(SpBCustomer1, &QToolButton::clicked, this, &TForm_AA_Customer_Edit1::SpBCustomer1Click);
    connect(SpeedButton34, &QToolButton::clicked, this, &TForm_AA_Customer_Edit1::SpeedButton34Click);
    connect(SpeedButton35, &QToolButton::clicked, this, &TForm_AA_Customer_Edit1::SpeedButton35Click);
    connect(SpeedButton36, &QToolButton::clicked, this, &TForm_AA_Customer_Edit1::SpeedButton36Click);
    Edit1->installEventFilter(this);
    Edit24->installEventFilter(this);
}

void TForm_AA_Customer_Edit1::bindFields()
{
    setLookupHost(Panel1);
    LookupSpec type(QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"));
    Lookups->add(BoxType, LookupKind::Tree, type, BoxArea);
    Lookups->add(BoxSalesman, LookupKind::TwoColumn, SalesmanLookupSpec(), BoxArea);
    Lookups->add(BoxArea, LookupKind::OneColumn, AreaLookupSpec(), Edit17);

    for (const EditorField &f : CustomerFields()) {
        QWidget *control = findChild<QWidget *>(f.control);
        Fields->bind(f.spec, control, Lookups, f.displayColumn);
    }
    Fields->addShown(QStringLiteral("ar"), Edit23, QStringLiteral("0"));
    Fields->addShown(QStringLiteral("ap"), Edit25, QStringLiteral("0"));
    Fields->addShown(QStringLiteral("balance"), Edit26, QStringLiteral("0"));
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

void TForm_AA_Customer_Edit1::FormShow()
{
    Lookups->treeFrame()->LoadCategoryTree(QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"));
    MasterRecordDialog::FormShow();
}

bool TForm_AA_Customer_Edit1::checkEntries(int mode)
{
    if (Edit1->text().isEmpty()) {
        ShowInfo(QStringLiteral("客户名称不能为空！"));
        Edit1->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (mode != 0 && Edit2->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("客户编号不能为空！"));
        Edit2->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

ColumnValues TForm_AA_Customer_Edit1::fixedInsertColumns(const QString &today) const
{
    return CustomerFixedInsert(today);
}

void TForm_AA_Customer_Edit1::recordShown(const RecordRow &row)
{
    LB_UpdateLog->setText(row.text(QStringLiteral("by_updateop")) + QStringLiteral("最后更新于") + row.text(QStringLiteral("updatetime")));
    LB_UpdateLog->show();
}

void TForm_AA_Customer_Edit1::recordCleared()
{
    LB_UpdateLog->hide();
    // A category preset by the caller counts as no change.
    Fields->preset(QStringLiteral("customertypeid"), qint64(DefaultTypeId), DefaultTypeName);
}

QWidget *TForm_AA_Customer_Edit1::firstField() const
{
    return Edit1;
}

void TForm_AA_Customer_Edit1::afterInsert()
{
    PageControl1->setCurrentWidget(TabSheet1);
}

void TForm_AA_Customer_Edit1::Edit1Exit()
{
    if (Edit24->text().isEmpty())
        Edit24->setText(xh::PinyinCode(Edit1->text()));
}

void TForm_AA_Customer_Edit1::Edit24Exit()
{
    if (Edit24->text().isEmpty() && !Edit1->text().isEmpty())
        Edit24->setText(xh::PinyinCode(Edit1->text()));
}

void TForm_AA_Customer_Edit1::SpBCustomer1Click()
{
    if (!Edit12->text().isEmpty())
        xh::desktop::openWebAddress(Edit12->text());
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

bool TForm_AA_Customer_Edit1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edit1)
            Edit1Exit();
        else if (watched == Edit24)
            Edit24Exit();
    }
    return MasterRecordDialog::eventFilter(watched, event);
}

// The customer list and the pickers open the editor only through this.
void OpenCustomerEditor(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName)
{
    TForm_AA_Customer_Edit1 dialog(QApplication::activeWindow());
    dialog.setOpening({editMode, companyId, caller, defaultTypeId, defaultTypeName});
    dialog.exec();
}

} // namespace xh::client
