// A figure hidden from the operator shows blank in every bill window, its cells and boxes
// included: never 0, nor a figure made of it. Against a real server on loopback with the demo's
// account set and its sample bills, every kind of the catalogue of bill kinds (BillKinds.h) is
// opened as its user opens it: its entry form through its own entry of the main window's menu,
// once for each choice of its 单据类型 (入库单 and 出库单, 采购入库 and 采购退货), a line put in as
// its user puts one (新增, the picker's first row, 确定: the figure walk's way), its figures that
// stand at 0 (sizes, counts) typed; and the editor of a stored bill of each kind and type, a
// pending one where there is one. Every picker a line is put in through is read too, as it
// offers its rows and with its first row taken: its lists and its basket. The administrator walks
// them first; then, for each restriction of the catalogue of rights that hides a figure, an
// operator holding every right and that restriction walks them again, and
// - every cell of a line grid whose column the server hides from him is blank: the server's own
//   declaration decides (sql/access.h, the figures it gives the column of the kind's line table
//   or of every table, a setting's figure while the account set has it on); F2 in it on the
//   first line opens no editor or one that shows nothing, and a figure he types there is his:
//   the cell shows it;
// - every cell of a list (a picker's) whose column the reply marks hidden from him is blank;
// - every box and label, and every other cell, that shows him something else than it shows the
//   administrator shows no figure: what differs between them is what the server hid from him,
//   or what is worked out of it (an amount of a price he may not see, a total of such amounts).
// The walk also shows it saw hidden figures: cells where the administrator sees a figure and he
// sees none, boxes that show the administrator a figure and him none.
#include "figurewalk.h"
#include "menuwalk.h"

#include "client/frames/bill/BillForm.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/ListFrame.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/ListTotalsBar.h"
#include "common/rightcodes.h"
#include "core/database.h"
#include "sql/access.h"

#include <QAbstractProxyModel>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <map>
#include <optional>

using namespace xh::client;
using namespace shelltest;

namespace {

// What a cell shows: the table of its line, its field and its text; and whether the reply its
// rows came in marks its column hidden from the operator (a list's rows, a line set's field).
struct ShownCell {
    QString table;
    QString field;
    QString text;
    bool hiddenByReply = false;
};

// The rows a list shows, behind its sorting; for a totals bar, those of the list it totals.
const ListRowsModel *rowsBehind(const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model))
        model = proxy->sourceModel();
    if (const auto *rows = qobject_cast<const ListRowsModel *>(model))
        return rows;
    if (qobject_cast<const ListTotalsBar *>(view))
        for (QObject *p = view->parent(); p; p = p->parent())
            if (auto *frame = qobject_cast<ListFrame *>(p))
                return frame->rowsModel();
    return nullptr;
}

// What the bill windows show one operator: each box's and label's text, each cell's, by where
// it is ("采购单 修改 #5 › Edit6", "出入库单 开单 出库单 › DBGridEh2 › 1 › price"); and what did
// not come (a window, a line).
struct Shown {
    std::map<QString, QString> boxes;
    std::map<QString, ShownCell> cells;
    QStringList unreached;
    // The grids that took no line, and why (a bill whose type takes none: 预收款不能新增明细！).
    std::map<QString, QString> noLine;
    // Cells hidden from him that opened an editor (which would show what the line holds).
    QStringList editors;
    int pickers = 0; // pickers read
};

// Whether the cell is one of a picker's (readPicker).
bool inPicker(const QString &where)
{
    return where.contains(QStringLiteral(" (offered) › ")) || where.contains(QStringLiteral(" (chosen) › "));
}

bool holdsFigure(const QString &text)
{
    static const QRegularExpression digit(QStringLiteral("\\d"));
    return digit.match(text).hasMatch();
}

// A figure other than 0: one a blank could be taken for.
bool holdsFigureBesideZero(const QString &text)
{
    static const QRegularExpression digit(QStringLiteral("[1-9]"));
    return digit.match(text).hasMatch();
}

// A date or a time (开单时间 is now): no figure of the books.
bool isDayOrTime(const QString &text)
{
    static const QRegularExpression day(QStringLiteral("^\\s*\\d{4}[-/]\\d{1,2}[-/]\\d{1,2}|^\\s*\\d{1,2}:\\d{2}"));
    return day.match(text).hasMatch();
}

// Every right of the catalogue but the restrictions and the codes that hide entries, and the
// restriction.
QStringList everyRightAnd(const xh::rights::Code &restriction)
{
    QStringList codes = xh::test::everyWindowRight();
    codes << restriction.text();
    return codes;
}

// The restrictions of the catalogue that hide a figure, each once.
QList<xh::rights::Code> restrictionsHidingFigures()
{
    QList<xh::rights::Code> out;
    for (const xh::rights::Figure figure : xh::rights::everyFigure)
        if (const xh::rights::Code r = xh::rights::restrictionHiding(figure); !r.empty() && !out.contains(r))
            out << r;
    return out;
}

} // namespace

class TstHiddenCells : public QObject {
    Q_OBJECT

private:
    Session session;
    QPointer<TForm_main> main;
    std::unique_ptr<ScopedDialogAnswerer> answers;
    QStringList told;
    Shown asAdministrator;
    std::map<QString, int> operators; // restriction code → his staff id
    int editorsTried = 0;             // hidden cells pressed F2 in
    int typedTried = 0;               // hidden cells a figure was typed into
    // The restriction the operator signed in is walked under; none for the administrator.
    std::optional<xh::rights::Code> under;

    // Whether the account set has the setting on (as the server reads it for the declarations).
    bool settingOn(const QString &setting)
    {
        return session.srv->db().scalar(QStringLiteral("select cast(cfgvalues as integer) from xt_accountset where cfgkey = ?1"), {setting}).toInt() != 0;
    }
    // Whether the server hides the column of the table (a line table: its own declaration and
    // that of every table) from whom the restriction holds: a figure its declaration gives the
    // column is one the restriction hides.
    bool hiddenByServer(const QString &table, const QString &column, const xh::rights::Code &restriction)
    {
        for (const QString &name : {table, QStringLiteral("*")}) {
            const xh::server::sql::TableAccess *t = xh::server::sql::tableAccess(name);
            if (!t)
                continue;
            for (const xh::server::sql::FigureColumn &c : t->columns) {
                if (c.column.compare(column, Qt::CaseInsensitive) != 0 || (!c.setting.isEmpty() && !settingOn(c.setting)))
                    continue;
                for (const xh::rights::Figure f : c.figures)
                    if (xh::rights::restrictionHiding(f) == restriction)
                        return true;
            }
        }
        return false;
    }

    // What the window shows: its named boxes and labels, and every cell of its line grids.
    static void read(QWidget *form, const QString &where, const QString &lineTable, Shown &s)
    {
        QMap<QString, int> names;
        const auto place = [&](const QWidget *w) {
            const int n = names[w->objectName()]++;
            return where + QStringLiteral(" › ") + w->objectName() + (n ? QStringLiteral("#%1").arg(n) : QString());
        };
        for (QLineEdit *e : form->findChildren<QLineEdit *>()) {
            if (e->objectName().isEmpty() || !e->isVisibleTo(form) || figurewalk::hasAncestor<QComboBox>(e, form)
                || figurewalk::hasAncestor<QAbstractSpinBox>(e, form) || figurewalk::hasAncestor<QAbstractItemView>(e, form))
                continue;
            s.boxes[place(e)] = e->text();
        }
        for (QLabel *l : form->findChildren<QLabel *>())
            if (!l->objectName().isEmpty() && l->isVisibleTo(form))
                s.boxes[place(l)] = l->text();
        for (BillLineGrid *g : form->findChildren<BillLineGrid *>()) {
            if (!g->isVisibleTo(form) || !g->dataSet())
                continue;
            for (int r = 0; r < g->dataSet()->recordCount(); ++r)
                for (int c = 0; c < g->lineColumns().size(); ++c)
                    if (!g->isColumnHidden(c) && g->columnWidth(c) > 0)
                        s.cells[QStringLiteral("%1 › %2 › %3 › %4").arg(where, g->objectName()).arg(r + 1).arg(g->fieldAt(c))] =
                            ShownCell{lineTable, g->fieldAt(c), g->shownText(r, c), g->columnHidden(c)};
        }
        // Every other list: its rows (the first ones) as shown, by the column's title; a list's
        // rows and its totals bar tell which columns the reply marks hidden.
        for (QAbstractItemView *v : form->findChildren<QAbstractItemView *>()) {
            auto *table = qobject_cast<QTableView *>(v);
            if (!table || qobject_cast<BillLineGrid *>(v) || !v->isVisibleTo(form) || !v->model())
                continue;
            const QAbstractItemModel *m = v->model();
            const ListRowsModel *rows = rowsBehind(v);
            const QStringList hidden = rows ? rows->rows().hiddenColumns() : QStringList();
            const QString list = place(v);
            for (int c = 0; c < m->columnCount(); ++c) {
                if (table->isColumnHidden(c) || table->columnWidth(c) <= 0)
                    continue;
                const QString field = rows && c < rows->columns().count() ? rows->columns().at(c).colname : QString();
                const QString title = m->headerData(c, Qt::Horizontal).toString();
                for (int r = 0; r < qMin(m->rowCount(), 40); ++r)
                    s.cells[QStringLiteral("%1 › %2 › %3 › %4").arg(where, list).arg(r + 1).arg(title.isEmpty() ? QString::number(c) : title)] =
                        ShownCell{QString(), field, m->index(r, c).data(Qt::DisplayRole).toString(), !field.isEmpty() && hidden.contains(field, Qt::CaseInsensitive)};
            }
        }
    }

    // A picker the bill opened to put its line in, as it offers its rows and with its first
    // row taken: its lists, its basket, its boxes and labels.
    static void readPicker(QWidget *picker, const QString &where, bool taken, Shown &s)
    {
        read(picker, QStringLiteral("%1 › %2 (%3)").arg(where, picker->windowTitle(), taken ? QStringLiteral("chosen") : QStringLiteral("offered")),
             QString(), s);
        ++s.pickers;
    }

    // The figures of the line just put in that stand at 0 (its sizes, its count) typed as its user
    // types them: each such cell of the first line he may see and edit made current, F2, "1000" and
    // Return; so that what the line works out of them (an area, an amount) is a figure to the
    // administrator, and blank to him where it is worked out of a figure hidden from him.
    static void typeLineFigures(QWidget *form, BillLineGrid *g)
    {
        if (!g || !g->dataSet() || g->dataSet()->recordCount() == 0)
            return;
        QApplication::setActiveWindow(form->window());
        for (int c = 0; c < g->lineColumns().size(); ++c) {
            if (g->isColumnHidden(c) || g->columnWidth(c) == 0 || g->columnHidden(c) || !g->cellEditable(0, c) || !g->takesFiguresAt(0, c)
                || g->shownText(0, c) != QLatin1String("0"))
                continue;
            QLineEdit *editor = editorOfFirstLine(g, c);
            if (!editor)
                continue;
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            xh::test::typeText(editor, QStringLiteral("1000"));
            QTest::keyClick(editor, Qt::Key_Return);
            if (g->isEditing())
                if (QWidget *open = g->indexWidget(g->currentIndex()))
                    QTest::keyClick(open, Qt::Key_Escape);
        }
    }

    // The editor of the first line's cell of the column, made current and F2 pressed in it as
    // its user opens a cell's editor; none where no editor opens.
    static QLineEdit *editorOfFirstLine(BillLineGrid *g, int column)
    {
        g->setFocus(Qt::OtherFocusReason);
        g->selectCell(0, g->fieldAt(column));
        QTest::keyClick(g, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(g->indexWidget(g->currentIndex()));
        return g->isEditing() ? editor : nullptr;
    }

    // Each cell of the first line whose column the server hides from him, made current and F2
    // pressed in it as its user opens a cell's editor: an editor that opens shows nothing; a
    // figure he types into it and Return take is his, and the cell shows it.
    void tryEditors(QWidget *form, const QString &where, const QString &lineTable, Shown &s)
    {
        if (!under)
            return;
        QApplication::setActiveWindow(form->window());
        for (BillLineGrid *g : form->findChildren<BillLineGrid *>()) {
            if (!g->isVisibleTo(form) || !g->dataSet() || g->dataSet()->recordCount() == 0 || g->editTriggers() == QAbstractItemView::NoEditTriggers)
                continue;
            for (int c = 0; c < g->lineColumns().size(); ++c) {
                if (g->isColumnHidden(c) || g->columnWidth(c) == 0 || !hiddenByServer(lineTable, g->fieldAt(c), *under))
                    continue;
                const QString cell = QStringLiteral("%1 › %2 › 1 › %3").arg(where, g->objectName(), g->fieldAt(c));
                ++editorsTried;
                QLineEdit *editor = editorOfFirstLine(g, c);
                if (!editor)
                    continue;
                if (!editor->text().isEmpty())
                    s.editors << QStringLiteral("%1: its editor shows \"%2\"").arg(cell, editor->text());
                ++typedTried;
                editor->selectAll();
                xh::test::typeText(editor, QStringLiteral("7"));
                QTest::keyClick(editor, Qt::Key_Return);
                if (g->shownText(0, c) != QLatin1String("7"))
                    s.editors << QStringLiteral("%1: 7 typed and Return, it shows \"%2\"").arg(cell, g->shownText(0, c));
                if (g->isEditing())
                    if (QWidget *open = g->indexWidget(g->currentIndex()))
                        QTest::keyClick(open, Qt::Key_Escape);
            }
        }
    }

    // Runs trigger and hands the window it shows to visitor, then closes it: a modal one (a bill
    // of a header only, an editor) while it is open, a new tab after trigger returns. Whether a
    // window came.
    bool openAndVisit(const std::function<void()> &trigger, const std::function<void(QWidget *)> &visitor)
    {
        QApplication::setActiveWindow(main);
        const QList<QMdiSubWindow *> before = main->Children();
        bool came = false;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (came || !modal || modal == main || !modal->isVisible())
                return;
            came = true;
            watch.stop();
            QPointer<QWidget> form(modal);
            visitor(modal);
            if (form)
                form->close();
        });
        watch.start();
        trigger();
        watch.stop();
        if (came)
            return true;
        if (!xh::test::runQueuedWork())
            return false;
        for (QPointer<QMdiSubWindow> sub : main->Children()) {
            if (before.contains(sub) || !sub->widget())
                continue;
            came = true;
            visitor(sub->widget());
            if (sub)
                sub->close();
            QCoreApplication::processEvents();
        }
        return came;
    }

    // The kind's entry form opened through its menu entry, the choice of its 单据类型 made, a
    // line put into each of its grids, read.
    void readEntryForm(const BillKind &kind, const QString &item, int choice, Shown &s)
    {
        QAction *action = main->MenuItem(item);
        if (!action) {
            s.unreached << kind.caption + QStringLiteral(": no menu entry ") + item;
            return;
        }
        QString where = kind.caption + QStringLiteral(" 开单");
        const bool came = openAndVisit([action] { action->trigger(); }, [&](QWidget *form) {
            if (!xh::test::runQueuedWork())
                s.unreached << where + QStringLiteral(": the queue did not run through");
            if (auto *type = form->findChild<QComboBox *>(QStringLiteral("BoxBillType")); type && choice < type->count()) {
                if (type->currentIndex() != choice)
                    xh::test::chooseItem(type, type->itemText(choice));
                where += QLatin1Char(' ') + type->itemText(choice);
            }
            qInfo().noquote() << "window:" << where;
            for (BillLineGrid *g : form->findChildren<BillLineGrid *>()) {
                if (!g->isVisibleTo(form) || g->editTriggers() == QAbstractItemView::NoEditTriggers || !g->dataSet()
                    || g->dataSet()->recordCount() > 0)
                    continue;
                figurewalk::Tally tally;
                figurewalk::Walker walker(main, session, tally);
                walker.onPicker = [&](QWidget *picker, bool taken) { readPicker(picker, where + QStringLiteral(" › ") + g->objectName(), taken, s); };
                if (const QString why = walker.putLine(form, g); !why.isEmpty())
                    s.noLine[where + QStringLiteral(" › ") + g->objectName()] = why;
                else
                    typeLineFigures(form, g);
            }
            if (!xh::test::runQueuedWork())
                s.unreached << where + QStringLiteral(": the queue did not run through");
            read(form, where, kind.lineTable, s);
            tryEditors(form, where, kind.lineTable, s);
        });
        if (!came)
            s.unreached << where + QStringLiteral(": its entry form did not open (told: ") + told.join(QLatin1Char('/')) + QLatin1Char(')');
    }

    // The stored bill opened in its kind's editor (OpenMode::Edit: a viewer for a bill no longer
    // pending), read once it is shown.
    void readStoredBill(const BillKind &kind, qint64 id, const QString &type, Shown &s)
    {
        const QString where = QStringLiteral("%1%2 修改 #%3").arg(kind.caption, type).arg(id);
        qInfo().noquote() << "window:" << where;
        const bool came = openAndVisit([&] { OpenBill(kind.table, main, id, OpenMode::Edit); }, [&](QWidget *form) {
            if (xh::test::runQueuedWork()) {
                read(form, where, kind.lineTable, s);
                tryEditors(form, where, kind.lineTable, s);
            } else
                s.unreached << where + QStringLiteral(": the queue did not run through");
        });
        if (!came)
            s.unreached << where + QStringLiteral(": no editor opened (told: ") + told.join(QLatin1Char('/')) + QLatin1Char(')');
    }

    // A stored bill of each type of the table: a pending one where there is one, else the newest.
    QList<std::pair<qint64, QString>> storedBills(const BillKind &kind)
    {
        auto &db = session.srv->db();
        const QStringList columns = db.columnsOf(kind.table);
        const bool typed = columns.contains(QStringLiteral("billtype"), Qt::CaseInsensitive);
        const bool states = columns.contains(QStringLiteral("billstate"), Qt::CaseInsensitive);
        const QString sql = QStringLiteral("select %1, %2 from %3 order by %4 %1 desc")
                                .arg(kind.headerKey, typed ? QStringLiteral("billtype") : QStringLiteral("''"), kind.table,
                                     states ? QStringLiteral("billstate,") : QString());
        QList<std::pair<qint64, QString>> out;
        QStringList types;
        for (const QVariantList &row : db.query(sql).rows) {
            const QString type = row.value(1).toString();
            if (types.contains(type))
                continue;
            types << type;
            out.append({row.value(0).toLongLong(), type.isEmpty() ? QString() : QStringLiteral("/%1").arg(type)});
        }
        return out;
    }

    // Every bill window of the catalogue, as the operator signed in sees it.
    Shown walkBillWindows()
    {
        Shown s;
        told.clear();
        QStringList items, tables;
        for (const BillKind *kind : BillKinds().kinds()) {
            if (!kind->noWindowYet.isEmpty())
                continue;
            if (const QString item = xh::test::EntryItemOf(*kind); !item.isEmpty() && !items.contains(item)) {
                items << item;
                // One walk for each choice of 单据类型, where the form has one.
                int choices = 1;
                if (const FormEntry *entry = Forms().find(item); entry && entry->create) {
                    QPointer<QWidget> probe = entry->create(nullptr);
                    if (auto *type = probe ? probe->findChild<QComboBox *>(QStringLiteral("BoxBillType")) : nullptr)
                        choices = qMax(1, type->count());
                    delete probe.data();
                }
                for (int choice = 0; choice < choices; ++choice)
                    readEntryForm(*kind, item, choice, s);
            }
            if (!tables.contains(kind->table)) {
                tables << kind->table;
                for (const auto &[id, type] : storedBills(*kind))
                    readStoredBill(*kind, id, type, s);
            }
        }
        return s;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(xh::test::StartOnDemoSamples(session, main));
        answers = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            told << r.text;
            return false;
        });
        // The operators are staff before anything is read, so that every list offers each of
        // them the rows it offers the administrator; named without a figure.
        const QStringList names{QStringLiteral("限甲"), QStringLiteral("限乙"), QStringLiteral("限丙"), QStringLiteral("限丁"), QStringLiteral("限戊"),
                                QStringLiteral("限己")};
        int n = 0;
        for (const xh::rights::Code &r : restrictionsHidingFigures()) {
            const int staff = session.operatorWith(everyRightAnd(r));
            session.srv->db().exec(QStringLiteral("update aa_staff set name=?1 where staffid=?2"), {names.value(n++), staff});
            operators[r.text()] = staff;
        }
        asAdministrator = walkBillWindows();
        QVERIFY2(asAdministrator.unreached.isEmpty(), qPrintable(asAdministrator.unreached.join(QLatin1Char('\n'))));
        for (const auto &[where, why] : asAdministrator.noLine)
            qInfo().noquote() << "no line:" << where << why;
        QVERIFY2(asAdministrator.cells.size() > 100, qPrintable(QString::number(asAdministrator.cells.size())));
    }
    void cleanupTestCase()
    {
        answers.reset();
        xh::test::StopOnDemoSamples(session, main);
    }

    // Under each restriction that hides a figure, every bill window walked again.
    void aHiddenFigureShowsBlankInEveryBillWindow()
    {
        QStringList faults;
        int hiddenSeen = 0;   // cells hidden from him that show the administrator a figure
        int pickerHiddenSeen = 0; // of them, cells of the pickers
        int pickersRead = 0;
        int boxesSeen = 0;    // boxes and labels that do
        editorsTried = typedTried = 0;
        for (const xh::rights::Code &code : restrictionsHidingFigures()) {
            const QString restriction = QString::fromUtf8(std::string(xh::rights::groups()[code.group() - 1].functions[code.function() - 1]).c_str());
            session.login(operators.at(code.text()), QStringLiteral("pw"));
            under = code;
            const Shown his = walkBillWindows();
            pickersRead += his.pickers;
            under.reset();
            session.login(session.srv->demo().adminStaffId, xh::test::AdminPassword);
            const auto fault = [&](const QString &text) { faults << restriction + QStringLiteral(" | ") + text; };
            for (const QString &where : his.unreached)
                fault(where);
            for (const QString &where : his.editors)
                fault(where);
            // He puts a line in wherever the administrator does, and sees the lines he sees.
            for (const auto &[where, why] : his.noLine)
                if (!asAdministrator.noLine.contains(where))
                    fault(QStringLiteral("%1: no line (%2)").arg(where, why));
            for (const auto &[where, cell] : asAdministrator.cells)
                if (!his.cells.contains(where))
                    fault(where + QStringLiteral(": a cell the administrator sees is not shown to him"));
            for (const auto &[where, cell] : his.cells) {
                const auto admin = asAdministrator.cells.find(where);
                const QString adminText = admin == asAdministrator.cells.end() ? QString() : admin->second.text;
                if (cell.hiddenByReply || hiddenByServer(cell.table, cell.field, code)) {
                    if (!cell.text.isEmpty())
                        fault(QStringLiteral("%1: shows \"%2\" (the administrator \"%3\"), hidden from him").arg(where, cell.text, adminText));
                    else if (holdsFigureBesideZero(adminText))
                        ++(inPicker(where) ? pickerHiddenSeen : hiddenSeen);
                } else if (cell.text != adminText && holdsFigure(cell.text)) {
                    fault(QStringLiteral("%1: shows \"%2\" where the administrator sees \"%3\"").arg(where, cell.text, adminText));
                }
            }
            for (const auto &[where, text] : his.boxes) {
                const auto admin = asAdministrator.boxes.find(where);
                if (admin == asAdministrator.boxes.end() || admin->second == text || isDayOrTime(text) || isDayOrTime(admin->second))
                    continue;
                if (holdsFigure(text))
                    fault(QStringLiteral("%1: shows \"%2\" where the administrator sees \"%3\"").arg(where, text, admin->second));
                else if (holdsFigureBesideZero(admin->second))
                    ++boxesSeen;
            }
        }
        for (const QString &f : std::as_const(faults))
            qWarning().noquote() << "FAULT:" << f;
        qInfo().noquote() << QStringLiteral("cells hidden that show the administrator a figure: %1 (%5 more in the pickers, %6 pickers read); "
                                            "boxes: %2; hidden cells pressed F2 in: %3, typed into: %4")
                                 .arg(hiddenSeen)
                                 .arg(boxesSeen)
                                 .arg(editorsTried)
                                 .arg(typedTried)
                                 .arg(pickerHiddenSeen)
                                 .arg(pickersRead);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults (listed above)").arg(faults.size())));
        // The walks met hidden figures enough to have shown them: in the cells of the stock and
        // purchase bills (cost prices, what goods came in at) and their editors, in the boxes of
        // the partners' balances and the bills' totals.
        QVERIFY2(editorsTried >= 10, qPrintable(QString::number(editorsTried)));
        QVERIFY2(typedTried >= 5, qPrintable(QString::number(typedTried)));
        QVERIFY2(hiddenSeen >= 20, qPrintable(QString::number(hiddenSeen)));
        QVERIFY2(boxesSeen >= 5, qPrintable(QString::number(boxesSeen)));
        // And the pickers the bills opened to put their lines in: their lists' cost prices.
        QVERIFY2(pickersRead >= 20, qPrintable(QString::number(pickersRead)));
        QVERIFY2(pickerHiddenSeen >= 20, qPrintable(QString::number(pickerHiddenSeen)));
    }
};

QTEST_MAIN(TstHiddenCells)
#include "tst_hiddencells.moc"
