/*
 * Turns a grid name into the columns and field list of a list. ListColumnsOf filters the
 * operator's saved rows through OfferedColumnsOf, which compares them with the shipped columns,
 * and falls back to the default layout when nothing is left; ColumnsOfLayout then builds the
 * columns and the field list together. Shipped rows come from the local database through a
 * process-wide store guarded by a mutex, while saved rows are read from the server at each call.
 * Saving, deleting and copying go to the server only and leave that store as it is.
 */
#include "client/frames/lists/ListColumnLayout.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "common/sqltext.h"

#include <QMutex>
#include <QSet>
#include <QSqlQuery>

namespace xh::client {

using xh::transport::replyText;
using xh::transport::textArray;

namespace {

// The read and the delete name this table themselves; saving and copying send only their data to
// XT_ColCfg and XT_ColCopy.
const QString kLayoutTable = QStringLiteral("aa_stafflvcfg");

// The stage windows' main and first detail lists share the columns they offer.
const QSet<QString> kCommonMainGrids = {
    QStringLiteral("业务确认主项"), QStringLiteral("设计样图主项"), QStringLiteral("加工制作主项"),
    QStringLiteral("送货安装主项"), QStringLiteral("业务结算主项"), QStringLiteral("业务审核主项"),
    QStringLiteral("业务查询主项"),
};
// This set does not mirror the one above: 业务报价 appears here without a main list, and 业务审核 shares
// through its 明细3.
const QSet<QString> kCommonDetailGrids = {
    QStringLiteral("业务确认明细1"), QStringLiteral("设计样图明细1"), QStringLiteral("加工制作明细1"),
    QStringLiteral("送货安装明细1"), QStringLiteral("业务结算明细1"), QStringLiteral("业务查询明细1"),
    QStringLiteral("业务报价明细1"), QStringLiteral("业务审核明细3"),
};

QString operatorGridCondition(const QString &gridName)
{
    // Both the operator and the grid are in the condition, because DeleteColumnLayout deletes
    // whatever it matches. For operator 7 and grid 业务查询主项 it reads staffid=7 and
    // gridname='业务查询主项'. The outer quotes are added here, unlike with sqlLiteral, which brings its
    // own.
    return QStringLiteral("staffid=") + SqlNumber(qint64(signIn().CurrentOperatorId)) + QStringLiteral(" and gridname='")
        + QuoteSql(gridName) + QLatin1Char('\'');
}

ListColumnLayouts layoutsFromDataSet(const xh::DataSet &ds)
{
    // Entry r of the result must stay row r of the data set: ReadOperatorColumnLayouts pairs the
    // two by index to find each entry's grid, so no row may be skipped or reordered here.
    ListColumnLayouts out;
    out.reserve(ds.rowCount());
    for (int r = 0; r < ds.rowCount(); ++r) {
        ListColumnLayout c;
        c.colno = ds.value(r, QStringLiteral("colno")).toInt();
        c.defaultcaption = ds.value(r, QStringLiteral("defaultcaption")).toString();
        c.colcaption = ds.value(r, QStringLiteral("colcaption")).toString();
        c.colwidth = ds.value(r, QStringLiteral("colwidth")).toInt();
        c.colname = ds.value(r, QStringLiteral("colname")).toString();
        c.alignment = ds.value(r, QStringLiteral("alignment")).toInt();
        out << c;
    }
    return out;
}

// The shipped layouts read, by config.mdb file, table and grid name. The client never writes
// them (an upgrade brings a new config.mdb and the client starts again), so each grid's rows
// are read once: a list opened read them at every open, a query's parse, the file's locks
// and the check for a journal each time.
struct ShippedLayouts {
    // Guards the hash below. It is held for a lookup, an insert or a clear, and not while the
    // database is queried.
    QMutex lock;
    // A grid that has no rows is kept as an empty list, so it is not queried again either.
    QHash<QString, ListColumnLayouts> read;
};

ShippedLayouts &shippedLayouts()
{
    // One object for the whole process, made at the first call; the readers and
    // ForgetShippedColumnLayouts must reach the same one.
    static ShippedLayouts layouts;
    return layouts;
}

// The rows of a config.mdb table (g_default or g_config) for one grid name.
ListColumnLayouts readLocalLayout(const QString &table, const QString &gridName)
{
    ListColumnLayouts out;
    // Nothing is kept in this case, so a call made once ShareDM1 exists reads the rows normally.
    if (!ShareDM1)
        return out;
    try {
        const QSqlDatabase db = ShareDM1->configDb();
        // The file, the table and the grid are all in the key, since g_default and g_config hold
        // different rows for the same grid name. The line breaks keep the three parts from running
        // together.
        const QString key = db.databaseName() + QLatin1Char('\n') + table + QLatin1Char('\n') + gridName;
        ShippedLayouts &shipped = shippedLayouts();
        {
            // The list returned is copied while the lock is still held, so a clear on another
            // thread cannot take it away. The block ends the lock before the query starts.
            const QMutexLocker locked(&shipped.lock);
            const auto found = shipped.read.constFind(key);
            if (found != shipped.read.cend())
                return *found;
        }
        QSqlQuery q(db);
        // A table name cannot be a bound value, so it is put into the text, while the grid name is
        // bound. The order of the selected fields must match the value(0) to value(5) reads below.
        q.prepare(QStringLiteral("select colno, defaultcaption, colcaption, colwidth, colname, alignment from %1 "
                                 "where gridname=? order by colno")
                      .arg(table));
        q.addBindValue(gridName);
        // A query that fails gives an empty list without keeping it, so the next call tries again.
        if (!q.exec())
            return out;
        while (q.next()) {
            ListColumnLayout c;
            c.colno = q.value(0).toInt();
            c.defaultcaption = q.value(1).toString();
            c.colcaption = q.value(2).toString();
            c.colwidth = q.value(3).toInt();
            c.colname = q.value(4).toString();
            c.alignment = q.value(5).toInt();
            out << c;
        }
        // Two threads may both have missed the key and read the rows; the later insert then
        // replaces an equal list.
        const QMutexLocker locked(&shipped.lock);
        shipped.read.insert(key, out);
    } catch (const LocalDatabaseError &e) {
        logCallFailure(QStringLiteral("读取默认列配置失败！"), e);
        // Rows gathered before the error are dropped, so that the caller falls back as for a grid
        // without rows instead of showing part of a layout.
        out.clear();
    }
    return out;
}

} // namespace

bool ListColumnSlots::append(const ListColumnSlot &slot)
{
    // The limit is enforced here alone, and a full list is left unchanged. ColumnsOfLayout stops
    // at the first false.
    if (entries_.size() >= ListColumnSlotCount)
        return false;
    entries_.append(slot);
    return true;
}

int ListColumnSlots::indexOf(const QString &colname) const
{
    // When two columns show the same field, the first one is returned.
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].colname.compare(colname, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString AvailableColumnsGridName(const QString &gridName)
{
    // The match is on the exact name, so a grid outside both sets, such as 业务查询明细2, keeps its own
    // name.
    if (kCommonMainGrids.contains(gridName))
        return QStringLiteral("业务通用主项");
    if (kCommonDetailGrids.contains(gridName))
        return QStringLiteral("业务通用明细");
    return gridName;
}

std::optional<ListColumnLayouts> ReadOperatorColumnLayout(const QString &gridName)
{
    const std::optional<QHash<QString, ListColumnLayouts>> layouts = ReadOperatorColumnLayouts({gridName});
    if (!layouts)
        return std::nullopt;
    // A grid without rows is missing from the hash, and value() then gives an empty list. That
    // keeps "no layout" apart from the failed read above.
    return layouts->value(gridName);
}

std::optional<QHash<QString, ListColumnLayouts>> ReadOperatorColumnLayouts(const QStringList &gridNames)
{
    // Without the operator's layout a list takes the defaults; the failure is logged.
    QStringList quoted;
    for (const QString &grid : gridNames)
        quoted << xh::sqlLiteral(grid);
    // One grid gives "gridname='A'", several give "gridname in ('A','B')". The literals already
    // carry their quotes.
    const QString condition = QStringLiteral("staffid=") + SqlNumber(qint64(signIn().CurrentOperatorId))
        + (quoted.size() == 1 ? QStringLiteral(" and gridname=") + quoted.first()
                              : QStringLiteral(" and gridname in (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')'));
    std::optional<FetchFailure> failure;
    const auto rows = FetchDataSet(0, kLayoutTable, QStringLiteral("*"), QStringLiteral("colno asc"), 1, condition, &failure);
    if (failure)
        failure->log(QStringLiteral("读取表格列配置失败！"));
    if (!rows)
        return std::nullopt;
    QHash<QString, ListColumnLayouts> out;
    const ListColumnLayouts all = layoutsFromDataSet(*rows);
    const int grid = rows->columnIndex(QStringLiteral("gridname"));
    // The rows of all the grids come in one sequence sorted by colno, and appending keeps that
    // order within each grid: A1, B1, A2 become A with 1, 2 and B with 1.
    for (int r = 0; r < all.size(); ++r)
        out[rows->rows[r].value(grid).toString()] << all[r];
    return out;
}

void ForgetShippedColumnLayouts()
{
    // Lists handed out earlier are copies and stay as they were; the next read of each grid
    // queries the database again.
    ShippedLayouts &shipped = shippedLayouts();
    const QMutexLocker locked(&shipped.lock);
    shipped.read.clear();
}

ListColumnLayouts ReadDefaultColumnLayout(const QString &gridName)
{
    return readLocalLayout(QStringLiteral("g_default"), gridName);
}

ListColumnLayouts ReadAvailableColumns(const QString &gridName)
{
    // A grid that ships no columns of its own to offer offers those of its default layout.
    const ListColumnLayouts offered = readLocalLayout(QStringLiteral("g_config"), AvailableColumnsGridName(gridName));
    // The shared name serves the g_config lookup only. For 业务确认主项 the first read asks for 业务通用主项,
    // and the fallback asks g_default for 业务确认主项 itself.
    return offered.isEmpty() ? ReadDefaultColumnLayout(gridName) : offered;
}

ListColumnLayouts OfferedColumnsOf(const QString &gridName, const ListColumnLayouts &saved)
{
    // By name in any case; the field read is the grid's own text of it.
    QHash<QString, QString> offered;
    for (const ListColumnLayout &c : ReadAvailableColumns(gridName))
        offered.insert(c.colname.toLower(), c.colname);
    ListColumnLayouts out;
    // Each entry is taken by value because its colname is rewritten below; the saved caption,
    // width, alignment and order are kept.
    for (ListColumnLayout c : saved) {
        const auto it = offered.constFind(c.colname.toLower());
        if (it == offered.cend())
            continue;
        // A saved "BILLCODE" becomes the shipped "billcode", so the text that reaches the field
        // list is the shipped one and not the saved one.
        c.colname = *it;
        out << c;
    }
    return out;
}

QString ColumnLayoutRowText(const ListColumnLayout &column, int position)
{
    // The position argument is written, not column.colno. Captions 金额 and 金额(元), width 80, field
    // amt, alignment 1 at position 2 give '金额','金额(元)',80,'amt',1,2.
    return xh::sqlLiteral(column.defaultcaption) + QLatin1Char(',') + xh::sqlLiteral(column.colcaption) + QLatin1Char(',')
        + SqlNumber(qint64(column.colwidth)) + QLatin1Char(',') + xh::sqlLiteral(column.colname) + QLatin1Char(',')
        + SqlNumber(qint64(column.alignment)) + QLatin1Char(',') + SqlNumber(qint64(position));
}

QJsonArray ColumnLayoutSaveRequest(int operatorId, const QString &gridName, const ListColumnLayouts &columns)
{
    // Three leading items are followed by one for each column, so two columns make five items with
    // "2" as the third. Positions count from 0 in list order, which is how a reordered list is
    // saved in its new order.
    QStringList items = {QString::number(operatorId), gridName, QString::number(columns.size())};
    for (int i = 0; i < columns.size(); ++i)
        items << ColumnLayoutRowText(columns[i], i);
    return textArray(items);
}

QString SaveColumnLayout(const QString &gridName, const ListColumnLayouts &columns)
{
    const QString failed = QStringLiteral("保存失败！");
    const std::optional<QJsonArray> reply = CallReply(
        failed,
        [&](auto &proxy) { return proxy.XT_ColCfg(ColumnLayoutSaveRequest(signIn().CurrentOperatorId, gridName, columns)); },
        CallFailureTold::Logged);
    // The server's first text is passed on unchanged, so a caller tells success only by its being
    // empty.
    return reply ? replyText(*reply, 0) : failed;
}

QString DeleteColumnLayout(const QString &gridName)
{
    const QString failed = QStringLiteral("删除失败！");
    const std::optional<QJsonArray> reply = CallReply(
        failed, [&](auto &proxy) { return proxy.AA_Delete1(textArray({kLayoutTable, operatorGridCondition(gridName)})); },
        CallFailureTold::Logged);
    return reply ? replyText(*reply, 0) : failed;
}

std::optional<QString> CopyColumnLayout(const QString &gridName, int targetStaffId)
{
    // Only the two operators and the grid name are sent, so what is copied is the layout stored on
    // the server; changes not yet saved are not part of it.
    const std::optional<QJsonArray> reply = CallReply(
        QStringLiteral("复制失败！"),
        [&](auto &proxy) {
            return proxy.XT_ColCopy(
                textArray({QString::number(signIn().CurrentOperatorId), QString::number(targetStaffId), gridName}));
        },
        CallFailureTold::Logged);
    if (!reply)
        return std::nullopt;
    return replyText(*reply, 0);
}

ListColumns LoadListColumns(const QString &gridName, const QString &ownFields)
{
    // Each call makes one server read. A window with several grids can read them together with
    // ReadOperatorColumnLayouts and pass each list to ListColumnsOf.
    return ListColumnsOf(gridName, ReadOperatorColumnLayout(gridName), ownFields);
}

ListColumns ListColumnsOf(const QString &gridName, const std::optional<ListColumnLayouts> &own, const QString &ownFields)
{
    // A failed read, an empty layout and a layout with no offered column all end in the defaults
    // below, and fromDefaults is set for each of them.
    if (own && !own->isEmpty())
        if (const ListColumnLayouts offered = OfferedColumnsOf(gridName, *own); !offered.isEmpty())
            return ColumnsOfLayout(offered, ownFields);
    ListColumns out = ColumnsOfLayout(ReadDefaultColumnLayout(gridName), ownFields);
    out.fromDefaults = true;
    return out;
}

ListColumns ColumnsOfLayout(const ListColumnLayouts &layout, const QString &ownFields)
{
    ListColumns out;
    out.fieldList = ownFields;
    QSet<QString> fields;
    // An own field may be qualified ("a.billcode") or named ("... end as amt"): the name it
    // is read under is what a column of the layout would repeat.
    for (const QString &f : ownFields.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString name = f.trimmed().toLower();
        const qsizetype as = name.lastIndexOf(QLatin1String(" as "));
        // "sum(x) as amt" is known as "amt" (4 is the length of " as "), and "a.billcode" as
        // "billcode". A name without a dot stays whole, since lastIndexOf gives -1 and mid starts
        // at 0. Other expressions are kept as written.
        if (as >= 0)
            name = name.mid(as + 4).trimmed();
        else if (!name.contains(QLatin1Char(' ')) && !name.contains(QLatin1Char('(')))
            name = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
        fields.insert(name);
    }
    for (const ListColumnLayout &c : layout) {
        // The column is added before its field is looked at, so a repeated field still gets its
        // column. Once the 150 slots are full, the remaining rows add neither columns nor fields.
        if (!out.columns.append({c.colname, c.colcaption, c.colwidth, c.alignment}))
            break;
        const QString key = c.colname.trimmed().toLower();
        // With own fields "useflag,a.billcode" and the columns BillCode and amt, the field list
        // becomes "useflag,a.billcode,amt": BillCode is already read, so only amt is added. A
        // column without a field name adds nothing.
        if (key.isEmpty() || fields.contains(key))
            continue;
        fields.insert(key);
        if (!out.fieldList.isEmpty())
            out.fieldList += QLatin1Char(',');
        out.fieldList += c.colname;
    }
    return out;
}

ListColumnLayout FixedListColumn(const char *field, const char *caption, int width, int alignment)
{
    ListColumnLayout c;
    c.colname = QString::fromLatin1(field);
    // Captions are UTF-8 so that they can be Chinese; field names are plain Latin-1. colno stays
    // 0, because ColumnsOfLayout goes by the order of the list.
    c.colcaption = c.defaultcaption = QString::fromUtf8(caption);
    c.colwidth = width;
    c.alignment = alignment;
    return c;
}

} // namespace xh::client
