/*
 * Builds the window of the staff editor in code and ties it to the record handling of its base
 * class. The constructor sets the view, rights and save description, then creates the controls,
 * binds them to columns by object name and links them for the Enter key, in that order, because
 * each step uses what the one before made. At show time the choice lists are filled before the
 * base class goes on. Permission groups and departments sit in two detail datasets, which the
 * picker and delete buttons change locally until the record is saved. The rights on those buttons
 * are worked out again whenever a record is shown or cleared.
 */
#include "client/masterdata/staff/Aa_staff_edit1.h"
#include "client/foundation/helpers/MnemonicCode.h"
#include "common/rightcodes.h"

#include "client/masterdata/staff/Aa_staff_formula.h"
#include "client/masterdata/staff/StaffSave.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/frames/records/EnterChain.h"
#include "client/frames/records/MasterRecord.h"
#include "client/masterdata/dictionaries/DictionaryPickers.h"
#include "platform/dataset/ClientDataSet.h"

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

namespace {

// The object name is more than a label: bindFields finds the control by it, so it must equal the
// name given in StaffFields.
BlankableDateEdit *staffDate(const char *name)
{
    auto *d = new BlankableDateEdit;
    d->setObjectName(QString::fromLatin1(name));
    return d;
}

// A detail row of the dataset whose field holds the id, or -1.
int staffDetailRowOf(xh::data::ClientDataSet &ds, const QString &field, qint64 id)
{
    // A field the dataset lacks gives a negative index; the loop then never runs and the answer is
    // -1, the same as for an id that is not there.
    const int f = ds.fieldIndex(field);
    for (int r = 0; f >= 0 && r < ds.recordCount(); ++r)
        if (ds.valueAt(r, f).toLongLong() == id)
            return r;
    return -1;
}

// Adds the picked rows the grid does not hold yet.
void addStaffDetailRows(BillLineGrid *grid, const QString &idField, const QString &nameField,
                        const QList<QPair<qint64, QString>> &picked)
{
    // A grid without an open dataset takes nothing, and the picked rows are dropped silently.
    xh::data::ClientDataSet *ds = grid->dataSet();
    if (!ds || !ds->isActive())
        return;
    for (const auto &[id, name] : picked) {
        // The test reads the dataset afresh for each pick, so it also sees rows appended earlier
        // in this loop. With 7 in the grid and picks 5, 5, 7, a single row for 5 is added.
        if (staffDetailRowOf(*ds, idField, id) >= 0)
            continue;
        // Id and name are written together, because the grid shows the name column while the
        // duplicate test goes by the id.
        grid->appendLine(
            [&](xh::data::ClientDataSet &rows) {
                rows.setValue(idField, id);
                rows.setValue(nameField, name);
            },
            true);
    }
    grid->viewport()->update();
}

} // namespace

// The config is filled first, then the form is built. buildForm must run before bindFields, which
// searches for the finished controls, and before buildEnterChain, which uses their pointers.
// Flattening the date pickers and fixing the size come last, since both need the complete form.
TForm_AA_Staff_Edit1::TForm_AA_Staff_Edit1(QWidget *parent) : MasterRecordDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_Staff_Edit1"));
    setWindowTitle(QStringLiteral("员工资料"));
    config.view = QStringLiteral("v_aa_stafflist");
    config.recordName = QStringLiteral("员工");
    config.addRight = rights::right("员工目录", "新增").text();
    config.editRight = rights::right("员工目录", "修改").text();
    config.save = StaffSaveSpec();

    buildForm();
    bindFields();
    buildEnterChain();
    FlattenDatePickers(this);
    // The larger value wins for width and height separately: a size hint of 700 by 390 gives a
    // window of 700 by 411.
    setFixedSize(sizeHint().expandedTo(QSize(668, 411)));
}

// Creates the controls without a parent; adding them to a layout or tab page hands them to the
// window, which then owns them and lets findChild reach them. Each object name repeats the
// member's name, and bindFields relies on that.
void TForm_AA_Staff_Edit1::buildForm()
{
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(0, 0, 0, 0);

    Edit3 = NamedLineEdit("Edit3");
    Edit24 = NamedLineEdit("Edit24");
    Edit1 = NamedLineEdit("Edit1");
    Edit1->setToolTip(QStringLiteral("工号为空，系统默认编号"));
    auto *top = new QGridLayout;
    top->addWidget(FieldCaption(QStringLiteral("员工姓名："), true), 0, 0);
    top->addWidget(Edit3, 0, 1);
    top->addWidget(FieldCaption(QStringLiteral("助记码：")), 0, 2);
    top->addWidget(Edit24, 0, 3);
    top->addWidget(FieldCaption(QStringLiteral("员工工号："), true), 0, 4);
    top->addWidget(Edit1, 0, 5);
    v->addLayout(top);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(PageControl1, 1);

    // 基本信息
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    MaskEdit1 = staffDate("MaskEdit1");
    ComboBox2 = NamedComboBox("ComboBox2", false);
    Edit2 = NamedLineEdit("Edit2");
    ComboBox1 = NamedComboBox("ComboBox1", true);
    Edit4 = NamedLineEdit("Edit4");
    ComboBox4 = NamedComboBox("ComboBox4", false);
    Edit16 = NamedLineEdit("Edit16");
    Edit17 = NamedLineEdit("Edit17");
    ComboBox3 = NamedComboBox("ComboBox3", false);
    MaskEdit2 = staffDate("MaskEdit2");
    Edit5 = NamedLineEdit("Edit5");
    Edit6 = NamedLineEdit("Edit6");
    Edit7 = NamedLineEdit("Edit7");
    Edit8 = NamedLineEdit("Edit8");
    Edit9 = NamedLineEdit("Edit9");
    Edit13 = NamedLineEdit("Edit13");
    Edit12 = NamedLineEdit("Edit12");
    MaskEdit3 = staffDate("MaskEdit3");
    Edit14 = NamedLineEdit("Edit14");
    ComboBox6 = NamedComboBox("ComboBox6", false);
    ComboBox6->setToolTip(QStringLiteral("默认结算方式"));
    ComboBox7 = NamedComboBox("ComboBox7", false);
    ComboBox7->setToolTip(QStringLiteral("默认发票类别"));
    Edit19 = NamedLineEdit("Edit19");
    CheckBox3 = NamedCheckBox("CheckBox3", QStringLiteral("业务员标志"));
    CheckBox1 = NamedCheckBox("CheckBox1", QStringLiteral("设计员标志"));
    CheckBox7 = NamedCheckBox("CheckBox7", QStringLiteral("制作员标志"));
    CheckBox6 = NamedCheckBox("CheckBox6", QStringLiteral("送货员标志"));
    CheckBox4 = NamedCheckBox("CheckBox4", QStringLiteral("安装员标志"));
    CheckBox9 = NamedCheckBox("CheckBox9", QStringLiteral("接收短信标志"));
    CheckBox10 = NamedCheckBox("CheckBox10", QStringLiteral("替换短信标志"));
    CheckBox8 = NamedCheckBox("CheckBox8", QStringLiteral("离职标志"));

    auto *g = new QGridLayout(TabSheet1);
    g->setContentsMargins(4, 4, 4, 4);
    const QList<QPair<QString, QWidget *>> cells{
        {QStringLiteral("出生日期："), MaskEdit1}, {QStringLiteral("性别："), ComboBox2},   {QStringLiteral("籍贯："), Edit2},
        {QStringLiteral("学历："), ComboBox1},     {QStringLiteral("专业："), Edit4},       {QStringLiteral("技术等级："), ComboBox4},
        {QStringLiteral("毕业院校："), Edit16},    {QStringLiteral("职务："), Edit17},      {QStringLiteral("部门："), ComboBox3},
        {QStringLiteral("入职日期："), MaskEdit2}, {QStringLiteral("工资账号："), Edit5},   {QStringLiteral("底薪："), Edit6},
        {QStringLiteral("津贴："), Edit7},         {QStringLiteral("身份证号："), Edit8},   {QStringLiteral("联系电话："), Edit9},
        {QStringLiteral("住址："), Edit13},        {QStringLiteral("邮编："), Edit12},      {QStringLiteral("离职日期："), MaskEdit3},
        {QStringLiteral("E_MAIL："), Edit14},      {QStringLiteral("结算方式："), ComboBox6}, {QStringLiteral("发票类别："), ComboBox7},
    };
    // Three caption and control pairs stand in a row, captions in even columns and controls in odd
    // ones. Cell 7 (职务) goes to row 7 / 3 = 2, with its caption in column 2 and its control in
    // column 3.
    for (int i = 0; i < cells.size(); ++i) {
        g->addWidget(FieldCaption(cells[i].first), i / 3, (i % 3) * 2);
        g->addWidget(cells[i].second, i / 3, (i % 3) * 2 + 1);
    }
    // The 21 cells fill rows 0 to 6, so the remark gets row 7. The division rounds down: with 22
    // cells the remark would still get row 7 and cover the last cell, so the count has to stay a
    // multiple of three.
    const int remarkRow = int(cells.size()) / 3;
    g->addWidget(FieldCaption(QStringLiteral("备注：")), remarkRow, 0);
    g->addWidget(Edit19, remarkRow, 1, 1, 5);
    auto *flags = new QGridLayout;
    const QList<QCheckBox *> flagBoxes{CheckBox3, CheckBox1, CheckBox7, CheckBox6, CheckBox4, CheckBox9, CheckBox10, CheckBox8};
    // Four boxes to a row: the eight flags make two rows, and the fifth (安装员标志) starts the second.
    for (int i = 0; i < flagBoxes.size(); ++i)
        flags->addWidget(flagBoxes[i], i / 4, i % 4);
    g->addLayout(flags, remarkRow + 1, 1, 1, 5);
    // The empty row below the flags takes the spare height, which keeps the field rows close
    // together at the top.
    g->setRowStretch(remarkRow + 2, 1);
    // Only the columns that hold controls grow; the captions keep their natural width.
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
    PageControl1->addTab(TabSheet1, QStringLiteral("基本信息"));

    // 提成公式
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *t2 = new QVBoxLayout(TabSheet2);
    SpeedButton8 = TextToolButton(QStringLiteral("SpeedButton8"), QStringLiteral("业务提成"));
    Memo3 = new QPlainTextEdit;
    Memo3->setObjectName(QStringLiteral("Memo3"));
    // Typing here is barred so that a formula changed by the user comes from the formula dialog,
    // which checks it first.
    Memo3->setReadOnly(true);
    auto *formulaBar = new QHBoxLayout;
    formulaBar->addWidget(SpeedButton8);
    formulaBar->addStretch(1);
    t2->addLayout(formulaBar);
    t2->addWidget(Memo3, 1);
    PageControl1->addTab(TabSheet2, QStringLiteral("提成公式"));

    // 登陆设置
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto *t3 = new QVBoxLayout(TabSheet3);
    SpeedButton34 = TextToolButton(QStringLiteral("SpeedButton34"), QStringLiteral("选择权限"));
    SpeedButton36 = TextToolButton(QStringLiteral("SpeedButton36"), QStringLiteral("删除权限"));
    CheckBox2 = NamedCheckBox("CheckBox2", QStringLiteral("PC端登陆标志"));
    CheckBox5 = NamedCheckBox("CheckBox5", QStringLiteral("手机端登陆标志"));
    auto *groupBar = new QHBoxLayout;
    groupBar->addWidget(SpeedButton34);
    groupBar->addWidget(SpeedButton36);
    groupBar->addSpacing(20);
    groupBar->addWidget(CheckBox2);
    groupBar->addWidget(CheckBox5);
    groupBar->addStretch(1);
    t3->addLayout(groupBar);
    // The dataset comes from the base class through addDetail, and the grid is merely pointed at
    // it. The delete buttons test the same dataset, so grid and buttons agree on whether there are
    // rows.
    ClientDataSet1 = addDetail(QStringLiteral("ClientDataSet1"));
    DBGridEh1 = new BillLineGrid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSet(ClientDataSet1);
    // The name cannot be typed over: a changed name would no longer match the authorityid of its
    // row. Rows come from the picker and go with the delete button.
    DBGridEh1->setLineColumns({LineColumn(QStringLiteral("by_authority"), QStringLiteral("权限组"), 300, ColumnEditMode::ReadOnly)});
    t3->addWidget(DBGridEh1, 1);
    PageControl1->addTab(TabSheet3, QStringLiteral("登陆设置"));

    // 可操作业务部门
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    auto *t4 = new QVBoxLayout(TabSheet4);
    SpeedButton13 = TextToolButton(QStringLiteral("SpeedButton13"), QStringLiteral("选择部门"));
    SpeedButton14 = TextToolButton(QStringLiteral("SpeedButton14"), QStringLiteral("删除部门"));
    Label38 = new QLabel(QStringLiteral("提示：操作部门为空，则可以操作全部部门"));
    Label38->setObjectName(QStringLiteral("Label38"));
    // The label's own palette is copied and one colour changed, so the rest of its look stays with
    // the style.
    QPalette grey = Label38->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    Label38->setPalette(grey);
    auto *departmentBar = new QHBoxLayout;
    departmentBar->addWidget(SpeedButton13);
    departmentBar->addWidget(SpeedButton14);
    departmentBar->addSpacing(20);
    departmentBar->addWidget(Label38);
    departmentBar->addStretch(1);
    t4->addLayout(departmentBar);
    ClientDataSet4 = addDetail(QStringLiteral("ClientDataSet4"));
    DBGridEh4 = new BillLineGrid;
    DBGridEh4->setObjectName(QStringLiteral("DBGridEh4"));
    DBGridEh4->setDataSet(ClientDataSet4);
    // Read-only for the same reason as the permission groups: the name has to stay with its
    // departmentid.
    DBGridEh4->setLineColumns({LineColumn(QStringLiteral("by_department"), QStringLiteral("操作部门"), 300, ColumnEditMode::ReadOnly)});
    t4->addWidget(DBGridEh4, 1);
    PageControl1->addTab(TabSheet4, QStringLiteral("可操作业务部门"));

    connect(SpeedButton8, &QToolButton::clicked, this, &TForm_AA_Staff_Edit1::SpeedButton8Click);
    connect(SpeedButton34, &QToolButton::clicked, this, &TForm_AA_Staff_Edit1::SpeedButton34Click);
    connect(SpeedButton36, &QToolButton::clicked, this, &TForm_AA_Staff_Edit1::SpeedButton36Click);
    connect(SpeedButton13, &QToolButton::clicked, this, &TForm_AA_Staff_Edit1::SpeedButton13Click);
    connect(SpeedButton14, &QToolButton::clicked, this, &TForm_AA_Staff_Edit1::SpeedButton14Click);
    // Without these filters eventFilter would not see the two fields lose the focus, and the
    // mnemonic code would not be filled on leaving them.
    Edit3->installEventFilter(this);
    Edit24->installEventFilter(this);
}

// Walks StaffFields and binds each entry to the control of that name, the kind of control deciding
// how its value is held. A new field therefore needs both an entry there and a control with the
// same object name in buildForm.
void TForm_AA_Staff_Edit1::bindFields()
{
    for (const EditorField &f : StaffFields()) {
        // The search goes through all child levels, so controls on the tab pages are found too. A
        // name without a control gives null, fails both casts and ends in the last branch, so
        // every entry must have its control.
        QWidget *control = findChild<QWidget *>(f.control);
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // An editable box may hold text that is not in its list, so it is bound by its text; a
            // fixed list is bound as a choice, by the value behind the chosen item.
            if (combo->isEditable())
                Fields->addComboText(f.spec.column, combo, f.spec.blankText);
            else
                Fields->addChoice(f.spec.column, combo, f.spec.kind, f.spec.blankText);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            Fields->addMemo(f.spec.column, memo);
        } else {
            Fields->bind(f.spec, control);
        }
    }
}

// Links the controls in the order in which they are filled in: the three fields above the tabs,
// then the first tab row by row, then the buttons.
void TForm_AA_Staff_Edit1::buildEnterChain()
{
    Chain->follow({Edit3, Edit24, Edit1});
    // The step from the fields above the tabs into the first tab brings that tab to the front,
    // because a control on a hidden page cannot take the focus.
    Chain->link(Edit1, MaskEdit1, [this] { PageControl1->setCurrentWidget(TabSheet1); });
    Chain->follow({MaskEdit1, ComboBox2, Edit2, ComboBox1, Edit4, ComboBox4, Edit16, Edit17, ComboBox3, MaskEdit2, Edit5, Edit6,
                   Edit7, Edit8, Edit9, Edit13, Edit12, MaskEdit3, Edit14, ComboBox6, ComboBox7, Edit19});
    // Which button follows the remark depends on what is enabled: BitBtn1 or else BitBtn2, with
    // BitBtn3 as the way out when neither can be used.
    Chain->link(Edit19, EnterChain::firstEnabled({BitBtn1, BitBtn2}, BitBtn3));
}

// Loads four lists from the server and two from fixed items. Each server list is read on its own,
// so one failed read does not keep the others from being filled.
void TForm_AA_Staff_Edit1::fillChoiceBoxes()
{
    const struct {
        QComboBox *box;
        const char *table;
        const char *key;
    } lookups[] = {
        {ComboBox4, "aa_dispatchgrade", "dispatchgradeid"},
        {ComboBox3, "aa_department", "departmentid"},
        {ComboBox6, "aa_chargetype", "chargetypeid"},
        {ComboBox7, "aa_invoice", "invoiceid"},
    };
    for (const auto &l : lookups) {
        const QString key = QString::fromLatin1(l.key);
        std::optional<FetchFailure> failure;
        // Only entries with useflag=0 are offered, sorted by name; the key column is asked for as
        // well, since it becomes the value behind the item.
        const auto rows = FetchDataSet(0, QString::fromLatin1(l.table), QStringLiteral("name,") + key, QStringLiteral("name asc"), 1,
                                       QStringLiteral("useflag=0"), &failure);
        if (!rows) {
            // The box keeps its items; the operator is not interrupted.
            if (failure)
                failure->log(ReadFailedText);
            continue;
        }
        // Clearing waits until the rows have arrived; done earlier, a failed read would leave the
        // box empty.
        l.box->clear();
        // The blank first item carries the id 0, so the operator can take back a choice. Ids are
        // stored as qint64, the type recordCleared searches with.
        l.box->addItem(QString(), qint64(0));
        for (int r = 0; r < rows->rowCount(); ++r)
            l.box->addItem(rows->value(r, QStringLiteral("name")).toString(), rows->value(r, key).toLongLong());
    }
    // The items for 性别 carry a code behind the caption, while those for 学历 are bare texts, which
    // fits the two ways bindFields binds them.
    ComboBox2->clear();
    for (const auto &[caption, code] : StaffSexItems())
        ComboBox2->addItem(caption, code);
    ComboBox1->clear();
    ComboBox1->addItems(StaffEducationItems());
}

// The lists come first because a value can be selected only when its item exists: the base class
// shows the record, and recordCleared looks for the preset department among the items.
void TForm_AA_Staff_Edit1::FormShow()
{
    fillChoiceBoxes();
    MasterRecordDialog::FormShow();
}

void TForm_AA_Staff_Edit1::applyDetailRights()
{
    // Permission groups are the administrators' (the server refuses them to anyone else);
    // staff member 1 keeps his groups. The departments are set by whoever may save the record,
    // an operator's own by an administrator alone.
    const bool admin = IsAdministrator();
    // Both conditions must hold: even an administrator finds the two buttons disabled on staff
    // member 1.
    SpeedButton34->setEnabled(admin && CurrentId != 1);
    SpeedButton36->setEnabled(admin && CurrentId != 1);
    // For an operator with id 12 who is no administrator, record 12 gives false and record 15
    // gives true; an administrator gets true for both.
    const bool departments = admin || CurrentId != signIn().CurrentOperatorId;
    SpeedButton13->setEnabled(departments);
    SpeedButton14->setEnabled(departments);
}

bool TForm_AA_Staff_Edit1::checkEntries(int mode)
{
    if (Edit3->text().isEmpty()) {
        RefuseAt(QStringLiteral("姓名不能为空！"), Edit3);
        return false;
    }
    // Mode 0 lets the number stay empty, in line with the tooltip that promises a default one. In
    // other modes a number made of blanks alone counts as empty.
    if (mode != 0 && Edit1->text().trimmed().isEmpty()) {
        RefuseAt(QStringLiteral("员工编号不能为空！"), Edit1);
        return false;
    }
    return true;
}

// The rights depend on CurrentId, which changes as the user steps through the list, so they are
// set again for each record shown and not once at opening.
void TForm_AA_Staff_Edit1::recordShown(const RecordRow &)
{
    applyDetailRights();
}

void TForm_AA_Staff_Edit1::recordCleared()
{
    applyDetailRights();
    // The opener's department: shown, and (unlike the values of a new record) a change
    // that closing asks about. It serves the first new record only.
    if (DefaultTypeId != 0) {
        // findData gives -1 for a department that is not among the items, such as one no longer in
        // use or when the list could not be read; the box then stays as it is.
        const int index = ComboBox3->findData(qint64(DefaultTypeId));
        if (index >= 0)
            ComboBox3->setCurrentIndex(index);
        // Reset whether or not the department was found, so a later new record does not try it
        // again.
        DefaultTypeId = 0;
    }
}

// A new record starts on the first tab, whichever tab the record before was left on.
void TForm_AA_Staff_Edit1::afterInsert()
{
    PageControl1->setCurrentWidget(TabSheet1);
}

QWidget *TForm_AA_Staff_Edit1::firstField() const
{
    return Edit3;
}

bool TForm_AA_Staff_Edit1::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only watched, not used up: it goes on to the base class afterwards, and the
    // line edits still do their own work on losing the focus.
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edit3)
            Edit3Exit();
        else if (watched == Edit24)
            Edit24Exit();
    }
    return MasterRecordDialog::eventFilter(watched, event);
}

void TForm_AA_Staff_Edit1::Edit3Exit()
{
    FillMnemonicCode(Edit3, Edit24);
}

// Makes the same call as leaving the name does, so the code is looked after whichever of the two
// fields is left last.
void TForm_AA_Staff_Edit1::Edit24Exit()
{
    FillMnemonicCode(Edit3, Edit24);
}

// Hands the present formula to the dialog and takes back the edited one. The memo changes here,
// but storing it is left to the saving of the record.
void TForm_AA_Staff_Edit1::SpeedButton8Click()
{
    TForm_AA_Staff_Formula formula(this);
    // The text must be in place before exec, because the dialog notes it at show as the formula to
    // compare with.
    formula.RichEdit1->setPlainText(Memo3->toPlainText());
    formula.exec();
    // Accepted is read in place of the result of exec. After a cancel or a closed window it is
    // false, and the memo keeps its text.
    if (formula.Accepted)
        Memo3->setPlainText(formula.TakenFormula());
}

void TForm_AA_Staff_Edit1::SpeedButton34Click()
{
    // The permission groups' picker is the main window's (选择权限组).
    const std::optional<QList<PickedRecord>> picked = Forms().pick(Pickable::PermissionGroups, this);
    // No value means the picker gave no result; an empty list would pass here and add nothing.
    if (!picked)
        return;
    QList<QPair<qint64, QString>> groups;
    for (const PickedRecord &group : *picked)
        groups.append({group.id, group.name});
    addStaffDetailRows(DBGridEh1, QStringLiteral("authorityid"), QStringLiteral("by_authority"), groups);
}

void TForm_AA_Staff_Edit1::SpeedButton36Click()
{
    // Without rows there is nothing to delete, so the question is not even asked.
    if (!ClientDataSet1->isActive() || ClientDataSet1->isEmpty())
        return;
    if (AskQuestion(QStringLiteral("是否确定删除数据？")))
        DBGridEh1->deleteLine();
}

// Works like the choice of permission groups, but with the department picker: the ticked rows are
// reduced to id and name, and departments already in the grid are skipped.
void TForm_AA_Staff_Edit1::SpeedButton13Click()
{
    TForm_AA_Department_Select1 picker(this);
    if (!picker.ExecModal())
        return;
    QList<QPair<qint64, QString>> rows;
    for (const DictionaryPick &d : picker.TickedRows())
        rows.append({d.id, d.name});
    addStaffDetailRows(DBGridEh4, QStringLiteral("departmentid"), QStringLiteral("by_department"), rows);
}

void TForm_AA_Staff_Edit1::SpeedButton14Click()
{
    if (!ClientDataSet4->isActive() || ClientDataSet4->isEmpty())
        return;
    // The row leaves the local dataset only; the server learns of it when the whole record is
    // saved.
    if (AskQuestion(QStringLiteral("是否确定删除数据？")))
        DBGridEh4->deleteLine();
}

} // namespace xh::client
