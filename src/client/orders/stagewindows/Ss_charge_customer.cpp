/*
 * Settles one order in a modal dialog: it loads the order on first show, keeps the balance in step
 * with the fees and the discount, and sends everything in one request when confirmed. The caller
 * sets ServiceId before exec and reads Saved afterwards. Amounts are read from the boxes as Money,
 * so the balance shown and the limit on the payment come from the same calculation in
 * ShownBalance. The lookup boxes keep the chosen method and invoice ids in members, which
 * SettlementSet puts into the request beside the amounts.
 */
#include "client/orders/stagewindows/Ss_charge_customer.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/lookups/Aa_one_select1.h"
#include "client/frames/lookups/LookupBoxes.h"
#include "client/frames/records/EnterChain.h"
#include "client/orders/stages/OrderActions.h"
#include "common/localclock.h"
#include "common/money.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace xh::client {

namespace {

// The amount names are easy to mix up: payamt is what is received now and payamt2 the advance,
// while examt is the delivery fee and otheramt the installation fee.
const QString ChargeOrderFields = QStringLiteral("serviceid,by_customerbalance,by_customer,linkman,billcode,totalqty,totalamt,examt,discamt,"
                                                 "factamt,taxamt,otheramt,payamt,payamt2,chargetypeid,by_chargetype,invoiceid,"
                                                 "by_invoice,invoiceno");

// The figure an amount box holds (the settlement has refused any other text in its box); at
// most four places below 10^11, which the general number form writes exactly.
double chargeFigure(const QLineEdit *box)
{
    // A box without a figure gives 0 here. BitBtn1Click therefore runs FigureBoxesHoldFigures
    // before SettlementSet, or a refused text would be sent as 0.
    return FigureValue(box).value_or(xh::Money()).toDouble();
}

} // namespace

TForm_SS_Charge_Customer::TForm_SS_Charge_Customer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_SS_Charge_Customer"));
    setWindowTitle(QStringLiteral("结算收款"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto *outer = new QVBoxLayout(this);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(panel);
    outer->addWidget(panel);
    int row = 0, col = 0;
    // Lays out two label and field pairs per row. col counts pairs, so a pair takes grid columns
    // col * 2 and col * 2 + 1; the third field, for example, lands in row 1, columns 0 and 1. The
    // order of the calls is the order on screen.
    auto place = [&](const QString &label, QWidget *w) {
        auto *l = new QLabel(label, panel);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, col * 2);
        grid->addWidget(w, row, col * 2 + 1);
        if (++col == 2) {
            col = 0;
            ++row;
        }
    };
    auto edit = [&](const char *name, const QString &label, bool readOnly, const QString &design = QString()) {
        auto *e = new QLineEdit(design, panel);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        place(label, e);
        return e;
    };
    Edit1 = edit("Edit1", QStringLiteral("单据编号："), true);
    Edit2 = edit("Edit2", QStringLiteral("客户名称："), true);
    Edit3 = edit("Edit3", QStringLiteral("联系人："), true);
    Edit4 = edit("Edit4", QStringLiteral("项目金额："), true);
    Edit5 = edit("Edit5", QStringLiteral("预收金额："), true);
    Edit6 = edit("Edit6", QStringLiteral("应收余额："), true);
    Edit7 = edit("Edit7", QStringLiteral("送货费用："), false, QStringLiteral("0"));
    Edit8 = edit("Edit8", QStringLiteral("安装费用："), false, QStringLiteral("0"));
    Edit9 = edit("Edit9", QStringLiteral("优惠金额："), false);
    Edit10 = edit("Edit10", QStringLiteral("本次现结："), false, QStringLiteral("0"));
    // The box is created without a parent; adding it to the grid in place makes panel its parent
    // and owner.
    BoxChargetype = LookupBoxes::newBox(QStringLiteral("BoxChargetype"));
    place(QStringLiteral("结算方式："), BoxChargetype);
    DateTimePicker1 = new QDateEdit(xh::localToday(), panel);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    place(QStringLiteral("结算日期："), DateTimePicker1);
    BoxInvoice = LookupBoxes::newBox(QStringLiteral("BoxInvoice"));
    place(QStringLiteral("发票类别："), BoxInvoice);
    Edit11 = edit("Edit11", QStringLiteral("发票号码："), false);
    BoxPrintStyle = new QComboBox(panel);
    BoxPrintStyle->setObjectName(QStringLiteral("BoxPrintStyle"));
    BoxPrintStyle->setToolTip(QStringLiteral("打印样式"));
    place(QStringLiteral("打印样式："), BoxPrintStyle);
    CheckBox6 = new QCheckBox(QStringLiteral("打印单据"), panel);
    CheckBox6->setObjectName(QStringLiteral("CheckBox6"));
    // Fifteen fields have gone through place by now, which leaves row 7 and col 1. The tick box
    // needs no label, so it goes straight into grid column 3, beside the print style.
    grid->addWidget(CheckBox6, row, col * 2 + 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn3 = new QPushButton(QStringLiteral("退出(&C)"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton *b : {BitBtn1, BitBtn3}) {
        // Buttons in a QDialog are auto-default, so Enter in a line edit would press one of them
        // instead of just moving along the chain set up below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_SS_Charge_Customer::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);

    // The two boxes share one lookup list.
    Lookups = new LookupBoxes(this);
    Form_AA_One_Select11 = Lookups->oneColumnFrame();
    Form_AA_One_Select11->setObjectName(QStringLiteral("Form_AA_One_Select11"));
    // The address of ChosenChargeTypeId is how the chosen id gets back to this form: no method
    // here assigns it, and SettlementSet reads it. The invoice box works the same way.
    LookupBox method = LookupBox::of(BoxChargetype, LookupKind::OneColumn,
                                     LookupSpec(QStringLiteral("v_aa_chargetype"), QStringLiteral("chargetypeid")), &ChosenChargeTypeId);
    method.spec.missingText = QStringLiteral("该结算方式不存在，请重新选择！");
    method.spec.nextFocus = DateTimePicker1;
    Lookups->add(method);
    LookupBox invoice = LookupBox::of(BoxInvoice, LookupKind::OneColumn, LookupSpec(QStringLiteral("aa_invoice"), QStringLiteral("invoiceid")),
                                      &ChosenInvoiceId);
    invoice.spec.missingText = QStringLiteral("该发票类别不存在，请重新选择！");
    invoice.spec.nextFocus = Edit11;
    Lookups->add(invoice);

    const std::pair<QLineEdit *, QString> amounts[] = {{Edit7, QStringLiteral("送货费用")}, {Edit8, QStringLiteral("安装费用")},
                                                       {Edit9, QStringLiteral("优惠金额")}, {Edit10, QStringLiteral("本次现结")}};
    for (const auto &[box, caption] : amounts)
        MakeFigureBox(box, caption, FigureRule::amount(), QStringLiteral("0"));
    // The payment box is left out because it does not enter the balance. The FieldsFilled test
    // matters while FormShow fills these boxes one by one: each setText can fire textChanged
    // before the item amount and the advance are loaded, and the balance would be worked out from
    // a half-filled form.
    for (QLineEdit *fee : {Edit7, Edit8, Edit9})
        connect(fee, &QLineEdit::textChanged, this, [this] {
            if (FieldsFilled)
                showBalance();
        });
    // Enter walks the fields in the order the amounts are read; the two combos move on
    // themselves (or pick, while their lookup is open), and the last field ends on 确定,
    // or on 退出 when the order can no longer be settled.
    auto *chain = new EnterChain(this);
    chain->follow({Edit1, Edit2, Edit3, Edit6, Edit5, Edit4, Edit7, Edit8, Edit9, Edit10, BoxChargetype});
    chain->link(DateTimePicker1, BoxInvoice);
    chain->link(Edit11, EnterChain::firstEnabled({BitBtn1}, BitBtn3));
    FlattenDatePickers(this);
}

TForm_SS_Charge_Customer::~TForm_SS_Charge_Customer()
{
    // The window loses its focus as it is torn down: a fee box changed then must not reach
    // showBalance of a form whose own part is already gone.
    for (QLineEdit *fee : {Edit7, Edit8, Edit9})
        disconnect(fee, nullptr, this, nullptr);
}

void TForm_SS_Charge_Customer::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Qt also sends a show event when a minimised window is restored. Loading once keeps that from
    // overwriting what the operator has typed.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm_SS_Charge_Customer::FormShow()
{
    // The stage is part of the condition, so an order that was settled or moved since the list was
    // read gives no row. The title then says so and 确定 is disabled.
    const std::optional<xh::DataSet> ds =
        FetchDataSet(0, QStringLiteral("v_ss_service a"), ChargeOrderFields, QStringLiteral("serviceid desc"), 1,
                     QStringLiteral("billstate=4 and serviceid=") + QString::number(ServiceId));
    if (ds && ds->rowCount() == 0) {
        setWindowTitle(QStringLiteral("结算收款【该单已结算或状态已改变】"));
        BitBtn1->setEnabled(false);
    } else if (ds) {
        // Null becomes an empty text, and doubles go through FloatToText rather than the general
        // conversion of QVariant.
        auto text = [&](const char *f) {
            const QVariant v = ds->value(0, QString::fromLatin1(f));
            return v.isNull() ? QString() : v.typeId() == QMetaType::Double ? FloatToText(v.toDouble()) : v.toString();
        };
        Edit1->setText(text("billcode"));
        Edit2->setText(text("by_customer"));
        // The whole name: the box is never narrower than it (its frame and margins beside).
        Edit2->setMinimumWidth(Edit2->fontMetrics().horizontalAdvance(Edit2->text()) + 16);
        Edit3->setText(text("linkman"));
        Edit4->setText(text("totalamt"));
        Edit5->setText(text("payamt2"));
        Edit7->setText(text("examt"));
        Edit8->setText(text("otheramt"));
        Edit9->setText(text("discamt"));
        Edit10->setText(text("payamt"));
        // The balance uses the stored values, not the texts of Edit4 and Edit5, so the way they
        // are displayed cannot change it. A null amount counts as 0.
        itemsAmount_ = xh::Money::fromStored(ds->value(0, QStringLiteral("totalamt"))).value_or(xh::Money());
        advance_ = xh::Money::fromStored(ds->value(0, QStringLiteral("payamt2"))).value_or(xh::Money());
        // Called directly because FieldsFilled is still false and the textChanged handlers have
        // done nothing so far.
        showBalance();
        const SignInState &s = signIn();
        // The order's method and invoice type, else the operator's.
        if (const int method = ds->value(0, QStringLiteral("chargetypeid")).toInt(); method != 0)
            Lookups->setChosen(BoxChargetype, method, text("by_chargetype"));
        else
            Lookups->setChosen(BoxChargetype, s.DefaultChargeTypeId, s.DefaultChargeTypeName);
        // A null id also converts to 0, so both null and 0 lead to the operator's default.
        if (const int invoice = ds->value(0, QStringLiteral("invoiceid")).toInt(); invoice != 0)
            Lookups->setChosen(BoxInvoice, invoice, text("by_invoice"));
        else
            Lookups->setChosen(BoxInvoice, s.DefaultInvoiceTypeId, s.DefaultInvoiceTypeName);
        DateTimePicker1->setDate(xh::localToday());
        Edit11->setText(text("invoiceno"));
        Edit10->setFocus();
    }
    FieldsFilled = true;
    const bool mayPrint = HasRight(rights::right("业务结算", "打印").text());
    // Without the print right the box is unticked and disabled, so BitBtn1Click needs to look at
    // the tick alone.
    CheckBox6->setChecked(mayPrint && signIn().DefaultPrint);
    CheckBox6->setEnabled(mayPrint);
    FillPrintStyles(5, 5, BoxPrintStyle);
}

std::optional<xh::Money> TForm_SS_Charge_Customer::ShownBalance() const
{
    // With items of 1200, an advance of 200, a discount of 50 and fees of 30 and 20, the balance
    // is 1200 - 200 - 50 + 30 + 20 = 1000. One box without a figure makes the whole result empty.
    const std::optional<xh::Money> ex = FigureValue(Edit7), other = FigureValue(Edit8), discount = FigureValue(Edit9);
    if (!ex || !other || !discount)
        return std::nullopt;
    // Exactly, as the books add: 5000.7 with 5000 received is 0.7, never 0.699999999999818.
    return itemsAmount_ - advance_ - *discount + *ex + *other;
}

void TForm_SS_Charge_Customer::showBalance()
{
    // Only from the figures taken: while a fee or the discount holds a text its box refuses,
    // 应收余额 shows nothing rather than a figure nobody typed.
    ShowFollowedFigure(Edit6, ShownBalance());
}

QString TForm_SS_Charge_Customer::SettlementSet() const
{
    // The pairing of fields and boxes must match FormShow. If examt and otheramt were swapped, the
    // balance would not reveal it, since it adds both fees.
    SetList set;
    set.idOrNull(QStringLiteral("invoiceid"), ChosenInvoiceId)
        .text(QStringLiteral("invoiceno"), Edit11->text())
        .idOrNull(QStringLiteral("chargetypeid"), ChosenChargeTypeId)
        .text(QStringLiteral("chargedate"), DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd")))
        .number(QStringLiteral("otheramt"), chargeFigure(Edit8))
        .number(QStringLiteral("payamt"), chargeFigure(Edit10))
        .number(QStringLiteral("examt"), chargeFigure(Edit7))
        .number(QStringLiteral("discamt"), chargeFigure(Edit9));
    return set.text();
}

void TForm_SS_Charge_Customer::BitBtn1Click()
{
    // A name typed or pasted into 结算方式 or 发票类别 is what it says, or the settlement waits.
    if (!Lookups->takeTypedNames())
        return;
    // Every amount a figure its box takes, or refused where it is before anything is sent.
    if (!FigureBoxesHoldFigures(this))
        return;
    // Both sides hold figures by now, as the check above has passed. A payment equal to the
    // balance is accepted: with 1000 receivable, 1000 passes and 1000.01 is refused.
    if (FigureValue(Edit10).value_or(xh::Money()) > ShownBalance().value_or(xh::Money())) {
        ShowInfo(QStringLiteral("现结金额不能大于应收余额，请重新填写现结金额！"));
        Edit10->setFocus();
        return;
    }
    // Disabled during the call so that a second click cannot send the settlement twice. Both
    // failure paths enable it again for another try with the entries kept.
    BitBtn1->setEnabled(false);
    QString error;
    try {
        const QJsonArray header = xh::transport::textArray({QStringLiteral("0"), QStringLiteral("2"), QString(), SettlementSet(),
                                                            QString::number(SoAction::Settle), QString::number(ServiceId), QStringLiteral("0"),
                                                            QString::number(signIn().CurrentOperatorId)});
        const QJsonArray reply = ShareDM1->ServerProxy().SO_EditBill(header, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                                     std::nullopt, std::nullopt);
        error = xh::transport::replyText(reply, 0);
    } catch (const std::exception &) {
        // A call that raises brings no server text, so a fixed message is shown; a refusal by the
        // server is shown in its own words below.
        ShowInfo(QStringLiteral("业务结算失败！"));
        BitBtn1->setEnabled(true);
        return;
    }
    if (!error.isEmpty()) {
        ShowInfo(error);
        BitBtn1->setEnabled(true);
        return;
    }
    // Settled: whatever the print does now, the order is settled and the window must know.
    Saved = true;
    // With no print style in the list there is no current data to take a style number from, so
    // printing is skipped.
    if (CheckBox6->isChecked() && BoxPrintStyle->count() > 0) {
        // The print has its own try block so that a failure in it still reaches accept below.
        try {
            PrintBill(false, ServiceId, QString(), BoxPrintStyle->currentData().toInt());
        } catch (const std::exception &) {
            ShowInfo(QStringLiteral("业务结算已完成，结算单打印失败！"));
        }
    }
    accept();
}

} // namespace xh::client
