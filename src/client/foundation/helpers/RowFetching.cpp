/*
 * Reads tables and views from the server and hands the rows to the caller, to a status bar or to a
 * tree. A plain read builds its query with TableQuery, calls AA_GetDataSet and has
 * failureHandedBack turn an exception into a FetchFailure. Reads sent ahead take the same path in
 * two steps: a Send function, and later its Take function with the CallAhead it gave. Overloads
 * without a proxy argument borrow ShareDM1's and ask the server nothing when there is none. For
 * trees, LoadTreeTable reads the rows and FillTreeFromDataSet builds the items.
 */
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/PageWithCounts.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/ShareDM1.h"

#include "common/protocol.h"
#include "platform/dataset/FieldValue.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QStandardItemModel>
#include <QTreeView>
#include <climits>
#include <exception>
#include <utility>

namespace xh::client {

namespace {

xh::transport::TServerMethods1Client *shareProxy()
{
    if (!ShareDM1 || !ShareDM1->hasProxy())
        return nullptr;
    return &ShareDM1->ServerProxy();
}

// A read through ShareDM1's proxy: nothing, and no failure, when there is none.
template <typename Read>
auto readThroughShareProxy(std::optional<FetchFailure> *failure, Read &&read)
    -> decltype(read(std::declval<xh::transport::TServerMethods1Client &>()))
{
    // Reset here too, since without a proxy read never runs: a caller that reuses its variable
    // would otherwise take an older failure for this one.
    if (failure)
        failure->reset();
    xh::transport::TServerMethods1Client *proxy = shareProxy();
    if (!proxy)
        return std::nullopt;
    return read(*proxy);
}

// What read gives, or nothing with its failure handed back in *failure.
template <typename Read>
auto failureHandedBack(std::optional<FetchFailure> *failure, Read &&read) -> std::optional<decltype(read())>
{
    if (failure)
        failure->reset();
    try {
        return read();
    } catch (const std::exception &e) {
        // With a null failure the details are dropped and the empty result is the only sign.
        // Exceptions not derived from std::exception pass through.
        if (failure)
            *failure = FetchFailure{CallFailureCode(e), CallFailureText(e)};
        return std::nullopt;
    }
}

const QString DataSetMethod = QStringLiteral("AA_GetDataSet");

// An AA_GetDataSet read sent ahead through ShareDM1's connection; nothing without a proxy.
std::unique_ptr<xh::transport::CallAhead> sendReadAhead(const QJsonArray &query)
{
    xh::transport::TServerMethods1Client *proxy = shareProxy();
    if (!proxy)
        return nullptr;
    return proxy->connection().sendAhead(DataSetMethod, QJsonArray{query});
}

// The dataset of an AA_GetDataSet reply; a reply that is none as a CallError.
xh::DataSet dataSetOfResult(const QJsonObject &result)
{
    // A dataset that cannot be parsed is raised as the same CallError a malformed reply gives, so
    // both reach the caller's FetchFailure alike.
    try {
        return xh::dataSetFromJson(result);
    } catch (const xh::DataSetFormatError &e) {
        throw xh::transport::CallError(xh::transport::CallError::Kind::Malformed,
                                       QStringLiteral("%1 的回复数据集格式不正确：%2").arg(DataSetMethod, QString::fromUtf8(e.what())),
                                       200);
    }
}

// Repainting of the tree is suspended for the lifetime of the object.
class UpdatesSuspended {
public:
    // The former state is kept and put back, so a tree whose updates were already off stays off,
    // and an exception that leaves the scope still restores it.
    explicit UpdatesSuspended(QWidget *w) : w_(w), was_(w->updatesEnabled()) { w_->setUpdatesEnabled(false); }
    ~UpdatesSuspended() { w_->setUpdatesEnabled(was_); }
    UpdatesSuspended(const UpdatesSuspended &) = delete;
    UpdatesSuspended &operator=(const UpdatesSuspended &) = delete;

private:
    QWidget *w_;
    bool was_;
};

// A model of another class is replaced by a new one, which the tree owns as its parent; later
// calls then find and reuse it.
QStandardItemModel *treeModel(QTreeView *tree)
{
    if (auto *m = qobject_cast<QStandardItemModel *>(tree->model()))
        return m;
    auto *m = new QStandardItemModel(tree);
    tree->setModel(m);
    return m;
}

// The item carries a copy of the record, which NodeDataOf reads back through the index. It has no
// owner until it is appended to another item or to the model.
QStandardItem *nodeItem(const NODEDATA &node)
{
    auto *item = new QStandardItem(node.name);
    item->setEditable(false);
    item->setData(QVariant::fromValue(node), NodeDataRole);
    return item;
}

int requiredColumn(const xh::DataSet &ds, const QString &name)
{
    const int c = ds.columnIndex(name);
    if (c < 0)
        throw xh::data::DataSetError(QStringLiteral("字段不存在：%1").arg(name));
    return c;
}

int intValue(const xh::DataSet &ds, int row, int col)
{
    // The value is read in 64 bits and checked before it is narrowed: 2147483648 raises
    // DataSetError instead of wrapping to a negative id.
    const qint64 v = xh::data::valueToInteger(ds.rows[row].value(col), ds.columns[col].type);
    if (v < INT_MIN || v > INT_MAX)
        throw xh::data::DataSetError(QStringLiteral("'%1' 不是有效的整数").arg(v));
    return int(v);
}

QString textValue(const xh::DataSet &ds, int row, int col)
{
    if (col < 0)
        return {};
    return xh::data::valueToText(ds.rows[row].value(col), ds.columns[col].type);
}

} // namespace

QJsonArray TableQuery(int mode, const QString &table, const QString &fields, const QString &orderBy, int page,
                      const QString &where)
{
    return xh::transport::textArray({QString::number(mode), table, fields, orderBy, QString::number(page), where});
}

void FetchFailure::report(const QString &formWords) const
{
    reportFailure(formWords, code, text);
}

void FetchFailure::log(const QString &formWords) const
{
    logFailure(formWords, code, text);
}

std::optional<xh::DataSet> FetchDataSet(xh::transport::TServerMethods1Client &proxy, int mode, const QString &table,
                                        const QString &fields, const QString &orderBy, int page, const QString &where,
                                        std::optional<FetchFailure> *failure)
{
    return failureHandedBack(failure, [&] { return proxy.AA_GetDataSet(TableQuery(mode, table, fields, orderBy, page, where)); });
}

std::optional<xh::DataSet> FetchDataSet(xh::transport::TServerMethods1Client &proxy, int mode, const QString &table,
                                        const QString &fields, const QString &orderBy, int page, const QString &where)
{
    // A local failure tells a failed read from an empty table: a read without records still comes
    // back as a dataset, and only a set failure is reported.
    std::optional<FetchFailure> failure;
    std::optional<xh::DataSet> rows = FetchDataSet(proxy, mode, table, fields, orderBy, page, where, &failure);
    if (failure)
        failure->report(ReadFailedText);
    return rows;
}

std::optional<xh::DataSet> FetchDataSet(int mode, const QString &table, const QString &fields, const QString &orderBy,
                                        int page, const QString &where, std::optional<FetchFailure> *failure)
{
    return readThroughShareProxy(failure, [&](auto &proxy) {
        return FetchDataSet(proxy, mode, table, fields, orderBy, page, where, failure);
    });
}

std::optional<xh::DataSet> FetchDataSet(int mode, const QString &table, const QString &fields, const QString &orderBy,
                                        int page, const QString &where)
{
    xh::transport::TServerMethods1Client *proxy = shareProxy();
    if (!proxy)
        return std::nullopt;
    return FetchDataSet(*proxy, mode, table, fields, orderBy, page, where);
}

std::unique_ptr<xh::transport::CallAhead> SendDataSetAhead(int mode, const QString &table, const QString &fields,
                                                           const QString &orderBy, int page, const QString &where)
{
    return sendReadAhead(TableQuery(mode, table, fields, orderBy, page, where));
}

std::optional<xh::DataSet> TakeDataSet(xh::transport::CallAhead &ahead, std::optional<FetchFailure> *failure)
{
    using xh::transport::CallError;
    return failureHandedBack(failure, [&ahead] {
        const QJsonValue reply = ahead.take();
        if (!reply.isObject())
            throw CallError(CallError::Kind::Malformed, QStringLiteral("%1 的回复不是数据集").arg(DataSetMethod), 200);
        return dataSetOfResult(reply.toObject());
    });
}

int FetchPageInfo(xh::transport::TServerMethods1Client &proxy, int mode, const QString &view, const QString &fields,
                  const QString &orderBy, int page, const QString &where, PanelStatusBar &statusBar)
{
    // Kept outside the try and set before the record count is read: if element 0 gives 12 and
    // reading element 1 raises, 12 is returned though the panels show 0.
    int pages = 0;
    try {
        const QJsonArray reply = proxy.AA_GetRowsPages(TableQuery(mode, view, fields, orderBy, page, where));
        pages = int(xh::transport::replyInteger(reply, 0));
        CountedPage counts;
        counts.pages = pages;
        counts.records = xh::transport::replyInteger(reply, 1);
        ShowPageCounts(statusBar, counts, page);
    } catch (const std::exception &e) {
        logCallFailure(QStringLiteral("读取记录数失败！"), e);
        ShowPageCounts(statusBar, std::nullopt, page);
    }
    return pages;
}

int ShowPageCounts(PanelStatusBar &statusBar, const std::optional<CountedPage> &counts, int page)
{
    if (!counts) {
        statusBar.setPanelText(1, QStringLiteral("总页数：0"));
        statusBar.setPanelText(2, QStringLiteral("当前页：0"));
        return 0;
    }
    statusBar.setPanelText(0, QStringLiteral("总记录：") + QString::number(counts->records));
    statusBar.setPanelText(1, QStringLiteral("总页数：") + QString::number(counts->pages));
    // With 45 records on 3 pages and page 2 asked for, the panels show 45, 3 and 2; with either
    // count 0 the current page shows 0 whatever was asked for.
    const int shown = (counts->pages != 0 && counts->records != 0) ? page : 0;
    statusBar.setPanelText(2, QStringLiteral("当前页：") + QString::number(shown));
    return int(counts->pages);
}

QJsonArray CountedPageQuery(const QString &table, const QString &fields, const QString &orderBy, int page,
                            const QString &where)
{
    // The seventh element is what sets this query apart from a plain page read; countedPageOfReply
    // then requires both counts in the reply.
    QJsonArray q = TableQuery(xh::protocol::tq::OnePage, table, fields, orderBy, page, where);
    q.append(QStringLiteral("1"));
    return q;
}

namespace {

// The page and its counts of the reply to a CountedPageQuery; a failure as a CallError.
CountedPage countedPageOfReply(const QJsonValue &reply)
{
    using xh::transport::CallError;
    // toObject gives an empty object for a reply of another type, and a missing member reads as
    // undefined, so the one test below covers a wrong type, absent counts and counts sent as text.
    // It comes before the rows are parsed, so sound rows without counts are refused too.
    const QJsonObject o = reply.toObject();
    const QJsonValue pages = o.value(xh::protocol::tq::PagesMember);
    const QJsonValue records = o.value(xh::protocol::tq::RecordsMember);
    if (!reply.isObject() || !pages.isDouble() || !records.isDouble())
        throw CallError(CallError::Kind::Malformed, QStringLiteral("%1 的回复没有记录数").arg(DataSetMethod), 200);
    CountedPage p;
    p.rows = dataSetOfResult(o);
    p.pages = pages.toInteger();
    p.records = records.toInteger();
    return p;
}

// The counted page a reply gives, or nothing with the failure handed back.
std::optional<CountedPage> countedPageOf(const std::function<QJsonValue()> &reply, std::optional<FetchFailure> *failure)
{
    // The reply comes as a function, not as a value, so that the call or the wait for its answer
    // runs inside the catch of failureHandedBack.
    return failureHandedBack(failure, [&reply] { return countedPageOfReply(reply()); });
}

} // namespace

std::optional<CountedPage> FetchCountedPage(xh::transport::TServerMethods1Client &proxy, const QString &table,
                                            const QString &fields, const QString &orderBy, int page,
                                            const QString &where, std::optional<FetchFailure> *failure)
{
    // Called by name on the connection to get the raw JSON reply, since the counts stand beside
    // the rows in that object.
    return countedPageOf(
        [&] { return proxy.connection().call(DataSetMethod, QJsonArray{CountedPageQuery(table, fields, orderBy, page, where)}); },
        failure);
}

std::unique_ptr<xh::transport::CallAhead> SendCountedPageAhead(const QString &table, const QString &fields,
                                                               const QString &orderBy, int page, const QString &where)
{
    return sendReadAhead(CountedPageQuery(table, fields, orderBy, page, where));
}

std::optional<CountedPage> TakeCountedPage(xh::transport::CallAhead &ahead, std::optional<FetchFailure> *failure)
{
    return countedPageOf([&ahead] { return ahead.take(); }, failure);
}

std::optional<CountedPage> FetchCountedPage(const QString &table, const QString &fields, const QString &orderBy,
                                            int page, const QString &where, std::optional<FetchFailure> *failure)
{
    return readThroughShareProxy(failure, [&](auto &proxy) {
        return FetchCountedPage(proxy, table, fields, orderBy, page, where, failure);
    });
}

int FetchPageInfo(int mode, const QString &view, const QString &fields, const QString &orderBy, int page,
                  const QString &where, PanelStatusBar &statusBar)
{
    xh::transport::TServerMethods1Client *proxy = shareProxy();
    if (!proxy) {
        statusBar.setPanelText(1, QStringLiteral("总页数：0"));
        statusBar.setPanelText(2, QStringLiteral("当前页：0"));
        return 0;
    }
    return FetchPageInfo(*proxy, mode, view, fields, orderBy, page, where, statusBar);
}

void LoadTreeTable(xh::transport::TServerMethods1Client &proxy, int withRoot, QTreeView *tree, const QString &table,
                   const QString &idField)
{
    // This overload has already reported a failed read, so an empty result only leaves the tree
    // untouched. The order by tablecode decides the order of siblings. A DataSetError from the
    // filling goes on to the caller.
    const std::optional<xh::DataSet> rows =
        FetchDataSet(proxy, 0, table, QStringLiteral("*"), QStringLiteral("tablecode asc"), 1, QString());
    if (rows)
        FillTreeFromDataSet(*rows, withRoot, tree, idField);
}

void LoadTreeTable(int withRoot, QTreeView *tree, const QString &table, const QString &idField)
{
    if (xh::transport::TServerMethods1Client *proxy = shareProxy())
        LoadTreeTable(*proxy, withRoot, tree, table, idField);
}

void FillTreeFromDataSet(const xh::DataSet &dataSet, int withRoot, QTreeView *tree, const QString &idField)
{
    QStandardItemModel *model = treeModel(tree);
    UpdatesSuspended suspended(tree);
    model->clear();

    // The nodes in row order (the root first), then their places in the tree.
    QList<NODEDATA> nodes;
    // The root gets index 0 and id -1, so a row goes under it when its parentid is -1. Its own
    // parentid names itself and is passed over by the p == k test below.
    if (withRoot == 1)
        nodes.append({-1, -1, TreeRootCaption, QStringLiteral("-1"), QStringLiteral("-1")});

    // The exception is held back until the nodes read so far are in the model, then raised again
    // at the end.
    std::exception_ptr failure;
    try {
        const int idCol = requiredColumn(dataSet, idField);
        const int parentCol = requiredColumn(dataSet, QStringLiteral("parentid"));
        const int nameCol = dataSet.columnIndex(QStringLiteral("name"));
        const int levelCol = dataSet.columnIndex(QStringLiteral("levelcode"));
        const int codeCol = dataSet.columnIndex(QStringLiteral("tablecode"));
        for (int r = 0; r < dataSet.rowCount(); ++r) {
            NODEDATA n;
            n.id = intValue(dataSet, r, idCol);
            n.parentid = intValue(dataSet, r, parentCol);
            n.name = textValue(dataSet, r, nameCol);
            n.levelcode = textValue(dataSet, r, levelCol);
            n.tablecode = textValue(dataSet, r, codeCol);
            nodes.append(n);
        }
    } catch (...) {
        failure = std::current_exception();
    }

    // Places are held as indexes into nodes: parent[k] is -1 for the top level, and children
    // mirrors it. After a failure both keep these initial values, so the nodes are all shown at
    // the top level.
    const int count = int(nodes.size());
    QList<int> parent(count, -1);
    QList<QList<int>> children(count);
    if (!failure) {
        // The first node of an id wins.
        QHash<int, int> byId;
        for (int k = 0; k < count; ++k)
            if (!byId.contains(nodes[k].id))
                byId.insert(nodes[k].id, k);
        // Each node in row order goes under the node of its parentid, as the last child,
        // unless that node is itself or lies beneath it.
        for (int k = 0; k < count; ++k) {
            const int p = byId.value(nodes[k].parentid, -1);
            if (p < 0 || p == k)
                continue;
            // The walk goes up from the chosen parent through the links made so far and ends
            // because those never form a ring. Take no root, row 0 with id 1 and parentid 2, row 1
            // with id 2 and parentid 1: row 0 goes under row 1; for row 1 the walk starts at
            // parent[0] = 1, meets row 1 itself, and row 1 stays at the top.
            bool cycle = false;
            for (int a = parent[p]; a >= 0; a = parent[a])
                if (a == k) {
                    cycle = true;
                    break;
                }
            if (cycle)
                continue;
            parent[k] = p;
            children[p].append(k);
        }
    }

    // Items: children linked first, then the top level into the model.
    QList<QStandardItem *> items(count, nullptr);
    for (int k = 0; k < count; ++k)
        items[k] = nodeItem(nodes[k]);
    // With subtrees complete before they enter the model, it announces one insertion per top-level
    // node instead of one per node. appendRow hands each item to its parent, and the model owns
    // the top ones, so a later clear frees them all.
    for (int k = 0; k < count; ++k)
        for (int c : std::as_const(children[k]))
            items[k]->appendRow(items[c]);
    // Appended in row order, so a root at index 0 becomes row 0 of the model, the one expanded
    // below.
    for (int k = 0; k < count; ++k)
        if (parent[k] < 0)
            model->appendRow(items[k]);

    // Cleared above, the model's new rows are all collapsed (collapseAll would lay the tree out
    // for nothing).
    if (withRoot == 1 && model->rowCount() > 0)
        tree->expand(model->index(0, 0));
    if (failure)
        std::rethrow_exception(failure);
}

std::optional<NODEDATA> NodeDataOf(const QModelIndex &index)
{
    if (!index.isValid())
        return std::nullopt;
    // An item without a record under NodeDataRole gives nothing rather than an empty record.
    const QVariant v = index.data(NodeDataRole);
    if (!v.canConvert<NODEDATA>())
        return std::nullopt;
    return v.value<NODEDATA>();
}

std::optional<NODEDATA> SelectedNode(const QTreeView *tree)
{
    return tree ? NodeDataOf(tree->currentIndex()) : std::nullopt;
}

} // namespace xh::client
