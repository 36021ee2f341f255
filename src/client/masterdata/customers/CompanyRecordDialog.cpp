/*
 * Builds the controls that both editors of a company row share and ties them to the record. A
 * subclass's constructor calls buildCompanyFrame first, as it makes the PageControl1 that takes
 * the pages, then buildBasicPanel and layOutBasicPanel for the basic page, and bindCompanyFields
 * once the controls hang in the window. The wording and the table and column names come from
 * texts_, filled once from the kind and constant from then on. After that the base dialog drives
 * the work through the overridden hooks: showing a record, going on after an insert, choosing the
 * first field and showing the form.
 */
#include "CompanyRecordDialog.h"

#include "client/foundation/helpers/MnemonicCode.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/lookups/Aa_tree_select1.h"
#include "client/frames/lookups/LookupBoxes.h"
#include "client/frames/records/MasterRecord.h"
#include "platform/desktop/DesktopOpen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// The lookups of the customer and supplier editors: 业务员 among the salesmen in use (a
// two-column list by code) and 区域.
LookupSpec SalesmanLookupSpec()
{
    // Offers staff rows with useflag 0 that are also marked as salesmen; name, mnemonic code or
    // number can be typed to find one.
    LookupSpec salesman(QStringLiteral("aa_staff"), QStringLiteral("staffid"));
    salesman.orderBy = QStringLiteral("tablecode asc");
    salesman.baseCondition = QStringLiteral("useflag=0 and salesman=1");
    salesman.searchColumns = {QStringLiteral("name"), QStringLiteral("namecode"), QStringLiteral("tablecode")};
    salesman.missingText = QStringLiteral("该业务员不存在，请重新选择！");
    return salesman;
}

LookupSpec AreaLookupSpec()
{
    LookupSpec area(QStringLiteral("aa_area"), QStringLiteral("areaid"));
    area.missingText = QStringLiteral("该区域不存在，请重新选择！");
    return area;
}

// The box has no parent until a layout takes it. Its object name is what findChild matches in
// bindCompanyFields, so it must equal the control name in the field list.
QComboBox *companyNamedBox(const char *name)
{
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// The values of texts_ follow the order of the struct's members, and as they are plain strings a
// swapped pair would still compile. The key "Provider" gives aa_providertype, providertypeid and
// the view v_aa_providerlist. The %1 in the user field caption stays open here and is filled in
// addUserFieldsPage.
CompanyRecordDialog::CompanyRecordDialog(const CompanyEditorKind &kind, QWidget *parent)
    : MasterRecordDialog(parent),
      texts_{kind.word + QStringLiteral("名称"), kind.word + QStringLiteral("编号"), kind.word + QStringLiteral("自定义%1："),
             QStringLiteral("aa_%1type").arg(kind.key.toLower()), QStringLiteral("%1typeid").arg(kind.key.toLower()),
             QStringLiteral("该%1类别不存在，请重新选择！").arg(kind.word)}
{
    setObjectName(QStringLiteral("Form_AA_%1_Edit1").arg(kind.key));
    setWindowTitle(kind.title);
    config.view = QStringLiteral("v_aa_%1list").arg(kind.key.toLower());
    config.recordName = kind.recordName;
    config.addRight = kind.addRight;
    config.editRight = kind.editRight;
    config.save = kind.save;
}

QVBoxLayout *CompanyRecordDialog::buildCompanyFrame()
{
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(0, 0, 0, 0);

    Edit1 = NamedLineEdit("Edit1");
    Edit24 = NamedLineEdit("Edit24");
    Edit2 = NamedLineEdit("Edit2");
    Edit2->setToolTip(QStringLiteral("编号为空，系统默认编号"));
    auto *top = new QGridLayout;
    top->addWidget(FieldCaption(texts_.name + QStringLiteral("："), true), 0, 0);
    top->addWidget(Edit1, 0, 1, 1, 3);
    top->addWidget(FieldCaption(QStringLiteral("助记码：")), 1, 0);
    top->addWidget(Edit24, 1, 1);
    top->addWidget(FieldCaption(texts_.code + QStringLiteral("："), true), 1, 2);
    top->addWidget(Edit2, 1, 3);
    v->addLayout(top);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(PageControl1, 1);

    // Both fields report their focus loss to eventFilter, which renews the mnemonic code.
    Edit1->installEventFilter(this);
    Edit24->installEventFilter(this);
    return v;
}

// Makes the controls but puts none of them in the grid. layOutBasicPanel places the lookups, web,
// mail, QQ and balance fields itself; phone, contact, address, postcode and the two credit fields
// reach the grid there only if ownRows carries them. TabSheet1 is not added to PageControl1 here
// either.
QGridLayout *CompanyRecordDialog::buildBasicPanel()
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

    BoxType = companyNamedBox("BoxType");
    BoxSalesman = companyNamedBox("BoxSalesman");
    BoxArea = companyNamedBox("BoxArea");
    Edit4 = NamedLineEdit("Edit4");
    Edit17 = NamedLineEdit("Edit17");
    Edit8 = NamedLineEdit("Edit8");
    Edit9 = NamedLineEdit("Edit9");
    Edit12 = NamedLineEdit("Edit12");
    SpBCustomer1 = TextToolButton(QStringLiteral("SpBCustomer1"), QStringLiteral("..."));
    SpBCustomer1->setAutoRaise(false);
    SpBCustomer1->setToolTip(QStringLiteral("访问网站"));
    // The button takes no focus, so Tab passes from the address to the next field and a click
    // leaves the cursor where it was.
    SpBCustomer1->setFocusPolicy(Qt::NoFocus);
    connect(SpBCustomer1, &QToolButton::clicked, this, &CompanyRecordDialog::SpBCustomer1Click);
    Edit11 = NamedLineEdit("Edit11");
    Edit13 = NamedLineEdit("Edit13");
    Edit21 = NamedLineEdit("Edit21");
    Edit6 = NamedLineEdit("Edit6");
    Edit23 = NamedLineEdit("Edit23");
    Edit25 = NamedLineEdit("Edit25");
    Edit26 = NamedLineEdit("Edit26");
    // The balances are shown, never typed.
    for (QLineEdit *e : {Edit23, Edit25, Edit26}) {
        e->setReadOnly(true);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, Qt::gray);
        e->setPalette(p);
    }
    return g;
}

// Expects the controls of buildBasicPanel to exist and g to be the grid it returned. Columns 0, 2
// and 4 hold captions, and 1, 3 and 5 hold fields.
void CompanyRecordDialog::layOutBasicPanel(QGridLayout *g, const QList<CompanyRow> &ownRows, const CompanyCell &remark,
                                           const QList<QCheckBox *> &flags)
{
    // Fills one grid row from the left; each cell moves the column on by its caption plus its
    // span. Three cells of span 1 start at columns 0, 2 and 4, and a single cell of span 5 has its
    // caption in 0 and its field over 1 to 5.
    auto place = [g](int row, const CompanyRow &cells) {
        int column = 0;
        for (const CompanyCell &c : cells) {
            g->addWidget(FieldCaption(c.caption), row, column, 1, 1, c.captionAlignment);
            g->addWidget(c.field, row, column + 1, 1, c.span);
            column += 1 + c.span;
        }
    };
    place(0, {{QStringLiteral("类别："), BoxType}, {QStringLiteral("业务员："), BoxSalesman}, {QStringLiteral("区域："), BoxArea}});
    // Grid rows 0, 3, 5, 6 and 7 belong to the shared parts, which leaves 1, 2 and 4 for the kind.
    // Own rows after the third are not placed, and fewer than three leave their grid row empty.
    const int ownRowPlaces[] = {1, 2, 4};
    for (int i = 0; i < 3 && i < ownRows.size(); ++i)
        place(ownRowPlaces[i], ownRows.at(i));

    // The web address and its "..." button side by side.
    auto *url = new QHBoxLayout;
    url->setSpacing(0);
    url->addWidget(Edit12);
    url->addWidget(SpBCustomer1);
    g->addWidget(FieldCaption(QStringLiteral("网址：")), 3, 0);
    g->addLayout(url, 3, 1);
    g->addWidget(FieldCaption(QStringLiteral("E_Mail：")), 3, 2);
    g->addWidget(Edit11, 3, 3);
    g->addWidget(FieldCaption(QStringLiteral("QQ：")), 3, 4);
    g->addWidget(Edit13, 3, 5);
    place(5, {{QStringLiteral("应收款："), Edit23}, {QStringLiteral("应付款："), Edit25}, {QStringLiteral("往来余款："), Edit26}});
    place(6, {remark});

    auto *flagRow = new QHBoxLayout;
    for (QCheckBox *b : flags)
        flagRow->addWidget(b);
    flagRow->addStretch(1);
    g->addLayout(flagRow, 7, 1, 1, 5);
    // The empty row 8 takes the spare height and keeps the fields together at the top; the three
    // field columns share the spare width equally.
    g->setRowStretch(8, 1);
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
}

void CompanyRecordDialog::addUserFieldsPage()
{
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto *g3 = new QGridLayout(TabSheet3);
    // Pointers to the members, so that the loop sets ZDY1 to ZDY5 themselves and not copies of
    // them.
    QLineEdit **zdy[] = {&ZDY1, &ZDY2, &ZDY3, &ZDY4, &ZDY5};
    for (int i = 0; i < 5; ++i) {
        *zdy[i] = new QLineEdit;
        (*zdy[i])->setObjectName(QStringLiteral("ZDY%1").arg(i + 1));
        g3->addWidget(FieldCaption(texts_.userField.arg(i + 1)), i, 0);
        g3->addWidget(*zdy[i], i, 1);
    }
    g3->setRowStretch(5, 1);
    PageControl1->addTab(TabSheet3, QStringLiteral("自定义"));
}

void CompanyRecordDialog::addUpdateLog(QVBoxLayout *body)
{
    LB_UpdateLog = new QLabel;
    LB_UpdateLog->setObjectName(QStringLiteral("LB_UpdateLog"));
    QPalette p = LB_UpdateLog->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    LB_UpdateLog->setPalette(p);
    // Stays hidden for a new record, which has no last update yet; recordShown fills and shows it.
    LB_UpdateLog->hide();
    body->addWidget(LB_UpdateLog);
}

// findChild looks for a control by its object name among the descendants of this dialog. The pages
// must therefore be laid out and added before this call; a name that is not found hands bind a
// null control.
void CompanyRecordDialog::bindCompanyFields(const EditorFields &fields, QWidget *afterType, QWidget *afterArea)
{
    setLookupHost(Panel1);
    LookupSpec type(texts_.typeTable, texts_.typeKey);
    type.missingText = texts_.typeMissing;
    Lookups->add(BoxType, LookupKind::Tree, type, afterType);
    Lookups->add(BoxSalesman, LookupKind::TwoColumn, SalesmanLookupSpec(), BoxArea);
    Lookups->add(BoxArea, LookupKind::OneColumn, AreaLookupSpec(), afterArea);

    for (const EditorField &f : fields)
        Fields->bind(f.spec, findChild<QWidget *>(f.control), Lookups, f.displayColumn);
    Fields->addShown(QStringLiteral("ar"), Edit23, QStringLiteral("0"));
    Fields->addShown(QStringLiteral("ap"), Edit25, QStringLiteral("0"));
    Fields->addShown(QStringLiteral("balance"), Edit26, QStringLiteral("0"));
}

// Mode 0 is an insert, where an empty number is let through because the system then gives one, as
// the tooltip of Edit2 says. The first failed check reports and ends the test.
bool CompanyRecordDialog::checkNameAndNumber(int mode)
{
    if (Edit1->text().isEmpty()) {
        RefuseAt(texts_.name + QStringLiteral("不能为空！"), Edit1);
        return false;
    }
    if (mode != 0 && Edit2->text().trimmed().isEmpty()) {
        RefuseAt(texts_.code + QStringLiteral("不能为空！"), Edit2);
        return false;
    }
    return true;
}

void CompanyRecordDialog::recordShown(const RecordRow &row)
{
    LB_UpdateLog->setText(row.text(QStringLiteral("by_updateop")) + QStringLiteral("最后更新于") + row.text(QStringLiteral("updatetime")));
    LB_UpdateLog->show();
}

QWidget *CompanyRecordDialog::firstField() const
{
    return Edit1;
}

// Brings the basic page to the front again, so that the next new record starts there whichever
// page was open at the save.
void CompanyRecordDialog::afterInsert()
{
    PageControl1->setCurrentWidget(TabSheet1);
}

// The category tree is filled before the base class goes on, so it is in place while the record is
// being shown.
void CompanyRecordDialog::FormShow()
{
    Lookups->treeFrame()->LoadCategoryTree(texts_.typeTable, texts_.typeKey);
    MasterRecordDialog::FormShow();
}

void CompanyRecordDialog::Edit1Exit()
{
    FillMnemonicCode(Edit1, Edit24);
}

// The same call as on leaving the name: a code field being left is also handled from the name.
void CompanyRecordDialog::Edit24Exit()
{
    FillMnemonicCode(Edit1, Edit24);
}

// An empty address does nothing.
void CompanyRecordDialog::SpBCustomer1Click()
{
    if (!Edit12->text().isEmpty())
        xh::desktop::openWebAddress(Edit12->text());
}

// The two fields are only watched: the event goes on to the base class and is not swallowed here,
// as a line edit needs its own focus-out handling.
bool CompanyRecordDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edit1)
            Edit1Exit();
        else if (watched == Edit24)
            Edit24Exit();
    }
    return MasterRecordDialog::eventFilter(watched, event);
}

} // namespace xh::client
