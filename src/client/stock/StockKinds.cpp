#include "client/stock/StockKinds.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"

namespace xh::client {

const StockBillKind &InOutBillKind()
{
    static const StockBillKind kind = [] {
        StockBillKind k;
        k.editKind = 0;
        k.headerView = QStringLiteral("v_st_inout");
        k.lineView = QStringLiteral("v_st_inoutdetail");
        k.headerKey = QStringLiteral("inoutid");
        k.lineKey = QStringLiteral("inoutdetailid");
        k.lineTable = QStringLiteral("st_inoutdetail");
        k.codeSeries = 19;
        k.printStyles = {0, 1};
        k.logKind = 8;
        k.entryModule = QStringLiteral("003");
        k.entryName = QStringLiteral("出入库开单");
        k.listModule = QStringLiteral("004");
        k.listName = QStringLiteral("出入库查询");
        return k;
    }();
    return kind;
}

namespace {

StockBillKind stockKindRow(int editKind, const char *name, int series, int printStyle, int logKind, const char *entryModule,
                           const QString &entryName, const char *listModule, const QString &listName)
{
    const QString n = QString::fromLatin1(name);
    StockBillKind k;
    k.editKind = editKind;
    k.headerView = QStringLiteral("v_st_") + n;
    k.lineView = QStringLiteral("v_st_") + n + QStringLiteral("detail");
    k.headerKey = n + QStringLiteral("id");
    k.lineKey = n + QStringLiteral("detailid");
    k.lineTable = QStringLiteral("st_") + n + QStringLiteral("detail");
    k.codeSeries = series;
    k.printStyles = {printStyle};
    k.logKind = logKind;
    k.entryModule = QString::fromLatin1(entryModule);
    k.entryName = entryName;
    k.listModule = QString::fromLatin1(listModule);
    k.listName = listName;
    return k;
}

} // namespace

const StockBillKind &TransferBillKind()
{
    static const StockBillKind kind = stockKindRow(1, "allot", 20, 2, 9, "005", QStringLiteral("调拨开单"), "006", QStringLiteral("调拨查询"));
    return kind;
}

const StockBillKind &StocktakingBillKind()
{
    static const StockBillKind kind = stockKindRow(2, "bal", 23, 3, 4, "007", QStringLiteral("盘点开单"), "008", QStringLiteral("盘点查询"));
    return kind;
}

const StockBillKind &AdjustmentBillKind()
{
    static const StockBillKind kind = stockKindRow(5, "adjust", 26, 4, 16, "009", QStringLiteral("调价开单"), "010", QStringLiteral("调价查询"));
    return kind;
}

QString StockRight(const QString &module, const char *action)
{
    return QStringLiteral("15") + module + QString::fromLatin1(action);
}

QString StockNoRightText(const QString &moduleName, const QString &actionName)
{
    return kRightDeniedPrefix + QStringLiteral("请联系管理员在权限组->仓库管理->%1中添加【%2】权限！").arg(moduleName, actionName);
}

bool StockRightHeld(const QString &module, const char *action, const QString &moduleName, const QString &actionName)
{
    if (HasRight(StockRight(module, action)))
        return true;
    ShowInfo(StockNoRightText(moduleName, actionName));
    return false;
}


StockBillCalls::StockBillCalls(const StockBillKind &kind, std::function<BillHeaderLists()> newLists,
                               std::function<BillHeaderLists(const QVariantHash &)> changedSet, bool audit, qint64 billId,
                               int operatorId)
    : kind_(kind), newLists_(std::move(newLists)), changedSet_(std::move(changedSet)), audit_(audit), billId_(billId),
      operatorId_(operatorId)
{
}

QJsonArray StockBillCalls::header(bool newBill, const BillHeaderLists &lists) const
{
    if (newBill)
        return EditBillHeader(StockBillModule, kind_.editKind, 1, 0, kind_.headerKey, lists.columns, lists.values, operatorId_, audit_);
    return EditBillHeader(StockBillModule, kind_.editKind, lists.values.isEmpty() ? 0 : 2, billId_, kind_.headerKey, QString(),
                          lists.values, operatorId_, audit_);
}

BillSaveReply StockBillCalls::send(bool newBill, const BillHeaderLists &lists, const DetailChanges &lines) const
{
    return SendEditBill(EditBillParams(newBill, header(newBill, lists), lines));
}

} // namespace xh::client
