// The walk of every figure a user types into: every window of the menu bar opened through its
// own QAction as the administrator (a child window as its tab, a modal one while it is open),
// and every dialog and picker one of its buttons opens, one level down. In each, the walk finds
// by itself, by walking the widgets, what takes a figure:
// - a figure box (IsFigureBox) shown, enabled and not read-only: a box of a form or a dialog, or
//   a condition field of a query's conditions or a report's panel;
// - a column of a line grid that takes figures (BillLineGrid::takesFigures), on its first line;
// - a box that is no figure box yet holds a figure when the window opens ("0", "1", "0.00"): a
//   box that reads its figures its own way, which is a fault of its own.
// Into each it types the nine texts of typedTexts() and leaves by Tab and, apart, by a click on
// a check box of the same window; the verdict is read from the field's own rule by the one
// reader (ReadTypedFigure): a figure taken shows as typed (a figure grouped in thousands in its
// plain form) and nothing is said; a cell's line then holds it, rounded as the column keeps it;
// any other text is refused at once in the box's caption (the column's title), exactly one
// message, the text kept and the focus back in the box. A master record's editor opened on a
// record is then saved with figures its fields round and read back from the database, and a
// refused figure is shown to reach nothing.
//
// What went otherwise is gathered, not stopped at: the walk goes on through every window and
// gives the whole list at its end.
#pragma once

#include "menuwalk.h"
#include "shellsession.h"
#include "guiinput.h"

#include "books/books.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/conditions/ConditionDialog.h"
#include "client/frames/records/FieldBinder.h"
#include "client/frames/records/MasterRecordDialog.h"
#include "client/frames/report/ReportFrame.h"
#include "core/database.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace figurewalk {

using namespace xh::client;

// The texts typed into every field.
inline const QStringList &typedTexts()
{
    static const QStringList texts{QStringLiteral("0.1"), QStringLiteral("2.675"), QStringLiteral("1,000"),
                                   QStringLiteral("1,5"), QStringLiteral("-5"),    QStringLiteral("95%"),
                                   QStringLiteral("1e3"), QStringLiteral("1.23456"), QStringLiteral("99999999999")};
    return texts;
}

// How a field is left.
enum class Leave { Tab, Click };

inline QString leaveName(Leave how)
{
    return how == Leave::Tab ? QStringLiteral("Tab") : QStringLiteral("a click");
}

// The form a widget lies on: its window, or the child window's form in the main window's area.
inline QWidget *formOf(QWidget *w)
{
    while (w && !w->isWindow()) {
        QWidget *parent = w->parentWidget();
        if (qobject_cast<QMdiSubWindow *>(parent))
            return w;
        w = parent;
    }
    return w;
}

// A button that acts; a check box or a radio button is a field.
inline bool isCommandButton(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QCheckBox *>(w) && !qobject_cast<const QRadioButton *>(w);
}

template <class T>
bool hasAncestor(const QWidget *w, const QWidget *upTo)
{
    for (const QWidget *p = w->parentWidget(); p && p != upTo; p = p->parentWidget())
        if (qobject_cast<const T *>(p))
            return true;
    return false;
}

// A widget as a reader of the report knows it: its class, name and text.
inline QString described(const QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing");
    QString text;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    else if (const auto *e = qobject_cast<const QLineEdit *>(w))
        text = e->text();
    return QStringLiteral("%1 %2%3").arg(xh::test::widgetClass(w), w->objectName(),
                                          text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
}

// A box that holds a figure as its window opens it ("0", "1", "0.00", "350"), though it is no
// figure box: a code ("001") or a telephone number is no such figure.
inline bool holdsAFigure(const QLineEdit *e)
{
    static const QRegularExpression figure(QStringLiteral("^-?(0|[1-9]\\d{0,6})(\\.\\d{1,4})?$"));
    return figure.match(e->text().trimmed()).hasMatch();
}

// The button's words without its accelerator's ampersand.
inline QString buttonWords(const QAbstractButton *b)
{
    QString t = b->text();
    t.remove(QLatin1Char('&'));
    if (t.trimmed().isEmpty())
        t = b->toolTip();
    return t.trimmed();
}

// A button the walk does not press: one that closes the window, deletes, audits, prints,
// exports, sends, saves, pages or otherwise acts on the books or the files rather than
// opening a window to look into.
inline bool leftUnpressed(const QAbstractButton *b)
{
    static const QRegularExpression acts(QStringLiteral(
        "退出|关闭|删除|审核|反审|审批|打印|预览|导出|发送|保存|确定|取消|作废|全清|全选|刷新|备份|恢复|上传|下载|注销|还原|"
        "初始化|重置|清除|清空|首页|上页|下页|尾页|上一|下一|前一|后一|第一|最后|确认|通过|回退|退回|撤销|结束|完成|中止|终止|"
        "启用|停用|禁用|复制|导入|执行|升级|同步|登录|登陆|锁定|计算器|帮助|返回|生成|转为|转入|转出|应用|[Ee]xcel|全部"));
    const QString words = buttonWords(b);
    return words.isEmpty() || acts.match(words).hasMatch();
}

inline bool isConditionForm(QWidget *form)
{
    return qobject_cast<ConditionDialog *>(form) || qobject_cast<ReportFrame *>(form);
}

// What a walk found.
struct Tally {
    int windows = 0;        // windows walked (each kind once)
    int boxes = 0;          // figure boxes of forms and dialogs
    int conditions = 0;     // figure boxes among conditions
    int columns = 0;        // grid columns that take figures
    int lookalikes = 0;     // boxes holding a figure that are no figure boxes
    int cases = 0;          // texts typed and left
    int saved = 0;          // fields saved and read back
    int tabOntoButton = 0;  // refusals left to the button Tab went to
    QStringList unreached;  // what the walk could not type into, and why
    QStringList findings;   // what went otherwise than the rule
    QStringList doubts;     // rules that look unlike what the field keeps
    QStringList notes;      // windows that came unasked, and the like

    int inputs() const { return boxes + conditions + columns + lookalikes; }
};

// A rule that looks unlike what a field of its name keeps on the server: a quantity or a price
// of a stock or purchase bill beyond the stock's bound, a sign where a figure is never below 0.
inline QString doubtfulRule(const QString &formClass, const QString &name, const FigureRule &rule)
{
    using xh::server::books::kPriceBound;
    using xh::server::books::kStockBound;
    const QString n = name.toLower();
    const bool stockBill = formClass.startsWith(QLatin1String("TForm_ST_")) || formClass.startsWith(QLatin1String("TForm_PP_"));
    QStringList why;
    const bool quantity = n.contains(QLatin1String("qty")) || n.contains(QStringLiteral("数量"));
    const bool price = n.contains(QLatin1String("price")) || n.contains(QStringLiteral("单价"));
    if (stockBill && quantity && rule.bound != kStockBound)
        why << QStringLiteral("a quantity of stock bound by %1, not by the stock's bound %2").arg(rule.bound.toString(), kStockBound.toString());
    if (stockBill && price && rule.bound != kPriceBound && !formClass.contains(QLatin1String("Order")))
        why << QStringLiteral("a price stock enters at bound by %1, not by %2").arg(rule.bound.toString(), kPriceBound.toString());
    if (rule.sign)
        why << QStringLiteral("takes a sign");
    if (rule.bound.units() > xh::Money::kBound * xh::Money::kUnit || rule.places > xh::Money::kScale)
        why << QStringLiteral("beyond the books' figures");
    return why.join(QStringLiteral("; "));
}

class Walker {
public:
    Walker(TForm_main *main, shelltest::Session &session, Tally &tally) : main_(main), session_(session), tally_(tally)
    {
        QObject::connect(&rescue_, &QTimer::timeout, [this] { rescueStray(); });
        rescue_.start(25);
    }

    // A menu entry: its window opened through its QAction and walked.
    void walkEntry(const xh::test::MenuWindowEntry &entry)
    {
        QAction *action = main_->MenuItem(entry.item);
        if (!action || !action->isEnabled()) {
            tally_.findings << QStringLiteral("%1: no enabled entry in the menu").arg(entry.caption);
            return;
        }
        QApplication::setActiveWindow(main_);
        const bool came = openAndVisit([action] { action->trigger(); },
                                       [&](QWidget *form) { visit(form, entry.caption, entry.caption, 0); });
        if (!came)
            tally_.findings << QStringLiteral("%1: the entry showed no window; told: %2").arg(entry.caption, told_.join(QStringLiteral(" / ")));
    }

private:
    TForm_main *main_;
    shelltest::Session &session_;
    Tally &tally_;
    QStringList told_;
    ScopedDialogAnswerer answers_{DialogAnswerer([this](const DialogRequest &r) {
        told_ << r.text;
        return false;
    })};
    ScopedFileAnswerer files_{[](const FileRequest &) { return QStringList(); }};
    QTimer rescue_;
    int awaiting_ = 0;                // a trigger running whose window is awaited
    QList<QPointer<QWidget>> walking_; // the windows being walked, outermost first
    QSet<QString> walked_;            // the windows walked: class, name and caption
    QSet<QString> saved_;             // the editors saved and read back
    static constexpr int deepest = 1; // the buttons of a menu's window are pressed, not those of what they open

    static void closeWindow(QWidget *w)
    {
        QPointer<QWidget> p(w);
        p->close();
        if (p && p->isVisible())
            if (auto *d = qobject_cast<QDialog *>(p.data()))
                d->reject();
        if (p && p->isVisible())
            p->hide();
        QCoreApplication::processEvents();
    }

    // A window nobody awaited (a list a Tab dropped down, a message box of its own): closed, and
    // noted; a menu popped up, closed.
    void rescueStray()
    {
        if (awaiting_ > 0)
            return;
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        for (const QPointer<QWidget> &w : std::as_const(walking_))
            if (w == modal)
                return;
        const QString where = walking_.isEmpty() || !walking_.last() ? QString() : walking_.last()->windowTitle();
        tally_.notes << QStringLiteral("%1: %2 \"%3\" came unasked and was closed").arg(where, xh::test::widgetClass(modal), modal->windowTitle());
        closeWindow(modal);
    }

    // Runs trigger; the window it shows (a modal one while it is open, a new tab or a window of
    // its own after) is handed to visitor, then closed. Whether a window came.
    bool openAndVisit(const std::function<void()> &trigger, const std::function<void(QWidget *)> &visitor)
    {
        QSet<QMdiSubWindow *> tabsBefore;
        for (QMdiSubWindow *sub : main_->MdiClient->subWindowList())
            tabsBefore.insert(sub);
        QSet<QWidget *> shownBefore;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shownBefore.insert(w);
        bool came = false;
        bool waiting = true;
        ++awaiting_;
        const auto stopWaiting = [&] {
            if (waiting) {
                waiting = false;
                --awaiting_;
            }
        };
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                popup->close();
                return;
            }
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || shownBefore.contains(modal))
                return;
            watch.stop();
            stopWaiting();
            came = true;
            QPointer<QWidget> alive(modal);
            visitor(modal);
            if (alive && alive->isVisible())
                closeWindow(alive);
        });
        watch.start(10);
        trigger();
        watch.stop();
        stopWaiting();
        if (came)
            return true;
        if (!xh::test::runQueuedWork())
            tally_.notes << QStringLiteral("the queue did not run through");
        // Held by guarded pointers: a window closed on the way may take others with it.
        QList<QPointer<QMdiSubWindow>> tabs;
        for (QMdiSubWindow *sub : main_->MdiClient->subWindowList())
            if (!tabsBefore.contains(sub))
                tabs << sub;
        for (const QPointer<QMdiSubWindow> &sub : std::as_const(tabs)) {
            if (!sub || !sub->widget())
                continue;
            came = true;
            visitor(sub->widget());
            if (sub)
                sub->close();
            QCoreApplication::processEvents();
        }
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!shownBefore.contains(w))
                windows << w;
        for (const QPointer<QWidget> &w : std::as_const(windows)) {
            if (!w || !w->isVisible() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
                continue;
            came = true;
            QPointer<QWidget> alive(w);
            visitor(w);
            if (alive && alive->isVisible())
                closeWindow(alive);
        }
        return came;
    }

    void activate(QWidget *form)
    {
        QWidget *window = form->window();
        if (QApplication::activeWindow() != window) {
            QApplication::setActiveWindow(window);
            if (!QTest::qWaitForWindowActive(window))
                tally_.notes << QStringLiteral("%1: did not become the active window").arg(window->windowTitle());
        }
        if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()); sub && main_->MdiClient->activeSubWindow() != sub)
            main_->MdiClient->setActiveSubWindow(sub);
    }

    // The tabs a widget lies on made current as a user makes them: their tabs clicked, the outer
    // ones first.
    static void bringForward(QWidget *w)
    {
        QList<QPair<QTabWidget *, int>> tabs;
        for (QWidget *p = w; p; p = p->parentWidget())
            if (auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget()))
                if (auto *tw = qobject_cast<QTabWidget *>(stack->parentWidget()))
                    tabs.prepend({tw, tw->indexOf(p)});
        for (const auto &[tw, i] : tabs)
            if (i >= 0 && tw->currentIndex() != i)
                QTest::mouseClick(tw->tabBar(), Qt::LeftButton, {}, tw->tabBar()->tabRect(i).center());
    }

    // Every box on the form as the user can type into it now.
    static bool typeable(QWidget *w, QWidget *form)
    {
        return formOf(w) == form && w->isVisible() && w->isEnabled();
    }

    void visit(QWidget *form, const QString &caption, const QString &path, int depth)
    {
        const QString key = QStringLiteral("%1|%2|%3").arg(xh::test::widgetClass(form), form->objectName(), caption);
        if (walked_.contains(key)) {
            // The editor of a stored record after that of a new one: saved and read back.
            if (auto *editor = qobject_cast<MasterRecordDialog *>(form); editor && editor->CurrentId != 0 && !saved_.contains(key)) {
                saved_.insert(key);
                saveAndReadBack(editor, path);
            }
            return;
        }
        walked_.insert(key);
        if (auto *editor = qobject_cast<MasterRecordDialog *>(form); editor && editor->CurrentId != 0)
            saved_.insert(key);
        walking_ << form;
        ++tally_.windows;
        QElapsedTimer clock;
        clock.start();
        const int inputsBefore = tally_.inputs();
        QPointer<QWidget> alive(form);
        activate(form);
        if (!xh::test::runQueuedWork())
            tally_.notes << QStringLiteral("%1: the queue did not run through").arg(path);
        for (BillLineGrid *g : form->findChildren<BillLineGrid *>())
            if (alive && typeable(g, form) && g->dataSet() && g->dataSet()->recordCount() == 0)
                fillGrid(form, g);
        // A query's conditions: each ticked as the user ticks it, which opens its values.
        if (isConditionForm(form))
            for (QCheckBox *c : form->findChildren<QCheckBox *>())
                if (alive && typeable(c, form) && !c->isChecked())
                    QTest::mouseClick(c, Qt::LeftButton, {}, clickPoint(c));
        QSet<QWidget *> done;
        walkShownFields(form, path, done);
        // Then each other tab of the form, clicked as the user clicks it.
        for (QTabWidget *tw : form->findChildren<QTabWidget *>()) {
            if (!alive || !typeable(tw, form))
                continue;
            const int was = tw->currentIndex();
            for (int i = 0; i < tw->count() && alive; ++i) {
                if (i == was || !tw->isTabEnabled(i) || !tw->isTabVisible(i))
                    continue;
                QTest::mouseClick(tw->tabBar(), Qt::LeftButton, {}, tw->tabBar()->tabRect(i).center());
                if (tw->currentIndex() == i)
                    walkShownFields(form, path + QStringLiteral(" › ") + tw->tabText(i).remove(QLatin1Char('&')), done);
            }
            if (alive && tw->currentIndex() != was && was >= 0)
                QTest::mouseClick(tw->tabBar(), Qt::LeftButton, {}, tw->tabBar()->tabRect(was).center());
        }
        if (alive && depth < deepest)
            pressButtons(form, path, depth);
        if (alive)
            if (auto *editor = qobject_cast<MasterRecordDialog *>(form))
                saveAndReadBack(editor, path);
        walking_.removeAll(QPointer<QWidget>());
        walking_.removeAll(alive);
        qInfo().noquote() << QStringLiteral("window: %1 (%2): %3 fields, %4 ms").arg(path, key).arg(tally_.inputs() - inputsBefore).arg(clock.elapsed());
    }

    void walkShownFields(QWidget *form, const QString &path, QSet<QWidget *> &done)
    {
        QPointer<QWidget> alive(form);
        const QList<QLineEdit *> edits = form->findChildren<QLineEdit *>();
        QList<QPointer<QLineEdit>> boxes;
        for (QLineEdit *e : edits)
            boxes << e;
        for (const QPointer<QLineEdit> &e : std::as_const(boxes)) {
            if (!alive || !e || done.contains(e) || !typeable(e, form) || e->isReadOnly() || e->echoMode() != QLineEdit::Normal)
                continue;
            if (hasAncestor<QComboBox>(e, form) || hasAncestor<QAbstractSpinBox>(e, form) || hasAncestor<QAbstractItemView>(e, form))
                continue;
            if (IsFigureBox(e)) {
                done.insert(e);
                walkBox(e, form, path, true);
            } else if (holdsAFigure(e)) {
                done.insert(e);
                walkBox(e, form, path, false);
            }
        }
        if (!alive)
            return;
        for (BillLineGrid *g : form->findChildren<BillLineGrid *>()) {
            if (done.contains(g) || !typeable(g, form))
                continue;
            done.insert(g);
            QPointer<BillLineGrid> grid(g);
            for (int c = 0; grid && c < grid->lineColumns().size(); ++c)
                if (grid->takesFigures(c) && !grid->isColumnHidden(c) && grid->columnWidth(c) > 0)
                    walkColumn(grid, c, form, path);
        }
    }

    // What the walk clicks to leave a field by a click: a check box of the form (the one
    // farthest from the field, not to be the field's own condition tick), else another box
    // that takes no figure.
    static QWidget *clickTarget(QWidget *form, QWidget *field)
    {
        QWidget *best = nullptr;
        qreal farthest = -1;
        const QPoint at = field->mapToGlobal(field->rect().center());
        for (QCheckBox *c : form->findChildren<QCheckBox *>()) {
            if (!typeable(c, form) || hasAncestor<QAbstractItemView>(c, form))
                continue;
            const QPoint p = c->mapToGlobal(c->rect().center());
            const qreal d = QLineF(at, p).length();
            if (d > farthest) {
                farthest = d;
                best = c;
            }
        }
        if (best)
            return best;
        for (QLineEdit *e : form->findChildren<QLineEdit *>())
            if (e != field && typeable(e, form) && !e->isReadOnly() && !IsFigureBox(e) && !holdsAFigure(e)
                && !hasAncestor<QAbstractItemView>(e, form) && !hasAncestor<QAbstractSpinBox>(e, form) && !hasAncestor<QComboBox>(e, form))
                return e;
        // Else a date box, else another list or grid of the window.
        for (QAbstractSpinBox *d : form->findChildren<QAbstractSpinBox *>())
            if (typeable(d, form) && d != field)
                return d;
        for (QAbstractItemView *v : form->findChildren<QAbstractItemView *>())
            if (v != field && typeable(v, form) && !hasAncestor<QAbstractItemView>(v, form) && !qobject_cast<BillLineGrid *>(v))
                return v->viewport();
        return nullptr;
    }

    // A line put into an empty grid as the user puts one: a button of the form that adds lines
    // (新增, 选择, 引用) pressed, and in the picker it opens the first row double-clicked, then
    // 确定 where the picker is still open.
    void fillGrid(QWidget *form, BillLineGrid *grid)
    {
        static const QRegularExpression adds(QStringLiteral("^(新增|增加|添加|选择|引用)"));
        QPointer<BillLineGrid> g(grid);
        for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
            if (!g || g->dataSet()->recordCount() > 0)
                return;
            if (!isCommandButton(b) || !typeable(b, form) || !adds.match(buttonWords(b)).hasMatch())
                continue;
            activate(form);
            QPointer<QAbstractButton> button(b);
            openAndVisit([button] {
                if (button)
                    QTest::mouseClick(button, Qt::LeftButton);
            },
                         [this](QWidget *picker) { chooseFirstRow(picker); });
        }
    }

    void chooseFirstRow(QWidget *picker)
    {
        QPointer<QWidget> alive(picker);
        activate(picker);
        if (!xh::test::runQueuedWork())
            return;
        // The list of the rows offered: the one of most rows, no tree of categories, no basket.
        QAbstractItemView *rows = nullptr;
        for (QAbstractItemView *view : picker->findChildren<QAbstractItemView *>()) {
            if (!typeable(view, picker) || qobject_cast<BillLineGrid *>(view) || qobject_cast<QTreeView *>(view) || !view->model())
                continue;
            if (view->model()->rowCount() > 0 && (!rows || view->model()->rowCount() > rows->model()->rowCount()))
                rows = view;
        }
        if (rows) {
            const QModelIndex first = rows->model()->index(0, qMin(1, rows->model()->columnCount() - 1));
            rows->scrollTo(first);
            xh::test::doubleClick(rows->viewport(), rows->visualRect(first).center());
        }
        if (!alive || !alive->isVisible())
            return;
        for (QAbstractButton *b : picker->findChildren<QAbstractButton *>())
            if (alive && isCommandButton(b) && typeable(b, picker) && buttonWords(b).startsWith(QStringLiteral("确定"))) {
                QTest::mouseClick(b, Qt::LeftButton);
                break;
            }
    }

    static QPoint clickPoint(QWidget *w)
    {
        if (auto *c = qobject_cast<QCheckBox *>(w))
            return QPoint(8, c->height() / 2); // on the box itself
        return w->rect().center();
    }

    void clickInto(QLineEdit *e)
    {
        if (QApplication::focusWidget() != e)
            QTest::mouseClick(e, Qt::LeftButton);
    }

    static void replaceText(QLineEdit *e, const QString &text)
    {
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            xh::test::typeText(e, text);
    }

    // The nine texts typed into a box and the box left by Tab and by a click. A figure box is
    // judged by its rule; a box that is no figure box is a finding of its own, with what it did
    // to each text.
    void walkBox(QLineEdit *box, QWidget *form, const QString &path, bool figureBox)
    {
        QPointer<QLineEdit> e(box);
        const bool condition = isConditionForm(form);
        const FigureRule rule = figureBox ? FigureRuleOf(box) : FigureRule::amount();
        const QString caption = figureBox ? FigureCaptionOf(box) : described(box);
        if (!figureBox)
            ++tally_.lookalikes;
        else if (condition)
            ++tally_.conditions;
        else
            ++tally_.boxes;
        const QString field = QStringLiteral("%1 %2").arg(condition ? QStringLiteral("condition") : QStringLiteral("box"), caption);
        if (figureBox) {
            if (caption.isEmpty())
                tally_.findings << QStringLiteral("%1 | %2: a figure box without a caption").arg(path, described(box));
            if (const QString doubt = doubtfulRule(xh::test::widgetClass(form), caption, rule); !doubt.isEmpty())
                tally_.doubts << QStringLiteral("%1 | %2: %3").arg(path, field, doubt);
        }
        const QString old = box->text();
        QStringList didOtherwise; // a box that is no figure box: what it did
        for (const Leave how : {Leave::Tab, Leave::Click}) {
            QWidget *target = how == Leave::Click ? clickTarget(form, box) : nullptr;
            if (how == Leave::Click && !target) {
                tally_.unreached << QStringLiteral("%1 | %2: nothing to click on to leave it").arg(path, field);
                continue;
            }
            const bool toggles = qobject_cast<QCheckBox *>(target);
            for (const QString &typed : typedTexts()) {
                if (!e || !e->isVisible() || !e->isEnabled() || e->isReadOnly()) {
                    tally_.unreached << QStringLiteral("%1 | %2: no longer open for typing").arg(path, field);
                    return;
                }
                activate(form);
                clickInto(e);
                if (QApplication::focusWidget() != e) {
                    tally_.findings << QStringLiteral("%1 | %2: a click did not put the focus in it (%3 has it)")
                                           .arg(path, field, described(QApplication::focusWidget()));
                    return;
                }
                told_.clear();
                replaceText(e, typed);
                const QString asTyped = e->text();
                if (how == Leave::Tab)
                    QTest::keyClick(e, Qt::Key_Tab);
                else
                    QTest::mouseClick(target, Qt::LeftButton, {}, clickPoint(target));
                QCoreApplication::processEvents();
                ++tally_.cases;
                if (!e)
                    return;
                const QStringList said = told_;
                QWidget *focus = QApplication::focusWidget();
                const QString left = e->text();
                const QString at = QStringLiteral("%1 | %2 | \"%3\" left by %4").arg(path, field, typed, leaveName(how));
                if (figureBox) {
                    const QString wrong = boxVerdict(typed, rule, caption, asTyped, left, said, focus, e, how);
                    if (!wrong.isEmpty())
                        tally_.findings << QStringLiteral("%1: %2").arg(at, wrong);
                } else {
                    QStringList did;
                    if (asTyped != typed)
                        did << QStringLiteral("shows \"%1\" as typed").arg(asTyped);
                    if (left != asTyped)
                        did << QStringLiteral("\"%1\" once left").arg(left);
                    if (!said.isEmpty())
                        did << QStringLiteral("said \"%1\"").arg(said.join(QStringLiteral(" / ")));
                    if (!did.isEmpty())
                        didOtherwise << QStringLiteral("\"%1\" by %2: %3").arg(typed, leaveName(how), did.join(QStringLiteral(", ")));
                }
                // Back as it was: the old text typed in, the check box clicked back.
                clickInto(e);
                replaceText(e, old);
                if (toggles && target && target->isVisible() && target->isEnabled())
                    QTest::mouseClick(target, Qt::LeftButton, {}, clickPoint(target));
                told_.clear();
            }
        }
        if (!figureBox)
            tally_.findings << QStringLiteral("%1 | %2 holding \"%3\": takes a figure but is no figure box (read its own way)%4")
                                   .arg(path, field, old,
                                        didOtherwise.isEmpty() ? QString() : QStringLiteral("; ") + didOtherwise.join(QStringLiteral("; ")));
    }

    // What went otherwise than the rule for one text typed into a figure box; empty when all
    // went as the rule says.
    QString boxVerdict(const QString &typed, const FigureRule &rule, const QString &caption, const QString &asTyped,
                       const QString &left, const QStringList &said, QWidget *focus, QLineEdit *box, Leave how)
    {
        const TypedFigure figure = ReadTypedFigure(typed, rule);
        QStringList wrong;
        if (asTyped != typed)
            wrong << QStringLiteral("shows \"%1\" as typed").arg(asTyped);
        if (figure.taken()) {
            const QString shown = LeftFigureText(typed, rule, QString());
            if (!said.isEmpty())
                wrong << QStringLiteral("said \"%1\" of a figure it takes").arg(said.join(QStringLiteral(" / ")));
            if (left != shown)
                wrong << QStringLiteral("shows \"%1\" once left, not \"%2\"").arg(left, shown);
            return wrong.join(QStringLiteral("; "));
        }
        if (how == Leave::Tab && focus != box && isCommandButton(focus)) {
            // Tab went on to a button that acts: the button decides (a save refuses it).
            ++tally_.tabOntoButton;
            if (!said.isEmpty())
                wrong << QStringLiteral("said \"%1\" as Tab reached %2").arg(said.join(QStringLiteral(" / ")), described(focus));
            if (left != typed)
                wrong << QStringLiteral("shows \"%1\" once left").arg(left);
            return wrong.join(QStringLiteral("; "));
        }
        const QString refusal = TypedFigureRefusal(caption, figure, rule);
        if (said != QStringList{refusal})
            wrong << (said.isEmpty() ? QStringLiteral("nothing said") : QStringLiteral("said \"%1\"").arg(said.join(QStringLiteral(" / "))))
                  + QStringLiteral(" where \"%1\" is due").arg(refusal);
        if (left != typed)
            wrong << QStringLiteral("shows \"%1\" once left").arg(left);
        if (focus != box)
            wrong << QStringLiteral("the focus went to %1").arg(described(focus));
        return wrong.join(QStringLiteral("; "));
    }

    // The nine texts typed into the column's cell of the first line, the cell left by Tab and
    // by a click.
    void walkColumn(QPointer<BillLineGrid> g, int column, QWidget *form, const QString &path)
    {
        const LineColumn col = g->lineColumns().at(column);
        const FigureRule rule = g->FigureRuleOfColumn(column);
        const QString field = QStringLiteral("column %1 (%2)").arg(col.title, col.field);
        ++tally_.columns;
        if (const QString doubt = doubtfulRule(xh::test::widgetClass(form), col.field, rule); !doubt.isEmpty())
            tally_.doubts << QStringLiteral("%1 | %2: %3").arg(path, field, doubt);
        xh::data::ClientDataSet *ds = g->dataSet();
        if (!ds || ds->recordCount() == 0) {
            tally_.unreached << QStringLiteral("%1 | %2: the grid has no line").arg(path, field);
            return;
        }
        const int f = ds->fieldIndex(col.field);
        const int row = 0;
        for (const Leave how : {Leave::Tab, Leave::Click}) {
            QWidget *target = how == Leave::Click ? clickTarget(form, g) : nullptr;
            if (how == Leave::Click && !target) {
                tally_.unreached << QStringLiteral("%1 | %2: nothing to click on to leave it").arg(path, field);
                continue;
            }
            const bool toggles = qobject_cast<QCheckBox *>(target);
            for (const QString &typed : typedTexts()) {
                if (!g || !g->isVisible() || ds->recordCount() == 0)
                    return;
                activate(form);
                const QModelIndex index = g->lineModel()->index(row, column);
                g->scrollTo(index);
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
                if (g->isEditing())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QTest::keyClick(g, Qt::Key_F2);
                auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                if (!g->isEditing() || !editor || g->currentIndex() != index) {
                    tally_.unreached << QStringLiteral("%1 | %2: no editor opens on the first line").arg(path, field);
                    if (g->isEditing())
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    return;
                }
                QPointer<QLineEdit> ed(editor);
                const QVariant before = ds->valueAt(row, f);
                const QString beforeText = g->shownText(row, column);
                told_.clear();
                replaceText(ed, typed);
                const QString asTyped = ed->text();
                if (how == Leave::Tab)
                    QTest::keyClick(ed, Qt::Key_Tab);
                else
                    QTest::mouseClick(target, Qt::LeftButton, {}, clickPoint(target));
                QCoreApplication::processEvents();
                ++tally_.cases;
                if (!g)
                    return;
                const QStringList said = told_;
                QWidget *focus = QApplication::focusWidget();
                const QVariant after = ds->recordCount() > row ? ds->valueAt(row, f) : QVariant();
                const TypedFigure figure = ReadTypedFigure(typed, rule);
                QStringList wrong;
                if (asTyped != typed)
                    wrong << QStringLiteral("the editor shows \"%1\" as typed").arg(asTyped);
                if (figure.taken()) {
                    if (!said.isEmpty())
                        wrong << QStringLiteral("said \"%1\" of a figure it takes").arg(said.join(QStringLiteral(" / ")));
                    const std::optional<xh::Money> held = xh::Money::fromStored(after);
                    if (!held || *held != figure.value)
                        wrong << QStringLiteral("the line holds %1, not %2").arg(after.toString(), figure.value.toString());
                } else {
                    const QString refusal = TypedFigureRefusal(col.title, figure, rule);
                    if (said != QStringList{refusal})
                        wrong << (said.isEmpty() ? QStringLiteral("nothing said")
                                                 : QStringLiteral("said \"%1\"").arg(said.join(QStringLiteral(" / "))))
                                  + QStringLiteral(" where \"%1\" is due").arg(refusal);
                    if (!g->isEditing() || !ed || focus != ed.data())
                        wrong << QStringLiteral("the editor was left (the focus in %1)").arg(described(focus));
                    else if (ed->text() != typed)
                        wrong << QStringLiteral("the editor shows \"%1\" once left").arg(ed->text());
                    if (after != before)
                        wrong << QStringLiteral("the line holds %1, was %2").arg(after.toString(), before.toString());
                }
                if (!wrong.isEmpty())
                    tally_.findings << QStringLiteral("%1 | %2 | \"%3\" left by %4: %5")
                                           .arg(path, field, typed, leaveName(how), wrong.join(QStringLiteral("; ")));
                // Back as it was: an open editor dropped (Esc), a figure taken typed over again.
                if (g->isEditing() && QApplication::focusWidget())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                if (g && ds->recordCount() > row && ds->valueAt(row, f) != before) {
                    activate(form);
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
                    QTest::keyClick(g, Qt::Key_F2);
                    if (auto *again = qobject_cast<QLineEdit *>(QApplication::focusWidget()); again && g->isEditing()) {
                        replaceText(again, beforeText);
                        QTest::keyClick(again, Qt::Key_Return);
                    }
                    if (g->isEditing() && QApplication::focusWidget())
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                }
                if (toggles && target && target->isVisible() && target->isEnabled())
                    QTest::mouseClick(target, Qt::LeftButton, {}, clickPoint(target));
                told_.clear();
            }
        }
    }

    // The buttons of the form that open a window: each pressed, the window it opens walked and
    // closed.
    void pressButtons(QWidget *form, const QString &path, int depth)
    {
        QPointer<QWidget> alive(form);
        QStringList pressed;
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
            if (!isCommandButton(b) || formOf(b) != form || hasAncestor<QTabBar>(b, form) || hasAncestor<QLineEdit>(b, form)
                || hasAncestor<QAbstractSpinBox>(b, form) || hasAncestor<QComboBox>(b, form))
                continue;
            buttons << b;
        }
        for (const QPointer<QAbstractButton> &b : std::as_const(buttons)) {
            if (!alive || !b || !b->isVisible() || !b->isEnabled() || leftUnpressed(b))
                continue;
            const QString words = buttonWords(b);
            activate(form);
            told_.clear();
            QPointer<QAbstractButton> button(b);
            pressed << words;
            const bool opened = openAndVisit([button] {
                if (button)
                    QTest::mouseClick(button, Qt::LeftButton);
            },
                         [&](QWidget *opened) {
                             const QString caption = opened->windowTitle().isEmpty() ? words : opened->windowTitle();
                             visit(opened, caption, path + QStringLiteral(" › ") + words, depth + 1);
                         });
            if (!opened)
                pressed.last() += QStringLiteral(" (no window)");
            told_.clear();
        }
        qInfo().noquote() << QStringLiteral("buttons of %1: %2").arg(path, pressed.join(QStringLiteral(", ")));
    }

    // A master record's editor on a stored record: a figure each of its number fields rounds
    // (2.675 where it keeps two places or fewer, 1,000 elsewhere) saved with 保存退出 and read
    // back from the database as the rounded figure; before that a refused figure, which the save
    // refuses in the box's caption with nothing written.
    void saveAndReadBack(MasterRecordDialog *editor, const QString &path)
    {
        if (editor->CurrentId == 0 || !editor->BitBtn2 || !editor->BitBtn2->isVisible() || !editor->BitBtn2->isEnabled())
            return;
        auto *binder = editor->findChild<FieldBinder *>();
        if (!binder)
            return;
        const MasterSaveSpec &save = editor->saveSpec();
        struct Saved {
            MasterFieldSpec spec;
            QPointer<QLineEdit> box;
            QString typed;
            xh::Money value;
        };
        QList<Saved> fields;
        for (const MasterFieldSpec &spec : binder->specs()) {
            if (spec.kind != FieldKind::Number && spec.kind != FieldKind::Integer)
                continue;
            auto *box = qobject_cast<QLineEdit *>(binder->widget(spec.column));
            if (!box || !box->isEnabled() || box->isReadOnly())
                continue;
            if (!IsFigureBox(box)) {
                tally_.findings << QStringLiteral("%1 | field %2 (%3): bound as a number, no figure box").arg(path, spec.caption, spec.column);
                continue;
            }
            if (FigureRuleOf(box) != FigureRuleOfField(spec))
                tally_.findings << QStringLiteral("%1 | field %2 (%3): the box reads by another rule than its field").arg(path, spec.caption, spec.column);
            const FigureRule rule = FigureRuleOf(box);
            const QString typed = rule.places == 0 ? QStringLiteral("1,000") : rule.places <= 2 ? QStringLiteral("2.675") : QStringLiteral("1,000");
            fields << Saved{spec, box, typed, ReadTypedFigure(typed, rule).value};
        }
        if (fields.isEmpty())
            return;
        auto &db = session_.srv->db();
        const auto stored = [&](const MasterFieldSpec &spec) {
            return db.scalar(QStringLiteral("select %1 from %2 where %3=?1").arg(spec.writeName(), save.table, save.keyColumn),
                             {editor->CurrentId});
        };
        QPointer<MasterRecordDialog> alive(editor);
        // A refused figure: refused where it is, nothing written.
        {
            const Saved &first = fields.first();
            const QVariant before = stored(first.spec);
            bringForward(first.box);
            activate(editor);
            clickInto(first.box);
            replaceText(first.box, QStringLiteral("1,5"));
            told_.clear();
            QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
            QCoreApplication::processEvents();
            const QString refusal = TypedFigureRefusal(FigureCaptionOf(first.box), QStringLiteral("1,5"), FigureRuleOf(first.box));
            QStringList wrong;
            if (told_ != QStringList{refusal})
                wrong << QStringLiteral("told \"%1\" where \"%2\" is due").arg(told_.join(QStringLiteral(" / ")), refusal);
            if (!alive || !alive->isVisible())
                wrong << QStringLiteral("the editor closed");
            if (stored(first.spec) != before)
                wrong << QStringLiteral("%1 became %2").arg(first.spec.column, stored(first.spec).toString());
            if (!wrong.isEmpty())
                tally_.findings << QStringLiteral("%1 | field %2: \"1,5\" saved: %3").arg(path, first.spec.caption, wrong.join(QStringLiteral("; ")));
            if (!alive || !alive->isVisible())
                return;
        }
        for (const Saved &s : std::as_const(fields)) {
            if (!s.box)
                return;
            bringForward(s.box);
            activate(editor);
            clickInto(s.box);
            replaceText(s.box, s.typed);
        }
        told_.clear();
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (alive && alive->isVisible()) {
            tally_.findings << QStringLiteral("%1: 保存退出 with %2 kept the editor open; told: %3")
                                   .arg(path, fields.first().typed, told_.join(QStringLiteral(" / ")));
            return;
        }
        for (const Saved &s : std::as_const(fields)) {
            ++tally_.saved;
            const QVariant back = stored(s.spec);
            const std::optional<xh::Money> held = xh::Money::fromStored(back);
            if (!held || *held != s.value)
                tally_.findings << QStringLiteral("%1 | field %2 (%3): \"%4\" saved, read back %5, not %6")
                                       .arg(path, s.spec.caption, s.spec.column, s.typed, back.toString(), s.value.toString());
        }
    }
};

} // namespace figurewalk
