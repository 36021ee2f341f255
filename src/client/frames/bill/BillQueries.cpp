/*
 * Turns the description of a bill kind into what its list needs: the requests behind the buttons,
 * the view and sort settings, and the search menu. KindListDescriptor fills the base settings;
 * OpenOnTodaysBills and TwoKindQuery then add to or replace parts of the same descriptor.
 * KindListActions binds requests to one kind, while TwoKindQuery swaps in senders that settle the
 * kind for each bill as it is sent. BillQueryFields gathers search entries through chained calls,
 * whose order is the order of the resulting list. The search conditions keep a %1 for the typed
 * value.
 */
#include "client/frames/bill/BillQueries.h"

#include "client/frames/bill/MoneyQueries.h"
#include "client/frames/lists/ListRowsModel.h"

namespace xh::client {

BillListRequest KindListAudit(const BillKind &kind)
{
    return {BillListMethod::ListAudit, kind.module, kind.kind, 0, kind.headerKey};
}

BillListRequest KindNoPassDel(const BillKind &kind, int op, int stateKind)
{
    // A negative stateKind means the kind's own number is sent; 0 or more replaces it.
    // KindListActions passes op 0 for 反审核 and 1 for 删除.
    return {BillListMethod::NoPassDel, kind.module, stateKind < 0 ? kind.kind : stateKind, op, QString()};
}

BillListRequest KindSoAction(const BillKind &kind, int action)
{
    return {BillListMethod::SoAction, 0, kind.kind, action, QString()};
}

BillListDescriptor KindListDescriptor(const BillKind &kind)
{
    BillListDescriptor d;
    // The alias a is relied on elsewhere: the conditions of OpenOnTodaysBills and the subqueries
    // of BillQueryFields::lines name the header as a, so changing it here alone would break them.
    d.view = kind.headerView + QStringLiteral(" a");
    d.orderBy = kind.headerKey + QStringLiteral(" desc");
    d.countOrderBy = kind.headerKey + QStringLiteral(" asc");
    d.keyField = kind.headerKey;
    d.stateField = QStringLiteral("billstate");
    d.printCounter = QStringLiteral("printqty");
    d.lines.view = kind.lineView;
    d.lines.ownFields = kind.headerKey + QLatin1Char(',') + kind.lineKey;
    d.lines.keyField = kind.lineKey;
    d.lines.orderBy = kind.lineKey + QStringLiteral(" asc");
    // The %1 remains in the text as the place for one bill's key, so it must survive until the
    // lines are loaded.
    d.lines.condition = kind.headerKey + QStringLiteral("=%1");
    d.printRight = kind.list.right("打印");
    d.printRefusal = kind.list.refusal(QStringLiteral("打印"));
    d.logFlag = kind.logKind;
    d.billTable = kind.table;
    return d;
}

void OpenOnTodaysBills(BillListDescriptor &d, const BillKind &kind)
{
    const QString key = kind.headerKey + QStringLiteral(">0");
    // Style 23 writes a date as yyyy-mm-dd, so both sides lose their time of day and a bill dated
    // today at 15:30 still matches.
    d.showCondition = QStringLiteral("convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)");
    d.scopes = StandardBillScopes(key, QStringLiteral(" and a.") + key, QStringLiteral("billdate"), QStringLiteral("a"));
    d.exportRight = kind.list.right("导出");
    d.exportRefusal = kind.list.refusal(QStringLiteral("导出"));
}

QList<BillQueryField> MoneyQueryFields(const QList<BillQueryField> &own)
{
    const auto field = [](const char *caption, const QString &condition) { return BillQueryField{QString::fromUtf8(caption), condition}; };
    // In '%%1%' only the middle %1 is a place marker; the outer percent signs are the wildcards of
    // like. Typing abc gives like '%abc%'.
    QList<BillQueryField> fields{
        field("按单据编号查询", QStringLiteral(" a.billcode like '%%1%'")),
        field("按开单人查询", BillQueryNameOrCode("by_op", "by_opcode")),
    };
    // The kind's own entries go between the common opening ones and the common closing ones; 显示全部
    // comes last, with an empty condition that filters nothing.
    fields << own;
    fields << field("按业务部门查询", BillQueryNameOrCode("by_department", "by_departmentcode"))
           << field("按业务员查询", BillQueryNameOrCode("by_salesman", "by_salesmancode"))
           << field("按审核日期查询", QStringLiteral(" convert(nvarchar,a.empdate,23) like '%%1%' "))
           << field("按审核人查询", BillQueryNameOrCode("by_emp", "by_empcode"))
           << field("按备注查询", QStringLiteral(" a.remark like '%%1%'")) << field("显示全部", QString());
    return fields;
}

void TwoKindQuery(BillListDescriptor &d, const BillKind &first, const BillKind &second, std::function<int(qint64 key)> kindOf,
                  std::function<std::optional<int>(qint64 key)> storedKind)
{
    // The styles of both kinds in one menu, the first kind's first within a default rank; the
    // style chosen prints every bill of the batch, whatever its kind.
    d.printStyles = QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=%1 and (flag2=%2 or flag2=%3) "
                                   "order by defaultstyle asc,flag2 asc")
                        .arg(first.printKind)
                        .arg(first.printStyles.value(0))
                        .arg(second.printStyles.value(0));
    // The first kind supplies captions, rights, refusals and states for the whole list; the loop
    // replaces only what each button sends.
    d.actions = KindListActions(first);
    for (int i = 0; i < d.actions.size(); ++i) {
        // Everything is captured by value because the sender outlives this call. The index i must
        // be copied too, as it later tells which button this is.
        d.actions[i].send = [i, kindOf, storedKind, first, second](qint64 key) {
            // The kind is asked of kindOf first. If that is unset or answers below 0, storedKind
            // is asked, and with no answer there the kind is 0. For example, -1 from kindOf and 1
            // from storedKind pick the second kind; any number other than 1 picks the first.
            int kind = kindOf ? kindOf(key) : -1;
            if (kind < 0)
                kind = storedKind ? storedKind(key).value_or(0) : 0;
            const BillKind &k = kind == 1 ? second : first;
            // The index follows the order of KindListActions: 0 audits, 1 takes the audit back
            // with op 0, 2 deletes with op 1. Reordering the buttons there would make them send
            // the wrong request here.
            const BillListRequest request = i == 0 ? KindListAudit(k) : KindNoPassDel(k, i == 1 ? 0 : 1);
            return SendBillListRequest(request, key);
        };
    }
    d.cellBackground = TwoKindCell;
}

QColor TwoKindColour(int billType)
{
    // Only 0 gets the green; any other number gets the purple.
    return billType == 0 ? QColor(112, 175, 112) : QColor(109, 73, 129);
}

QList<BillListAction> KindListActions(const BillKind &kind)
{
    // Each the right of its own caption.
    const auto action = [&kind](const char *name, const char *caption, int state, const BillListRequest &request, bool removesRows = false) {
        // One caption serves as the button's text, the name of the right and the wording of the
        // refusal, so changing a caption also changes which right is looked up.
        return MakeBillListAction(name, QString::fromUtf8(caption), BillListAction::Place::Button, kind.list.right(caption),
                                  kind.list.refusal(QString::fromUtf8(caption)), state, request, removesRows);
    };
    // Kinds of this method send action numbers 1, 2 and 5 and pass -1 as the state for all three
    // buttons, where the other kinds pass 0 for 审核 and 删除 and 1 for 反审核.
    if (kind.method == BillMethod::SoEditBill)
        return {action("BitBtn1", "审核", -1, KindSoAction(kind, 1)), action("BitBtn2", "反审核", -1, KindSoAction(kind, 2)),
                action("BitBtn3", "删除", -1, KindSoAction(kind, 5), true)};
    BillListAction unaudit = action("BitBtn2", "反审核", 1, KindNoPassDel(kind, 0));
    // The bills that move stock (the stock bills, purchase receipts and returns) are taken back
    // from the latest of a product: those of the batch that wait for another of it are sent again.
    unaudit.againWhileTaken = kind.module == 2 || (kind.module == 0 && kind.kind == 1);
    return {action("BitBtn1", "审核", 0, KindListAudit(kind)), unaudit, action("BitBtn3", "删除", 0, KindNoPassDel(kind, 1), true)};
}

// The alias is pasted directly before column names, so it must bring its own dot: "a." makes
// "a.billcode", and an empty alias leaves the bare name. The lead is put before each condition
// that goes through add.
BillQueryFields::BillQueryFields(const BillKind &kind, QString alias, QString lead)
    : kind_(kind), alias_(std::move(alias)), lead_(std::move(lead))
{
}

BillQueryFields &BillQueryFields::add(const QString &caption, const QString &condition)
{
    fields_ << BillQueryField{caption, lead_ + condition};
    return *this;
}

QString BillQueryFields::column(const char *name) const
{
    return alias_ + QLatin1String(name);
}

BillQueryFields &BillQueryFields::code()
{
    return text(QStringLiteral("按单据编号查询"), "billcode");
}

BillQueryFields &BillQueryFields::billDate(bool asStored)
{
    // As stored, the column itself is compared with the typed text; otherwise it is first turned
    // into yyyy-mm-dd, so that typing 2026-05 finds the whole month.
    if (asStored)
        return text(QStringLiteral("按开单日期查询"), "billdate");
    return day(QStringLiteral("按开单日期查询"), "billdate");
}

// The code column must be named like the name column plus "code": with alias "a.", by_op gives
// "(a.by_op like '%%1%' or a.by_opcode like '%%1%')". The brackets hold the or together when other
// terms are joined on.
BillQueryFields &BillQueryFields::nameOrCode(const QString &caption, const char *field)
{
    // Pasted, not arg(): the column names must not take the place of the typed value's %1.
    const QString name = column(field);
    return add(caption, QStringLiteral("(") + name + QStringLiteral(" like '%%1%' or ") + name + QStringLiteral("code like '%%1%')"));
}

BillQueryFields &BillQueryFields::op()
{
    return nameOrCode(QStringLiteral("按开单人查询"), "by_op");
}

BillQueryFields &BillQueryFields::department()
{
    return nameOrCode(QStringLiteral("按业务部门查询"), "by_department");
}

BillQueryFields &BillQueryFields::salesman(const QString &caption)
{
    return nameOrCode(caption, "by_salesman");
}

BillQueryFields &BillQueryFields::auditor()
{
    return nameOrCode(QStringLiteral("按审核人查询"), "by_emp");
}

BillQueryFields &BillQueryFields::text(const QString &caption, const char *name)
{
    return add(caption, column(name) + QStringLiteral(" like '%%1%'"));
}

BillQueryFields &BillQueryFields::day(const QString &caption, const char *name)
{
    return add(caption, QStringLiteral("convert(nvarchar,") + column(name) + QStringLiteral(",23) like '%%1%'"));
}

BillQueryFields &BillQueryFields::auditDate()
{
    return day(QStringLiteral("按审核日期查询"), "empdate");
}

BillQueryFields &BillQueryFields::remark()
{
    return text(QStringLiteral("按单据备注查询"), "remark");
}

BillQueryFields &BillQueryFields::opened(bool dateAsStored)
{
    return code().billDate(dateAsStored).op();
}

BillQueryFields &BillQueryFields::invoiceAndSettlement()
{
    nameOrCode(QStringLiteral("按发票类别查询"), "by_invoice");
    text(QStringLiteral("按发票号码查询"), "invoiceno");
    return nameOrCode(QStringLiteral("按结算方式查询"), "by_chargetype");
}

BillQueryFields &BillQueryFields::handledBy(const QString &salesmanCaption)
{
    return department().salesman(salesmanCaption);
}

BillQueryFields &BillQueryFields::audited()
{
    return auditDate().auditor();
}

BillQueryFields &BillQueryFields::blankAfter()
{
    // Touches only the entry added last, so it must follow directly on the call it is meant for;
    // with no entry yet it does nothing.
    if (!fields_.isEmpty())
        fields_.last().condition += QLatin1Char(' ');
    return *this;
}

// Finds bills with at least one line passing the test. For stores the join reads "left join
// aa_store y on x.storeid=y.storeid", so the join column must have the same name in both tables.
// The test is appended after arg() has filled the four markers; put inside, its own %1 would be
// taken by the line table's name.
BillQueryFields &BillQueryFields::lines(const QString &caption, const char *table, const char *join, const QString &test)
{
    // The bill's own key under the alias a whatever the columns' alias: the subquery needs it.
    return add(caption, QStringLiteral("exists (select 1 from %1 x left join %2 y on x.%3=y.%3 where a.%4=x.%4 and ")
                            .arg(kind_.lineTable, QLatin1String(table), QLatin1String(join), kind_.headerKey) +
                            test + QLatin1Char(')'));
}

namespace {

// The y is the table joined in lines(), so this text is valid only as a test passed there.
const QString nameOrInitials = QStringLiteral("(y.name like '%%1%' or y.namecode like '%%1%')");

} // namespace

BillQueryFields &BillQueryFields::lineStores(const QString &caption)
{
    return lines(caption, "aa_store", "storeid", nameOrInitials);
}

BillQueryFields &BillQueryFields::products(const QString &byCode, const QString &byName, const QString &byModel)
{
    lines(byCode, "aa_goods", "goodsid", QStringLiteral("y.tablecode like '%%1%'"));
    lines(byName, "aa_goods", "goodsid", nameOrInitials);
    // An empty caption leaves out the model search; the code and name searches are added
    // regardless.
    if (!byModel.isEmpty())
        lines(byModel, "aa_goods", "goodsid", QStringLiteral("y.goodsmodal like '%%1%'"));
    return *this;
}

BillQueryFields &BillQueryFields::own(const QString &caption, const QString &condition, const std::optional<SearchFigure> &figure)
{
    // The condition is taken as it stands, without the lead or the alias, so the caller must write
    // both into it where needed. The list form below does the same.
    fields_ << BillQueryField{caption, condition, figure};
    return *this;
}

BillQueryFields &BillQueryFields::own(const QList<BillQueryField> &fields)
{
    fields_ << fields;
    return *this;
}

QList<BillQueryField> BillQueryFields::fields() const
{
    // The closing entry goes into the returned copy and not into fields_, so calling this again
    // does not repeat it.
    return fields_ + QList<BillQueryField>{{QStringLiteral("显示全部"), QString()}};
}

} // namespace xh::client
