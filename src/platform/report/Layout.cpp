/*
 * Turns a report template and its data into pages of positioned primitives, and measures text for
 * that purpose. layoutReport drives a Renderer: it orders the bands into plans and compiles the
 * expressions, then runs over the data once, or twice when something printed early depends on the
 * whole report. Each band is built relative to its own corner and then moved to its place on the
 * page. Expressions call back into the Renderer, so the row cursors, the current band and the
 * recorded rows must be right before a band is built.
 */
#include "Layout.h"

#include "Expression.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <optional>

namespace xh::report {

namespace {

// Text is measured at a fixed resolution, so that the layout does not depend on the screen.
constexpr double MeasureDpi = 1200;

// The measuring device and a painter on it, to measure text as the page painter lays it out;
// kept for the program's life (never ended at exit, after the fonts are gone).
struct Measuring {
    // Declared before the painter, so that it is built first and destroyed last. The painter keeps
    // a pointer to it, so a Measuring must not be copied or moved.
    QImage device;
    QPainter painter;
    Measuring() : device(1, 1, QImage::Format_ARGB32)
    {
        // Dots per metre: 1200 / 0.0254 is about 47244.09, stored as 47244. It is set before
        // begin, so that the painter takes its font scaling from it.
        device.setDotsPerMeterX(int(MeasureDpi / 0.0254 + 0.5));
        device.setDotsPerMeterY(int(MeasureDpi / 0.0254 + 0.5));
        painter.begin(&device);
    }
};

// Built on first use. There is one painter for everybody and its font is changed by each
// measurement, so two threads must not measure at the same time.
Measuring &measuring()
{
    static Measuring *m = new Measuring;
    return *m;
}

const QPaintDevice &measureDevice()
{
    return measuring().device;
}

QPainter &measurePainter()
{
    return measuring().painter;
}

// A failure of the layout with a message for the user.
struct LayoutError {
    QString text;
};

// The parsed form of one object. compiled_ holds these in the order of the band's objects, so both
// are read with the same index.
struct Compiled {
    TextTemplate text; // memo, barcode and rich text
    std::optional<ExprNode> expr; // check box and picture field
};

// Rows of each data band printed within a scope (the report, a page, a group).
struct Scope {
    // Band index to row numbers, in the order printed. A detail row printed under several master
    // rows is listed once for each printing, and aggregates count it that often.
    std::map<int, std::vector<int>> rows;
    void add(int band, int row) { rows[band].push_back(row); }
};

// One master data band with the groups around it and the details under it. The numbers are indices
// into the template's bands.
struct DataPlan {
    int master = -1;
    std::vector<int> groupHeaders; // outermost first
    std::vector<int> groupFooters; // aligned with groupHeaders, -1 where none
    std::vector<int> details;
};

struct PassResult {
    PageDocument doc;
    Scope reportScope;
};

// Lays the report out and answers the expressions' questions about it. Call prepare once, then run
// once or twice; run resets the document, report scope and cursors, while the plans, compiled
// expressions and image and barcode caches carry over.
class Renderer : public EvalContext {
public:
    // Keeps references to the input, its template and the warning set, which must outlive the
    // Renderer. The report pointer must not be null; layoutReport checks that first.
    Renderer(const LayoutInput &in, QSet<QString> &warnings) : in_(in), t_(*in.report), warnings_(warnings) {}

    // Checks the band structure and compiles every expression.
    void prepare()
    {
        // Checked before any expression is parsed, so a wrong band order is reported ahead of a
        // syntax error.
        plan();
        compile();
    }

    // Meaningful only after prepare, as compile sets the flag.
    bool needsTwoPasses() const { return twoPasses_; }

    // One pass over the whole report. The first gets 0 and null; the second gets the page count
    // and row scope of the first, so that TotalPages# and totals at the top of the report have
    // their values.
    PassResult run(int totalPages, const Scope *firstPass)
    {
        totalPages_ = totalPages;
        firstPass_ = firstPass;
        doc_ = PageDocument();
        doc_.settings = t_.page;
        reportScope_ = Scope();
        cursor_.clear();
        pageOpen_ = false;

        // Opened without its header, because on the first page the report title stands above the
        // page header. Later pages get the header from startPage.
        startPage(false);
        if (reportTitle_ >= 0)
            printBand(reportTitle_);
        printPageHeader();
        for (size_t p = 0; p < plans_.size(); ++p)
            printPlan(int(p));
        if (summary_ >= 0)
            printBand(summary_);
        // Prints the last footer, for which printOnLastPage is also consulted.
        endPage(true);
        return {std::move(doc_), std::move(reportScope_)};
    }

    // EvalContext
    QVariant fieldValue(const QString &dataSet, const QString &field) override
    {
        const ReportDataSource *src = source(dataSet);
        if (!src)
            return {};
        const int col = src->columnIndex(field);
        if (col < 0) {
            // The set keeps one copy of a message, however many rows and passes raise it.
            warnings_.insert(QStringLiteral("数据集 %1 没有字段 %2").arg(dataSet, field));
            return {};
        }
        // The row is whatever the printing loops last set for this data set; one that no band has
        // stepped through yet reads row 0. Keys are lower case, so spelling differences in the
        // template lead to the same cursor.
        return src->value(cursor_.value(dataSet.toLower(), 0), col);
    }

    QVariant variable(const QString &name) override
    {
        // The trailing # is optional here: Page# and PAGE both become page.
        QString n = name.toLower();
        if (n.endsWith(QLatin1Char('#')))
            n.chop(1);
        if (n == QLatin1String("page"))
            return qint64(doc_.pageCount());
        if (n == QLatin1String("totalpages"))
            return qint64(totalPages_);
        // Counts within the band being built; a band that numbers no rows, such as a title, gets
        // 0.
        if (n == QLatin1String("line"))
            return qint64(lineNo_.value(currentBand_, 0));
        if (n == QLatin1String("date"))
            return in_.now.date();
        if (n == QLatin1String("time"))
            return in_.now.time();
        if (n == QLatin1String("now"))
            return in_.now;
        throw EvalError(QStringLiteral("未知的变量：%1").arg(name));
    }

    // Runs over rows already recorded as printed, not over the data source, so the result depends
    // on the band that asks. SUM, AVG, MIN and MAX need at least one argument, as args[0] is taken
    // unchecked. The band argument is a bare name, which the parser delivers as a variable node;
    // it is read as a name and never evaluated.
    QVariant aggregate(const QString &fn, const std::vector<ExprNode> &args) override
    {
        const bool count = fn == QLatin1String("COUNT");
        const ExprNode *valueExpr = count ? nullptr : &args[0];
        const ExprNode *bandArg = count ? (args.empty() ? nullptr : &args[0]) : (args.size() > 1 ? &args[1] : nullptr);
        if (bandArg && bandArg->kind != ExprNode::Kind::Variable)
            throw EvalError(QStringLiteral("%1 的最后一个参数应是数据带的名称").arg(fn));
        const int band = aggregateBand(fn, bandArg ? bandArg->name : QString());
        const std::vector<int> &rows = scopeRows(band);
        if (count)
            return qint64(rows.size());

        const QString ds = t_.bands[size_t(band)].dataSet.toLower();
        const int saved = cursor_.value(ds, 0);
        const int savedBand = currentBand_;
        double sum = 0;
        qint64 intSum = 0;
        bool allInts = true;
        QVariant best;
        int n = 0;
        for (int row : rows) {
            // The expression reads its fields through the cursor, so the cursor is walked over the
            // scope's rows and put back afterwards. Without that, fields evaluated later in the
            // same band would show the last row summed.
            cursor_[ds] = row;
            const QVariant v = evaluate(*valueExpr, *this);
            // Nulls count neither in the sum nor in the number AVG divides by: 4, null and 8
            // average to 6.
            if (!v.isValid() || v.isNull())
                continue;
            ++n;
            const double d = valueNumber(v);
            sum += d;
            // Integers are also summed as such, so that the total stays an integer: 2 and 3 give
            // 5. One value of another type, say 0.5, switches the result to the floating sum.
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                intSum += v.toLongLong();
            else
                allInts = false;
            // Strictly less or greater, so among equal values the first is kept. The value itself
            // is returned, not its number, so a date stays a date.
            if (!best.isValid() || (fn == QLatin1String("MIN") ? d < valueNumber(best) : d > valueNumber(best)))
                best = v;
        }
        cursor_[ds] = saved;
        currentBand_ = savedBand;
        // With no values SUM is the integer 0, while AVG, MIN and MAX give an invalid value.
        if (fn == QLatin1String("SUM"))
            return allInts ? QVariant(intSum) : QVariant(sum);
        if (fn == QLatin1String("AVG"))
            return n ? QVariant(sum / n) : QVariant();
        return best;
    }

    QVariant userFunction(const QString &name, const QVariantList &args, bool *known) override
    {
        *known = false;
        if (!in_.userFunction)
            return {};
        return in_.userFunction(name, args, known);
    }

private:
    [[noreturn]] static void fail(const QString &text) { throw LayoutError{text}; }

    const Band &band(int i) const { return t_.bands[size_t(i)]; }

    // Sorts the bands into single bands and data plans, depending on their order in the template:
    // group headers, master data, details, group footers. A violation ends the layout with a
    // message.
    void plan()
    {
        std::vector<int> pendingHeaders;
        DataPlan *current = nullptr;
        auto single = [&](int &slot, int i) {
            const BandKind k = band(i).kind;
            const QString caption = k == BandKind::ReportTitle ? QStringLiteral("报表标题")
                : k == BandKind::PageHeader                    ? QStringLiteral("页眉")
                : k == BandKind::PageFooter                    ? QStringLiteral("页脚")
                                                               : QStringLiteral("报表汇总");
            if (slot >= 0)
                fail(QStringLiteral("报表模板中只能有一个%1带：%2").arg(caption, band(i).name));
            slot = i;
        };
        for (int i = 0; i < int(t_.bands.size()); ++i) {
            const Band &b = band(i);
            switch (b.kind) {
            case BandKind::ReportTitle: single(reportTitle_, i); break;
            case BandKind::PageHeader: single(pageHeader_, i); break;
            case BandKind::PageFooter: single(pageFooter_, i); break;
            case BandKind::Summary: single(summary_, i); break;
            case BandKind::GroupHeader: pendingHeaders.push_back(i); break;
            case BandKind::MasterData: {
                DataPlan p;
                p.master = i;
                // The headers waiting since the last master belong to this one, the first of them
                // outermost. clear then puts the moved-from vector back into a known state for the
                // next plan.
                p.groupHeaders = std::move(pendingHeaders);
                p.groupFooters.assign(p.groupHeaders.size(), -1);
                pendingHeaders.clear();
                plans_.push_back(std::move(p));
                // Taken anew after each push_back, as a growing vector may move its elements and
                // leave an older pointer dangling.
                current = &plans_.back();
                footersSeen_ = 0;
                break;
            }
            case BandKind::DetailData:
                // Details are accepted only between their master and its first group footer, with
                // no header of a next group waiting.
                if (!current || footersSeen_ > 0 || !pendingHeaders.empty())
                    fail(QStringLiteral("明细数据带 %1 必须紧跟在主数据带之后。").arg(b.name));
                current->details.push_back(i);
                break;
            case BandKind::GroupFooter: {
                // Footers close the groups from the inside out. With two headers the first footer
                // gets 2 - 1 - 0 = level 1, the second level 0, and a third comes to -1 and is
                // refused.
                const int level = current ? int(current->groupHeaders.size()) - 1 - footersSeen_ : -1;
                if (level < 0 || !pendingHeaders.empty())
                    fail(QStringLiteral("分组页脚 %1 没有对应的分组页眉。").arg(b.name));
                current->groupFooters[size_t(level)] = i;
                ++footersSeen_;
                break;
            }
            }
        }
        if (!pendingHeaders.empty())
            fail(QStringLiteral("分组页眉 %1 后面没有主数据带。").arg(band(pendingHeaders.front()).name));
        // Keeps at least some of the page free for the body, as bodyLimit subtracts the footer's
        // height.
        if (pageFooter_ >= 0 && band(pageFooter_).height >= t_.page.size().height() / 2)
            fail(QStringLiteral("页脚 %1 太高。").arg(band(pageFooter_).name));
        // Done after the loop, when plans_ no longer changes. The index is the distance of the
        // element from the start of the vector, so p has to be a reference.
        for (const DataPlan &p : plans_)
            for (size_t k = 0; k < p.groupHeaders.size(); ++k)
                bandPlan_[p.groupHeaders[k]] = {int(&p - plans_.data()), int(k)};
        for (const DataPlan &p : plans_)
            for (size_t k = 0; k < p.groupFooters.size(); ++k)
                if (p.groupFooters[k] >= 0)
                    bandPlan_[p.groupFooters[k]] = {int(&p - plans_.data()), int(k)};
    }

    // Parses everything once, ahead of printing, so a syntax error stops the report before any
    // page is made, and finds out on the way whether two passes are needed.
    void compile()
    {
        compiled_.resize(t_.bands.size());
        auto note = [&](const ExprNode &root, int bandIndex) {
            forEachNode(root, [&](const ExprNode &n) {
                // The page count is known only once a whole pass has run.
                if (n.kind == ExprNode::Kind::Variable && n.name.startsWith(QLatin1String("totalpages"), Qt::CaseInsensitive))
                    twoPasses_ = true;
                const BandKind k = band(bandIndex).kind;
                // Title and page header print before the rows they total, so an aggregate there
                // needs the rows of a finished pass. Nested calls are found too, since forEachNode
                // visits all arguments.
                if (n.kind == ExprNode::Kind::Call && (k == BandKind::ReportTitle || k == BandKind::PageHeader)) {
                    const QString u = n.name.toUpper();
                    if (u == QLatin1String("SUM") || u == QLatin1String("COUNT") || u == QLatin1String("AVG")
                        || u == QLatin1String("MIN") || u == QLatin1String("MAX"))
                        twoPasses_ = true;
                }
            });
        };
        auto text = [&](const QString &s, bool allow, const QString &object, int b) {
            TextTemplate tt;
            QString error;
            if (!parseTextTemplate(s, allow, &tt, &error))
                fail(QStringLiteral("对象 %1 的表达式有误：%2").arg(object, error));
            for (const TextPart &p : tt)
                if (p.isExpression)
                    note(p.expr, b);
            return tt;
        };
        auto expr = [&](const QString &s, const QString &object, int b) {
            ExprNode n;
            QString error;
            if (!parseExpression(s, &n, &error))
                fail(QStringLiteral("对象 %1 的表达式有误：%2").arg(object, error));
            note(n, b);
            return n;
        };
        for (int b = 0; b < int(t_.bands.size()); ++b) {
            const Band &bd = band(b);
            std::vector<Compiled> &objs = compiled_[size_t(b)];
            for (const ReportObject &o : bd.objects) {
                Compiled c;
                const QString name = objectName(o);
                if (auto m = std::get_if<MemoObject>(&o))
                    c.text = text(m->text, m->allowExpressions, name, b);
                else if (auto bc = std::get_if<BarcodeObject>(&o))
                    c.text = text(bc->text, true, name, b);
                else if (auto r = std::get_if<RichTextObject>(&o))
                    c.text = text(r->html, true, name, b);
                else if (auto cb = std::get_if<CheckBoxObject>(&o))
                    c.expr = expr(cb->checked, name, b);
                else if (auto p = std::get_if<PictureObject>(&o); p && !p->field.isEmpty())
                    c.expr = expr(p->field, name, b);
                // Pushed for every object, even one with nothing to compile, such as a line, to
                // keep the indices equal to those of the band's objects.
                objs.push_back(std::move(c));
            }
            // groupKey later uses at() on this map and relies on an entry for every group header.
            if (bd.kind == BandKind::GroupHeader)
                conditions_[b] = expr(bd.condition, bd.name, b);
        }
        if (t_.doublePass)
            twoPasses_ = true;
    }

    // A missing source is a warning, not a failure: its fields come out empty and its bands print
    // no rows.
    const ReportDataSource *source(const QString &name)
    {
        const ReportDataSource *src = in_.dataSource ? in_.dataSource(name) : nullptr;
        if (!src)
            warnings_.insert(QStringLiteral("报表数据集 %1 不存在").arg(name));
        return src;
    }

    // A named band must be a data band, or the aggregate fails. Without a name it is the current
    // data band, or in a group band the master of its plan; elsewhere, as in a page footer or
    // summary, it is the master of the first plan.
    int aggregateBand(const QString &fn, const QString &name)
    {
        if (!name.isEmpty()) {
            for (int i = 0; i < int(t_.bands.size()); ++i)
                if (band(i).name.compare(name, Qt::CaseInsensitive) == 0) {
                    if (!isDataBand(band(i).kind))
                        break;
                    return i;
                }
            throw EvalError(QStringLiteral("%1 的数据带 %2 不存在").arg(fn, name));
        }
        if (currentBand_ >= 0 && isDataBand(band(currentBand_).kind))
            return currentBand_;
        if (auto it = bandPlan_.find(currentBand_); it != bandPlan_.end())
            return plans_[size_t(it->second.first)].master;
        if (!plans_.empty())
            return plans_.front().master;
        throw EvalError(QStringLiteral("%1：报表中没有可以汇总的数据带").arg(fn));
    }

    // The rows of a data band that an aggregate in the current band runs over: the
    // group's in group bands, the page's in the page footer, the whole report's in the
    // report title and page header (known from the first pass), and the rows so far
    // everywhere else (a running total in a data band, the grand total in the summary).
    const std::vector<int> &scopeRows(int dataBand)
    {
        // Stands for a band with no recorded rows, so that a reference can be returned in that
        // case too.
        static const std::vector<int> none;
        const BandKind k = currentBand_ >= 0 ? band(currentBand_).kind : BandKind::ReportTitle;
        const Scope *scope = &reportScope_;
        // at() cannot miss here: plan enters every group header and footer into bandPlan_.
        if (k == BandKind::GroupHeader || k == BandKind::GroupFooter)
            scope = &groupScopes_[bandPlan_.at(currentBand_)];
        else if (k == BandKind::PageFooter)
            scope = &pageScope_;
        else if ((k == BandKind::ReportTitle || k == BandKind::PageHeader) && firstPass_)
            scope = firstPass_;
        auto it = scope->rows.find(dataBand);
        return it == scope->rows.end() ? none : it->second;
    }

    // Pages ----------------------------------------------------------------------

    double pageHeight() const { return t_.page.size().height(); }
    // The lowest position a body band may reach: page height less bottom margin and the footer's
    // designed height. The footer's room is kept free even on pages where it is not printed.
    double bodyLimit() const
    {
        return pageHeight() - t_.page.marginBottom - (pageFooter_ >= 0 ? band(pageFooter_).height : 0);
    }

    // Closes the open page, adds a new one and resets what belongs to a page.
    void startPage(bool withHeader)
    {
        // Must come before the new page is added and pageScope_ emptied: the footer goes to the
        // last page in the document and its aggregates read the rows of that page.
        if (pageOpen_)
            endPage(false);
        // Stops a report that runs away, for example through a huge data set, before it exhausts
        // memory.
        if (doc_.pageCount() >= in_.maxPages)
            fail(QStringLiteral("报表超过了 %1 页，已停止。").arg(in_.maxPages));
        doc_.pages.emplace_back();
        pageOpen_ = true;
        curY_ = t_.page.marginTop;
        pageScope_ = Scope();
        bodyStarted_ = false;
        if (withHeader)
            printPageHeader();
    }

    // Goes through placeBand, which moves curY_ down, so the body starts below the header.
    void printPageHeader()
    {
        if (pageHeader_ < 0)
            return;
        const Band &h = band(pageHeader_);
        if (doc_.pageCount() == 1 && !h.printOnFirstPage)
            return;
        placeBand(pageHeader_, curY_);
    }

    // Does nothing when no page is open. The flag is cleared first, so the footer cannot be
    // printed twice on one page.
    void endPage(bool last)
    {
        if (!pageOpen_)
            return;
        pageOpen_ = false;
        if (pageFooter_ < 0)
            return;
        const Band &f = band(pageFooter_);
        // On a report of one page both conditions apply, as that page is the first and the last.
        if ((doc_.pageCount() == 1 && !f.printOnFirstPage) || (last && !f.printOnLastPage))
            return;
        placeBand(pageFooter_, pageHeight() - t_.page.marginBottom - f.height);
    }

    // Bands ------------------------------------------------------------------------

    // Prints a body band below the last one, on a new page when it does not fit there.
    // onPlaced runs once the band's page is settled (it records the row in the scopes).
    void printBand(int b, const std::function<void()> &onPlaced = {})
    {
        const Band &bd = band(b);
        double h = bd.height;
        // A band with a stretching memo is built once just to learn its height, and the primitives
        // are dropped. currentBand_ is set meanwhile, since the texts being measured may use Line#
        // or aggregates.
        if (hasStretch(b)) {
            const int saved = currentBand_;
            currentBand_ = b;
            double measured = bd.height;
            build(b, &measured);
            currentBand_ = saved;
            h = measured;
        }
        // Bands are not split. With a limit of 280, a band 15 high at 270 would end at 285 and
        // goes to a new page. On a page without body bands it is printed even if too tall;
        // otherwise it would move from page to page forever.
        if (curY_ + h > bodyLimit() + 1e-6 && bodyStarted_)
            startPage(true);
        // After a possible page change, so that the row counts on the page it is printed on and
        // not in the footer just closed; before placeBand, so that a running total in the band
        // includes its own row.
        if (onPlaced)
            onPlaced();
        placeBand(b, curY_);
        bodyStarted_ = true;
    }

    // Saves printBand the extra build for bands whose height is fixed. Hidden memos do not grow
    // and so do not count.
    bool hasStretch(int b) const
    {
        for (const ReportObject &o : band(b).objects)
            if (auto m = std::get_if<MemoObject>(&o); m && m->stretch && m->visible)
                return true;
        return false;
    }

    // Builds the band for the current cursors and adds it to the last page, with y as its top. The
    // height can come out larger than designed, and curY_ moves by the real one.
    void placeBand(int b, double y)
    {
        const int saved = currentBand_;
        currentBand_ = b;
        double h = band(b).height;
        std::vector<Primitive> items = build(b, &h);
        currentBand_ = saved;
        const QPointF offset(t_.page.marginLeft, y);
        Page &page = doc_.pages.back();
        for (Primitive &p : items) {
            std::visit([&](auto &x) { move(x, offset); }, p);
            page.items.push_back(std::move(p));
        }
        // The footer stands at a fixed place at the bottom and is no part of the downward flow.
        if (band(b).kind != BandKind::PageFooter)
            curY_ = y + h;
    }

    // For primitives that hold a rect; a line has its own overload, which is preferred to the
    // template.
    template <typename P>
    static void move(P &p, const QPointF &d)
    {
        p.rect.translate(d);
    }
    static void move(LinePrim &p, const QPointF &d) { p.line.translate(d); }

    // The format applies to the value of every expression in the text, while literal parts pass
    // unchanged.
    QString evalText(const TextTemplate &tt, const QString &format, bool html = false)
    {
        QString out;
        for (const TextPart &p : tt) {
            if (!p.isExpression) {
                out += p.literal;
                continue;
            }
            const QString v = valueText(evaluate(p.expr, *this), format);
            // In rich text the literal parts are markup but the data is not: escaping prints a
            // less-than sign in a field as that character instead of letting it open a tag.
            out += html ? v.toHtmlEscaped() : v;
        }
        return out;
    }

    // The primitives of a band relative to its top left corner; *height grows with
    // stretching memos.
    // A memo that grew pushes what lies under it down by as much, so that a long text taking
    // more lines never runs over the objects under it: an object whose top is at or below the
    // designed bottom of a grown memo, and which shares some of its width, moves down by that
    // memo's growth and its own move, and the objects of its row (of its designed top) with
    // it. What stands beside a grown memo on its own row stays.
    std::vector<Primitive> build(int b, double *height)
    {
        const Band &bd = band(b);
        std::vector<Primitive> out;
        const std::vector<Compiled> &comp = compiled_[size_t(b)];
        struct Placed {
            size_t first = 0, last = 0; // its primitives in out
            double top = 0, bottom = 0; // as designed
            double left = 0, right = 0;
            double grown = 0;           // how much taller it came out
            double shift = 0;           // how far it moves down
        };
        std::vector<Placed> placed(bd.objects.size());
        bool anyGrown = false;
        for (size_t i = 0; i < bd.objects.size(); ++i) {
            const ReportObject &o = bd.objects[i];
            Placed &p = placed[i];
            p.first = out.size();
            // Stays 0 unless the object is a stretching memo, which reports its real bottom. Other
            // objects therefore neither count as grown nor raise the band's height.
            double bottom = 0;
            try {
                std::visit(
                    [&](const auto &x) {
                        p.top = x.geo.top;
                        p.bottom = x.geo.top + x.geo.height;
                        // A line may have a negative width, so the smaller end is taken as the
                        // left.
                        p.left = std::min(x.geo.left, x.geo.left + x.geo.width);
                        p.right = std::max(x.geo.left, x.geo.left + x.geo.width);
                        emitObject(x, comp[i], &bottom, out);
                    },
                    o);
            } catch (const EvalError &e) {
                // Adds the object's name, which the evaluator does not know, so that the user can
                // find the place in the template.
                fail(QStringLiteral("报表对象 %1：%2").arg(objectName(o), e.text()));
            }
            p.last = out.size();
            p.grown = std::max(0.0, bottom - p.bottom);
            anyGrown = anyGrown || p.grown > 1e-9;
            *height = std::max(*height, bottom);
        }
        // The usual case: nothing grew, so the designed positions hold.
        if (!anyGrown)
            return out;
        // Row by row from the top (objects of one designed top are a row), so that a move reaches
        // what lies under the object moved; a row moves as one, by the most any of its objects
        // must move, so that a header's rows stay rows.
        std::vector<size_t> order(placed.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Works on indices, as placed must stay aligned with the band's objects. Rows already
        // handled then lie before k in the order, with their final shift known.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t c) { return placed[a].top < placed[c].top; });
        for (size_t k = 0; k < order.size();) {
            size_t end = k;
            double rowShift = 0;
            for (; end < order.size() && placed[order[end]].top <= placed[order[k]].top + 1e-6; ++end) {
                const Placed &p = placed[order[end]];
                for (size_t j = 0; j < k; ++j) {
                    const Placed &above = placed[order[j]];
                    // An object above passes on its own move plus its growth. A memo from 0 to 5
                    // that comes out 12 high has grown 7, so one below it at 5 moves to 12; a
                    // third at 10 under the second also moves by 7, handed down through the
                    // second's shift. Objects that merely touch at the sides share no width.
                    if (above.bottom <= p.top + 1e-6 && above.left < p.right - 1e-6 && p.left < above.right - 1e-6)
                        rowShift = std::max(rowShift, above.shift + above.grown);
                }
            }
            for (; k < end; ++k) {
                Placed &p = placed[order[k]];
                p.shift = rowShift;
                if (p.shift <= 1e-9)
                    continue;
                // An object may have produced several primitives, such as a box and its text, and
                // they must move together.
                for (size_t n = p.first; n < p.last; ++n)
                    std::visit([&](auto &x) { move(x, QPointF(0, p.shift)); }, out[n]);
                *height = std::max(*height, p.bottom + p.grown + p.shift);
            }
        }
        // The cells of a grown row stay one row: a framed or filled memo that reaches down to the
        // band's designed bottom reaches down to its grown bottom.
        if (*height > bd.height + 1e-6)
            for (size_t i = 0; i < placed.size(); ++i) {
                const auto *m = std::get_if<MemoObject>(&bd.objects[i]);
                const Placed &p = placed[i];
                // Only framed or filled memos need it, as other edges are not seen. In a band 10
                // high where one cell grows to 18, a framed neighbour that ended at 10 is drawn
                // down to 18. Moved memos are left out, since their bottoms no longer stand at the
                // designed line.
                if (!m || !m->visible || (!m->frame.any() && !m->fill.isValid()) || p.shift > 1e-9 || std::abs(p.bottom - bd.height) > 0.01)
                    continue;
                for (size_t n = p.first; n < p.last; ++n) {
                    // Text and box both get the new bottom, so that vertical alignment works
                    // within the whole cell.
                    if (auto *t = std::get_if<TextPrim>(&out[n]))
                        t->rect.setBottom(*height);
                    else if (auto *box = std::get_if<BoxPrim>(&out[n]))
                        box->rect.setBottom(*height);
                }
            }
        return out;
    }

    static QRectF rectOf(const Geometry &g) { return QRectF(g.left, g.top, g.width, g.height); }

    // Adds no primitive when there is neither fill nor frame.
    static void frameBox(const QRectF &r, const QColor &fill, const Frame &f, std::vector<Primitive> &out)
    {
        if (fill.isValid() || f.any())
            out.push_back(BoxPrim{r, fill, f});
    }

    // Evaluates the text first, since a stretching memo's height depends on it. The memo can grow
    // but does not shrink below its design.
    void emitObject(const MemoObject &m, const Compiled &c, double *height, std::vector<Primitive> &out)
    {
        if (!m.visible)
            return;
        TextPrim t;
        t.object = m.name;
        t.text = evalText(c.text, m.format);
        t.font = m.font;
        t.hAlign = m.hAlign;
        t.vAlign = m.vAlign;
        t.wordWrap = m.wordWrap;
        QRectF r = rectOf(m.geo);
        if (m.stretch) {
            const double need = measureTextHeight(m.font, r.width(), t.text, m.wordWrap);
            if (need > r.height())
                r.setHeight(need);
            *height = std::max(*height, r.bottom());
        }
        t.rect = r;
        // Uses the stretched rectangle, and goes in ahead of the text so that the fill lies
        // beneath it.
        frameBox(r, m.fill, m.frame, out);
        out.push_back(std::move(t));
    }

    // Width and height are the distances from the first end to the second: left 10, top 5, width
    // 0, height 20 is a vertical line from 5 to 25.
    void emitObject(const LineObject &l, const Compiled &, double *, std::vector<Primitive> &out)
    {
        if (!l.visible)
            return;
        out.push_back(LinePrim{QLineF(l.geo.left, l.geo.top, l.geo.left + l.geo.width, l.geo.top + l.geo.height), l.penWidth, l.color});
    }

    // An expression takes precedence over a file. When no image results, the frame is still drawn.
    void emitObject(const PictureObject &p, const Compiled &c, double *, std::vector<Primitive> &out)
    {
        if (!p.visible)
            return;
        QImage img;
        if (c.expr) {
            const QVariant v = evaluate(*c.expr, *this);
            // Anything but a byte array counts as no picture. Empty data is passed over silently;
            // bytes that cannot be decoded give a warning.
            const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
            if (!bytes.isEmpty() && !img.loadFromData(bytes))
                warnings_.insert(QStringLiteral("图片 %1 的数据不是能识别的图片").arg(p.name));
        } else if (!p.file.isEmpty()) {
            // A failed load is cached as a null image too, so a missing file is tried once and not
            // again for each row and pass.
            auto it = fileImages_.find(p.file);
            if (it == fileImages_.end()) {
                QImage loaded(QDir(in_.baseFolder).filePath(p.file));
                if (loaded.isNull())
                    warnings_.insert(QStringLiteral("图片文件 %1 不存在或无法读取").arg(p.file));
                it = fileImages_.insert(p.file, loaded);
            }
            img = *it;
        }
        const QRectF r = rectOf(p.geo);
        if (!img.isNull())
            out.push_back(ImagePrim{p.name, r, img, p.keepAspect, p.center});
        frameBox(r, QColor(), p.frame, out);
    }

    void emitObject(const BarcodeObject &b, const Compiled &c, double *, std::vector<Primitive> &out)
    {
        if (!b.visible)
            return;
        BarcodePrim p;
        p.object = b.name;
        p.rect = rectOf(b.geo);
        p.type = b.type;
        p.data = evalText(c.text, QString());
        p.color = b.color;
        // Holds everything the encoder is given, so equal codes in many rows are encoded once.
        const QString key = QStringLiteral("%1|%2|%3").arg(int(b.type)).arg(int(b.showText)).arg(p.data);
        auto it = barcodes_.find(key);
        if (it == barcodes_.end())
            it = barcodes_.insert(key, encodeBarcode(b.type, p.data, b.showText));
        p.shape = *it;
        // The primitive is added even so, with its error in the shape, and the report goes on.
        if (!p.shape.ok())
            warnings_.insert(QStringLiteral("条码 %1 无法生成（%2）：%3").arg(b.name, p.data, p.shape.error));
        out.push_back(std::move(p));
    }

    void emitObject(const CheckBoxObject &cb, const Compiled &c, double *, std::vector<Primitive> &out)
    {
        if (!cb.visible)
            return;
        const QRectF r = rectOf(cb.geo);
        frameBox(r, QColor(), cb.frame, out);
        // The expression is present for every check box, as compile parses one or fails.
        out.push_back(CheckPrim{r, valueIsTrue(evaluate(*c.expr, *this)), cb.style, cb.color});
    }

    // Keeps its designed size, as this object does not stretch.
    void emitObject(const RichTextObject &rt, const Compiled &c, double *, std::vector<Primitive> &out)
    {
        if (!rt.visible)
            return;
        const QRectF r = rectOf(rt.geo);
        frameBox(r, QColor(), rt.frame, out);
        out.push_back(RichTextPrim{rt.name, r, evalText(c.text, QString(), true)});
    }

    // Data -------------------------------------------------------------------------

    QString groupKey(int header)
    {
        // The condition is evaluated as if in the header band. The key is the printed form of the
        // value, so two values that print alike belong to one group.
        const int saved = currentBand_;
        currentBand_ = header;
        QString key;
        try {
            key = valueText(evaluate(conditions_.at(header), *this));
        } catch (const EvalError &e) {
            fail(QStringLiteral("分组带 %1 的条件：%2").arg(band(header).name, e.text()));
        }
        currentBand_ = saved;
        return key;
    }

    // Prints the rows of one master band with group headers, footers and details. A data set that
    // is missing or empty prints nothing, not even its group bands.
    void printPlan(int p)
    {
        const DataPlan &plan = plans_[size_t(p)];
        const Band &master = band(plan.master);
        const QString ds = master.dataSet.toLower();
        const ReportDataSource *src = source(master.dataSet);
        const int n = src ? src->rowCount() : 0;
        const int levels = int(plan.groupHeaders.size());
        QStringList prevKeys;
        // From the innermost level outwards to downTo; a downTo equal to the number of levels
        // prints nothing.
        auto printFooters = [&](int downTo) {
            for (int l = levels - 1; l >= downTo; --l)
                if (plan.groupFooters[size_t(l)] >= 0)
                    printBand(plan.groupFooters[size_t(l)]);
        };
        for (int r = 0; r < n; ++r) {
            cursor_[ds] = r;
            QStringList keys;
            for (int h : plan.groupHeaders)
                keys << groupKey(h);
            // The outermost level whose key differs from the previous row; every level inside it
            // restarts too. From (A, x) to (A, y) it is 1, so only the inner group changes; from
            // (A, x) to (B, x) it is 0 and both do. For the first row it stays 0, which opens all
            // groups.
            int changed = 0;
            if (r > 0) {
                while (changed < levels && keys[changed] == prevKeys[changed])
                    ++changed;
                // The footers belong to the group just ended, so their fields must show its last
                // row. Their totals are still there, as the scopes are emptied only further down.
                cursor_[ds] = r - 1;
                printFooters(changed);
                cursor_[ds] = r;
                // After the footers, so that they stay on the old page. startNewPage on the master
                // applies to every row after the first, on a group header to every later start of
                // that group.
                bool newPage = master.startNewPage;
                for (int l = changed; l < levels; ++l)
                    newPage = newPage || band(plan.groupHeaders[size_t(l)]).startNewPage;
                if (newPage && bodyStarted_)
                    startPage(true);
            }
            for (int l = changed; l < levels; ++l) {
                // Emptied before the header prints, so that nothing of the previous group enters
                // the new one's totals.
                groupScopes_[{p, l}] = Scope();
                printBand(plan.groupHeaders[size_t(l)]);
            }
            // Numbers the rows through the whole data set, without a restart at a new group.
            lineNo_[plan.master] = r + 1;
            printBand(plan.master, [&] { record(p, plan.master, r); });
            for (int d : plan.details)
                printDetail(p, plan, d);
            prevKeys = keys;
        }
        // No following row closes the last groups, so all their footers are printed here.
        if (n > 0) {
            cursor_[ds] = n - 1;
            printFooters(0);
        }
    }

    // Prints the detail rows that belong to the current master row. printPlan must have set the
    // master's cursor, as the link value is read through it. Without a link, all detail rows print
    // under each master row.
    void printDetail(int p, const DataPlan &plan, int d)
    {
        const Band &detail = band(d);
        const ReportDataSource *src = source(detail.dataSet);
        if (!src)
            return;
        QString masterValue;
        int detailColumn = -1;
        if (!detail.link.isEmpty()) {
            // The link reads detail field = master field: with OrderId=Id, detail rows whose
            // OrderId equals the master's Id are taken.
            const QString detailField = detail.link.section(QLatin1Char('='), 0, 0).trimmed();
            const QString masterField = detail.link.section(QLatin1Char('='), 1).trimmed();
            detailColumn = src->columnIndex(detailField);
            if (detailColumn < 0) {
                warnings_.insert(QStringLiteral("数据集 %1 没有字段 %2").arg(detail.dataSet, detailField));
                return;
            }
            masterValue = valueText(fieldValue(band(plan.master).dataSet, masterField));
        }
        const QString ds = detail.dataSet.toLower();
        int line = 0;
        for (int r = 0; r < src->rowCount(); ++r) {
            // Compared as printed text, so a number 7 on one side matches the text 7 on the other.
            // The whole detail set is scanned for each master row, so it need not be sorted.
            if (detailColumn >= 0 && valueText(src->value(r, detailColumn)) != masterValue)
                continue;
            cursor_[ds] = r;
            // Counts printed rows and starts at 1 again for each master row.
            lineNo_[d] = ++line;
            printBand(d, [&] { record(p, d, r); });
        }
    }

    // Enters a printed row for the report, the page and all group levels of its plan, so that each
    // kind of band later finds its own total.
    void record(int p, int b, int row)
    {
        reportScope_.add(b, row);
        pageScope_.add(b, row);
        for (int l = 0; l < int(plans_[size_t(p)].groupHeaders.size()); ++l)
            groupScopes_[{p, l}].add(b, row);
    }

    const LayoutInput &in_;
    const ReportTemplate &t_;
    QSet<QString> &warnings_;

    int reportTitle_ = -1, pageHeader_ = -1, pageFooter_ = -1, summary_ = -1;
    std::vector<DataPlan> plans_;
    // Used by plan alone: group footers met since the last master band.
    int footersSeen_ = 0;
    std::map<int, std::pair<int, int>> bandPlan_; // group band -> (plan, level)
    std::vector<std::vector<Compiled>> compiled_;
    std::map<int, ExprNode> conditions_;
    bool twoPasses_ = false;

    int totalPages_ = 0;
    // Not owned. Null during the first pass; the scope it points to must live until the second has
    // ended.
    const Scope *firstPass_ = nullptr;
    PageDocument doc_;
    bool pageOpen_ = false;
    // Whether the open page has a body band. A page break is made only if it has, which prevents
    // blank pages and endless breaks.
    bool bodyStarted_ = false;
    double curY_ = 0;
    // The band being built or whose condition is evaluated, -1 in between. It decides what Line#
    // and the aggregates refer to, so whoever sets it restores it.
    int currentBand_ = -1;
    // Data set name in lower case to its current row.
    QHash<QString, int> cursor_;
    QHash<int, int> lineNo_;
    Scope reportScope_, pageScope_;
    // Keyed by plan and level, level 0 being the outermost group.
    std::map<std::pair<int, int>, Scope> groupScopes_;
    QHash<QString, QImage> fileImages_;
    QHash<QString, BarcodeShape> barcodes_;
};

} // namespace

// Size in millimetres including the padding on both sides. The padding is taken off the width
// before wrapping and added to the result, so it compares directly with an object's rectangle.
QSizeF measureText(const FontSpec &font, double widthMm, const QString &text, bool wordWrap)
{
    const double pxPerMm = MeasureDpi / 25.4;
    QPainter &p = measurePainter();
    p.setFont(makeFont(font));
    // A box narrower than its padding is measured with width 0, not a negative one.
    const double width = std::max(0.0, widthMm - 2 * TextPaddingX) * pxPerMm;
    // An empty text is measured as a blank, so that it still has the height of one line.
    const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
    const QRectF r = p.boundingRect(QRectF(0, 0, width, 1e7), measured, textOption(HAlign::Left, VAlign::Top, wordWrap));
    return {r.width() / pxPerMm + 2 * TextPaddingX, r.height() / pxPerMm + 2 * TextPaddingY};
}

double measureTextHeight(const FontSpec &font, double widthMm, const QString &text, bool wordWrap)
{
    return measureText(font, widthMm, text, wordWrap).height();
}

// Empty text fits in any rectangle, even one lower than a line.
bool textFits(const TextPrim &text)
{
    if (text.text.isEmpty())
        return true;
    const QSizeF need = measureText(text.font, text.rect.width(), text.text, text.wordWrap);
    // A hundredth of a millimetre for the rounding of the measure.
    return need.width() <= text.rect.width() + 0.01 && need.height() <= text.rect.height() + 0.01;
}

// Width as a single line, padding included and without wrapping, taken from the font metrics at
// the measuring resolution.
double measureTextWidth(const FontSpec &font, const QString &text)
{
    const double pxPerMm = MeasureDpi / 25.4;
    const QFontMetricsF fm(makeFont(font), &measureDevice());
    return fm.horizontalAdvance(text) / pxPerMm + 2 * TextPaddingX;
}

// A missing template, a layout failure or an evaluation error comes back as text in the result,
// and the document is filled in only when the last pass has succeeded. Warnings are returned in
// either case once layout has begun.
LayoutResult layoutReport(const LayoutInput &input)
{
    LayoutResult result;
    if (!input.report) {
        result.error = QStringLiteral("没有报表模板");
        return result;
    }
    QSet<QString> warnings;
    try {
        Renderer r(input, warnings);
        r.prepare();
        PassResult pass = r.run(0, nullptr);
        if (r.needsTwoPasses()) {
            // A copy of its own, since pass is about to be replaced while the Renderer holds a
            // pointer to this scope.
            const Scope first = pass.reportScope;
            pass = r.run(pass.doc.pageCount(), &first);
        }
        result.document = std::move(pass.doc);
        result.ok = true;
    } catch (const LayoutError &e) {
        result.error = e.text;
    } catch (const EvalError &e) {
        result.error = e.text();
    }
    result.warnings = QStringList(warnings.begin(), warnings.end());
    // A QSet has no fixed order; sorting makes equal reports give equal lists.
    result.warnings.sort();
    return result;
}

} // namespace xh::report
