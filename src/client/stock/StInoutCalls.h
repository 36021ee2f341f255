// What the stock in/out bill forms send: the column and value lists of a new bill, the SET
// list of the header fields an editor changed, and the conditions of the in/out type lookup
// (only the types of the bill's direction). Pure texts, tested against the exact texts.
#pragma once

#include "client/frames/bill/BillCalls.h"

#include <QDate>
#include <QString>
#include <QVariantHash>

namespace xh::client {

// The header of an in/out bill as the form holds it (ids 0: none chosen).
struct StInoutFields {
    QDate billDate;       // 开单日期
    int billType = 0;     // 0 入库单, 1 出库单
    int inoutTypeId = 0;  // 出入库类型
    int departmentId = 0; // 业务部门
    int salesmanId = 0;   // 业务员
    QString remark;       // 备注
};

// A new bill's lists: billdate, opid, billtype, then inouttypeid, departmentid and salesmanid
// when chosen, remark when typed. A 入库单 with type 3, salesman 12 and the remark it's gives
// "billdate,opid,billtype,inouttypeid,salesmanid,remark" and "'2026-05-02',7,0,3,12,'it''s'".
BillHeaderLists StInoutNewLists(const StInoutFields &form, int operatorId);

// An editor's SET list: billdate, inouttypeid, departmentid, salesmanid, remark, each only
// when it differs from the loaded row; a cleared id is "=null". The bill type is never sent.
BillHeaderLists StInoutChangedSet(const StInoutFields &form, const QVariantHash &loaded);

// The in/out type lookup (aa_inouttype) of a bill type (0 入库单, 1 出库单). Opening:
// "useflag=0 and inouttypeid=N" with a type chosen, else "useflag=0"; typing: "useflag=0 and
// (name like '%t%' or namecode like '%t%')"; each followed by " and typeflag=" + the bill type.
QString InOutTypeOpenCondition(qint64 chosenId, int billType);
QString InOutTypeSearchCondition(const QString &typed, int billType);

} // namespace xh::client
