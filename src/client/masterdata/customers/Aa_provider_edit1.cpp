#include "Aa_provider_edit1.h"

#include "ProviderEditorOpener.h"
#include "ProviderSave.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/lookups/Aa_tree_select1.h"
#include "client/frames/BillLineGrid.h"
#include "client/masterdata/common/EnterChain.h"
#include "client/masterdata/common/MasterLookups.h"
#include "client/masterdata/common/MasterRecord.h"
#include "common/pinyin.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/desktop/DesktopOpen.h"

#include "client/foundation/helpers/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

TForm_AA_Provider_Edit1::TForm_AA_Provider_Edit1(QWidget *parent) : MasterRecordDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_Provider_Edit1"));
    setWindowTitle(QStringLiteral("厂商/外协资料"));
    config.view = QStringLiteral("v_aa_providerlist");
    config.recordName = QStringLiteral("厂商");
    config.addRight = QStringLiteral("0100904");
    config.editRight = QStringLiteral("0100905");
    config.save = ProviderSaveSpec();

    buildForm();
    bindFields();
    buildEnterChain();
    setFixedSize(sizeHint().expandedTo(QSize(674, 443)));
}

void TForm_AA_Provider_Edit1::buildForm()
{
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(0, 0, 0, 0);

    Edit1 = NamedLineEdit("Edit1");
    Edit24 = NamedLineEdit("Edit24");
    Edit2 = NamedLineEdit("Edit2");
    Edit2->setToolTip(QStringLiteral("编号为空，系统默认编号"));
    auto *top = new QGridLayout;
    top->addWidget(FieldCaption(QStringLiteral("单位名称："), true), 0, 0);
    top->addWidget(Edit1, 0, 1, 1, 3);
    top->addWidget(FieldCaption(QStringLiteral("助记码：")), 1, 0);
    top->addWidget(Edit24, 1, 1);
    top->addWidget(FieldCaption(QStringLiteral("单位编号："), true), 1, 2);
    top->addWidget(Edit2, 1, 3);
    v->addLayout(top);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(PageControl1, 1);
    PageControl1->addTab(buildBasicPage(), QStringLiteral("基本信息"));
    PageControl1->addTab(buildLinkmanPage(), QStringLiteral("联系人组"));

    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto *g3 = new QGridLayout(TabSheet3);
    QLineEdit **zdy[] = {&ZDY1, &ZDY2, &ZDY3, &ZDY4, &ZDY5};
    for (int i = 0; i < 5; ++i) {
        *zdy[i] = new QLineEdit;
        (*zdy[i])->setObjectName(QStringLiteral("ZDY%1").arg(i + 1));
        g3->addWidget(FieldCaption(QStringLiteral("单位自定义%1：").arg(i + 1)), i, 0);
        g3->addWidget(*zdy[i], i, 1);
    }
    g3->setRowStretch(5, 1);
    PageControl1->addTab(TabSheet3, QStringLiteral("自定义"));

    LB_UpdateLog = new QLabel;
    LB_UpdateLog->setObjectName(QStringLiteral("LB_UpdateLog"));
    QPalette p = LB_UpdateLog->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    LB_UpdateLog->setPalette(p);
    LB_UpdateLog->hide();
    v->addWidget(LB_UpdateLog);

    connect(SpBCustomer1, &QToolButton::clicked, this, &TForm_AA_Provider_Edit1::SpBCustomer1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_AA_Provider_Edit1::SpeedButton3Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm_AA_Provider_Edit1::SpeedButton5Click);
    Edit1->installEventFilter(this);
    Edit24->installEventFilter(this);
}

QWidget *TForm_AA_Provider_Edit1::buildBasicPage()
{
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
    Edit4 = NamedLineEdit("Edit4");
    Edit17 = NamedLineEdit("Edit17");
    Edit8 = NamedLineEdit("Edit8");
    Edit9 = NamedLineEdit("Edit9");
    Edit12 = NamedLineEdit("Edit12");
    SpBCustomer1 = TextToolButton(QStringLiteral("SpBCustomer1"), QStringLiteral("..."));
    SpBCustomer1->setAutoRaise(false);
    SpBCustomer1->setToolTip(QStringLiteral("访问网站"));
    SpBCustomer1->setFocusPolicy(Qt::NoFocus);
    Edit11 = NamedLineEdit("Edit11");
    Edit13 = NamedLineEdit("Edit13");
    Edit21 = NamedLineEdit("Edit21");
    Edit6 = NamedLineEdit("Edit6");
    Edit23 = NamedLineEdit("Edit23");
    Edit25 = NamedLineEdit("Edit25");
    Edit26 = NamedLineEdit("Edit26");
    for (QLineEdit *e : {Edit23, Edit25, Edit26}) {
        e->setReadOnly(true);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, Qt::gray);
        e->setPalette(p);
    }
    Edit14 = new QPlainTextEdit;
    Edit14->setObjectName(QStringLiteral("Edit14"));
    Edit14->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Edit14->setTabChangesFocus(true);
    Edit14->setFixedHeight(Edit1->sizeHint().height() * 2 + 6);
    CheckBox11 = NamedCheckBox("CheckBox11", QStringLiteral("厂商/供应商"));
    CheckBox5 = NamedCheckBox("CheckBox5", QStringLiteral("外协厂商标志"));
    PaintTextRed(CheckBox5);
    CheckBox1 = NamedCheckBox("CheckBox1", QStringLiteral("同为客户标志"));
    CheckBox3 = NamedCheckBox("CheckBox3", QStringLiteral("停用标志"));

    auto *url = new QHBoxLayout;
    url->setSpacing(0);
    url->addWidget(Edit12);
    url->addWidget(SpBCustomer1);
    auto *flags = new QHBoxLayout;
    for (QCheckBox *b : {CheckBox11, CheckBox5, CheckBox1, CheckBox3})
        flags->addWidget(b);
    flags->addStretch(1);

    g->addWidget(FieldCaption(QStringLiteral("类别：")), 0, 0);
    g->addWidget(BoxType, 0, 1);
    g->addWidget(FieldCaption(QStringLiteral("业务员：")), 0, 2);
    g->addWidget(BoxSalesman, 0, 3);
    g->addWidget(FieldCaption(QStringLiteral("区域：")), 0, 4);
    g->addWidget(BoxArea, 0, 5);
    g->addWidget(FieldCaption(QStringLiteral("联系电话：")), 1, 0);
    g->addWidget(Edit4, 1, 1);
    g->addWidget(FieldCaption(QStringLiteral("联系人：")), 1, 2);
    g->addWidget(Edit17, 1, 3);
    g->addWidget(FieldCaption(QStringLiteral("邮编：")), 1, 4);
    g->addWidget(Edit9, 1, 5);
    g->addWidget(FieldCaption(QStringLiteral("地址：")), 2, 0);
    g->addWidget(Edit8, 2, 1, 1, 5);
    g->addWidget(FieldCaption(QStringLiteral("网址：")), 3, 0);
    g->addLayout(url, 3, 1);
    g->addWidget(FieldCaption(QStringLiteral("E_Mail：")), 3, 2);
    g->addWidget(Edit11, 3, 3);
    g->addWidget(FieldCaption(QStringLiteral("QQ：")), 3, 4);
    g->addWidget(Edit13, 3, 5);
    g->addWidget(FieldCaption(QStringLiteral("信用金额：")), 4, 0);
    g->addWidget(Edit21, 4, 1);
    g->addWidget(FieldCaption(QStringLiteral("信用天数：")), 4, 2);
    g->addWidget(Edit6, 4, 3);
    g->addWidget(FieldCaption(QStringLiteral("应收款：")), 5, 0);
    g->addWidget(Edit23, 5, 1);
    g->addWidget(FieldCaption(QStringLiteral("应付款：")), 5, 2);
    g->addWidget(Edit25, 5, 3);
    g->addWidget(FieldCaption(QStringLiteral("往来余款：")), 5, 4);
    g->addWidget(Edit26, 5, 5);
    g->addWidget(FieldCaption(QStringLiteral("备注：")), 6, 0, Qt::AlignTop | Qt::AlignRight);
    g->addWidget(Edit14, 6, 1, 1, 5);
    g->addLayout(flags, 7, 1, 1, 5);
    g->setRowStretch(8, 1);
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
    return TabSheet1;
}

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

void TForm_AA_Provider_Edit1::bindFields()
{
    setLookupHost(Panel1);
    LookupSpec type(QStringLiteral("aa_providertype"), QStringLiteral("providertypeid"));
    Lookups->add(BoxType, LookupKind::Tree, type, BoxSalesman);
    Lookups->add(BoxSalesman, LookupKind::TwoColumn, SalesmanLookupSpec(), BoxArea);
    Lookups->add(BoxArea, LookupKind::OneColumn, AreaLookupSpec(), Edit4);

    for (const EditorField &f : ProviderFields()) {
        QWidget *control = findChild<QWidget *>(f.control);
        Fields->bind(f.spec, control, Lookups, f.displayColumn);
    }
    Fields->addShown(QStringLiteral("ar"), Edit23, QStringLiteral("0"));
    Fields->addShown(QStringLiteral("ap"), Edit25, QStringLiteral("0"));
    Fields->addShown(QStringLiteral("balance"), Edit26, QStringLiteral("0"));
}

void TForm_AA_Provider_Edit1::buildEnterChain()
{
    const EnterChain::Target buttons = EnterChain::firstEnabled({BitBtn1, BitBtn2}, BitBtn3);
    Chain->follow({Edit1, Edit24, Edit2});
    Chain->link(Edit2, BoxType, [this] { PageControl1->setCurrentWidget(TabSheet1); });
    // The memo 备注 keeps Enter for its line breaks.
    Chain->follow({BoxType, BoxSalesman, BoxArea, Edit4, Edit17, Edit8, Edit9, Edit12, Edit11, Edit13, Edit21, Edit6, Edit23,
                   Edit25, Edit26});
    Chain->link(Edit26, buttons);
    Chain->follow({ZDY1, ZDY2, ZDY3, ZDY4, ZDY5});
    Chain->link(ZDY5, buttons);
}

void TForm_AA_Provider_Edit1::FormShow()
{
    Lookups->treeFrame()->LoadCategoryTree(QStringLiteral("aa_providertype"), QStringLiteral("providertypeid"));
    MasterRecordDialog::FormShow();
}

bool TForm_AA_Provider_Edit1::recordChanged() const
{
    // A contact person added and left blank is no change: the save drops it.
    return Fields->changed() || LinkmenChanged(*ClientDataSet4);
}

bool TForm_AA_Provider_Edit1::checkEntries(int mode)
{
    if (Edit1->text().isEmpty()) {
        ShowInfo(QStringLiteral("单位名称不能为空！"));
        Edit1->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (mode != 0 && Edit2->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("单位编号不能为空！"));
        Edit2->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!CheckBox11->isChecked() && !CheckBox5->isChecked()) {
        ShowInfo(QStringLiteral("厂商/供应商或外协厂商至少选择一项！"));
        PageControl1->setCurrentWidget(TabSheet1);
        return false;
    }
    // Contact persons: rows added and left blank are not sent; a row without a name would
    // make the server refuse the whole save, so it is named here and nothing is sent.
    if (ClientDataSet4->isActive()) {
        DropBlankLinkmen(*ClientDataSet4);
        const int row = FirstLinkmanWithoutName(*ClientDataSet4);
        if (row >= 0) {
            ShowInfo(QStringLiteral("联系人姓名不能为空！"));
            PageControl1->setCurrentWidget(TabSheet2);
            DBGridEh4->selectCell(row, QStringLiteral("name"));
            DBGridEh4->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

ColumnValues TForm_AA_Provider_Edit1::fixedInsertColumns(const QString &today) const
{
    return ProviderFixedInsert(today);
}

void TForm_AA_Provider_Edit1::recordShown(const RecordRow &row)
{
    LB_UpdateLog->setText(row.text(QStringLiteral("by_updateop")) + QStringLiteral("最后更新于") + row.text(QStringLiteral("updatetime")));
    LB_UpdateLog->show();
}

void TForm_AA_Provider_Edit1::recordCleared()
{
    LB_UpdateLog->hide();
    // A new record is a supplier in the caller's category: both presets count as no change.
    Fields->preset(QStringLiteral("provider"), true);
    Fields->preset(QStringLiteral("providertypeid"), qint64(DefaultTypeId), DefaultTypeName);
}

QWidget *TForm_AA_Provider_Edit1::firstField() const
{
    return Edit1;
}

void TForm_AA_Provider_Edit1::afterInsert()
{
    PageControl1->setCurrentWidget(TabSheet1);
}

void TForm_AA_Provider_Edit1::Edit1Exit()
{
    if (Edit24->text().isEmpty())
        Edit24->setText(xh::PinyinCode(Edit1->text()));
}

void TForm_AA_Provider_Edit1::Edit24Exit()
{
    if (Edit24->text().isEmpty() && !Edit1->text().isEmpty())
        Edit24->setText(xh::PinyinCode(Edit1->text()));
}

void TForm_AA_Provider_Edit1::SpBCustomer1Click()
{
    if (!Edit12->text().isEmpty())
        xh::desktop::openWebAddress(Edit12->text());
}

void TForm_AA_Provider_Edit1::SpeedButton3Click()
{
    if (!ClientDataSet4->isActive())
        return;
    DBGridEh4->appendLine();
}

void TForm_AA_Provider_Edit1::SpeedButton5Click()
{
    if (!ClientDataSet4->isActive() || ClientDataSet4->isEmpty())
        return;
    // One contact person goes, the current one: the question says so.
    if (AskQuestion(QStringLiteral("是否确定删除当前联系人？")))
        DBGridEh4->deleteLine();
}

bool TForm_AA_Provider_Edit1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edit1)
            Edit1Exit();
        else if (watched == Edit24)
            Edit24Exit();
    }
    return MasterRecordDialog::eventFilter(watched, event);
}

// The supplier list and the pickers open the editor only through this.
void OpenProviderEditor(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName)
{
    TForm_AA_Provider_Edit1 dialog(QApplication::activeWindow());
    dialog.setOpening({editMode, companyId, caller, defaultTypeId, defaultTypeName});
    dialog.exec();
}

} // namespace xh::client
