// Bills of every kind of the AA_EditBill and SO_EditBill saves, one each, as their windows send
// them: the rows they name (partner 77, product 12, warehouses 71 and 72, accounts 71 and 72,
// ...) and the open items the money bills settle, made by a fixture on the order tests' server.
#pragma once

#include "orderfixture.h"

#include <QJsonArray>

namespace xh::test {

// A kind's new bill of one line as its window sends it, and how it is deleted.
struct KeyedKind {
    const char *name;
    // A negative module steers save, change, sent and remove to the SO_EditBill shape of their
    // requests; the number -1 itself is never sent.
    int module; // AA_EditBill module; -1 SO_EditBill
    int kind;
    const char *table, *key, *lines, *lineKey;
    const char *cols, *vals;
    const char *lineCols, *lineVals; // empty: a bill without lines
    // Read by remove() only when module is negative, so the AA_EditBill kinds leave it at 0.
    int deleteAction = 0;            // SO_EditBill: the action that deletes
};

// In each row the column list and its value list must match one to one, and no value may hold a
// comma, because give() splits both at every comma. Line values may carry a second line after a
// bar, as values|columns|values, and names in braces that filled() swaps for real ids.
inline QList<KeyedKind> keyedKinds()
{
    return {
        {"出入库单", 2, 0, "st_inout", "inoutid", "st_inoutdetail", "inoutdetailid", "billdate,opid,billtype,inouttypeid", "'2026-12-14',1,0,1",
         "storeid,goodsid,qty,price", "71,12,1,10"},
        {"调拨单", 2, 1, "st_allot", "allotid", "st_allotdetail", "allotdetailid", "billdate,opid,billtype,outstoreid,instoreid",
         "'2026-12-14',1,0,71,72", "goodsid,qty,price", "12,1,0"},
        {"盘点单", 2, 2, "st_bal", "balid", "st_baldetail", "baldetailid", "billdate,opid,storeid", "'2026-12-14',1,71", "goodsid,accqty,qty,price",
         "12,0,1,10"},
        {"调价单", 2, 5, "st_adjust", "adjustid", "st_adjustdetail", "adjustdetailid", "billdate,opid,disc", "'2026-12-14',1,1",
         "goodsid,accqty,oldprice,newprice", "12,0,1,2"},
        {"采购订单", 0, 0, "pp_order", "orderid", "pp_orderdetail", "orderdetailid", "billdate,opid,providerid", "'2026-12-14',1,77",
         "goodsid,qty,price", "12,1,10"},
        {"采购单", 0, 1, "pp_purchase", "purchaseid", "pp_purchasedetail", "purchasedetailid", "billdate,opid,billtype,providerid",
         "'2026-12-14',1,0,77", "storeid,goodsid,qty,price", "71,12,1,10"},
        {"收款单", 3, 0, "ac_charge", "chargeid", "ac_chargedetail", "chargedetailid",
         "billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid", "0,0,'2026-12-15',10,0,10,1,77,71",
         "counteractid,amt", "{receivable},10"},
        {"付款单", 3, 1, "ac_charge", "chargeid", "ac_chargedetail", "chargedetailid",
         "billtype,chargetype,billdate,apamt,discamt,factapamt,opid,companyid,chargeaccountid", "1,2,'2026-12-15',10,0,10,1,77,71",
         "counteractid,amt", "{payable},10"},
        {"其它收入单", 3, 2, "ac_cash", "cashid", "ac_cashdetail", "cashdetailid", "billtype,billdate,amt,opid,chargeaccountid",
         "0,'2026-12-15',10,1,71", "chargeitemid,amt", "91,10"},
        {"费用开支单", 3, 3, "ac_cash", "cashid", "ac_cashdetail", "cashdetailid", "billtype,billdate,amt,opid,chargeaccountid",
         "1,'2026-12-15',10,1,71", "chargeitemid,amt", "92,10"},
        {"账户转账单", 3, 4, "ac_bankmove", "bankmoveid", "", "", "billdate,opid,outchargeaccountid,inchargeaccountid,amt", "'2026-12-15',1,71,72,10",
         "", ""},
        {"补充应收应付单", 3, 5, "ac_rebate", "rebateid", "", "", "billtype,chargetype,billdate,amt,opid,companyid", "0,20,'2026-12-15',10,1,77", "",
         ""},
        {"应收应付对冲单", 3, 7, "ac_income", "incomeid", "ac_incomedetail", "incomedetailid", "billdate,opid,amt,companyid", "'2026-12-15',1,10,77",
         "counteractid,amt,typeflag", "{receivable},10,0|counteractid,amt,typeflag|{payable},10,1"},
        {"员工借款单", 3, 8, "ac_loan", "loanid", "", "", "billtype,billdate,lamt,ramt,opid,chargeaccountid,salesmanid", "1,'2026-12-15',10,0,1,71,1",
         "", ""},
        {"业务单", -1, 0, "ss_service", "serviceid", "ss_servicedetail", "servicedetailid", "billdate,customerid,opid", "'2026-12-13',1,1",
         "goodsid,content,qty,price,amt,calctype", "4,'门头',2,10,20,0", 2},
        {"外协单", -1, 1, "ot_out", "outid", "ot_outdetail", "outdetailid", "billdate,providerid,opid", "'2026-12-14',50,1",
         "goodsid,qty,price,amt,calctype", "4,1,10,10,0", 5},
        {"报价单", -1, 2, "ss_quote", "quoteid", "ss_quotedetail", "quotedetailid", "billdate,customerid,opid", "'2026-12-13',1,1",
         "goodsid,content,qty,price,amt,calctype", "4,'门头',2,10,20,0", 2},
    };
}

// Call seedSamples() once the server runs and before any save of a money bill. After that save()
// or change() builds the texts of a request, sent() wraps and posts them, and saved() turns the
// reply into the new bill's id for a later change() or remove().
class BillSamples : public OrderFixture {
public:
    // Empty until seedSamples() has run; until then filled() leaves the braces in the text.
    std::map<QString, QString> items; // {receivable}, {payable}: open items the money bills settle

    // The rows the samples name and the open items; after start().
    void seedSamples()
    {
        // These rows go in before the open items, since the bills that openItem() saves name
        // partner 77. The ids are written out because the samples refer to them by number.
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider, customer, outflag) values (77, 'GY0077', '宏达材料', 1, 1, 0), "
            "(50, 'WX50', '快印外协', 0, 0, 1);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (12, 'CP0012', '户外喷绘布', 2);"
            "insert into aa_store (storeid, name) values (71, '一号仓'), (72, '二号仓');"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (71, 'ZH71', '现金柜'), (72, 'ZH72', '银行');"
            "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (71, 'JS71', '现金', 71);"
            "insert into aa_chargeitem (chargeitemid, tablecode, name, typeflag) values (91, 'SR91', '租金', 0), (92, 'ZC92', '水电费', 1);"
            "insert into aa_inouttype (inouttypeid, tablecode, name, typeflag) values (1, '01', '期初入库', 0);"));
        // Each open item is 1000 while a sample settles 10 of it, which leaves room for several
        // money bills against the same item.
        items = {{QStringLiteral("{receivable}"), openItem(0)}, {QStringLiteral("{payable}"), openItem(1)}};
    }

    // Takes its text by value, so the sample's own string stays as it was; text without
    // placeholders comes back unchanged.
    QString filled(QString text)
    {
        for (const auto &[name, id] : items)
            text.replace(name, id);
        return text;
    }
    // A column and its value given beside a sample's own (in place of the sample's value of it).
    struct Given {
        QString column, value;
    };
    // Edits both lists in place. With goodsid,qty,price and 12,1,10, giving qty the value 5 makes
    // the values 12,5,10; giving disc the value 1 appends it to both, as goodsid,qty,price,disc
    // and 12,1,10,1.
    static void give(QString &cols, QString &vals, const Given &g)
    {
        // The default Given has no column and means that the sample is sent as it stands.
        if (g.column.isEmpty())
            return;
        QStringList c = cols.split(QLatin1Char(',')), v = vals.split(QLatin1Char(','));
        // The search compares whole names, so amt does not hit aramt.
        const qsizetype at = c.indexOf(g.column);
        if (at >= 0) {
            v[at] = g.value;
        } else {
            // Column and value are appended together to keep the two lists in step.
            c << g.column;
            v << g.value;
        }
        cols = c.join(QLatin1Char(','));
        vals = v.join(QLatin1Char(','));
    }
    // The kind's new bill of its sample; header and line: a column of the header and of its
    // (first) line given beside the sample's.
    HttpReply save(const KeyedKind &k, const Given &header = {}, const Given &line = {})
    {
        // Every inserted line adds exactly five texts, which sent() relies on when it counts
        // lines.
        QStringList inserts;
        QString lineCols = QString::fromUtf8(k.lineCols);
        if (!lineCols.isEmpty()) {
            // Placeholders are filled before the split, so those of a second line are replaced
            // too.
            QStringList parts = filled(QString::fromUtf8(k.lineVals)).split(QLatin1Char('|'));
            // Must come before the texts are added to inserts, as it changes lineCols and parts[0]
            // in place.
            give(lineCols, parts[0], line);
            inserts << lineCols << parts.value(0) << QString::fromLatin1(k.lineKey) + QStringLiteral("=0") << QString() << QString::fromLatin1(k.lineKey);
            // Three parts mean a second line with its own columns: the offset bill sends its
            // receivable with typeflag 0 first, then its payable with typeflag 1.
            if (parts.size() == 3)
                inserts << parts.value(1) << parts.value(2) << QString::fromLatin1(k.lineKey) + QStringLiteral("=0") << QString()
                        << QString::fromLatin1(k.lineKey);
        }
        QString cols = QString::fromUtf8(k.cols), vals = QString::fromUtf8(k.vals);
        give(cols, vals, header);
        // This header starts with the kind and carries neither module nor key name.
        if (k.module < 0)
            return sent(k, {QString::number(k.kind), "1", cols, vals, "0", "0", "1", "1"}, inserts, {});
        // The last text tells whether lines come along: 0 for a bill such as the transfer between
        // accounts, which has none.
        return sent(k, {QString::number(k.module), QString::number(k.kind), "1", "0", QString::fromLatin1(k.key), cols, vals, "1", "0", "0",
                        inserts.isEmpty() ? "0" : "1"},
                    inserts, {});
    }
    // A change of a saved bill: its header's SET list, a line's.
    HttpReply change(const KeyedKind &k, int id, const QString &set, const QString &lineSet = {}, qint64 lineId = 0)
    {
        QStringList updates;
        if (!lineSet.isEmpty()) {
            // With lineId 5 and key inoutdetailid this gives inoutdetailid=5. A caller that passes
            // lineSet must pass lineId too, or the condition names id 0.
            const QString cond = QStringLiteral("%1=%2").arg(QLatin1String(k.lineKey)).arg(lineId);
            // Four texts per updated line, the count sent() divides by; the condition stands both
            // second and last.
            updates << lineSet << cond << QString::fromLatin1(k.lineKey) + QStringLiteral("=0") << cond;
        }
        // Without a header change the mode is 0 instead of 2, so a line can be changed alone.
        if (k.module < 0)
            return sent(k, {QString::number(k.kind), set.isEmpty() ? "0" : "2", "", set, "0", QString::number(id), "1", "1"}, {}, updates);
        return sent(k, {QString::number(k.module), QString::number(k.kind), "2", QString::number(id), QString::fromLatin1(k.key), "", set, "1", "0", "0",
                        updates.isEmpty() ? "0" : "1"},
                    {}, updates);
    }
    // Shared by save() and change(), each of which leaves the other's list empty.
    HttpReply sent(const KeyedKind &k, const QStringList &header, const QStringList &inserts, const QStringList &updates)
    {
        // The counts come from the list sizes: ten insert texts are two lines, four update texts
        // one. The delete count is always 0, with null for its statements.
        QJsonArray params{arr(header), arr({QString::number(inserts.size() / 5)}), statements(inserts), arr({QString::number(updates.size() / 4)}),
                          statements(updates), arr({"0"}), null()};
        return admin->call(k.module < 0 ? QStringLiteral("SO_EditBill") : QStringLiteral("AA_EditBill"), params);
    }
    HttpReply remove(const KeyedKind &k, int id)
    {
        // The action differs by kind: 5 for the outsourcing bill, 2 for the other two.
        if (k.module < 0)
            return move(k.deleteAction, id, k.kind);
        // Here the operation, 1 for delete, stands before the kind, unlike the save header, where
        // the kind follows the module.
        return admin->call(QStringLiteral("AA_NoPassDelBill"),
                           QJsonArray{QJsonValue(arr({QString::number(k.module), "1", QString::number(k.kind), QString::number(id), "1"}))});
    }
    // Checks a save's reply and returns the bill id from its second text. A failure is recorded
    // under the name in what, but the function still returns the number it read, which is 0 for
    // text that is no number.
    int saved(const HttpReply &r, const QString &what)
    {
        if (r.status != 200 || !r.at(0).isEmpty() || r.at(1).toInt() <= 0)
            QTest::qFail(qPrintable(QStringLiteral("%1: HTTP %2 %3").arg(what).arg(r.status).arg(r.at(0) + r.error())), __FILE__, __LINE__);
        return r.at(1).toInt();
    }
    // An audited supplementary bill of partner 77 on the side; its open item's id.
    QString openItem(int side)
    {
        // Side 0 sends chargetype 20 and side 1 sends 120, so side 1 gives the values
        // 1,120,'2026-12-14',1000,1,77. The second of the two 1s after the values asks for the
        // audit, and the bill has no lines, hence the six nulls.
        const HttpReply r = admin->call(QStringLiteral("AA_EditBill"),
                                        {arr({"3", "5", "1", "0", "rebateid", "billtype,chargetype,billdate,amt,opid,companyid",
                                              QStringLiteral("%1,%2,'2026-12-14',1000,1,77").arg(side).arg(side == 0 ? 20 : 120), "1", "1", "0", "0"}),
                                         null(), null(), null(), null(), null(), null()});
        // The open item has an id of its own, so it is looked up by the table and id of the bill
        // it came from.
        return text(QStringLiteral("select counteractid from ac_counteract where billtable='ac_rebate' and billid=%1").arg(saved(r, QStringLiteral("item"))));
    }
};

} // namespace xh::test
