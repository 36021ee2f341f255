/*
 * Reads the rows of a lookup into a client dataset, shows them in a small table and gives back the
 * id and name of the current one. The dataset's cursor holds the choice: a click or moveCursorBy
 * moves it, followCursor mirrors it in the table and currentChoice reads from it. LoadLookup fills
 * the dataset and remembers the key column, so it must run before currentChoice can return an id;
 * loadFor and loadNamed both lead into it.
 */
#include "client/frames/lookups/Aa_one_select1.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/ServerCalls.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

namespace xh::client {

namespace {

// Paints the cell, then the line between it and the next column (no row lines).
class ColumnLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base paints first, otherwise the cell's background would cover the line. The line
        // lies inside the cell: one starting at x = 0 and 161 wide has it at x = 160.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(0xC0, 0xC0, 0xC0));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

TForm_AA_One_Select1::TForm_AA_One_Select1(QWidget *host) : TForm_AA_One_Select1(host, false)
{
    setObjectName(QStringLiteral("Form_AA_One_Select11"));
}

TForm_AA_One_Select1::TForm_AA_One_Select1(QWidget *host, bool twoColumns) : LookupFrame(host, QSize(180, 100))
{
    ClientDataSet1 = new xh::data::ClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));
    DataSource1 = new xh::data::ClientDataSetModel(ClientDataSet1, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    // The one-column form shows just the name, so a key read along with it stays out of sight but
    // can still be fetched by currentChoice.
    if (!twoColumns)
        DataSource1->setColumns({{QStringLiteral("name"), QStringLiteral("name")}});

    DBGridEh1 = new QTableView;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(DataSource1);
    // Clicking a row leaves the keyboard focus where it was.
    DBGridEh1->setFocusPolicy(Qt::NoFocus);
    DBGridEh1->setFrameShape(QFrame::NoFrame);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->horizontalHeader()->hide();
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->verticalHeader()->setDefaultSectionSize(DBGridEh1->fontMetrics().height() + 4);
    DBGridEh1->setShowGrid(false);
    DBGridEh1->setWordWrap(false);
    DBGridEh1->setItemDelegate(new ColumnLineDelegate(DBGridEh1));
    setRowColoring(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(DBGridEh1);

    connect(ClientDataSet1, &xh::data::ClientDataSet::currentRowChanged, this, &TForm_AA_One_Select1::followCursor);
    // A reset replaces the rows, so the table's selection is matched to the cursor again here too.
    connect(ClientDataSet1, &xh::data::ClientDataSet::reset, this, &TForm_AA_One_Select1::followCursor);
    connect(DBGridEh1, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        // The cursor has to move first, because currentChoice reads the dataset and knows nothing
        // of the clicked index.
        ClientDataSet1->moveTo(index.row());
        takeCurrentRow();
    });
}

void TForm_AA_One_Select1::setRowColoring(bool on)
{
    // Starts from the frame's own palette, not the table's, so switching off drops the colours set
    // by an earlier switch on.
    QPalette pal = palette();
    if (on) {
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(group, QPalette::AlternateBase, pal.color(QPalette::ToolTipBase));
            pal.setColor(group, QPalette::Highlight, QColor(0x00, 0xFF, 0xFF));
            pal.setColor(group, QPalette::HighlightedText, pal.color(QPalette::WindowText));
        }
    } else {
        // The inactive group borrows the active highlight, so the current row looks the same when
        // the window is not the active one.
        for (auto group : {QPalette::Active, QPalette::Inactive})
            pal.setColor(group, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    }
    DBGridEh1->setPalette(pal);
    DBGridEh1->setAlternatingRowColors(on);
}

void TForm_AA_One_Select1::setupColumns()
{
    // A width of 180 passes 161 to gridWidth.
    DBGridEh1->setColumnWidth(0, gridWidth(width() - 19));
}

void TForm_AA_One_Select1::LoadLookup(const QString &table, const QString &keyColumn, const QString &fields,
                                      const QString &orderBy, const QString &where)
{
    TableName = table;
    LastCondition = where;
    keyColumn_ = keyColumn;
    // Called before the read as well as after it, so the width is also set when the method returns
    // early.
    setupColumns();
    // Closing comes before the proxy check: without a connection the list ends up empty instead of
    // showing the previous lookup's rows.
    ClientDataSet1->close();
    if (!ShareDM1 || !ShareDM1->hasProxy())
        return;
    // A failed read leaves the list empty and says why.
    ReadPacked(*ClientDataSet1, ReadFailedText,
               [&](auto &proxy) { proxy.AA_GetPackData(TableQuery(0, table, fields, orderBy, 1, where)); });
    setupColumns();
}

void TForm_AA_One_Select1::loadFor(const LookupSpec &spec, const QString &condition)
{
    LoadLookup(spec.table, spec.keyColumn, spec.fields, spec.orderBy, condition);
}

int TForm_AA_One_Select1::loadNamed(const LookupSpec &spec, const QString &name)
{
    loadFor(spec, namedCondition(spec, name));
    // 0 stands for a failed read as well as for no match; two rows meeting the condition give 2.
    return ClientDataSet1->isActive() ? ClientDataSet1->recordCount() : 0;
}

void TForm_AA_One_Select1::followCursor()
{
    const int row = ClientDataSet1->currentRow();
    // No current row, such as -1 on an empty list, must not leave an old selection standing.
    if (row < 0 || row >= DataSource1->rowCount()) {
        DBGridEh1->clearSelection();
        return;
    }
    const QModelIndex index = DataSource1->index(row, 0);
    // Selects the whole row through the table's selection behaviour and emits no clicked signal,
    // so following the cursor never takes a row.
    DBGridEh1->setCurrentIndex(index);
    DBGridEh1->scrollTo(index);
}

void TForm_AA_One_Select1::moveCursorBy(int delta)
{
    if (!ClientDataSet1->isActive() || ClientDataSet1->isEmpty())
        return;
    // Only the sign of delta counts: 3 moves one row on, just as 1 does. The table follows through
    // currentRowChanged.
    if (delta > 0)
        ClientDataSet1->next();
    else
        ClientDataSet1->prior();
}

std::optional<std::pair<qint64, QString>> TForm_AA_One_Select1::currentChoice() const
{
    if (!ClientDataSet1->isActive() || ClientDataSet1->isEmpty())
        return std::nullopt;
    // A key column missing from the fields read gives id 0 beside a real name, so a returned pair
    // does not prove there is an id; only an empty or closed dataset gives nothing.
    const qint64 id = ClientDataSet1->fieldIndex(keyColumn_) >= 0 ? ClientDataSet1->asInteger(keyColumn_) : 0;
    const QString name = ClientDataSet1->fieldIndex(QStringLiteral("name")) >= 0 ? ClientDataSet1->asString(QStringLiteral("name")) : QString();
    return std::make_pair(id, name);
}

} // namespace xh::client
