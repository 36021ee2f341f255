/*
 * Holds the template under edit and turns each request into an undo command, or drops it when its
 * checks fail. The edit methods copy the state before and after and push a command; the push runs
 * redo(), which calls back into replaceObjects(), replaceBand() or setHead(), and these emit
 * changed(). Those three write to the template and record nothing, so a call from outside a
 * command would leave the recorded steps out of line with the template.
 */
#include "DesignerDocument.h"

#include "DesignerCommands.h"

#include <algorithm>

namespace xh::report {

namespace {

// One overload for each type in ReportObject; std::visit does not compile when a type has none.
struct StemOf {
    QString operator()(const MemoObject &) const { return QStringLiteral("Memo"); }
    QString operator()(const LineObject &) const { return QStringLiteral("Line"); }
    QString operator()(const PictureObject &) const { return QStringLiteral("Picture"); }
    QString operator()(const BarcodeObject &) const { return QStringLiteral("Barcode"); }
    QString operator()(const CheckBoxObject &) const { return QStringLiteral("CheckBox"); }
    QString operator()(const RichTextObject &) const { return QStringLiteral("RichText"); }
};

QString bandStem(BandKind kind)
{
    QString n = bandKindName(kind);
    if (!n.isEmpty())
        n[0] = n[0].toUpper();
    return n;
}

void setName(ReportObject &o, const QString &name)
{
    std::visit([&](auto &x) { x.name = name; }, o);
}

// Kinds a template can hold once; newBandIndex() refuses a second one.
bool isSingle(BandKind k)
{
    return k == BandKind::ReportTitle || k == BandKind::PageHeader || k == BandKind::PageFooter || k == BandKind::Summary;
}

} // namespace

QString objectStem(const ReportObject &o)
{
    return std::visit(StemOf{}, o);
}

QString bandCaption(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle: return QStringLiteral("报表标题");
    case BandKind::PageHeader: return QStringLiteral("页眉");
    case BandKind::MasterData: return QStringLiteral("主数据");
    case BandKind::DetailData: return QStringLiteral("明细数据");
    case BandKind::GroupHeader: return QStringLiteral("分组页眉");
    case BandKind::GroupFooter: return QStringLiteral("分组页脚");
    case BandKind::PageFooter: return QStringLiteral("页脚");
    case BandKind::Summary: return QStringLiteral("报表合计");
    }
    return {};
}

DesignDocument::DesignDocument(ReportTemplate report, QObject *parent) : QObject(parent), report_(std::move(report))
{
    // Qt accepts a limit only while the stack is empty. Past 200 steps the oldest are dropped.
    undo_.setUndoLimit(200);
    // Names are written straight into the template, not through commands, so the stack stays
    // clean. Each name is in place before the next is sought: two unnamed memos become Memo1 and
    // Memo2.
    for (Band &b : report_.bands) {
        if (b.name.isEmpty())
            b.name = uniqueBandName(b.kind);
        for (ReportObject &o : b.objects)
            if (xh::report::objectName(o).isEmpty())
                setName(o, uniqueObjectName(objectStem(o)));
    }
}

// except is the object's own present name, so that changing only its case, memo1 to Memo1, is not
// a clash with itself.
bool DesignDocument::nameTaken(const QString &name, const QString &except) const
{
    if (!except.isEmpty() && name.compare(except, Qt::CaseInsensitive) == 0)
        return false;
    return report_.findObject(name) != nullptr;
}

std::optional<PlacedObject> DesignDocument::find(const QString &name) const
{
    for (int b = 0; b < int(report_.bands.size()); ++b) {
        const auto &objects = report_.bands[size_t(b)].objects;
        for (int i = 0; i < int(objects.size()); ++i)
            if (xh::report::objectName(objects[size_t(i)]).compare(name, Qt::CaseInsensitive) == 0)
                return PlacedObject{b, i, objects[size_t(i)]};
    }
    return std::nullopt;
}

QString DesignDocument::uniqueObjectName(const QString &stem) const
{
    for (int i = 1;; ++i) {
        const QString n = stem + QString::number(i);
        if (!nameTaken(n))
            return n;
    }
}

QString DesignDocument::uniqueBandName(BandKind kind) const
{
    const QString stem = bandStem(kind);
    for (int i = 1;; ++i) {
        const QString n = stem + QString::number(i);
        if (!report_.findBand(n))
            return n;
    }
}

ReportHead DesignDocument::head() const
{
    return {report_.name, report_.doublePass, report_.page};
}

int DesignDocument::newBandIndex(BandKind kind, int near, QString *why) const
{
    const auto &b = report_.bands;
    const int n = int(b.size());
    // Gives -1 when there is no band of the kind. The page header case builds on that: -1 + 1 is
    // 0, the top, while a title at 0 puts the header at 1.
    auto first = [&](BandKind k) {
        for (int i = 0; i < n; ++i)
            if (b[size_t(i)].kind == k)
                return i;
        return -1;
    };
    auto kindAt = [&](int i) { return b[size_t(i)].kind; };
    if (isSingle(kind) && first(kind) >= 0) {
        *why = QStringLiteral("报表中已经有%1带，不能再添加。").arg(bandCaption(kind));
        return -1;
    }
    switch (kind) {
    case BandKind::ReportTitle: return 0;
    case BandKind::PageHeader: return first(BandKind::ReportTitle) + 1;
    case BandKind::Summary: return n;
    // The summary stays last, so a page footer goes in front of it.
    case BandKind::PageFooter: return first(BandKind::Summary) >= 0 ? first(BandKind::Summary) : n;
    case BandKind::MasterData: {
        // Steps back over the closing bands. With title, master, page footer and summary, pos goes
        // from 4 to 2, right after the master.
        int pos = n;
        while (pos > 0 && (kindAt(pos - 1) == BandKind::PageFooter || kindAt(pos - 1) == BandKind::Summary))
            --pos;
        return pos;
    }
    default: break;
    }
    // Group and detail bands belong to a master band: the one selected, the one the
    // selected band belongs to, or the last.
    int master = -1;
    // A group header stands above its master, so the search runs down from it; details and group
    // footers stand below theirs, so it runs up.
    if (near >= 0 && near < n) {
        if (kindAt(near) == BandKind::MasterData)
            master = near;
        else if (kindAt(near) == BandKind::GroupHeader)
            for (int i = near; i < n && master < 0; ++i)
                if (kindAt(i) == BandKind::MasterData)
                    master = i;
        if (master < 0 && (kindAt(near) == BandKind::DetailData || kindAt(near) == BandKind::GroupFooter))
            for (int i = near; i >= 0 && master < 0; --i)
                if (kindAt(i) == BandKind::MasterData)
                    master = i;
    }
    for (int i = n - 1; i >= 0 && master < 0; --i)
        if (kindAt(i) == BandKind::MasterData)
            master = i;
    if (master < 0) {
        *why = QStringLiteral("请先添加主数据带。");
        return -1;
    }
    // Counts the unbroken run of group headers directly above the master. For header, header,
    // master, detail, footer this gives master 2, headers 2, after 4 and footers 1: a new detail
    // goes to 4, a new header to 0 and a new footer to 5.
    int headers = 0;
    while (master - headers - 1 >= 0 && kindAt(master - headers - 1) == BandKind::GroupHeader)
        ++headers;
    int after = master + 1;
    while (after < n && kindAt(after) == BandKind::DetailData)
        ++after;
    if (kind == BandKind::DetailData)
        return after;
    // A new group is the outermost: its header goes first and its footer last, so that the
    // footers keep pairing with their headers from the innermost out.
    if (kind == BandKind::GroupHeader)
        return master - headers;
    int footers = 0;
    while (after + footers < n && kindAt(after + footers) == BandKind::GroupFooter)
        ++footers;
    if (footers >= headers) {
        *why = QStringLiteral("每个分组页脚都要对应一个分组页眉，请先添加分组页眉。");
        return -1;
    }
    return after + footers;
}

void DesignDocument::changeObjects(const QString &text, const std::vector<PlacedObject> &after, const QString &mergeKey)
{
    std::vector<PlacedObject> before;
    std::vector<PlacedObject> next;
    for (const PlacedObject &a : after)
        if (std::optional<PlacedObject> was = find(xh::report::objectName(a.object))) {
            // Unknown names are skipped. The old object is recorded with the place it has now, so
            // undo also reverses a move to another band.
            before.push_back(*was);
            next.push_back(a);
        }
    if (next.empty())
        return;
    undo_.push(new ObjectsCommand(*this, text, std::move(before), std::move(next), mergeKey));
}

bool DesignDocument::changeObject(const QString &text, const QString &name, const ReportObject &value, const QString &mergeKey)
{
    const std::optional<PlacedObject> was = find(name);
    const QString newName = xh::report::objectName(value);
    // A blank name is refused, as is one that another object has. Nothing is pushed then.
    if (!was || newName.trimmed().isEmpty() || nameTaken(newName, name))
        return false;
    // An equal value counts as success but leaves no empty step on the stack.
    if (was->object == value)
        return true;
    PlacedObject after = *was;
    after.object = value;
    // After a rename the two states carry different names: redo takes the object out by the old
    // one, undo by the new one. The stack owns the command.
    undo_.push(new ObjectsCommand(*this, text, {*was}, {after}, mergeKey));
    return true;
}

bool DesignDocument::addObject(int band, const ReportObject &o, const QString &text)
{
    if (band < 0 || band >= int(report_.bands.size()) || xh::report::objectName(o).isEmpty() || nameTaken(xh::report::objectName(o)))
        return false;
    // The current count is the position after the last object.
    const int index = int(report_.bands[size_t(band)].objects.size());
    undo_.push(new ObjectsCommand(*this, text, {}, {PlacedObject{band, index, o}}));
    return true;
}

void DesignDocument::removeObjects(const QStringList &names)
{
    std::vector<PlacedObject> before;
    for (const QString &n : names)
        if (std::optional<PlacedObject> was = find(n))
            before.push_back(*was);
    if (before.empty())
        return;
    undo_.push(new ObjectsCommand(*this, QStringLiteral("删除对象"), std::move(before), {}));
}

void DesignDocument::changeBand(int index, const Band &value, const QString &mergeKey)
{
    if (index < 0 || index >= int(report_.bands.size()))
        return;
    const Band &was = report_.bands[size_t(index)];
    Band next = value;
    // The caller's objects are ignored in favour of the present ones, so a stale copy of the band
    // cannot bring back old objects.
    next.objects = was.objects;
    if (next == was)
        return;
    undo_.push(new BandCommand(*this, QStringLiteral("修改数据带"), PlacedBand{index, was}, PlacedBand{index, next}, mergeKey));
}

int DesignDocument::addBand(BandKind kind, int near, const QString &dataSet, const QString &condition, QString *why)
{
    const int index = newBandIndex(kind, near, why);
    // newBandIndex() has already filled why.
    if (index < 0)
        return -1;
    Band b;
    b.kind = kind;
    b.name = uniqueBandName(kind);
    // Data bands start 8 high, the others 15. dataSet and condition are used only for the kinds
    // that have them.
    b.height = isDataBand(kind) ? 8 : 15;
    if (isDataBand(kind))
        b.dataSet = dataSet;
    if (kind == BandKind::GroupHeader)
        b.condition = condition;
    undo_.push(new BandCommand(*this, QStringLiteral("添加%1带").arg(bandCaption(kind)), std::nullopt, PlacedBand{index, b}));
    return index;
}

void DesignDocument::removeBand(int index)
{
    if (index < 0 || index >= int(report_.bands.size()))
        return;
    const Band &b = report_.bands[size_t(index)];
    // PlacedBand copies the band with its objects before the push erases it, so undo restores them
    // too.
    undo_.push(new BandCommand(*this, QStringLiteral("删除%1带").arg(bandCaption(b.kind)), PlacedBand{index, b}, std::nullopt));
}

void DesignDocument::changeHead(const ReportHead &head, const QString &text, const QString &mergeKey)
{
    // The parameter hides the method head(), hence this->.
    const ReportHead was = this->head();
    if (was == head)
        return;
    undo_.push(new HeadCommand(*this, text, was, head, mergeKey));
}

void DesignDocument::replaceObjects(const std::vector<PlacedObject> &remove, const std::vector<PlacedObject> &insert)
{
    // Objects are taken out by name from whichever band holds them, so the recorded places need
    // not be current.
    for (const PlacedObject &r : remove) {
        const QString name = xh::report::objectName(r.object);
        for (Band &b : report_.bands)
            std::erase_if(b.objects, [&](const ReportObject &o) { return xh::report::objectName(o).compare(name, Qt::CaseInsensitive) == 0; });
    }
    // Inserting in ascending order makes each index count the objects already back in front of it.
    // With A and C taken from A B C D, B D remains; A at 0 and then C at 2 restore the order,
    // while C first would end as A B D C.
    std::vector<PlacedObject> sorted = insert;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PlacedObject &a, const PlacedObject &b) { return std::tie(a.band, a.index) < std::tie(b.band, b.index); });
    for (const PlacedObject &p : sorted) {
        if (p.band < 0 || p.band >= int(report_.bands.size()))
            continue;
        auto &objects = report_.bands[size_t(p.band)].objects;
        // An index beyond the end appends.
        const int at = std::clamp(p.index, 0, int(objects.size()));
        objects.insert(objects.begin() + at, p.object);
    }
    emit changed();
}

void DesignDocument::replaceBand(const std::optional<PlacedBand> &remove, const std::optional<PlacedBand> &insert)
{
    auto &bands = report_.bands;
    // The old band goes first, so a changed band returns to the same index. With only one of the
    // two given, this is a plain removal or insertion.
    if (remove && remove->index >= 0 && remove->index < int(bands.size()))
        bands.erase(bands.begin() + remove->index);
    if (insert)
        bands.insert(bands.begin() + std::clamp(insert->index, 0, int(bands.size())), insert->band);
    emit changed();
}

void DesignDocument::setHead(const ReportHead &head)
{
    report_.name = head.name;
    report_.doublePass = head.doublePass;
    report_.page = head.page;
    emit changed();
}

} // namespace xh::report
