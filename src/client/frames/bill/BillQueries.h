// What the query windows of every bill kind share, made from the kind's row in the catalogue
// (BillKinds.h): the skeleton of the paged bill list's descriptor, the actions 审核, 反审核
// and 删除, the requests they send, and the query fields every bill query offers (按单据编号查询,
// 按开单日期查询, 按开单人查询, ... 显示全部), so that a query window gives only what is its own.
// Pure texts, tested against the exact texts; only the actions' send functions talk to the
// server.
#pragma once

#include "client/frames/bill/BillCalls.h"
#include "client/frames/bill/BillKinds.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace xh::client {

// The requests of a kind's list actions: the AA_EditBill list audit (its module, kind and
// key), AA_NoPassDelBill op of its module and kind (kind given: a state kind of its own, the
// purchase order's 终止整单 and the like), an action of SO_EditBill of its kind.
BillListRequest KindListAudit(const BillKind &kind);
BillListRequest KindNoPassDel(const BillKind &kind, int op, int stateKind = -1);
BillListRequest KindSoAction(const BillKind &kind, int action);

// The query window of the kind as far as every kind's is the same: its rows from the header
// view under the alias a ("v_pp_order a") by the key, the newest first (counts by the key
// upwards); the state billstate and the print counter printqty; the lines of the selected bill
// from the line view by the line key; 打印 with the right 07 of its query window and its
// refusal; 操作日志 of its log kind; 修改单据 opening the bill through the kind's table. The
// caller adds its caption, fields, layouts, scopes, query fields, print styles and actions.
BillListDescriptor KindListDescriptor(const BillKind &kind);

// The money bills' query windows that open on today's bills: shown first the bills dated today,
// the standard scopes over the kind's key (StandardBillScopes under the alias a), 导出 with the
// right 10 of the kind's query window and its refusal.
void OpenOnTodaysBills(BillListDescriptor &d, const BillKind &kind);

// The query fields of a money bill's query, in its order: 按单据编号查询 and 按开单人查询, the
// kind's own (own), then 按业务部门查询, 按业务员查询, 按审核日期查询, 按审核人查询, 按备注查询 and
// 显示全部, each condition under the alias a with a blank before it.
QList<BillQueryField> MoneyQueryFields(const QList<BillQueryField> &own);

// A query over a header table that stores two kinds (收款单 and 付款单, 其它收入单 and 费用开支单),
// a row's kind its billtype (0 the first, 1 the second): 审核, 反审核 and 删除 with the rights of
// the first kind's query window, each bill sent with its own kind (kindOf: the kind of a key among
// the rows shown, -1 when none is; else storedKind reads it, the first kind when it cannot); one
// print menu of the styles of both kinds, a style printing the batch rows of its kind and naming
// the others; the second column, whatever field the layout puts there, coloured by the kind
// (TwoKindColour).
void TwoKindQuery(BillListDescriptor &d, const BillKind &first, const BillKind &second, std::function<int(qint64 key)> kindOf,
                  std::function<std::optional<int>(qint64 key)> storedKind);
// The background of a two-kind query's second column: the first kind (billtype 0) green, the
// second purple.
QColor TwoKindColour(int billType);

// 审核, 反审核 and 删除 beside the list (BitBtn1..3) with the rights 08, 09 and 06 of the kind's
// query window: for a kind of AA_EditBill the list audit of bills not audited, AA_NoPassDelBill
// op 0 of audited bills and op 1 of bills not audited; for a kind of SO_EditBill its actions
// 1, 2 and 5 for every ticked bill (the server refuses those in the wrong state).
QList<BillListAction> KindListActions(const BillKind &kind);

// The query fields of a bill query in its order, each standard one written the same for every
// kind (only the alias of the view's columns and a blank before each condition differ between
// the queries), its own between them:
//
//     BillQueryFields(kind).opened().nameOrCode("按厂商名称查询", "by_provider")
//         .invoiceAndSettlement().handledBy().audited().remark()
//         .products("按产品编号查询", "按产品名称查询", "按产品规格查询").fields();
//
// %1 stands for the typed value (quotes doubled) in every condition; 显示全部 comes last.
class BillQueryFields {
public:
    // alias: the prefix of the view's columns ("a." or none); lead: what stands before every
    // condition (" " or none).
    explicit BillQueryFields(const BillKind &kind, QString alias = QStringLiteral("a."), QString lead = QString());

    // 按单据编号查询: "a.billcode like '%%1%'".
    BillQueryFields &code();
    // 按开单日期查询: the day's text, "convert(nvarchar,a.billdate,23) like '%%1%'" (a date-time
    // compared with like on itself never matches 'yyyy-mm-dd'); asStored: "a.billdate like ...".
    BillQueryFields &billDate(bool asStored = false);
    // A name and its code: "(a.by_op like '%%1%' or a.by_opcode like '%%1%')".
    BillQueryFields &nameOrCode(const QString &caption, const char *field);
    // 按开单人查询, 按业务部门查询, 按业务员查询 (or the caption given), 按审核人查询.
    BillQueryFields &op();
    BillQueryFields &department();
    BillQueryFields &salesman(const QString &caption = QStringLiteral("按业务员查询"));
    BillQueryFields &auditor();
    // A column of the header: "a.invoiceno like '%%1%'"; a day of it as its text:
    // "convert(nvarchar,a.rv_rvdate,23) like '%%1%'".
    BillQueryFields &text(const QString &caption, const char *name);
    BillQueryFields &day(const QString &caption, const char *name);
    // 按审核日期查询 (the day's text) and 按单据备注查询.
    BillQueryFields &auditDate();
    BillQueryFields &remark();

    // The runs every bill query has in this order: 按单据编号查询, 按开单日期查询 (the day's text,
    // or as stored), 按开单人查询; 按发票类别查询, 按发票号码查询, 按结算方式查询 of the bills that
    // settle money; 按业务部门查询 and 按业务员查询 (or the caption given); 按审核日期查询 and
    // 按审核人查询.
    BillQueryFields &opened(bool dateAsStored = false);
    BillQueryFields &invoiceAndSettlement();
    BillQueryFields &handledBy(const QString &salesmanCaption = QStringLiteral("按业务员查询"));
    BillQueryFields &audited();
    // A blank after the condition last added: the condition the server is sent then ends in
    // one, as that query window always wrote it.
    BillQueryFields &blankAfter();
    // A line of the bill meets the test on its joined row y: "exists (select 1 from
    // <lines> x left join <table> y on x.<join>=y.<join> where a.<key>=x.<key> and <test>)".
    BillQueryFields &lines(const QString &caption, const char *table, const char *join, const QString &test);
    // 按仓库查询 of the lines' warehouses, by name or initials.
    BillQueryFields &lineStores(const QString &caption = QStringLiteral("按仓库查询"));
    // The lines' products by code, by name or initials and, with a caption, by model.
    BillQueryFields &products(const QString &byCode, const QString &byName, const QString &byModel = QString());
    // A field of the query's own, as it is (an amount's with the figure it searches, BillQueryField).
    BillQueryFields &own(const QString &caption, const QString &condition, const std::optional<SearchFigure> &figure = std::nullopt);
    BillQueryFields &own(const QList<BillQueryField> &fields);

    // The fields, 显示全部 last.
    QList<BillQueryField> fields() const;

private:
    BillQueryFields &add(const QString &caption, const QString &condition);
    QString column(const char *name) const;

    const BillKind &kind_;
    QString alias_;
    QString lead_;
    QList<BillQueryField> fields_;
};

} // namespace xh::client
