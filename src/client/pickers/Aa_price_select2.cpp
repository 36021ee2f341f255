/*
 * Lists earlier prices of one product in a modal window and hands back the price of the row
 * chosen. The constructor can only give the frame provisional settings; the first showEvent asks
 * PriceHistoryFor for the view, columns, order and condition of the opener's kind and puts them in
 * place before the base class handles the event. GoodsId, SelectMode and PartnerId must therefore
 * be set before the window is shown, and changing them later has no effect. ToolButton1Click ends
 * the choice, for the button and the double click alike.
 */
#include "client/pickers/Aa_price_select2.h"

#include "client/pickers/ProductPickerCalls.h"

#include <QItemSelectionModel>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

namespace {

ListFrameConfig priceHistoryConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("价格查询");
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.paged = false;
    c.checkable = false;
    c.busyHint = false;
    c.sortStyle = ListSortStyle::TextDescendingFirst;
    c.rememberQueryField = false;
    // What is read comes with the kind, at show.
    c.view = QStringLiteral("pp_orderdetail a");
    c.fixedColumns = {ListColumnLayout{0, QStringLiteral("单价"), QStringLiteral("单价"), 120, QStringLiteral("price"), 1}};
    c.ownFields = QStringLiteral("price");
    c.keyField = QStringLiteral("price");
    return c;
}

} // namespace

TForm_AA_Price_Select2::TForm_AA_Price_Select2(QWidget *parent) : ListFrame(priceHistoryConfig(), parent)
{
    setObjectName(QStringLiteral("Form_AA_Price_Select2"));
    setWindowState(Qt::WindowMaximized);
    Named(ListView1, "ListView2");
    ExportAction->setVisible(false);
    RefreshAction->setVisible(false);
    RefreshAction->setEnabled(false);
    ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = Named(SpBtClose, "ToolButton4");
    ToolButton4->setText(QStringLiteral("    退出    "));
    connect(ToolButton1, &QToolButton::clicked, this, &TForm_AA_Price_Select2::ToolButton1Click);
    // The rows come without a selection: 确定 takes only a row the user chose.
    connect(this, &ListFrame::rowsLoaded, this, [this] {
        ListView1->selectionModel()->clearSelection();
        // clearSelection() leaves the current index where it is, so that is reset separately;
        // NoUpdate keeps the reset from changing the selection again.
        ListView1->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        CurrentRow = 0;
    });
}

void TForm_AA_Price_Select2::showEvent(QShowEvent *event)
{
    // Qt can send a show event more than once, for instance when a minimised window is restored;
    // the flag lets only the first one settle the source.
    if (!prepared_) {
        prepared_ = true;
        const std::optional<PriceHistoryQuery> q = PriceHistoryFor(SelectMode, GoodsId, PartnerId);
        if (q) {
            setWindowTitle(q->caption);
            // Kept for ToolButton1Click, since the field that holds the price comes with the kind.
            priceField_ = q->priceField;
            where_ = q->where;
            ListColumnLayouts columns;
            int no = 0;
            for (const PriceHistoryColumn &c : q->columns)
                columns << ListColumnLayout{no++, c.caption, c.caption, c.width, c.field, c.alignment};
            ChangeRowSource([&](ListFrameConfig &c) {
                c.view = q->view;
                c.orderBy = q->orderBy;
                c.fixedColumns = columns;
                c.ownFields = q->fields;
                c.caption = q->caption;
            });
            // The kind's own field list ("top 50 ..."): its columns come from both sides of a join.
            ListFieldList = q->fields;
        } else {
            // No such kind: nothing is read.
            ChangeRowSource([](ListFrameConfig &c) { c.loadOnShow = false; });
        }
    }
    // Comes last, so that the frame meets the settings of the kind and a filled where_ when it
    // handles the event.
    ListFrame::showEvent(event);
}

// Empty until the first showEvent has filled where_, and still empty for an unknown kind, for
// which loading is switched off.
QString TForm_AA_Price_Select2::ShowCondition() const
{
    return where_;
}

void TForm_AA_Price_Select2::ToolButton1Click()
{
    const int row = selectedRow();
    // Without a selected row the window closes with Accepted false and SelectedPrice untouched, so
    // the opener must test Accepted before reading the price.
    if (row >= 0) {
        SelectedPrice = fieldValue(row, priceField_).toDouble();
        accept();
    } else {
        Accepted = false;
        CloseWindow();
    }
}

void TForm_AA_Price_Select2::ListView1DblClick()
{
    ToolButton1Click();
}

} // namespace xh::client
