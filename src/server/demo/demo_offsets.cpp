// The demo's offset bills (应收应付对冲单), written at the desk as 应收应付对冲开单 saves them,
// after the other bills: the light-box maker, paid an advance, delivers stainless steel
// sheets; part of the advance is offset against them (D-1, audited: his receivable and
// payable both fall by it), and a second offset waits for its audit (today).
#include "demo_offsets.h"

#include "common/sqltext.h"
#include "demodesk.h"

#include <QJsonArray>

namespace xh::server {

namespace {

QJsonArray offsetTexts(const QStringList &items)
{
    QJsonArray a;
    for (const QString &s : items)
        a.append(s);
    return a;
}

// A partner's oldest open item of a side (0 receivable, 1 payable) with at least that much open.
qint64 oldestOpenItem(DemoDesk &desk, qint64 company, int side, int atLeast)
{
    return desk
        .scalar(QStringLiteral("select min(counteractid) from ac_counteract where companyid=?1 and billtype=?2 and totalamt - referamt >= ?3"),
                {company, side, atLeast})
        .toLongLong();
}

// The offset of amount: the receivable and the payable each settle it whole.
qint64 writeOffset(DemoDesk &desk, const QDate &day, qint64 company, qint64 receivable, qint64 payable, int amount, const QString &remark, bool audit)
{
    QJsonArray p{offsetTexts({"3", "7", "1", "0", "incomeid", QStringLiteral("billdate,opid,amt,companyid,remark"),
                        QStringLiteral("%1,%2,%3,%4,%5")
                            .arg(sqlLiteral(day.toString(QStringLiteral("yyyy-MM-dd"))))
                            .arg(desk.staffId())
                            .arg(amount)
                            .arg(company)
                            .arg(sqlLiteral(remark)),
                        QString::number(desk.staffId()), audit ? "1" : "0", "0", "1"})};
    QStringList lines;
    for (const auto &[item, side] : {std::pair{receivable, 0}, std::pair{payable, 1}})
        lines << QStringLiteral("counteractid,amt,typeflag") << QStringLiteral("%1,%2,%3").arg(item).arg(amount).arg(side)
              << QStringLiteral("incomedetailid=0") << QString() << QStringLiteral("incomedetailid");
    p << offsetTexts({"2"}) << offsetTexts(lines) << offsetTexts({"0"}) << QJsonValue() << offsetTexts({"0"}) << QJsonValue();
    return desk.write(QStringLiteral("AA_EditBill"), p);
}

} // namespace

void addDemoOffsets(DemoDesk &desk, const QDate &today)
{
    // The light-box maker (customer and supplier), paid an advance of 1000 (预付款, D-9: his
    // receivable), delivers three stainless steel sheets (D-2: his payable of 960).
    const qint64 maker = 13;
    desk.sitDown(1, QDateTime(today.addDays(-2), QTime(14, 30)));
    QJsonArray p{offsetTexts({"0", "1", "1", "0", "purchaseid", QStringLiteral("billdate,opid,billtype,providerid,departmentid,salesmanid,totalqty,totalamt"),
                              QStringLiteral("%1,1,0,%2,1,1,3,960").arg(sqlLiteral(today.addDays(-2).toString(QStringLiteral("yyyy-MM-dd")))).arg(maker),
                              QStringLiteral("1"), "1", "0", "1"})};
    p << offsetTexts({"1"}) << offsetTexts({"storeid,goodsid,qty,price,amt", "2,15,3,320,960", "purchasedetailid=0", "", "purchasedetailid"})
      << offsetTexts({"0"}) << QJsonValue() << offsetTexts({"0"}) << QJsonValue();
    desk.write(QStringLiteral("AA_EditBill"), p);
    const qint64 advance = oldestOpenItem(desk, maker, 0, 1000);
    const qint64 boxes = oldestOpenItem(desk, maker, 1, 960);
    // 600 of the advance offset against the sheets (audited), 300 more waiting for 审核.
    desk.sitDown(1, QDateTime(today.addDays(-1), QTime(16, 0)));
    writeOffset(desk, today.addDays(-1), maker, advance, boxes, 600, QStringLiteral("预付款抵不锈钢板货款"), true);
    desk.sitDown(2, QDateTime(today, QTime(9, 0)));
    writeOffset(desk, today, maker, advance, boxes, 300, QStringLiteral("预付款抵不锈钢板货款（余款）"), false);
}

} // namespace xh::server
