/*
 * Sets up a modal list of stock movements and supplies the condition that narrows it. The
 * constructor hands the finished configuration to the list frame, which gets its filter from
 * ShowCondition; the opener therefore sets Condition1 before the list is queried.
 */
#include "client/stock/Re_st_inoutdetail2.h"

namespace xh::client {

ListFrameConfig StockMovesConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("出入库明细");
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.paged = false;
    c.checkable = false;
    // The alias a belongs to the view text, because the openers' conditions name their columns as
    // a.goodsid and a.storeid.
    c.view = QStringLiteral("v_st_movedetail a");
    c.ownFields = QStringLiteral("moveid,goodsid,storeid");
    c.keyField = QStringLiteral("moveid");
    c.codeField = QStringLiteral("billcode");
    c.orderBy = QStringLiteral("moveid asc");
    c.sortStyle = ListSortStyle::AscendingFirst;
    c.rememberQueryField = false;
    // Prices and cost prices are no amounts: their sums would mean nothing.
    c.totalsRow = true;
    c.totalsZeroFields = {QStringLiteral("price"), QStringLiteral("costprice")};
    int no = 0;
    // Each call takes the next position from no, and a braced list is evaluated left to right, so
    // the columns are numbered 0 to 11 as written. A column put in the middle shifts the numbers
    // after it.
    const auto column = [&no](const char *caption, int width, const char *field, int alignment) {
        const QString text = QString::fromUtf8(caption);
        return ListColumnLayout{no++, text, text, width, QString::fromLatin1(field), alignment};
    };
    c.fixedColumns = {column("日期", 90, "billdate", 0),     column("单据编号", 140, "billcode", 0),
                      column("业务类型", 80, "movetype", 0),  column("仓库", 90, "by_store", 0),
                      column("编号", 90, "by_goodsno", 0),    column("名称", 120, "by_goodsname", 0),
                      column("入库数量", 70, "by_inqty", 1),  column("出库数量", 70, "by_outqty", 1),
                      column("单价", 70, "price", 1),         column("金额", 80, "amt", 1),
                      column("成本单价", 80, "costprice", 1), column("审核人", 70, "by_emp", 0)};
    return c;
}

TForm_RE_ST_InOutDetail2::TForm_RE_ST_InOutDetail2(QWidget *parent) : ListFrame(StockMovesConfig(), parent)
{
    setObjectName(QStringLiteral("Form_RE_ST_InOutDetail2"));
    setWindowTitle(config().caption);
}

QString TForm_RE_ST_InOutDetail2::ShowCondition() const
{
    // Condition1 is joined on without a separator, so it has to bring its own leading " and": "
    // and a.goodsid=5" gives "1=1 and a.goodsid=5".
    return QStringLiteral("1=1") + Condition1;
}

} // namespace xh::client
