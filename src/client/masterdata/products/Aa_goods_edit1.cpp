/*
 * Edits one product record: the constructor builds the tabbed form, binds its controls to columns,
 * and then links the fields for Enter. Loading and saving belong to the base class
 * MasterRecordDialog, which this class steers through config and overrides such as checkEntries(),
 * recordShown() and recordCleared(). Warehouses, commission ranges and outsourcer prices live in
 * three detail datasets, each shown in its own grid page and changed by that page's buttons. The
 * flag pricesHidden_ shapes the form, the bound fields and the details read. The commission method
 * decides which commission boxes can be typed in.
 */
#include "Aa_goods_edit1.h"
#include "common/rightcodes.h"

#include "Aa_goods_edit2.h"
#include "GoodsSave.h"

#include "client/foundation/helpers/MnemonicCode.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/lookups/Aa_tree_select1.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/records/EnterChain.h"
#include "client/frames/lookups/LookupBoxes.h"
#include "client/frames/records/MasterRecord.h"
#include "client/pickers/Aa_provider_select2.h"
#include "client/masterdata/dictionaries/DictionaryPickers.h"
#include "platform/dataset/ClientDataSet.h"

#include "client/foundation/helpers/WindowHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// A box the method does not use: grey "0", read-only; or writable in the normal colours.
void setCommissionBox(QLineEdit *edit, QLabel *label, bool writable)
{
    // Only an unused box has its text overwritten. A box that becomes writable keeps what it
    // holds, so after a spell as unused it starts from "0" and not from the earlier entry.
    if (!writable)
        edit->setText(QStringLiteral("0"));
    edit->setReadOnly(!writable);
    // The normal colours come from the application palette and not from the widget, because the
    // widget's own palette may still hold the grey set by an earlier call.
    const QColor text = writable ? QApplication::palette().color(QPalette::Text) : QColor(Qt::gray);
    QPalette pe = edit->palette();
    pe.setColor(QPalette::Text, text);
    edit->setPalette(pe);
    QPalette pl = label->palette();
    pl.setColor(QPalette::WindowText, writable ? QApplication::palette().color(QPalette::WindowText) : QColor(Qt::gray));
    label->setPalette(pl);
}

// Stores each entry's code as text in the item data. Where codes is shorter than captions,
// value(i, i) falls back to the index, so the calls here with an empty list give "0", "1", "2" in
// caption order. Inserting a caption in the middle would therefore shift the codes of the ones
// after it.
void fillGoodsCodeList(QComboBox *box, const QStringList &captions, const QList<int> &codes)
{
    box->clear();
    for (int i = 0; i < captions.size(); ++i)
        box->addItem(captions[i], QString::number(codes.value(i, i)));
}

} // namespace

// pricesHidden_ is read once, in the initialiser list, because buildForm(), buildBasicPage() and
// bindFields() already depend on it while the constructor runs. It is not asked again, so it holds
// for the life of the dialog.
TForm_AA_Goods_Edit1::TForm_AA_Goods_Edit1(QWidget *parent) : MasterRecordDialog(parent), pricesHidden_(OutsourcerPricesHidden())
{
    setObjectName(QStringLiteral("Form_AA_Goods_Edit1"));
    setWindowTitle(QStringLiteral("产品资料"));
    config.view = QStringLiteral("v_aa_goodslist");
    config.recordName = QStringLiteral("产品");
    config.addRight = rights::right("产品目录", "新增").text();
    config.editRight = rights::right("产品目录", "修改").text();
    config.save = GoodsSaveSpec();

    // The order matters: bindFields() finds the controls by object name, and buildEnterChain()
    // uses the field pointers, so both need the finished form.
    buildForm();
    bindFields();
    buildEnterChain();
    // The size is taken after the form is built, so that the hint covers all its controls. Each
    // side is at least 788 by 506: a hint of 820 by 480 would give a fixed 820 by 506.
    setFixedSize(sizeHint().expandedTo(QSize(668 + 120, 506)));
}

// Creates the header fields, the tab pages and the update line, then connects the signals. The
// connections stand at the end because they need BoxDispatchFlag and Label37 from buildBasicPage()
// and the buttons of the grid pages.
void TForm_AA_Goods_Edit1::buildForm()
{
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(0, 0, 0, 0);

    Edit1 = NamedLineEdit("Edit1", 200);
    Edit17 = NamedLineEdit("Edit17", 200);
    Edit2 = NamedLineEdit("Edit2", 50);
    Edit2->setToolTip(QStringLiteral("编号为空，系统默认编号"));
    auto *top = new QGridLayout;
    top->addWidget(FieldCaption(QStringLiteral("产品名称："), true), 0, 0);
    top->addWidget(Edit1, 0, 1, 1, 3);
    top->addWidget(FieldCaption(QStringLiteral("助记码：")), 1, 0);
    top->addWidget(Edit17, 1, 1);
    top->addWidget(FieldCaption(QStringLiteral("产品编号：")), 1, 2);
    top->addWidget(Edit2, 1, 3);
    v->addLayout(top);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(PageControl1, 1);
    PageControl1->addTab(buildBasicPage(), QStringLiteral("基本信息"));

    // ClientDataSet1 holds the storage warehouses, ClientDataSet2 the commission ranges and
    // ClientDataSet3 the outsourcer prices. The pages below are added in another order, 3, 1, 2,
    // so a page's position does not tell which dataset it shows.
    ClientDataSet1 = addDetail(QStringLiteral("ClientDataSet1"));
    ClientDataSet2 = addDetail(QStringLiteral("ClientDataSet2"));
    ClientDataSet3 = addDetail(QStringLiteral("ClientDataSet3"));

    SpeedButton4 = TextToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("新增"));
    SpeedButton6 = TextToolButton(QStringLiteral("SpeedButton6"), QStringLiteral("删除"));
    // buildGridPage() creates the grid and stores it in DBGridEh3 through the reference parameter,
    // so the grid pointer can be used only after this call.
    TabSheet2 = buildGridPage("TabSheet2", DBGridEh3, {SpeedButton4, SpeedButton6});
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    DBGridEh3->setDataSet(ClientDataSet3);
    // Only the price can be typed. The provider's code and name come from the picker in
    // SpeedButton4Click().
    DBGridEh3->setLineColumns({
        LineColumn(QStringLiteral("by_providerno"), QStringLiteral("厂商编号"), 120, ColumnEditMode::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_providername"), QStringLiteral("厂商名称"), 300, ColumnEditMode::ReadOnlyGrey),
        LineColumn(QStringLiteral("price"), QStringLiteral("单价"), 80).notNegative(),
    });
    PageControl1->addTab(TabSheet2, QStringLiteral("外协厂商价格"));

    SpeedButton3 = TextToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("新增"));
    SpeedButton5 = TextToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("删除"));
    TabSheet3 = buildGridPage("TabSheet3", DBGridEh1, {SpeedButton3, SpeedButton5});
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSet(ClientDataSet1);
    // The operator sets only the stock limits here. The stock itself is shown read-only, and
    // SpeedButton5Click() relies on it when it decides whether a line may go.
    DBGridEh1->setLineColumns({
        LineColumn(QStringLiteral("by_store"), QStringLiteral("仓库"), 200, ColumnEditMode::ReadOnly),
        LineColumn(QStringLiteral("stock"), QStringLiteral("库存"), 100, ColumnEditMode::ReadOnly),
        LineColumn(QStringLiteral("maxstock"), QStringLiteral("最大库存"), 100).notNegative(),
        LineColumn(QStringLiteral("minstock"), QStringLiteral("最小库存"), 100).notNegative(),
    });
    PageControl1->addTab(TabSheet3, QStringLiteral("存放仓库"));

    SpeedButton34 = TextToolButton(QStringLiteral("SpeedButton34"), QStringLiteral("新增"));
    SpeedButton35 = TextToolButton(QStringLiteral("SpeedButton35"), QStringLiteral("修改"));
    SpeedButton36 = TextToolButton(QStringLiteral("SpeedButton36"), QStringLiteral("删除"));
    TabSheet4 = buildGridPage("TabSheet4", DBGridEh2, {SpeedButton34, SpeedButton35, SpeedButton36});
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    // The range lines show their type, role and quantity flag in words.
    ClientDataSet2->addCalculatedField(QStringLiteral("by_typeflag"), xh::ColumnType::Text);
    ClientDataSet2->addCalculatedField(QStringLiteral("by_roletype"), xh::ColumnType::Text);
    ClientDataSet2->addCalculatedField(QStringLiteral("by_useqty"), xh::ColumnType::Text);
    // Derives the three words from the stored typeflag, roletype and useqty of the same row, so
    // code that changes a range has to set those fields and not the by_ columns.
    ClientDataSet2->events.onCalcFields = [](xh::data::ClientDataSet &ds) {
        ds.setValue(QStringLiteral("by_typeflag"), CommissionRangeTypeText(int(ds.asInteger(QStringLiteral("typeflag")))));
        ds.setValue(QStringLiteral("by_roletype"), CommissionRangeRoleText(int(ds.asInteger(QStringLiteral("roletype")))));
        ds.setValue(QStringLiteral("by_useqty"), CommissionRangeUseQtyText(ds.asBoolean(QStringLiteral("useqty"))));
    };
    DBGridEh2->setDataSet(ClientDataSet2);
    DBGridEh2->setLineColumns({
        LineColumn(QStringLiteral("by_typeflag"), QStringLiteral("方式"), 80, ColumnEditMode::ReadOnly),
        LineColumn(QStringLiteral("by_roletype"), QStringLiteral("角色"), 60, ColumnEditMode::ReadOnly),
        LineColumn(QStringLiteral("startamt"), QStringLiteral("起始值"), 60, ColumnEditMode::ReadOnly),
        LineColumn(QStringLiteral("endamt"), QStringLiteral("截止值"), 60, ColumnEditMode::ReadOnly),
        LineColumn(QStringLiteral("dispatchamt"), QStringLiteral("提成金额"), 60, ColumnEditMode::ReadOnly),
        LineColumn(QStringLiteral("dispatchrate"), QStringLiteral("提成比例"), 60, ColumnEditMode::ReadOnly),
        LineColumn(QStringLiteral("by_useqty"), QStringLiteral("使用数量"), 60, ColumnEditMode::ReadOnly),
        LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 200, ColumnEditMode::ReadOnly),
    });
    // Ranges are entered through the TForm_AA_Goods_Edit2 dialog, so the grid marks whole rows and
    // opens no cell editor.
    DBGridEh2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PageControl1->addTab(TabSheet4, QStringLiteral("区间提成设置"));

    TabSheet5 = new QWidget;
    TabSheet5->setObjectName(QStringLiteral("TabSheet5"));
    auto *g5 = new QGridLayout(TabSheet5);
    // Holds the addresses of the member pointers, so the loop can assign the members themselves.
    // The object names count from one: i = 0 gives ZDY1 and i = 4 gives ZDY5.
    QLineEdit **zdy[] = {&ZDY1, &ZDY2, &ZDY3, &ZDY4, &ZDY5};
    for (int i = 0; i < 5; ++i) {
        *zdy[i] = new QLineEdit;
        (*zdy[i])->setObjectName(QStringLiteral("ZDY%1").arg(i + 1));
        (*zdy[i])->setMaxLength(50);
        g5->addWidget(FieldCaption(QStringLiteral("产品自定义%1：").arg(i + 1)), i, 0);
        g5->addWidget(*zdy[i], i, 1);
    }
    g5->setRowStretch(5, 1);
    PageControl1->addTab(TabSheet5, QStringLiteral("自定义"));
    // The restriction on outsourcer prices takes the page away.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), !pricesHidden_);

    // Stays hidden until recordShown() has an operator and a time to put in it; recordCleared()
    // hides it again.
    LB_UpdateLog = new QLabel;
    LB_UpdateLog->setObjectName(QStringLiteral("LB_UpdateLog"));
    QPalette p = LB_UpdateLog->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    LB_UpdateLog->setPalette(p);
    LB_UpdateLog->hide();
    v->addWidget(LB_UpdateLog);

    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_AA_Goods_Edit1::SpeedButton3Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm_AA_Goods_Edit1::SpeedButton5Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_AA_Goods_Edit1::SpeedButton4Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm_AA_Goods_Edit1::SpeedButton6Click);
    connect(SpeedButton34, &QToolButton::clicked, this, &TForm_AA_Goods_Edit1::SpeedButton34Click);
    connect(SpeedButton35, &QToolButton::clicked, this, &TForm_AA_Goods_Edit1::SpeedButton35Click);
    connect(SpeedButton36, &QToolButton::clicked, this, &TForm_AA_Goods_Edit1::SpeedButton36Click);
    // The activated signal comes only when the user picks an entry, not when code sets the index.
    // That is why recordShown() and recordCleared() apply the commission rules themselves.
    connect(BoxDispatchFlag, &QComboBox::activated, this, &TForm_AA_Goods_Edit1::BoxDispatchFlagChange);
    // eventFilter() needs these three registrations: it watches the two edits for loss of focus,
    // and the label for a click, since a QLabel has no clicked signal.
    Edit1->installEventFilter(this);
    Edit17->installEventFilter(this);
    Label37->installEventFilter(this);
}

// Makes a page with a button bar above a new grid. The grid is handed back through the reference
// parameter and the page as the result; the caller still has to give the grid its name, dataset
// and columns.
QWidget *TForm_AA_Goods_Edit1::buildGridPage(const char *name, BillLineGrid *&grid, const QList<QToolButton *> &buttons)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    for (QToolButton *b : buttons)
        bar->addWidget(b);
    bar->addStretch(1);
    layout->addLayout(bar);
    grid = new BillLineGrid;
    layout->addWidget(grid, 1);
    return page;
}

// Creates the controls first and lays them out afterwards, in rows of up to three caption and
// field pairs. The object names given here are what bindFields() searches for, so renaming one
// means changing the matching field entry too.
QWidget *TForm_AA_Goods_Edit1::buildBasicPage()
{
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *t1 = new QVBoxLayout(TabSheet1);
    t1->setContentsMargins(2, 2, 2, 2);
    Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    t1->addWidget(Panel2, 1);
    auto *g = new QGridLayout(Panel2);
    g->setContentsMargins(4, 4, 4, 4);

    Edit19 = NamedLineEdit("Edit19");
    BoxType = NamedComboBox("BoxType", true);
    BoxGoodsFlag = NamedComboBox("BoxGoodsFlag", false);
    fillGoodsCodeList(BoxGoodsFlag, {QStringLiteral("配件"), QStringLiteral("项目"), QStringLiteral("材料")}, {});
    BoxGoodCalctype = NamedComboBox("BoxGoodCalctype", false);
    fillGoodsCodeList(BoxGoodCalctype,
                 {QStringLiteral("数量x单价"), QStringLiteral("份数x单价"), QStringLiteral("面积x数量x单价"), QStringLiteral("长边x数量x单价")},
                 {});
    Label37 = new QLabel(QStringLiteral("？"));
    Label37->setObjectName(QStringLiteral("Label37"));
    Label37->setCursor(Qt::PointingHandCursor);
    Label37->setToolTip(QStringLiteral("提示"));
    Edit14 = NamedLineEdit("Edit14");
    Edit15 = NamedLineEdit("Edit15");
    ComboBox1 = NamedComboBox("ComboBox1", true);
    Edit16 = NamedLineEdit("Edit16");
    ComboBox2 = NamedComboBox("ComboBox2", true);
    ComboBox3 = NamedComboBox("ComboBox3", true);
    Edit4 = NamedLineEdit("Edit4", 100);
    BoxProducingarea = NamedLineEdit("BoxProducingarea");
    BoxUnit = NamedComboBox("BoxUnit", true);
    BoxBand = NamedComboBox("BoxBand", true);
    BoxColor = NamedComboBox("BoxColor", true);
    BoxStock1 = NamedComboBox("BoxStock1", true);
    Edit9 = NamedLineEdit("Edit9");
    Edit10 = NamedLineEdit("Edit10");
    BoxProvider = NamedComboBox("BoxProvider", true);
    Edit11 = NamedLineEdit("Edit11");
    Edit12 = NamedLineEdit("Edit12");
    Edit13 = NamedLineEdit("Edit13");
    BoxDispatchFlag = NamedComboBox("BoxDispatchFlag", false);
    // The position in this list is also the method code: ApplyCommissionFieldRules() and
    // checkEntries() pass currentIndex() straight on, so the order of the captions must stay that
    // of the codes.
    fillGoodsCodeList(BoxDispatchFlag, CommissionMethodCaptions(), {});
    // The method captions can be longer than the box is wide, so the popup gets its own minimum
    // width and shows up to 30 entries before it scrolls.
    BoxDispatchFlag->setMaxVisibleItems(30);
    BoxDispatchFlag->view()->setMinimumWidth(230);
    Label5 = FieldCaption(QStringLiteral("提成金额："));
    Label5->setObjectName(QStringLiteral("Label5"));
    Edit5 = NamedLineEdit("Edit5");
    Label6 = FieldCaption(QStringLiteral("提成比例："));
    Label6->setObjectName(QStringLiteral("Label6"));
    Edit6 = NamedLineEdit("Edit6");
    Edit3 = NamedLineEdit("Edit3");
    Edit24 = NamedLineEdit("Edit24");
    Edit7 = NamedLineEdit("Edit7");
    Edit8 = NamedLineEdit("Edit8");
    CheckBox1 = NamedCheckBox("CheckBox1", QStringLiteral("自加工标志"));
    CheckBox2 = NamedCheckBox("CheckBox2", QStringLiteral("设计员提成标志"));
    CheckBox3 = NamedCheckBox("CheckBox3", QStringLiteral("制作员提成标志"));
    CheckBox4 = NamedCheckBox("CheckBox4", QStringLiteral("送货员提成标志"));
    CheckBox7 = NamedCheckBox("CheckBox7", QStringLiteral("安装员提成标志"));
    CheckBox6 = NamedCheckBox("CheckBox6", QStringLiteral("允许负库存标志"));
    CheckBox5 = NamedCheckBox("CheckBox5", QStringLiteral("停用标志"));
    if (pricesHidden_) {
        // Nothing of the outsourcer prices reaches this operator: the box stays blank.
        Edit11->setReadOnly(true);
        Edit11->clear();
    }

    auto *calc = new QHBoxLayout;
    calc->setSpacing(2);
    calc->addWidget(BoxGoodCalctype, 1);
    calc->addWidget(Label37);

    // The running grid row. row3 captures it by reference and moves it on by one, so rows placed
    // by hand between the calls must increase it themselves or the next row would land on top of
    // them.
    int r = 0;
    auto row3 = [&](const QString &a, QWidget *wa, const QString &b, QWidget *wb, const QString &c, QWidget *wc) {
        g->addWidget(FieldCaption(a), r, 0);
        g->addWidget(wa, r, 1);
        g->addWidget(FieldCaption(b), r, 2);
        g->addWidget(wb, r, 3);
        // A null third widget leaves columns 4 and 5 of the row empty, and its caption is then not
        // used.
        if (wc) {
            g->addWidget(FieldCaption(c), r, 4);
            g->addWidget(wc, r, 5);
        }
        ++r;
    };
    row3(QStringLiteral("原厂编号："), Edit19, QStringLiteral("类别："), BoxType, QStringLiteral("产品属性："), BoxGoodsFlag);
    // Placed by hand because the calculation method cell is a layout, the box with its help mark,
    // while row3 takes only widgets.
    g->addWidget(FieldCaption(QStringLiteral("计算方式：")), r, 0);
    g->addLayout(calc, r, 1);
    g->addWidget(FieldCaption(QStringLiteral("项目宽：")), r, 2);
    g->addWidget(Edit14, r, 3);
    g->addWidget(FieldCaption(QStringLiteral("项目高：")), r, 4);
    g->addWidget(Edit15, r, 5);
    ++r;
    row3(QStringLiteral("材料类型："), ComboBox1, QStringLiteral("材料厚度："), Edit16, QStringLiteral("工艺要求："), ComboBox2);
    row3(QStringLiteral("装订要求："), ComboBox3, QStringLiteral("型号："), Edit4, QStringLiteral("产地："), BoxProducingarea);
    row3(QStringLiteral("单位："), BoxUnit, QStringLiteral("品牌："), BoxBand, QStringLiteral("颜色："), BoxColor);
    row3(QStringLiteral("默认仓库："), BoxStock1, QStringLiteral("参考进价："), Edit9, QStringLiteral("参考售价："), Edit10);
    row3(QStringLiteral("默认外协："), BoxProvider, QStringLiteral("默认外协价："), Edit11, QStringLiteral("项目成本价："), Edit12);
    row3(QStringLiteral("安装成本价："), Edit13, QStringLiteral("提成方式："), BoxDispatchFlag, QString(), nullptr);
    // Also placed by hand: Label5 and Label6 are kept as members so that setCommissionBox() can
    // grey them, whereas row3 would make captions of its own.
    g->addWidget(Label5, r, 0);
    g->addWidget(Edit5, r, 1);
    g->addWidget(Label6, r, 2);
    g->addWidget(Edit6, r, 3);
    g->addWidget(FieldCaption(QStringLiteral("送货提成：")), r, 4);
    g->addWidget(Edit3, r, 5);
    ++r;
    row3(QStringLiteral("安装提成："), Edit24, QStringLiteral("条码："), Edit7, QString(), nullptr);
    g->addWidget(FieldCaption(QStringLiteral("备注：")), r, 0);
    g->addWidget(Edit8, r, 1, 1, 5);
    ++r;
    auto *flags = new QGridLayout;
    // Four boxes fit in a row, so the seven fall into rows of four and three: CheckBox7 has index
    // 4 and goes to row 1, column 0. The list sets the order on screen, which is not the order of
    // the names.
    const QList<QCheckBox *> boxes{CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox7, CheckBox6, CheckBox5};
    for (int i = 0; i < boxes.size(); ++i)
        flags->addWidget(boxes[i], i / 4, i % 4);
    g->addLayout(flags, r++, 1, 1, 5);
    // After the r++ above, r is the first empty row; it takes the spare height and keeps the
    // fields together at the top.
    g->setRowStretch(r, 1);
    // The field columns share the spare width equally, while the caption columns keep their
    // natural width.
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
    return TabSheet1;
}

// Registers the lookup boxes first and binds the fields second. The loop asks Lookups->has() to
// tell the two kinds of combo box apart, so a lookup added after it would be bound as plain text.
void TForm_AA_Goods_Edit1::bindFields()
{
    setLookupHost(Panel2);
    // The last argument of each call is the field that comes next, the same successor as in
    // buildEnterChain(): BoxType leads to BoxGoodsFlag, BoxStock1 to Edit9. A change of field
    // order has to be made in both places.
    Lookups->add(BoxType, LookupKind::Tree, GoodsTypeLookup(), BoxGoodsFlag);
    Lookups->add(BoxUnit, LookupKind::OneColumn, GoodsUnitLookup(), BoxBand);
    Lookups->add(BoxBand, LookupKind::OneColumn, GoodsBrandLookup(), BoxColor);
    Lookups->add(BoxColor, LookupKind::OneColumn, GoodsColorLookup(), BoxStock1);
    Lookups->add(BoxStock1, LookupKind::OneColumn, GoodsStoreLookup(), Edit9);
    Lookups->add(BoxProvider, LookupKind::TwoColumn, GoodsProviderLookup(), Edit11);

    // The field list depends on pricesHidden_ as well. Each control is found by object name, and
    // findChild() gives null for a name that no control has. An editable combo box without a
    // lookup goes through addComboText(); everything else goes through bind().
    for (const EditorField &f : GoodsFields(pricesHidden_)) {
        QWidget *control = findChild<QWidget *>(f.control);
        if (auto *words = qobject_cast<QComboBox *>(control); words && words->isEditable() && !Lookups->has(words))
            Fields->addComboText(f.spec.column, words);
        else
            Fields->bind(f.spec, control, Lookups, f.displayColumn);
    }
}

void TForm_AA_Goods_Edit1::buildEnterChain()
{
    const EnterChain::Target buttons = EnterChain::firstEnabled({BitBtn1, BitBtn2}, BitBtn3);
    Chain->follow({Edit1, Edit17, Edit2});
    // Edit2 stands above the tabs and Edit19 on the first page. The callback brings that page to
    // the front, because a field on a page that is not shown cannot take the keyboard.
    Chain->link(Edit2, Edit19, [this] { PageControl1->setCurrentWidget(TabSheet1); });
    Chain->follow({Edit19, BoxType, BoxGoodsFlag, BoxGoodCalctype, Edit14, Edit15, ComboBox1, Edit16, ComboBox2, ComboBox3, Edit4,
                   BoxProducingarea, BoxUnit, BoxBand, BoxColor, BoxStock1, Edit9, Edit10, BoxProvider, Edit11, Edit12, Edit13,
                   BoxDispatchFlag, Edit5, Edit6, Edit3, Edit24, Edit7, Edit8});
    // The basic page and the page of ZDY fields are two separate chains, and each of them ends at
    // the same button target.
    Chain->link(Edit8, buttons);
    Chain->follow({ZDY1, ZDY2, ZDY3, ZDY4, ZDY5});
    Chain->link(ZDY5, buttons);
}

// Box i is filled from table i, so GoodsWordTables() must name at least three tables in the order
// of the boxes. Only rows with useflag=0 are offered, sorted by name.
void TForm_AA_Goods_Edit1::fillWordLists()
{
    const QList<QComboBox *> boxes{ComboBox1, ComboBox2, ComboBox3};
    const QStringList tables = GoodsWordTables();
    for (int i = 0; i < boxes.size(); ++i) {
        boxes[i]->clear();
        const auto rows = FetchDataSet(0, tables[i], QStringLiteral("name"), QStringLiteral("name asc"), 1, QStringLiteral("useflag=0"));
        // A failed read leaves this box empty, without even the blank entry, and the loop goes on
        // with the next one.
        if (!rows)
            continue;
        // The blank first entry lets the operator choose no word at all.
        boxes[i]->addItem(QString());
        for (int r = 0; r < rows->rowCount(); ++r)
            boxes[i]->addItem(rows->value(r, QStringLiteral("name")).toString());
    }
}

// The category tree and the word lists are filled before the base class runs its own FormShow().
// fillWordLists() clears the boxes, so running it later would wipe any text the base class had put
// into them.
void TForm_AA_Goods_Edit1::FormShow()
{
    Lookups->treeFrame()->LoadCategoryTree(QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"));
    fillWordLists();
    MasterRecordDialog::FormShow();
}

// Answers false only for the provider prices, and only while prices are hidden; every other detail
// is read as usual.
bool TForm_AA_Goods_Edit1::readsDetail(int i) const
{
    return !(pricesHidden_ && i == GoodsProviderPrices);
}

// Checks the entries in turn and stops at the first one refused. Text made of blanks counts as
// empty.
bool TForm_AA_Goods_Edit1::checkEntries(int mode)
{
    if (Edit1->text().trimmed().isEmpty()) {
        RefuseAt(QStringLiteral("产品名称不能为空！"), Edit1);
        return false;
    }
    // In mode 0 an empty product code is let through, since the system then assigns a number, as
    // the tooltip of Edit2 says. In any other mode a code is required.
    if (mode != 0 && Edit2->text().trimmed().isEmpty()) {
        RefuseAt(QStringLiteral("产品编号不能为空！"), Edit2);
        return false;
    }
    // A method that takes a single range accepts no line or one line; with two the entries are
    // refused. An inactive range dataset is not counted.
    if (IsSingleRangeMethod(BoxDispatchFlag->currentIndex()) && ClientDataSet2->isActive() && ClientDataSet2->recordCount() > 1) {
        RefuseAt(SingleRangeRefusal, DBGridEh2);
        return false;
    }
    return true;
}

void TForm_AA_Goods_Edit1::recordShown(const RecordRow &row)
{
    LB_UpdateLog->setText(row.text(QStringLiteral("by_updateop")) + QStringLiteral("最后更新于") + row.text(QStringLiteral("updatetime")));
    LB_UpdateLog->show();
    // Must run before the two presets below, which read the box texts. The other way round they
    // would record the values as loaded, and the "0" written afterwards would look like a change
    // by the operator.
    ApplyCommissionFieldRules();
    // A value the method does not use shows as "0", and that is what was loaded: the
    // record counts as unchanged until the operator changes something.
    Fields->preset(QStringLiteral("dispatchamount"), Edit5->text());
    Fields->preset(QStringLiteral("dispatchrate"), Edit6->text());
}

void TForm_AA_Goods_Edit1::recordCleared()
{
    LB_UpdateLog->hide();
    // A new record starts in the default category. The value is given through preset(), as in
    // recordShown(), so it serves as the starting state and not as an entry by the operator.
    Fields->preset(QStringLiteral("goodstypeid"), qint64(DefaultTypeId), DefaultTypeName);
    ApplyCommissionFieldRules();
}

void TForm_AA_Goods_Edit1::afterInsert()
{
    PageControl1->setCurrentWidget(TabSheet1);
}

QWidget *TForm_AA_Goods_Edit1::firstField() const
{
    return Edit1;
}

// Opens or closes the two commission boxes by the chosen method. With a method that uses the
// amount but not the rate, Edit5 becomes writable and Edit6 turns to a grey "0". A rate typed
// before is lost by this, and going back to a method with a rate shows "0". If the index has no
// rule, both boxes stay as they are.
void TForm_AA_Goods_Edit1::ApplyCommissionFieldRules()
{
    const auto use = CommissionFieldsOf(BoxDispatchFlag->currentIndex());
    if (!use)
        return;
    setCommissionBox(Edit5, Label5, use->amount);
    setCommissionBox(Edit6, Label6, use->rate);
}

void TForm_AA_Goods_Edit1::BoxDispatchFlagChange()
{
    ApplyCommissionFieldRules();
}

void TForm_AA_Goods_Edit1::Edit1Exit()
{
    FillMnemonicCode(Edit1, Edit17);
}

// Makes the same call as Edit1Exit(), with the name box first and the code box second, so the
// mnemonic code is looked after whichever of the two fields is left.
void TForm_AA_Goods_Edit1::Edit17Exit()
{
    FillMnemonicCode(Edit1, Edit17);
}

void TForm_AA_Goods_Edit1::Label37Click()
{
    // By this text a width of 2000 and a height of 1500 are millimetres and count as 3 square
    // metres, while the long side is taken in whatever unit was entered.
    ShowInfo(QStringLiteral("面积x数量x单价：宽和高单位为毫米(mm)，面积换算为平方米(㎡)；\r\n长边x数量x单价：长边以实际单位为准。"));
}

// ------------------------------------------------------------------ 存放仓库

void TForm_AA_Goods_Edit1::SpeedButton3Click()
{
    // Lines can be added only while the detail is open, so the click does nothing before that.
    if (!ClientDataSet1->isActive())
        return;
    TForm_AA_Store_Select1 picker(this);
    if (!picker.ExecModal())
        return;
    for (const DictionaryPick &store : picker.TickedRows()) {
        // A warehouse already in the list is skipped, which keeps its stock and limits and
        // prevents double lines. With 3 listed and 3 and 5 ticked, only 5 is appended.
        if (GoodsDetailRowOf(*ClientDataSet1, QStringLiteral("storeid"), store.id) >= 0)
            continue;
        DBGridEh1->appendLine(
            [&](xh::data::ClientDataSet &rows) {
                rows.setValue(QStringLiteral("storeid"), store.id);
                rows.setValue(QStringLiteral("by_store"), store.name);
                // A new line starts with no stock, so SpeedButton5Click() will let it be deleted
                // again.
                rows.setValue(QStringLiteral("stock"), 0.0);
                rows.setValue(QStringLiteral("maxstock"), 0.0);
                rows.setValue(QStringLiteral("minstock"), 0.0);
            },
            true);
    }
    DBGridEh1->viewport()->update();
}

void TForm_AA_Goods_Edit1::SpeedButton5Click()
{
    if (!ClientDataSet1->isActive() || ClientDataSet1->isEmpty())
        return;
    // Posts a line still being edited before its stock is read and the row is perhaps deleted.
    DBGridEh1->postLine();
    // Any stock other than zero blocks the deletion, a negative one too: a line with -2 is refused
    // just like one with 5.
    if (ClientDataSet1->asFloat(QStringLiteral("stock")) != 0) {
        ShowInfo(StockDeleteRefusal);
        return;
    }
    if (AskQuestion(DeleteRowQuestion))
        DBGridEh1->deleteLine();
}

// ------------------------------------------------------------------ 外协厂商价格

void TForm_AA_Goods_Edit1::SpeedButton4Click()
{
    if (!ClientDataSet3->isActive())
        return;
    TForm_AA_Provider_Select2 picker(this);
    if (!picker.ExecModal())
        return;
    for (const TickedProvider &provider : picker.TickedRows()) {
        // A provider that already has a line is passed over, so picking it again does not reset
        // its price to 0.
        if (GoodsDetailRowOf(*ClientDataSet3, QStringLiteral("providerid"), provider.id) >= 0)
            continue;
        DBGridEh3->appendLine(
            [&](xh::data::ClientDataSet &rows) {
                rows.setValue(QStringLiteral("providerid"), qint64(provider.id));
                rows.setValue(QStringLiteral("by_providerno"), provider.code);
                rows.setValue(QStringLiteral("by_providername"), provider.name);
                rows.setValue(QStringLiteral("price"), 0.0);
            },
            true);
    }
    DBGridEh3->viewport()->update();
}

void TForm_AA_Goods_Edit1::SpeedButton6Click()
{
    // Unlike a warehouse line, a price line has no condition to meet; the operator's confirmation
    // is enough.
    if (!ClientDataSet3->isActive() || ClientDataSet3->isEmpty())
        return;
    if (AskQuestion(DeleteRowQuestion))
        DBGridEh3->deleteLine();
}

// ------------------------------------------------------------------ 区间提成设置

void TForm_AA_Goods_Edit1::openRangeLine(int mode)
{
    // The dialog works directly on ClientDataSet2 and its current row. The result of exec() is not
    // used: the grid is repainted however the dialog was closed. Mode 0 adds a line and mode 1
    // changes the current one, and both settings must be made before exec().
    TForm_AA_Goods_Edit2 dialog(this);
    dialog.setDataSet(ClientDataSet2);
    dialog.EditMode = mode;
    dialog.exec();
    DBGridEh2->viewport()->update();
}

void TForm_AA_Goods_Edit1::SpeedButton34Click()
{
    if (ClientDataSet2->isActive())
        openRangeLine(0);
}

void TForm_AA_Goods_Edit1::SpeedButton35Click()
{
    // Changing needs a current line, so an empty list is ruled out here, while adding in
    // SpeedButton34Click() asks only for an open dataset.
    if (ClientDataSet2->isActive() && !ClientDataSet2->isEmpty())
        openRangeLine(1);
}

void TForm_AA_Goods_Edit1::SpeedButton36Click()
{
    if (!ClientDataSet2->isActive() || ClientDataSet2->isEmpty())
        return;
    if (AskQuestion(DeleteRowQuestion))
        DBGridEh2->deleteLine();
}

// Focus events are acted on and still passed to the base class, so the edits go on handling them
// as usual. Focus is also lost when the window is deactivated, so the mnemonic call can run
// without the operator moving to another field.
bool TForm_AA_Goods_Edit1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edit1)
            Edit1Exit();
        else if (watched == Edit17)
            Edit17Exit();
    } else if (event->type() == QEvent::MouseButtonRelease && watched == Label37) {
        // The click on the help mark is used up here: returning true keeps the label and the base
        // class from seeing it.
        Label37Click();
        return true;
    }
    return MasterRecordDialog::eventFilter(watched, event);
}

} // namespace xh::client
