/*
 * Shows one order's delivery and installation dispatch on two tabs and saves only what changed.
 * FormShow runs on the first show: it reads the order and both staff lists, keeps the stored
 * header values in loaded_ and fills the fields, with defaults where the order has none. The add
 * and delete buttons change only the two client datasets. On saving, DispatchSet compares the
 * fields with loaded_, the staff changes are collected from the datasets, and both go to the
 * server in a single call. ServiceId must be set before the dialog is shown, and Saved tells the
 * caller afterwards whether that call succeeded.
 */
#include "client/orders/stagewindows/Ss_express_edit3.h"

#include "client/foundation/forms/Xt_datetime_select1.h"
#include "client/foundation/helpers/DetailChanges.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/lookups/Aa_adr_select2.h"
#include "client/frames/records/EnterChain.h"
#include "client/orders/stages/OrderActions.h"
#include "client/pickers/StaffPickers.h"
#include "common/localclock.h"
#include "platform/dataset/ClientDataSet.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

using xh::data::ClientDataSet;

// A stored or typed date and time; invalid for an empty or unreadable text.
QDateTime dispatchDateTime(const QString &text)
{
    const QString t = text.trimmed();
    // A format must match the whole text, so a time typed as 08:30 fails the first one and is read
    // by the second with zero seconds. A date alone becomes midnight of that day.
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz"}) {
        const QDateTime at = QDateTime::fromString(t, QLatin1String(format));
        if (at.isValid())
            return at;
    }
    return {};
}

QString dispatchStamp(const QDateTime &at)
{
    // Always the full form, midnight included, unlike DateTimeText. DispatchSet both compares and
    // writes dates in this form.
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QList<LineColumn> dispatchStaffColumns()
{
    // Number and name come from the staff picker or the sign-in and cannot be typed over; the
    // remark is the one column left open to editing.
    return {
        LineColumn(QStringLiteral("by_staffno"), QStringLiteral("工号"), 100, ColumnEditMode::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_staffname"), QStringLiteral("姓名"), 120, ColumnEditMode::ReadOnlyGrey),
        LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 150),
    };
}

QJsonArray staffReadRequest(qint64 serviceId, int typeFlag)
{
    // typeflag separates the two lists kept in the same view: 0 is read into ClientDataSet2, 1
    // into ClientDataSet3.
    return TableQuery(0, QStringLiteral("v_ss_staffdetail"), QStringLiteral("*"), QStringLiteral("staffdetailid asc"), 1,
                      QStringLiteral("serviceid=%1 and typeflag=%2").arg(serviceId).arg(typeFlag));
}

void appendStaffRow(BillLineGrid *grid, int typeFlag, int staffId, const QString &code, const QString &name)
{
    // Fills the new line from inside the callback. No serviceid is set here; the order's id goes
    // to the server in the header that BitBtn1Click builds.
    grid->appendLine(
        [&](ClientDataSet &row) {
            row.setValue(QStringLiteral("typeflag"), typeFlag);
            row.setValue(QStringLiteral("staffid"), staffId);
            row.setValue(QStringLiteral("by_staffno"), code);
            row.setValue(QStringLiteral("by_staffname"), name);
        },
        true);
}

} // namespace

// What the order held when the dialog opened.
struct TForm_SS_Express_Edit3::Loaded {
    // The baseline DispatchSet compares with. It must keep the stored values, never the defaults
    // shown in their place. A date the order lacks, or one that cannot be read, is held as an
    // invalid QDateTime.
    QString exAdr, exRcver, exInfo, isAdr;
    QDateTime exSendDate, isInstallDate;
    qint64 customerId = 0;
};

DateTimeTextBox::DateTimeTextBox(QWidget *parent) : QComboBox(parent)
{
    // Needed beyond typing: a combo box that is not editable has no lineEdit(), and the form
    // connects to that line edit; setEditText also works only on an editable box.
    setEditable(true);
}

void DateTimeTextBox::showPopup()
{
    // The base showPopup is not called, so no item list drops down and the picker takes its place.
    // An empty SelectedDateTime leaves the text as it was.
    TForm_XT_DateTime_Select1 picker(window());
    picker.exec();
    if (!picker.SelectedDateTime.isEmpty())
        setEditText(TForm_SS_Express_Edit3::DateTimeText(dispatchDateTime(picker.SelectedDateTime)));
}

QString TForm_SS_Express_Edit3::DateTimeText(const QDateTime &at)
{
    if (!at.isValid())
        return {};
    // Midnight stands for "no time given" and shows the date alone. dispatchDateTime reads such a
    // text back as midnight, so showing a value and reading it again does not change the stamp.
    return at.time() == QTime(0, 0) ? at.toString(QStringLiteral("yyyy-MM-dd")) : at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Builds both pages, the buttons and their connections without reading any data. ServiceId is
// still 0 here, so the reading waits for showEvent.
TForm_SS_Express_Edit3::TForm_SS_Express_Edit3(QWidget *parent) : QDialog(parent), loaded_(std::make_unique<Loaded>())
{
    setObjectName(QStringLiteral("TForm_SS_Express_Edit3"));
    setWindowTitle(QStringLiteral("送货安装派工"));
    setMinimumSize(845, 500);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ClientDataSet2 = new ClientDataSet(this);
    ClientDataSet2->setObjectName(QStringLiteral("ClientDataSet2"));
    ClientDataSet3 = new ClientDataSet(this);
    ClientDataSet3->setObjectName(QStringLiteral("ClientDataSet3"));

    auto field = [](QWidget *page, QGridLayout *g, int row, const QString &label, QWidget *w) {
        g->addWidget(new QLabel(label, page), row, 0, Qt::AlignRight);
        g->addWidget(w, row, 1);
    };
    auto line = [](QWidget *page, const char *name, int maxLength) {
        auto *e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };
    auto tool = [](QWidget *page, const char *name, const QString &text) {
        auto *b = new QToolButton(page);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        return b;
    };
    // Takes two grid rows: the buttons on row, the staff grid on row + 1, which gets the spare
    // height. The delivery page passes 4 after its fields on rows 0 to 3, so its grid sits on row
    // 5; the installation page passes 2 after rows 0 and 1.
    auto staffPage = [&](QWidget *page, QGridLayout *g, int row, QToolButton *add, QToolButton *del, BillLineGrid *grid,
                         ClientDataSet *ds) {
        auto *bar = new QHBoxLayout;
        bar->addWidget(add);
        bar->addWidget(del);
        bar->addStretch();
        g->addLayout(bar, row, 0, 1, 2);
        g->addWidget(grid, row + 1, 0, 1, 2);
        g->setRowStretch(row + 1, 1);
        grid->setDataSet(ds);
        grid->setLineColumns(dispatchStaffColumns());
        (void)page;
    };

    // Created without a parent; addTab below hands the page to the tab widget, which then owns it.
    auto *delivery = new QWidget;
    delivery->setObjectName(QStringLiteral("TabSheet1"));
    auto *g1 = new QGridLayout(delivery);
    Edit3 = line(delivery, "Edit3", 100);
    Edit3->setToolTip(QStringLiteral("双击选择地址"));
    BillDateTime1 = new DateTimeTextBox(delivery);
    BillDateTime1->setObjectName(QStringLiteral("BillDateTime1"));
    Edit2 = line(delivery, "Edit2", 50);
    Edit1 = line(delivery, "Edit1", 100);
    field(delivery, g1, 0, QStringLiteral("送货地址："), Edit3);
    field(delivery, g1, 1, QStringLiteral("送货时间："), BillDateTime1);
    field(delivery, g1, 2, QStringLiteral("接货人："), Edit2);
    field(delivery, g1, 3, QStringLiteral("物流信息："), Edit1);
    SpeedButton1 = tool(delivery, "SpeedButton1", QStringLiteral("新增"));
    SpeedButton3 = tool(delivery, "SpeedButton3", QStringLiteral("删除"));
    DBGridEh2 = new BillLineGrid(delivery);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    staffPage(delivery, g1, 4, SpeedButton1, SpeedButton3, DBGridEh2, ClientDataSet2);
    PageControl1->addTab(delivery, QStringLiteral("送货派工"));

    auto *install = new QWidget;
    install->setObjectName(QStringLiteral("TabSheet2"));
    auto *g2 = new QGridLayout(install);
    Edit10 = line(install, "Edit10", 100);
    Edit10->setToolTip(QStringLiteral("双击选择地址"));
    BillDateTime2 = new DateTimeTextBox(install);
    BillDateTime2->setObjectName(QStringLiteral("BillDateTime2"));
    field(install, g2, 0, QStringLiteral("安装地址："), Edit10);
    field(install, g2, 1, QStringLiteral("安装时间："), BillDateTime2);
    SpeedButton2 = tool(install, "SpeedButton2", QStringLiteral("新增"));
    SpeedButton4 = tool(install, "SpeedButton4", QStringLiteral("删除"));
    DBGridEh3 = new BillLineGrid(install);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    staffPage(install, g2, 2, SpeedButton2, SpeedButton4, DBGridEh3, ClientDataSet3);
    PageControl1->addTab(install, QStringLiteral("安装派工"));

    BitBtn1 = new QPushButton(QStringLiteral("保存(&S)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn3 = new QPushButton(QStringLiteral("退出(&C)"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton *b : {BitBtn1, BitBtn3}) {
        // Push buttons in a QDialog are auto-default, so Enter in a text field would press one of
        // them. This must stay off for the Enter chains below to work as field navigation.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_SS_Express_Edit3::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm_SS_Express_Edit3::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_SS_Express_Edit3::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_SS_Express_Edit3::SpeedButton4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_SS_Express_Edit3::BitBtn1Click);
    // Closes without a call and leaves Saved false.
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    // Both addresses pick from the customer's addresses by a double click.
    Edit3->installEventFilter(this);
    Edit10->installEventFilter(this);
    // editingFinished comes when the box loses the focus or Enter is pressed, so an empty or
    // unreadable date is replaced as soon as the operator leaves the field.
    for (DateTimeTextBox *box : {BillDateTime1, BillDateTime2})
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] { dateLeft(box); });
    // Enter goes from field to field and into the staff grid, never to 保存.
    auto *chain = new EnterChain(this);
    chain->follow({Edit3, BillDateTime1, Edit2, Edit1, DBGridEh2});
    chain->follow({Edit10, BillDateTime2, DBGridEh3});
}

// Defined in this file because the unique_ptr needs the complete Loaded to delete it, and the
// header only declares that type.
TForm_SS_Express_Edit3::~TForm_SS_Express_Edit3()
{
    // The window loses its focus as it is torn down: a date box that had it must not reach
    // dateLeft of a form whose own part is already gone.
    for (DateTimeTextBox *box : {BillDateTime1, BillDateTime2})
        disconnect(box->lineEdit(), nullptr, this, nullptr);
}

bool TForm_SS_Express_Edit3::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == Edit3 || watched == Edit10)) {
        // The picker is given the double-clicked field and the order's customer. customerId stays
        // 0 until FormShow has read the order.
        PickAddress(static_cast<QLineEdit *>(watched), int(loaded_->customerId));
        // Consumes the event, so the line edit does not also select the word under the mouse.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_SS_Express_Edit3::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Later show events, such as showing the dialog again after hiding it, must not run FormShow:
    // it would read the order anew and overwrite what the operator has typed.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm_SS_Express_Edit3::FormShow()
{
    const std::optional<xh::DataSet> order =
        FetchDataSet(0, QStringLiteral("v_ss_service"), QStringLiteral("*"), QStringLiteral("serviceid asc"), 1,
                     QStringLiteral("serviceid=") + QString::number(ServiceId));
    // The second list is not read once the first has failed. Both must succeed before saving stays
    // possible.
    const bool staffRead = ReadPacked(*ClientDataSet2, ReadFailedText, [&](auto &proxy) { proxy.AA_GetPackData(staffReadRequest(ServiceId, 0)); })
                           && ReadPacked(*ClientDataSet3, ReadFailedText,
                                         [&](auto &proxy) { proxy.AA_GetPackData(staffReadRequest(ServiceId, 1)); });
    if (!order || order->rowCount() == 0 || !staffRead) {
        // What could not be read must not be saved over as if it were empty.
        BitBtn1->setEnabled(false);
        return;
    }
    auto text = [&](const char *f) { return order->value(0, QString::fromLatin1(f)).toString(); };
    Loaded &l = *loaded_;
    // Taken from the same row that fills the fields below, so a field left alone compares equal in
    // DispatchSet and is not written.
    l.exAdr = text("ex_adr");
    l.exRcver = text("ex_rcver");
    l.exInfo = text("ex_info");
    l.isAdr = text("is_adr");
    l.exSendDate = dispatchDateTime(text("ex_senddate"));
    l.isInstallDate = dispatchDateTime(text("is_installdate"));
    l.customerId = order->value(0, QStringLiteral("customerid")).toLongLong();
    const SignInState &s = signIn();
    // Taken once, so both date boxes default to the same moment.
    const QString now = DateTimeText(xh::localNow());
    // The signed-in operator is offered only when no delivery staff is stored, so reopening a
    // dispatched order does not add him to its list.
    if (s.AutoAddDeliverer && ClientDataSet2->isEmpty())
        appendStaffRow(DBGridEh2, 0, s.CurrentOperatorId, s.CurrentOperatorCode, s.CurrentOperatorName);
    Edit3->setText(l.exAdr);
    BillDateTime1->setEditText(DateTimeText(l.exSendDate));
    Edit2->setText(l.exRcver);
    Edit1->setText(l.exInfo);
    // Defaults go into the field and not into loaded_, so DispatchSet sees a difference and writes
    // them. The same holds for the contact below: with ex_rcver empty and linkman filled, saving
    // stores the linkman as receiver.
    if (BillDateTime1->currentText().isEmpty())
        BillDateTime1->setEditText(now);
    if (Edit2->text().isEmpty())
        Edit2->setText(text("linkman"));
    if (s.AutoAddInstaller && ClientDataSet3->isEmpty())
        appendStaffRow(DBGridEh3, 1, s.CurrentOperatorId, s.CurrentOperatorCode, s.CurrentOperatorName);
    Edit10->setText(l.isAdr);
    BillDateTime2->setEditText(DateTimeText(l.isInstallDate));
    if (BillDateTime2->currentText().isEmpty())
        BillDateTime2->setEditText(now);
    Edit3->setFocus();
    // Puts the cursor behind the address without selecting it, so typing appends and does not
    // replace.
    Edit3->end(false);
}

void TForm_SS_Express_Edit3::dateLeft(DateTimeTextBox *box)
{
    // An empty box counts as unreadable too, so a date cannot be cleared here: it turns into the
    // current time.
    if (!dispatchDateTime(box->currentText()).isValid())
        box->setEditText(DateTimeText(xh::localNow()));
}

void TForm_SS_Express_Edit3::addStaff(int typeFlag)
{
    // No value means the picker gave no choice, and the list stays as it is.
    const std::optional<QList<PickedStaff>> picked = PickStaff(this, typeFlag);
    if (!picked)
        return;
    // Dataset and grid must be chosen by the same flag: the dataset is searched for duplicates,
    // while the grid appends the line.
    ClientDataSet *ds = typeFlag == 0 ? ClientDataSet2 : ClientDataSet3;
    BillLineGrid *grid = typeFlag == 0 ? DBGridEh2 : DBGridEh3;
    if (!ds->isActive())
        return;
    // Adds only staff not yet listed. With 7 and 9 in the list and 9 and 12 picked, 9 is found on
    // the second row and skipped, and 12 is appended. The search moves the dataset's current row.
    for (const PickedStaff &staff : *picked) {
        bool listed = false;
        for (int r = 0; r < ds->recordCount() && !listed; ++r) {
            ds->moveTo(r);
            listed = ds->value(QStringLiteral("staffid")).toLongLong() == staff.staffid;
        }
        if (!listed)
            appendStaffRow(grid, typeFlag, staff.staffid, staff.tablecode, staff.name);
    }
}

void TForm_SS_Express_Edit3::deleteStaff(BillLineGrid *grid)
{
    // With no rows there is nothing to delete, so the question is not asked.
    if (!grid->dataSet()->isActive() || grid->dataSet()->isEmpty())
        return;
    if (AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        grid->deleteLine();
}

// Buttons 1 and 3 serve the delivery staff, 2 and 4 the installers.
void TForm_SS_Express_Edit3::SpeedButton1Click() { addStaff(0); }
void TForm_SS_Express_Edit3::SpeedButton2Click() { addStaff(1); }
void TForm_SS_Express_Edit3::SpeedButton3Click() { deleteStaff(DBGridEh2); }
void TForm_SS_Express_Edit3::SpeedButton4Click() { deleteStaff(DBGridEh3); }

QString TForm_SS_Express_Edit3::DispatchSet() const
{
    const Loaded &l = *loaded_;
    SetList set;
    auto textField = [&](const QString &column, const QLineEdit *edit, const QString &stored) {
        // The text is compared and written untrimmed, so an added blank counts as a change. An
        // emptied field differs from its stored text and is written as empty.
        if (edit->text() != stored)
            set.text(column, edit->text());
    };
    // A date is written when it differs from the stored one; the current time the dialog shows
    // for an order without one is written as shown, so that the reminders and the date searches
    // find the order.
    auto dateField = [&](const QString &column, const DateTimeTextBox *box, const QDateTime &stored) {
        // An unreadable date is left out of the list. BitBtn1Click calls dateLeft on both boxes
        // first, so this matters when DispatchSet is called by itself.
        const QDateTime at = dispatchDateTime(box->currentText());
        if (!at.isValid())
            return;
        // Compared as stamps to the second: a stored 08:30:00.500 shows as 08:30:00, and comparing
        // the QDateTime values would report a change nobody made.
        if (!stored.isValid() || dispatchStamp(stored) != dispatchStamp(at))
            set.text(column, dispatchStamp(at));
    };
    textField(QStringLiteral("ex_adr"), Edit3, l.exAdr);
    dateField(QStringLiteral("ex_senddate"), BillDateTime1, l.exSendDate);
    textField(QStringLiteral("ex_rcver"), Edit2, l.exRcver);
    textField(QStringLiteral("ex_info"), Edit1, l.exInfo);
    textField(QStringLiteral("is_adr"), Edit10, l.isAdr);
    dateField(QStringLiteral("is_installdate"), BillDateTime2, l.isInstallDate);
    return set.text();
}

void TForm_SS_Express_Edit3::BitBtn1Click()
{
    // A line still being edited must reach its dataset before the changes are collected. If either
    // grid refuses its line, nothing is saved and the dialog stays open.
    if (!DBGridEh2->postLine() || !DBGridEh3->postLine())
        return;
    // The shortcut key of 保存 can press the button while the focus stays in a date box, so
    // editingFinished may not have come yet. This must run before DispatchSet reads the boxes.
    for (DateTimeTextBox *box : {BillDateTime1, BillDateTime2})
        dateLeft(box);
    const QString set = DispatchSet();
    DetailChanges changes;
    try {
        // Two empty slots come first so that the delivery staff land in slot 2 and the installers
        // in slot 3, counted from 0. The order of these four calls fixes the slot numbers.
        changes.addUnusedSlot();
        changes.addUnusedSlot();
        CollectDetailChanges(*ClientDataSet2, QStringLiteral("staffdetailid"), changes);
        CollectDetailChanges(*ClientDataSet3, QStringLiteral("staffdetailid"), changes);
    } catch (const DetailChangesError &e) {
        // Nothing has been sent at this point; the dialog stays open with its input.
        ShowInfo(QStringLiteral("保存失败！"), e.text());
        return;
    }
    int total = 0;
    // Adds up inserts, updates and deletes over the slots: one new deliverer and two removed
    // installers give 3. Only zero means that both lists are unchanged.
    for (const QList<int> *counts : {&changes.InsertCounts, &changes.UpdateCounts, &changes.DeleteCounts})
        for (int n : *counts)
            total += n;
    // Either kind of change alone is enough for a call. With neither, the dialog closes as if
    // cancelled, and the caller does not read its list again.
    if (set.isEmpty() && total == 0) {
        reject();
        return;
    }
    // The values are told apart by position, so their order must not change. The second one is "0"
    // when only staff changed, and the SET list in the fourth place is then empty.
    const QJsonArray header = xh::transport::textArray({QStringLiteral("0"), set.isEmpty() ? QStringLiteral("0") : QStringLiteral("2"), QString(),
                                                        set, QString::number(SoAction::SaveDispatch), QString::number(ServiceId),
                                                        QStringLiteral("4"), QString::number(signIn().CurrentOperatorId)});
    // On failure the dialog stays open with fields and staff lists untouched, so the operator can
    // press 保存 again.
    if (!CallDone(QStringLiteral("保存失败！"), [&](auto &proxy) {
            return proxy.SO_EditBill(header, changes.insertCountArray(), changes.insertSqlArray(), changes.updateCountArray(),
                                     changes.updateSqlArray(), changes.deleteCountArray(), changes.deleteSqlArray());
        }))
        return;
    // The only place that sets Saved, reached after the server call has succeeded.
    Saved = true;
    accept();
}

} // namespace xh::client
