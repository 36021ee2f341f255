// The walk of every figure a user types into: every window of the menu bar opened through its
// own QAction as the administrator (a child window as its tab, a modal one while it is open),
// and every dialog and picker one of its buttons opens, one level down. In each, the walk finds
// by itself, by walking the widgets, what takes a figure:
// - a figure box (IsFigureBox) shown, enabled and not read-only: a box of a form or a dialog, or
//   a condition field of a query's conditions or a report's panel;
// - a column of a line grid that takes figures (BillLineGrid::takesFigures), on its first line;
// - a box that is no figure box yet holds a figure when the window opens ("0", "1", "0.00"): a
//   box that reads its figures its own way, which is a fault of its own.
// A grid with no line gets one as its user puts one in (fillGrid): the button beside it that
// adds lines pressed (新增, 选择, 引用); where the window asks first for a header field (请先选择
// 往来单位！, the focus sent to the box), a row of that box's own list taken (its drop-down, the
// first row, the next one while the picker then offers nothing); in the picker that opens the
// first row taken (ticked where the picker ticks, else double-clicked: into the basket of a
// product picker), then 确定. A picker's basket gets its line from the picker's own list.
// Into each field it types the nine texts of typedTexts() and leaves by Tab and, apart, by a
// click on a check box of the same window; the verdict is read from the field's own rule by the
// one reader (ReadTypedFigure): a figure taken shows as typed (a figure grouped in thousands in
// its plain form) and nothing is said; a cell's line then holds it, rounded as the column keeps
// it; any other text is refused at once in the box's caption (the column's title), exactly one
// message, the text kept and the focus back in the box. Every message is a real box, shown
// application-modal and answered on it (boxpresser.h), by Return and by a click in turn. Each
// field holding a text it refuses is left besides by Shift+Tab, Enter, a click on another cell, a
// click on a button that takes no focus (a save, a picker's 确定, else one that adds a line) and a
// picker's 确定: the client alive, the text kept where it was typed with the focus there, the
// refusal said once, nothing sent. Escape is pressed in the editor of every cell of every grid:
// the edit cancelled, the window open. Last, each window of the main window is closed by its
// tab's close button over a refused text: it goes without a word of it. A master record's editor opened on a
// record is then saved with figures its fields round and read back from the database, and a
// refused figure is shown to reach nothing. A bill (an entry form, or the editor of a stored
// bill) is saved the same way by its own save (Alt+S): first a refused figure in each of its
// figure boxes and in each figure column of its lines, the transport watched to show that no
// save went out; then a figure each field rounds in every one of them at once, the header
// fields the save asks for taken from their lists, and the bill's rows read back from the
// tables its kind names (BillKinds.h).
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
#include "client/foundation/helpers/ShareDM1.h"
#include "client/frames/bill/BillForm.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/conditions/ConditionDialog.h"
#include "client/frames/lookups/LookupBoxes.h"
#include "client/frames/lookups/LookupFrame.h"
#include "client/frames/records/FieldBinder.h"
#include "client/frames/records/MasterRecordDialog.h"
#include "client/frames/report/ReportFrame.h"
#include "client/shell/ChildTabBar.h"
#include "core/database.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"
#include "platform/transport/ServerConnection.h"

#include "boxpresser.h"
#include "listticks.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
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

// How a field is left: by Tab, or by a click on a check box of the window (every text typed);
// and, holding a text it refuses, by Shift+Tab, Enter, a click on another cell, a click on a
// button that takes no focus (a save, a picker's 确定, else one that adds a line) and a click on
// a picker's 确定 that takes it.
enum class Leave { Tab, Click, Backtab, Enter, OtherCell, NoFocusButton, Confirm };

inline QString leaveName(Leave how)
{
    switch (how) {
    case Leave::Tab:
        return QStringLiteral("Tab");
    case Leave::Click:
        return QStringLiteral("a click");
    case Leave::Backtab:
        return QStringLiteral("Shift+Tab");
    case Leave::Enter:
        return QStringLiteral("Enter");
    case Leave::OtherCell:
        return QStringLiteral("a click on another cell");
    case Leave::NoFocusButton:
        return QStringLiteral("a click on a button that takes no focus");
    case Leave::Confirm:
        return QStringLiteral("确定");
    }
    return {};
}

// The message boxes of the k-th case answered by Return (a key) or by a click on the button,
// in turn.
inline xh::test::AnsweredBy answeredBy(int k)
{
    return k % 2 == 0 ? xh::test::AnsweredBy::Key : xh::test::AnsweredBy::Click;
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
// exports, sends, saves, pages, starts a new bill over the lines put in, or otherwise acts on
// the books or the files rather than opening a window to look into.
inline bool leftUnpressed(const QAbstractButton *b)
{
    static const QRegularExpression acts(QStringLiteral(
        "退出|关闭|删除|审核|反审|审批|打印|预览|导出|发送|保存|确定|取消|作废|全清|全选|刷新|备份|恢复|上传|下载|注销|还原|"
        "初始化|重置|清除|清空|首页|上页|下页|尾页|上一|下一|前一|后一|第一|最后|确认|通过|回退|退回|撤销|结束|完成|中止|终止|"
        "启用|停用|禁用|复制|导入|执行|升级|同步|登录|登陆|锁定|计算器|帮助|返回|生成|转为|转入|转出|应用|[Ee]xcel|全部|新单"));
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
    int lines = 0;          // lines put into empty grids as the user puts them
    int bills = 0;          // bills saved and read back
    int unsent = 0;         // refused figures shown to reach no save
    int tabOntoButton = 0;  // refusals left to the button Tab went to
    int refusedLeft = 0;    // refused texts left by Shift+Tab, Enter, another cell or a button
    int escapes = 0;        // cell editors Escape cancelled
    int closedByTab = 0;    // windows closed by their tab's close button over a refused text
    QStringList unreached;  // what the walk could not type into, and why
    QStringList findings;   // what went otherwise than the rule
    QStringList doubts;     // rules that look unlike what the field keeps
    QStringList notes;      // windows that came unasked, and the like
    QStringList coverage;   // each window walked with the inputs found in it
    QStringList linesPut;   // each grid given a line, and how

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
        entryItem_ = entry.item;
        const bool came = openAndVisit([action] { action->trigger(); },
                                       [&](QWidget *form) { visit(form, entry.caption, entry.caption, 0); });
        if (!came)
            tally_.findings << QStringLiteral("%1: the entry showed no window; told: %2").arg(entry.caption, told_.join(QStringLiteral(" / ")));
    }

    // A line put into the grid of the form as its user puts one (fillGrid): empty when the grid
    // has one, else what stood in the way. The form is one the walk keeps open meanwhile.
    QString putLine(QWidget *form, BillLineGrid *grid)
    {
        QPointer<QWidget> alive(form);
        walking_ << form;
        const auto walked = qScopeGuard([&] {
            walking_.removeAll(QPointer<QWidget>());
            walking_.removeAll(alive);
        });
        activate(form);
        return fillGrid(form, grid, form->windowTitle());
    }

    // Handed each picker a line is put in through while it is open: as it offers its rows
    // (taken false), and again with its first row taken (taken true) where that leaves it open
    // (into a basket), before its 确定.
    std::function<void(QWidget *picker, bool taken)> onPicker;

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
    QList<QStringList> inputsOf_;     // the inputs found in each window being walked
    QString entryItem_;               // the menu item whose window is walked
    int figuresTyped_ = 0;            // the figures typed for the bills' saves so far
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
        // A message box is the answerer's: pressed on by the test tools once it is up.
        if (!modal || !modal->isVisible() || qobject_cast<QMessageBox *>(modal))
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
            if (!modal || !modal->isVisible() || shownBefore.contains(modal) || qobject_cast<QMessageBox *>(modal))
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
        return FormOfWidget(w) == form && w->isVisible() && w->isEnabled();
    }

    void visit(QWidget *form, const QString &caption, const QString &path, int depth)
    {
        const QString formClass = xh::test::widgetClass(form);
        const QString key = QStringLiteral("%1|%2|%3").arg(formClass, form->objectName(), caption);
        QPointer<QWidget> alive(form);
        walking_ << form;
        const auto walked = qScopeGuard([&] {
            walking_.removeAll(QPointer<QWidget>());
            walking_.removeAll(alive);
        });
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
        ++tally_.windows;
        inputsOf_.append(QStringList());
        QElapsedTimer clock;
        clock.start();
        const int inputsBefore = tally_.inputs();
        activate(form);
        if (!xh::test::runQueuedWork())
            tally_.notes << QStringLiteral("%1: the queue did not run through").arg(path);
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
        if (alive)
            if (auto *bill = qobject_cast<BillForm *>(form))
                saveBill(bill, path);
        // Last, a window of the main window is closed by its tab (it goes then).
        if (alive && depth == 0)
            closeByItsTab(form, path);
        const QStringList inputs = inputsOf_.takeLast();
        tally_.coverage << QStringLiteral("%1 (%2): %3 inputs%4")
                               .arg(path, formClass)
                               .arg(inputs.size())
                               .arg(inputs.isEmpty() ? QString() : QStringLiteral(": ") + inputs.join(QStringLiteral("; ")));
        qInfo().noquote() << QStringLiteral("window: %1 (%2): %3 inputs, %4 with the windows it opened, %5 ms")
                                 .arg(path, key)
                                 .arg(inputs.size())
                                 .arg(tally_.inputs() - inputsBefore)
                                 .arg(clock.elapsed());
    }

    // An input found in the window being walked, for the coverage report.
    void noteInput(const QString &field)
    {
        if (!inputsOf_.isEmpty())
            inputsOf_.last() << field;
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
        QList<QPointer<BillLineGrid>> grids;
        for (BillLineGrid *g : form->findChildren<BillLineGrid *>())
            grids << g;
        for (const QPointer<BillLineGrid> &grid : std::as_const(grids)) {
            if (!alive || !grid || done.contains(grid) || !typeable(grid, form))
                continue;
            done.insert(grid);
            // A grid only shown (a viewer's lines) takes no typing: no input.
            if (grid->editTriggers() == QAbstractItemView::NoEditTriggers)
                continue;
            QList<int> columns;
            for (int c = 0; c < grid->lineColumns().size(); ++c)
                if (grid->takesFigures(c) && !grid->isColumnHidden(c) && grid->columnWidth(c) > 0)
                    columns << c;
            if (columns.isEmpty())
                continue;
            const QString noLine = lineCount(grid) == 0 ? fillGrid(form, grid, path) : QString();
            for (const int c : std::as_const(columns))
                if (alive && grid)
                    walkColumn(grid, c, form, path, noLine);
            if (alive && grid)
                escapeEveryEditor(form, grid, path);
        }
    }

    static int lineCount(const BillLineGrid *g)
    {
        return g && g->dataSet() ? g->dataSet()->recordCount() : 0;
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

    // --- Lines put in as the user puts them ------------------------------------------------

    // The registry of the form's lookup boxes that runs box; nullptr for a box of none.
    static LookupBoxes *registryOf(QWidget *form, const QComboBox *box)
    {
        for (LookupBoxes *l : form->findChildren<LookupBoxes *>())
            if (l->has(box))
                return l;
        return nullptr;
    }

    // The lookup box of the form that w lies in (the box's own line edit has the focus), or
    // nullptr.
    static QComboBox *lookupBoxAt(QWidget *form, QWidget *w)
    {
        for (QWidget *p = w; p && p != form; p = p->parentWidget())
            if (auto *box = qobject_cast<QComboBox *>(p); box && registryOf(form, box))
                return box;
        return nullptr;
    }

    // A row of a lookup box's own list taken as the user takes it: the box clicked into (a name
    // in it emptied, so that the list offers every row again), its list dropped down (F4), Down
    // pressed past the rows of avoid, Enter. The id of the row taken; 0 when the list offered
    // none but those (or none at all).
    qint64 takeLookupRow(QWidget *form, QComboBox *box, const QSet<qint64> &avoid)
    {
        LookupBoxes *registry = registryOf(form, box);
        if (!registry || registry->kind(box) == LookupKind::Tree || !box->lineEdit())
            return 0;
        QPointer<QComboBox> alive(box);
        activate(form);
        bringForward(box);
        if (!box->isVisible() || !box->isEnabled())
            return 0;
        if (QApplication::focusWidget() != box->lineEdit())
            QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        if (!alive)
            return 0;
        if (!box->currentText().isEmpty()) {
            QTest::keyClick(box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        }
        if (alive && !registry->isOpen(box))
            QTest::keyClick(box, Qt::Key_F4);
        if (!alive || !registry->isOpen(box))
            return 0;
        LookupFrame *frame = registry->frameOf(box);
        std::optional<std::pair<qint64, QString>> choice = frame->currentChoice();
        for (int moves = 0; choice && avoid.contains(choice->first) && moves < 60; ++moves) {
            QTest::keyClick(box, Qt::Key_Down);
            const auto next = frame->currentChoice();
            choice = next && next->first != choice->first ? next : std::nullopt; // the last row passed
        }
        if (!choice || avoid.contains(choice->first)) {
            QTest::keyClick(box, Qt::Key_Escape);
            return 0;
        }
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        return alive && registry->id(box) == choice->first ? choice->first : 0;
    }

    // A command button of the window whose words begin so, shown and enabled; nullptr for none.
    static QAbstractButton *buttonOf(QWidget *form, const QString &words)
    {
        for (QAbstractButton *b : form->findChildren<QAbstractButton *>())
            if (IsCommandButton(b) && typeable(b, form) && buttonWords(b).startsWith(words))
                return b;
        return nullptr;
    }

    // The list of rows a picker offers: of its shown lists (no tree of categories, no line grid
    // such as a basket) the one of most rows; nullptr when none has a row.
    static QAbstractItemView *rowsOffered(QWidget *picker)
    {
        QAbstractItemView *rows = nullptr;
        for (QAbstractItemView *view : picker->findChildren<QAbstractItemView *>()) {
            if (!typeable(view, picker) || qobject_cast<BillLineGrid *>(view) || qobject_cast<QTreeView *>(view) || !view->model())
                continue;
            if (view->model()->rowCount() > 0 && (!rows || view->model()->rowCount() > rows->model()->rowCount()))
                rows = view;
        }
        return rows;
    }

    enum class Choice { NoPicker, Taken, NoRows };

    // In a picker: its first row taken as the user takes it, ticked where the list ticks (its
    // check box clicked), else double-clicked (a product picker puts it into its basket); then
    // 确定 where the picker is still open. The picker is one of the windows being walked
    // meanwhile, so that nothing takes it for a stray.
    Choice chooseFirstRow(QWidget *picker)
    {
        QPointer<QWidget> alive(picker);
        walking_ << picker;
        const auto gone = qScopeGuard([&] {
            walking_.removeAll(QPointer<QWidget>());
            walking_.removeAll(alive);
        });
        activate(picker);
        if (!xh::test::runQueuedWork() || !alive)
            return Choice::NoPicker;
        QAbstractItemView *rows = rowsOffered(picker);
        if (onPicker)
            onPicker(picker, false);
        if (!rows || !alive)
            return Choice::NoRows;
        const QModelIndex first = rows->model()->index(0, 0);
        rows->scrollTo(first);
        if (rows->model()->flags(first) & Qt::ItemIsUserCheckable)
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, xh::test::checkBoxOfRow(rows, 0));
        else
            xh::test::doubleClick(rows->viewport(), rows->visualRect(firstShownCell(rows)).center());
        if (!alive || !alive->isVisible())
            return Choice::Taken;
        if (onPicker) {
            static_cast<void>(xh::test::runQueuedWork());
            onPicker(picker, true);
        }
        if (QAbstractButton *ok = buttonOf(picker, QStringLiteral("确定")))
            QTest::mouseClick(ok, Qt::LeftButton);
        return Choice::Taken;
    }

    // The first cell of the first row a click reaches: its first shown column after the first
    // (which may hold the row's tick), else the first.
    static QModelIndex firstShownCell(QAbstractItemView *view)
    {
        const QAbstractItemModel *model = view->model();
        for (int column = 1; column < model->columnCount(); ++column)
            if (!view->visualRect(model->index(0, column)).isEmpty())
                return model->index(0, column);
        return model->index(0, 0);
    }

    // The buttons of the form that add lines (新增, 选择, 引用), nearest the grid first.
    static QList<QPointer<QAbstractButton>> addButtonsNear(QWidget *form, BillLineGrid *grid)
    {
        static const QRegularExpression adds(QStringLiteral("^(新增|增加|添加|选择|引用)"));
        const QRect at(grid->mapToGlobal(QPoint(0, 0)), grid->size());
        const auto distance = [&](const QAbstractButton *b) {
            const QPoint c = b->mapToGlobal(b->rect().center());
            const int dx = c.x() < at.left() ? at.left() - c.x() : c.x() > at.right() ? c.x() - at.right() : 0;
            const int dy = c.y() < at.top() ? at.top() - c.y() : c.y() > at.bottom() ? c.y() - at.bottom() : 0;
            return dx * dx + dy * dy;
        };
        QList<QAbstractButton *> found;
        for (QAbstractButton *b : form->findChildren<QAbstractButton *>())
            if (IsCommandButton(b) && typeable(b, form) && adds.match(buttonWords(b)).hasMatch() && !hasAncestor<QAbstractItemView>(b, form))
                found << b;
        std::stable_sort(found.begin(), found.end(), [&](const QAbstractButton *a, const QAbstractButton *b) { return distance(a) < distance(b); });
        QList<QPointer<QAbstractButton>> out;
        for (QAbstractButton *b : std::as_const(found))
            out << b;
        return out;
    }

    // A line put into an empty grid as its user puts one. In a picker with a list, a row of the
    // list double-clicked into its basket. Else the buttons beside the grid that add lines, the
    // nearest first, each pressed with the focus in the grid; in the picker it opens the first row
    // taken (chooseFirstRow). Where the press sends the focus to a header box (the bill asks for
    // its partner, its warehouse first), a row of that box's list is taken and the button pressed
    // again; where the picker then offers no row (a partner with no open item, a warehouse with
    // no stock), the box's next row. Empty when the grid got a line; else what stood in the way.
    QString fillGrid(QWidget *form, BillLineGrid *grid, const QString &path)
    {
        QPointer<BillLineGrid> g(grid);
        QPointer<QWidget> alive(form);
        QStringList steps; // what was done, for the report
        const auto filled = [&] { return lineCount(g) > 0; };
        const auto done = [&](const QString &why) {
            if (!filled())
                return why.isEmpty() ? QStringLiteral("no line came") : why;
            ++tally_.lines;
            tally_.linesPut << QStringLiteral("%1 › %2: %3").arg(path, grid->objectName(), steps.join(QStringLiteral(", ")));
            return QString();
        };
        if (buttonOf(form, QStringLiteral("确定")))
            if (QAbstractItemView *rows = rowsOffered(form)) {
                QPointer<QAbstractItemView> list(rows);
                openAndVisit([list] {
                    if (list && list->model()->rowCount() > 0)
                        xh::test::doubleClick(list->viewport(), list->visualRect(firstShownCell(list)).center());
                },
                             [this](QWidget *came) { tally_.notes << QStringLiteral("%1 came from a double click on a row").arg(came->windowTitle()); });
                steps << QStringLiteral("a row of the list double-clicked into the basket");
                if (filled() || !alive || !g)
                    return done(QString());
            }
        const QList<QPointer<QAbstractButton>> adds = addButtonsNear(form, grid);
        if (adds.isEmpty())
            return QStringLiteral("no button beside it adds a line");
        QStringList why;
        QHash<QComboBox *, QSet<qint64>> tried; // the rows of each box taken so far
        QPointer<QComboBox> asked;               // the header box the button asked for
        int presses = 0;
        for (int i = 0; i < adds.size() && !filled() && alive && g && presses < 16; ++presses) {
            const QPointer<QAbstractButton> button = adds.at(i);
            if (!button || !typeable(button, form)) {
                ++i;
                continue;
            }
            // The focus in the grid, as the user's click on it puts it there: where it is after the
            // press is where the button sent it.
            activate(form);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->rect().center());
            told_.clear();
            Choice choice = Choice::NoPicker;
            QString picker;
            openAndVisit([button] {
                if (button)
                    QTest::mouseClick(button, Qt::LeftButton);
            },
                         [&](QWidget *came) {
                             picker = came->windowTitle();
                             choice = chooseFirstRow(came);
                         });
            const QStringList said = told_;
            told_.clear();
            steps << QStringLiteral("%1 pressed%2").arg(buttonWords(button),
                                                       choice == Choice::NoPicker ? (said.isEmpty() ? QString() : QStringLiteral(" (told \"%1\")").arg(said.join(QStringLiteral(" / "))))
                                                       : choice == Choice::NoRows ? QStringLiteral(" (%1 offered no row)").arg(picker)
                                                                                  : QStringLiteral(" (first row of %1 taken)").arg(picker));
            if (filled() || !alive || !g)
                break;
            if (QComboBox *box = lookupBoxAt(form, QApplication::focusWidget())) {
                asked = box; // told to choose it first
            } else if (choice != Choice::NoRows || !asked) {
                why << QStringLiteral("%1: %2").arg(buttonWords(button),
                                                    choice == Choice::NoRows   ? QStringLiteral("%1 offered no row").arg(picker)
                                                    : !said.isEmpty()          ? QStringLiteral("told \"%1\"").arg(said.join(QStringLiteral(" / ")))
                                                    : choice == Choice::Taken ? QStringLiteral("a row of %1 taken, no line added").arg(picker)
                                                                              : QStringLiteral("nothing came"));
                ++i;
                asked = nullptr;
                continue;
            }
            if (const qint64 now = registryOf(form, asked)->id(asked))
                tried[asked] << now;
            const qint64 taken = takeLookupRow(form, asked, tried.value(asked));
            if (taken != 0)
                steps << QStringLiteral("a row of %1 taken (%2)").arg(asked->objectName(), asked->currentText());
            if (taken == 0) {
                why << QStringLiteral("%1: no row of %2 (%3 tried) gave a line; told \"%4\"")
                           .arg(buttonWords(button), asked->objectName())
                           .arg(tried.value(asked).size())
                           .arg(said.join(QStringLiteral(" / ")));
                ++i;
                asked = nullptr;
            }
        }
        return done(why.join(QStringLiteral("; ")));
    }

    // What the window system does after a field was left waited for: under a window manager a
    // window comes back active a moment after a box over it went (offscreen the test tools give
    // it back at once), so that the focus is somewhere before the walk looks where it is.
    static void settle()
    {
        static_cast<void>(QTest::qWaitFor(
            [] {
                // A box just gone may hold the focus until the window system says so.
                const QWidget *focus = QApplication::focusWidget();
                return focus && focus->isVisible() && !qobject_cast<const QMessageBox *>(focus->window());
            },
            5000));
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
        noteInput(field);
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
            int k = 0;
            for (const QString &typed : typedTexts()) {
                const xh::test::AnswerBoxesBy by(answeredBy(k++));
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
                WritesWatch watch;
                told_.clear();
                replaceText(e, typed);
                const QString asTyped = e->text();
                if (how == Leave::Tab)
                    QTest::keyClick(e, Qt::Key_Tab);
                else
                    QTest::mouseClick(target, Qt::LeftButton, {}, clickPoint(target));
                QCoreApplication::processEvents();
                settle();
                ++tally_.cases;
                if (!e)
                    return;
                const QStringList said = told_;
                QWidget *focus = QApplication::focusWidget();
                const QString left = e->text();
                const QString at = QStringLiteral("%1 | %2 | \"%3\" left by %4").arg(path, field, typed, leaveName(how));
                if (figureBox) {
                    QString wrong = boxVerdict(typed, rule, caption, asTyped, left, said, focus, e, how);
                    if (!watch.sent.isEmpty() && !ReadTypedFigure(typed, rule).taken())
                        wrong += (wrong.isEmpty() ? QString() : QStringLiteral("; ")) + QStringLiteral("sent %1").arg(watch.sent.join(QStringLiteral(", ")));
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
        if (figureBox && e)
            leaveRefusedEveryWay(form, path, field, caption, rule, e, nullptr, -1);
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
        if (how == Leave::Tab && focus != box && IsCommandButton(focus)) {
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

    // The editor of the column's cell on the first line opened as the user opens it: the cell
    // clicked, F2. nullptr when none opens there (an editor opened elsewhere closed again).
    // A click on the cell that is current already would open its editor by itself once the
    // double-click interval is over, whenever that is: the cell is clicked only when another is
    // current, and when it is current but the focus is elsewhere, another cell of the line is
    // clicked first.
    QLineEdit *openCellEditor(QWidget *form, BillLineGrid *g, int column)
    {
        activate(form);
        if (g->isEditing() && g->isAncestorOf(QApplication::focusWidget()))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        const QModelIndex index = g->lineModel()->index(0, column);
        g->scrollTo(index);
        const auto click = [g](const QModelIndex &cell) { QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center()); };
        if (g->currentIndex() == index && !g->hasFocus())
            for (int other = 0; other < g->lineModel()->columnCount(); ++other)
                if (other != column && !g->visualRect(g->lineModel()->index(0, other)).isEmpty()) {
                    click(g->lineModel()->index(0, other));
                    break;
                }
        if (g->currentIndex() != index)
            click(index);
        if (g->isEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(g, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (g->isEditing() && editor && g->currentIndex() == index)
            return editor;
        if (g->isEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        return nullptr;
    }

    // The nine texts typed into the column's cell of the first line, the cell left by Tab and
    // by a click.
    void walkColumn(QPointer<BillLineGrid> g, int column, QWidget *form, const QString &path, const QString &noLine)
    {
        const LineColumn col = g->lineColumns().at(column);
        const QString field = QStringLiteral("column %1 (%2)").arg(col.title, col.field);
        // The rule of the first line's cell: its line's where the column's depends on it.
        const FigureRule rule = g->FigureRuleOfCell(0, column);
        ++tally_.columns;
        noteInput(field);
        if (const QString doubt = doubtfulRule(xh::test::widgetClass(form), col.field, rule); !doubt.isEmpty())
            tally_.doubts << QStringLiteral("%1 | %2: %3").arg(path, field, doubt);
        xh::data::ClientDataSet *ds = g->dataSet();
        if (!ds || ds->recordCount() == 0) {
            tally_.unreached << QStringLiteral("%1 | %2: the grid has no line (%3)").arg(path, field, noLine);
            return;
        }
        const int f = ds->fieldIndex(col.field);
        const int row = 0;
        // A cell its line keeps from typing (an outsourcing price of an item made in-house) is
        // read-only there, as a grey column is: no input on this line.
        if (!g->takesFiguresAt(row, column)) {
            tally_.notes << QStringLiteral("%1 | %2: read-only on the first line").arg(path, field);
            return;
        }
        for (const Leave how : {Leave::Tab, Leave::Click}) {
            QWidget *target = how == Leave::Click ? clickTarget(form, g) : nullptr;
            if (how == Leave::Click && !target) {
                tally_.unreached << QStringLiteral("%1 | %2: nothing to click on to leave it").arg(path, field);
                continue;
            }
            const bool toggles = qobject_cast<QCheckBox *>(target);
            int k = 0;
            for (const QString &typed : typedTexts()) {
                const xh::test::AnswerBoxesBy by(answeredBy(k++));
                if (!g || !g->isVisible() || ds->recordCount() == 0)
                    return;
                QLineEdit *editor = openCellEditor(form, g, column);
                if (!editor) {
                    tally_.unreached << QStringLiteral("%1 | %2: no editor opens on the first line").arg(path, field);
                    return;
                }
                QPointer<QLineEdit> ed(editor);
                const QVariant before = ds->valueAt(row, f);
                const QString beforeText = g->shownText(row, column);
                WritesWatch watch;
                told_.clear();
                replaceText(ed, typed);
                const QString asTyped = ed->text();
                if (how == Leave::Tab)
                    QTest::keyClick(ed, Qt::Key_Tab);
                else
                    QTest::mouseClick(target, Qt::LeftButton, {}, clickPoint(target));
                QCoreApplication::processEvents();
                settle();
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
                    if (!watch.sent.isEmpty())
                        wrong << QStringLiteral("sent %1").arg(watch.sent.join(QStringLiteral(", ")));
                }
                if (!wrong.isEmpty())
                    tally_.findings << QStringLiteral("%1 | %2 | \"%3\" left by %4: %5")
                                           .arg(path, field, typed, leaveName(how), wrong.join(QStringLiteral("; ")));
                // Back as it was: an open editor dropped (Esc), a figure taken typed over again.
                if (g->isEditing() && QApplication::focusWidget())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                if (g && ds->recordCount() > row && ds->valueAt(row, f) != before) {
                    if (QLineEdit *again = openCellEditor(form, g, column)) {
                        replaceText(again, beforeText);
                        QTest::keyClick(again, Qt::Key_Return);
                    }
                    if (g && g->isEditing() && QApplication::focusWidget())
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                }
                if (toggles && target && target->isVisible() && target->isEnabled())
                    QTest::mouseClick(target, Qt::LeftButton, {}, clickPoint(target));
                told_.clear();
            }
        }
        if (g && g->isVisible() && ds->recordCount() > row)
            leaveRefusedEveryWay(form, path, field, col.title, rule, nullptr, g, column);
    }

    // --- Refused texts left every other way, Escape, the tab's close button -----------------

    // The calls that write, watched while it lives.
    struct WritesWatch {
        QStringList sent;
        WritesWatch()
        {
            ShareDM1->ShareConn().setCallObserver([this](const QString &method, const QJsonArray &) {
                if (writes(method))
                    sent << method;
            });
        }
        ~WritesWatch() { ShareDM1->ShareConn().setCallObserver({}); }
        WritesWatch(const WritesWatch &) = delete;
        WritesWatch &operator=(const WritesWatch &) = delete;
    };

    // The k-th of the typed texts the rule refuses, in turn; empty when it refuses none.
    static QString refusedText(const FigureRule &rule, int k)
    {
        QStringList refused;
        for (const QString &t : typedTexts())
            if (!ReadTypedFigure(t, rule).taken())
                refused << t;
        return refused.isEmpty() ? QString() : refused.at(k % refused.size());
    }

    // A button of the window that takes no focus on a click and decides what the field holds: its
    // save or its 确定 where it has one, else one that adds a line.
    static QAbstractButton *noFocusButton(QWidget *form)
    {
        static const QRegularExpression saves(QStringLiteral("^(保存|确定)"));
        static const QRegularExpression adds(QStringLiteral("^(新增|增加|添加)"));
        QAbstractButton *adding = nullptr;
        for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
            if (!qobject_cast<QToolButton *>(b) || (b->focusPolicy() & Qt::ClickFocus) || !typeable(b, form)
                || hasAncestor<QAbstractItemView>(b, form) || hasAncestor<QTabBar>(b, form))
                continue;
            const QString words = buttonWords(b);
            if (saves.match(words).hasMatch())
                return b;
            if (!adding && adds.match(words).hasMatch())
                adding = b;
        }
        return adding;
    }

    // A picker's (a dialog's) 确定 that takes the focus on a click; nullptr for none.
    static QAbstractButton *confirmButton(QWidget *form)
    {
        if (!qobject_cast<QDialog *>(form))
            return nullptr;
        QAbstractButton *ok = buttonOf(form, QStringLiteral("确定"));
        return ok && (ok->focusPolicy() & Qt::ClickFocus) ? ok : nullptr;
    }

    // Where a click on another cell falls, in the form's coordinates: for a cell, the first line's
    // cell of another shown column of its grid; for a box, the first line's cell of a grid of its
    // window.
    static std::optional<QPoint> otherCell(QWidget *form, BillLineGrid *grid, int column)
    {
        QList<BillLineGrid *> grids;
        if (grid)
            grids << grid;
        else
            for (BillLineGrid *g : form->findChildren<BillLineGrid *>())
                if (typeable(g, form) && lineCount(g) > 0)
                    grids << g;
        for (BillLineGrid *g : std::as_const(grids))
            for (int c = 0; c < g->lineModel()->columnCount(); ++c)
                if (c != column && !g->isColumnHidden(c) && g->columnWidth(c) > 0) {
                    const QRect r = g->visualRect(g->lineModel()->index(0, c));
                    if (!r.isEmpty() && g->viewport()->rect().contains(r.center()))
                        return g->viewport()->mapTo(form, r.center());
                }
        return std::nullopt;
    }

    // A field (a box, or the column's cell of the first line) holding a text its rule refuses,
    // left by Shift+Tab, Enter, a click on another cell, a click on a button that takes no focus
    // and a click on a picker's 确定, one refused text each, the boxes answered by Return and by a
    // click in turn: the client alive and its window open, the refusal said where the field was
    // left (a button that adds a line may act without it), the text kept where it was typed with
    // the focus there, a cell's line as it was, and nothing sent.
    void leaveRefusedEveryWay(QWidget *form, const QString &path, const QString &field, const QString &caption, const FigureRule &rule,
                              QLineEdit *box, BillLineGrid *grid, int column)
    {
        QPointer<QWidget> alive(form);
        QPointer<QLineEdit> b(box);
        QPointer<BillLineGrid> g(grid);
        const QString old = box ? box->text() : QString();
        QList<Leave> ways{Leave::Backtab, Leave::Enter};
        if (otherCell(form, grid, column))
            ways << Leave::OtherCell;
        if (noFocusButton(form))
            ways << Leave::NoFocusButton;
        if (confirmButton(form))
            ways << Leave::Confirm;
        int k = 0;
        for (const Leave how : std::as_const(ways)) {
            const QString typed = refusedText(rule, k);
            const bool byKey = answeredBy(k) == xh::test::AnsweredBy::Key;
            const xh::test::AnswerBoxesBy by(answeredBy(k++));
            if (typed.isEmpty() || !alive || !alive->isVisible() || (box && !b) || (grid && (!g || lineCount(g) == 0)))
                return;
            activate(form);
            QPointer<QLineEdit> e;
            if (b) {
                bringForward(b);
                clickInto(b);
                if (QApplication::focusWidget() == b.data())
                    e = b;
            } else {
                e = openCellEditor(form, g, column);
            }
            if (!e) {
                tally_.unreached << QStringLiteral("%1 | %2: not open for typing as it is left by %3").arg(path, field, leaveName(how));
                return;
            }
            const xh::data::ClientDataSet *ds = g ? g->dataSet() : nullptr;
            const int f = ds ? ds->fieldIndex(g->fieldAt(column)) : -1;
            const QVariant before = ds ? ds->valueAt(0, f) : QVariant();
            QString button;
            WritesWatch watch;
            told_.clear();
            replaceText(e, typed);
            switch (how) {
            case Leave::Backtab:
                QTest::keyClick(e, Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case Leave::Enter:
                QTest::keyClick(e, Qt::Key_Return);
                break;
            case Leave::OtherCell:
                if (const auto at = otherCell(form, g, column))
                    if (QWidget *under = form->childAt(*at))
                        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(form, *at));
                break;
            case Leave::NoFocusButton:
            case Leave::Confirm:
                if (QAbstractButton *pressed = how == Leave::Confirm ? confirmButton(form) : noFocusButton(form)) {
                    button = buttonWords(pressed);
                    QTest::mouseClick(pressed, Qt::LeftButton);
                }
                break;
            case Leave::Tab:
            case Leave::Click:
                break;
            }
            if (!xh::test::runQueuedWork())
                tally_.notes << QStringLiteral("%1: the queue did not run through").arg(path);
            // A window the button opened and the walk closed (a picker) leaves no window active
            // offscreen: the window is given back as a window manager gives it back.
            if (alive && alive->isVisible() && !QApplication::activeWindow())
                activate(form);
            settle();
            ++tally_.cases;
            const QStringList said = told_;
            const QString refusal = TypedFigureRefusal(caption, typed, rule);
            QWidget *focus = QApplication::focusWidget();
            QStringList wrong;
            // A button that adds a line acts as it does (it may open its picker first); every
            // other way of leaving refuses the text at once.
            const bool adding = how == Leave::NoFocusButton && !button.startsWith(QStringLiteral("保存"))
                                && !button.startsWith(QStringLiteral("确定"));
            // Shift+Tab or Enter out of a box onto a command button (the save the last box's Enter
            // goes on to) leaves the text for the button to decide, as Tab does.
            const bool ontoButton = b && (how == Leave::Backtab || how == Leave::Enter) && focus != e.data() && IsCommandButton(focus);
            // Enter that does not leave a box (a dialog of no default button) leaves it as it is.
            const bool stayed = b && how == Leave::Enter && focus == e.data() && said.isEmpty();
            if (!alive || !alive->isVisible())
                wrong << QStringLiteral("the window closed");
            if (ontoButton) {
                if (!said.isEmpty() && said != QStringList{refusal})
                    wrong << QStringLiteral("said \"%1\"").arg(said.join(QStringLiteral(" / ")));
            } else if (adding) {
                // It may ask for what a line needs first (请先选择往来单位！) and send the focus
                // there: offscreen the field is left at once and refuses its text, last; under a
                // window manager the window is active again only after the focus was sent on, and
                // the field keeps its text for the save to refuse. Never a word of its own but its
                // refusal.
                for (const QString &word : said)
                    if (word.contains(caption) && word != refusal)
                        wrong << QStringLiteral("said \"%1\" where \"%2\" is due").arg(word, refusal);
            } else if (!stayed && said != QStringList{refusal}) {
                wrong << (said.isEmpty() ? QStringLiteral("nothing said") : QStringLiteral("said \"%1\"").arg(said.join(QStringLiteral(" / "))))
                             + QStringLiteral(" where \"%1\" is due").arg(refusal);
            }
            if (!e)
                wrong << QStringLiteral("the editor is gone");
            else if (e->text() != typed)
                wrong << QStringLiteral("it shows \"%1\"").arg(e->text());
            // A button that asked for something first may have sent the focus to it.
            const bool sentOn = adding && !said.isEmpty() && said.constFirst() != refusal;
            if (e && !ontoButton && !sentOn && focus != e.data())
                wrong << QStringLiteral("the focus went to %1").arg(described(focus));
            if (g && (!g->isEditing() || !e))
                wrong << QStringLiteral("the cell's editor was closed");
            if (ds && g && (lineCount(g) == 0 || ds->valueAt(0, f) != before))
                wrong << QStringLiteral("the line holds %1, was %2")
                             .arg(lineCount(g) ? ds->valueAt(0, f).toString() : QStringLiteral("nothing"), before.toString());
            if (!watch.sent.isEmpty())
                wrong << QStringLiteral("sent %1").arg(watch.sent.join(QStringLiteral(", ")));
            if (wrong.isEmpty())
                ++tally_.refusedLeft;
            else
                tally_.findings << QStringLiteral("%1 | %2 | \"%3\" left by %4%5, answered by %6: %7")
                                       .arg(path, field, typed, leaveName(how), button.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(button),
                                            byKey ? QStringLiteral("Return") : QStringLiteral("a click"), wrong.join(QStringLiteral("; ")));
            // Back as it was: the editor dropped, the box's text typed again.
            if (!alive)
                return;
            if (g && g->isEditing() && QApplication::focusWidget())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            if (b) {
                clickInto(b);
                if (QApplication::focusWidget() == b.data())
                    replaceText(b, old);
            }
            told_.clear();
        }
    }

    // Escape in the editor of every cell of the first line that takes typing: the edit cancelled
    // (the editor closed, the line as it was), nothing said nor sent, the window open.
    void escapeEveryEditor(QWidget *form, BillLineGrid *grid, const QString &path)
    {
        QPointer<QWidget> alive(form);
        QPointer<BillLineGrid> g(grid);
        // The cell current before, clicked again after (its button, if it has one, shows again).
        const QPersistentModelIndex was = grid->currentIndex();
        const auto back = qScopeGuard([&] {
            if (alive && g && was.isValid() && g->currentIndex() != was && !g->isEditing()) {
                g->scrollTo(was);
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(was).center());
            }
        });
        for (int c = 0; g && c < g->lineColumns().size(); ++c) {
            if (!alive || !alive->isVisible() || !g || lineCount(g) == 0)
                return;
            if (!g->cellEditable(0, c) || g->isColumnHidden(c) || g->columnWidth(c) <= 0)
                continue;
            const LineColumn col = g->lineColumns().at(c);
            const QString field = QStringLiteral("column %1 (%2)").arg(col.title, col.field);
            const int f = g->dataSet()->fieldIndex(col.field);
            const QVariant before = g->dataSet()->valueAt(0, f);
            QWidget *editor = openAnyCellEditor(form, g, c);
            if (!editor) {
                tally_.unreached << QStringLiteral("%1 | %2: no editor opens for Escape").arg(path, field);
                continue;
            }
            WritesWatch watch;
            told_.clear();
            if (auto *line = qobject_cast<QLineEdit *>(editor))
                replaceText(line, g->takesFigures(c) ? QStringLiteral("1,5") : QStringLiteral("门头"));
            QTest::keyClick(editor, Qt::Key_Escape);
            if (!xh::test::runQueuedWork())
                tally_.notes << QStringLiteral("%1: the queue did not run through").arg(path);
            ++tally_.cases;
            QStringList wrong;
            if (!alive || !alive->isVisible())
                wrong << QStringLiteral("the window closed");
            else if (!g || g->isEditing())
                wrong << QStringLiteral("the editor is still open");
            if (g && lineCount(g) > 0 && g->dataSet()->valueAt(0, f) != before)
                wrong << QStringLiteral("the line holds %1, was %2").arg(g->dataSet()->valueAt(0, f).toString(), before.toString());
            if (!told_.isEmpty())
                wrong << QStringLiteral("said \"%1\"").arg(told_.join(QStringLiteral(" / ")));
            if (!watch.sent.isEmpty())
                wrong << QStringLiteral("sent %1").arg(watch.sent.join(QStringLiteral(", ")));
            if (wrong.isEmpty())
                ++tally_.escapes;
            else
                tally_.findings << QStringLiteral("%1 | %2: Escape in its editor: %3").arg(path, field, wrong.join(QStringLiteral("; ")));
            told_.clear();
        }
    }

    // The editor of a cell of the first line opened as the user opens it (the cell clicked, F2),
    // whatever its kind; nullptr when none opens there.
    QWidget *openAnyCellEditor(QWidget *form, BillLineGrid *g, int column)
    {
        if (QLineEdit *line = openCellEditor(form, g, column))
            return line;
        const auto opened = [g, column]() -> QWidget * {
            QWidget *focus = QApplication::focusWidget();
            return g->isEditing() && focus && g->isAncestorOf(focus) && g->currentIndex().column() == column ? focus : nullptr;
        };
        if (QWidget *editor = opened())
            return editor;
        if (g->currentIndex().column() == column && !g->isEditing())
            QTest::keyClick(g, Qt::Key_F2);
        return opened();
    }

    // A child window of the main window closed by its tab's close button while a field holds a
    // text its rule refuses (a cell of a grid with a line, else a box): the window goes without a
    // word of that text (a question of its own, answered No, aside), nothing sent.
    void closeByItsTab(QWidget *form, const QString &path)
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        if (!sub || !form->isVisible())
            return;
        QPointer<QWidget> alive(form);
        QPointer<QLineEdit> e;
        QString caption;
        FigureRule rule;
        for (BillLineGrid *g : form->findChildren<BillLineGrid *>()) {
            if (e || !typeable(g, form) || g->editTriggers() == QAbstractItemView::NoEditTriggers)
                continue;
            // A grid the save emptied (an entry form starts the next bill) gets a line again.
            bool figures = false;
            for (int c = 0; c < g->lineColumns().size(); ++c)
                figures = figures || (g->takesFigures(c) && !g->isColumnHidden(c) && g->columnWidth(c) > 0);
            if (figures && lineCount(g) == 0)
                fillGrid(form, g, path + QStringLiteral(" (to be closed)"));
            if (!alive || lineCount(g) == 0)
                continue;
            for (int c = 0; c < g->lineColumns().size() && !e; ++c)
                if (g->takesFiguresAt(0, c) && !g->isColumnHidden(c) && g->columnWidth(c) > 0) {
                    bringForward(g);
                    e = openCellEditor(form, g, c);
                    caption = g->lineColumns().at(c).title;
                    rule = g->FigureRuleOfCell(0, c);
                }
        }
        if (!e)
            for (QLineEdit *box : form->findChildren<QLineEdit *>())
                if (!e && IsFigureBox(box) && typeable(box, form) && !box->isReadOnly() && !hasAncestor<QAbstractItemView>(box, form)) {
                    bringForward(box);
                    activate(form);
                    clickInto(box);
                    if (QApplication::focusWidget() == box) {
                        e = box;
                        caption = FigureCaptionOf(box);
                        rule = FigureRuleOf(box);
                    }
                }
        if (!e)
            return;
        const QString typed = refusedText(rule, tally_.closedByTab);
        if (typed.isEmpty())
            return;
        replaceText(e, typed);
        WritesWatch watch;
        told_.clear();
        activate(form);
        QToolButton *close = main_->PageControlEx->closeButton();
        if (!close || !close->isVisible()) {
            tally_.unreached << QStringLiteral("%1: no close button on its tab").arg(path);
            return;
        }
        QTest::mouseClick(close, Qt::LeftButton);
        static_cast<void>(QTest::qWaitFor([&] { return !alive || !alive->isVisible(); }, 5000));
        if (!xh::test::runQueuedWork())
            tally_.notes << QStringLiteral("%1: the queue did not run through").arg(path);
        ++tally_.cases;
        const QString refusal = TypedFigureRefusal(caption, typed, rule);
        QStringList wrong;
        if (alive && alive->isVisible())
            wrong << QStringLiteral("the window stayed open");
        if (told_.contains(refusal))
            wrong << QStringLiteral("said \"%1\"").arg(refusal);
        if (!watch.sent.isEmpty())
            wrong << QStringLiteral("sent %1").arg(watch.sent.join(QStringLiteral(", ")));
        if (wrong.isEmpty())
            ++tally_.closedByTab;
        else
            tally_.findings << QStringLiteral("%1 | \"%2\" in %3, the tab's close button: %4").arg(path, typed, caption, wrong.join(QStringLiteral("; ")));
        told_.clear();
    }

    // The buttons of the form that open a window: each pressed, the window it opens walked and
    // closed.

    void pressButtons(QWidget *form, const QString &path, int depth)
    {
        QPointer<QWidget> alive(form);
        QStringList pressed;
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
            if (!IsCommandButton(b) || FormOfWidget(b) != form || hasAncestor<QTabBar>(b, form) || hasAncestor<QLineEdit>(b, form)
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

    // --- Bills saved and read back ------------------------------------------------------

    // A call that writes: the bill saves of every method, the plain inserts, updates and deletes.
    static bool writes(const QString &method)
    {
        return method.endsWith(QLatin1String("EditBill")) || method.startsWith(QLatin1String("AA_Insert"))
            || method == QLatin1String("AA_Update1") || method == QLatin1String("AA_Delete1") || method == QLatin1String("AA_MutliTB");
    }

    // The kind of the catalogue a bill form saves: the kind of its line view, else the one whose
    // entry form it is by its title, else the kind of the menu item walked.
    const BillKind *kindOf(const BillForm *bill) const
    {
        const BillFormConfig &config = bill->billConfig();
        const QList<const BillKind *> kinds = BillKinds().kinds();
        for (const BillKind *k : kinds)
            if (!config.linesView.isEmpty() && k->lineView.compare(config.linesView, Qt::CaseInsensitive) == 0)
                return k;
        for (const BillKind *k : kinds)
            if (!config.title.isEmpty() && k->entry.place.endsWith(QStringLiteral("->") + config.title))
                return k;
        for (const BillKind *k : kinds)
            if (!entryItem_.isEmpty() && k->entryItem == entryItem_)
                return k;
        return nullptr;
    }

    // The n-th figure of the walk's bill saves (first: whether it is the first of its bill that
    // keeps two places, which gets 2.675): one the field rounds where it keeps fewer than four
    // places (1.005, 2.005, ... at two, 1.05 at one, 1.0005 at three), 0.1, 0.2, ... where it
    // keeps four, 1,001, 1,002, ... where it keeps none; in a line's column grouped in thousands
    // just above a thousand (1,003.005, 1,004.1, ...), so that the lines' amount stays above the
    // fees and payments typed into the boxes and below the books' bound. No two fields of the
    // walk's bills hold the same (an editor opened on the bill saved before changes each), so that
    // each is found again in the rows.
    static QString roundedFigure(const FigureRule &rule, int n, bool line, bool first)
    {
        const QString thousand = QStringLiteral("1,%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
        if (rule.places == 0)
            return thousand;
        if (rule.places == 2 && first)
            return QStringLiteral("2.675");
        if (rule.places < xh::Money::kScale)
            return QStringLiteral("%1.%2").arg(line ? thousand : QString::number(n), QString(rule.places, QLatin1Char('0')) + QLatin1Char('5'));
        if (line)
            return thousand + QStringLiteral(".1");
        return QStringLiteral("%1.%2").arg((n + 1) / 10).arg((n + 1) % 10);
    }

    // The window's save pressed by its accelerator (Alt and its letter) where the focus is, as
    // the user presses it, and waited for: the button down at once and clicked a moment later,
    // or left unpressed by a refusal of the box the focus was in. Whether it was pressed.
    static bool pressSave(QAbstractButton *button)
    {
        QPointer<QAbstractButton> b(button);
        const QKeySequence key = button->shortcut();
        if (key.isEmpty()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
        QWidget *at = QApplication::focusWidget();
        QTest::keyClick(at ? at : button->window(), key[0].key(), key[0].keyboardModifiers());
        const bool pressed = b && b->isDown();
        if (!QTest::qWaitFor([&] { return !b || !b->isDown(); }, 10'000))
            return false;
        QCoreApplication::processEvents();
        settle();
        return pressed;
    }

    // A figure field of a bill: a figure box of the form, or a figure column of a grid's first
    // line.
    struct BillField {
        QPointer<QLineEdit> box;
        QPointer<BillLineGrid> grid;
        int column = -1;
        QString name;    // "box 优惠金额", "column 数量 (qty)"
        QString caption; // what its refusals name: the box's caption, the column's title
        QString field;   // a column's field
        FigureRule rule;
        QString typed;   // the figure typed for the save
        xh::Money value; // what it reads as
        bool readBack = true; // false: the save asked for another figure here (0 typed)
        std::optional<xh::Money> held; // what the field held as the bill was stored
    };

    QList<BillField> billFields(BillForm *bill)
    {
        QList<BillField> fields;
        for (QLineEdit *e : bill->findChildren<QLineEdit *>())
            if (IsFigureBox(e) && FormOfWidget(e) == bill && e->isVisibleTo(bill) && e->isEnabled() && !e->isReadOnly()
                && !hasAncestor<QAbstractItemView>(e, bill)) {
                BillField f;
                f.box = e;
                f.caption = FigureCaptionOf(e);
                f.name = QStringLiteral("box ") + f.caption;
                f.rule = FigureRuleOf(e);
                fields << f;
            }
        for (BillLineGrid *g : bill->findChildren<BillLineGrid *>()) {
            if (FormOfWidget(g) != bill || !g->isVisibleTo(bill) || g->editTriggers() == QAbstractItemView::NoEditTriggers || lineCount(g) == 0)
                continue;
            for (int c = 0; c < g->lineColumns().size(); ++c) {
                const LineColumn &col = g->lineColumns().at(c);
                if (g->takesFiguresAt(0, c) && !g->isColumnHidden(c) && g->columnWidth(c) > 0) {
                    BillField f;
                    f.grid = g;
                    f.column = c;
                    f.name = QStringLiteral("column %1 (%2)").arg(col.title, col.field);
                    f.caption = col.title;
                    f.field = col.field;
                    f.rule = g->FigureRuleOfCell(0, c);
                    fields << f;
                }
            }
        }
        bool twoPlaces = false;
        QHash<QString, QString> ofField; // a field of the lines gets one figure in every grid (both sides of an offset)
        for (BillField &f : fields) {
            if (f.grid && ofField.contains(f.field)) {
                f.typed = ofField.value(f.field);
                f.value = ReadTypedFigure(f.typed, f.rule).value;
                continue;
            }
            f.typed = roundedFigure(f.rule, figuresTyped_++, f.grid != nullptr, f.rule.places == 2 && !twoPlaces);
            twoPlaces = twoPlaces || f.rule.places == 2;
            TypedFigure read = ReadTypedFigure(f.typed, f.rule);
            if (!read.taken()) { // a field of a narrow bound: a tenth
                f.typed = QStringLiteral("0.%1").arg(figuresTyped_ % 9 + 1);
                read = ReadTypedFigure(f.typed, f.rule);
            }
            f.value = read.value;
            if (f.grid)
                ofField.insert(f.field, f.typed);
        }
        return fields;
    }

    // The text typed into the field as the user types it (its box clicked into, its cell's
    // editor opened), the focus left in it; nullptr when it could not be typed into.
    QLineEdit *typeInto(BillForm *bill, const BillField &f, const QString &text)
    {
        QLineEdit *into = nullptr;
        if (f.box) {
            bringForward(f.box);
            activate(bill);
            clickInto(f.box);
            if (QApplication::focusWidget() == f.box)
                into = f.box;
        } else if (f.grid) {
            bringForward(f.grid);
            into = openCellEditor(bill, f.grid, f.column);
        }
        if (into)
            replaceText(into, text);
        return into;
    }

    // The field the focus is in: its box, or the editor or the current cell of its column.
    static BillField *fieldWithFocus(QList<BillField> &fields)
    {
        QWidget *focus = QApplication::focusWidget();
        for (BillField &f : fields)
            if ((f.box && f.box == focus)
                || (f.grid && (f.grid == focus || f.grid->isAncestorOf(focus)) && f.grid->currentIndex().column() == f.column))
                return &f;
        return nullptr;
    }

    // The figure the field holds now: a box's as it reads, a line's value.
    static std::optional<xh::Money> heldBy(const BillField &f)
    {
        if (f.box)
            return FigureValue(f.box);
        if (!f.grid || lineCount(f.grid) == 0)
            return std::nullopt;
        const xh::data::ClientDataSet *ds = f.grid->dataSet();
        return xh::Money::fromStored(ds->valueAt(0, ds->fieldIndex(f.field)));
    }
    static bool holdsTyped(const BillField &f) { return heldBy(f) == f.value; }

    // A bill saved and read back. First, in each of its figure fields in turn, a refused figure
    // ("1,5") and the window's save (Alt+S): refused in the field's caption, once, the text kept
    // and the focus in the field, and no save going out (the transport watched) nor any row of
    // the bill's table added; the field then put back. Then a figure each field rounds in all of
    // them (roundedFigure) and the save again, a header box the save sends the focus to (its
    // partner, warehouse or type not chosen) given a row of its list and the save pressed again;
    // once stored, the bill's header row (its kind's table by BillForm::BillId) holds every
    // box's figure and its lines (the kind's line view) every column's, rounded as typed.
    void saveBill(BillForm *bill, const QString &path)
    {
        if (bill->ViewOnly || !bill->isVisible())
            return;
        QPointer<QAbstractButton> save = qobject_cast<QAbstractButton *>(bill->saveButton());
        if (!save || !typeable(save, bill))
            return;
        QList<BillField> fields = billFields(bill);
        if (fields.isEmpty())
            return;
        const BillKind *kind = kindOf(bill);
        if (!kind) {
            tally_.unreached << QStringLiteral("%1: saved by no kind of the catalogue (lines %2, title %3)")
                                    .arg(path, bill->billConfig().linesView, bill->billConfig().title);
            return;
        }
        auto &db = session_.srv->db();
        const QString count = QStringLiteral("select count(*) from %1").arg(kind->table);
        QStringList sent;
        ShareDM1->ShareConn().setCallObserver([&sent](const QString &method, const QJsonArray &) {
            if (writes(method))
                sent << method;
        });
        const auto unwatched = qScopeGuard([] { ShareDM1->ShareConn().setCallObserver({}); });
        QPointer<BillForm> alive(bill);

        // A refused figure in each field: refused where it is, nothing sent.
        for (const BillField &f : std::as_const(fields)) {
            if (!alive || !save)
                return;
            const QString old = f.box ? f.box->text() : QString();
            const qint64 billBefore = bill->BillId;
            const QVariant rowsBefore = db.scalar(count);
            QPointer<QLineEdit> into = typeInto(bill, f, QStringLiteral("1,5"));
            if (!into) {
                tally_.unreached << QStringLiteral("%1 | %2: not open for typing at the save").arg(path, f.name);
                continue;
            }
            sent.clear();
            told_.clear();
            pressSave(save);
            ++tally_.cases;
            const QString refusal = TypedFigureRefusal(f.caption, QStringLiteral("1,5"), f.rule);
            QStringList wrong;
            if (told_ != QStringList{refusal})
                wrong << QStringLiteral("told \"%1\" where \"%2\" is due").arg(told_.join(QStringLiteral(" / ")), refusal);
            if (!sent.isEmpty())
                wrong << QStringLiteral("sent %1").arg(sent.join(QStringLiteral(", ")));
            if (!alive || bill->BillId != billBefore || db.scalar(count) != rowsBefore)
                wrong << QStringLiteral("a bill was stored");
            if (!into || QApplication::focusWidget() != into.data())
                wrong << QStringLiteral("the focus went to %1").arg(described(QApplication::focusWidget()));
            else if (into->text() != QStringLiteral("1,5"))
                wrong << QStringLiteral("it shows \"%1\"").arg(into->text());
            if (wrong.isEmpty())
                ++tally_.unsent;
            else
                tally_.findings << QStringLiteral("%1 | %2 | \"1,5\" saved by %3: %4")
                                       .arg(path, f.name, save ? save->shortcut().toString() : QString(), wrong.join(QStringLiteral("; ")));
            // Put back: the cell's editor dropped, the box's text typed again.
            if (!alive)
                return;
            if (f.grid && f.grid->isEditing() && QApplication::focusWidget())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            if (f.box && typeInto(bill, f, old))
                QTest::keyClick(f.box, Qt::Key_Tab);
            told_.clear();
        }

        // A figure each field rounds in all of them, the save asking for what it needs.
        // Typed: every field at first and after a header row taken, only the field put right
        // after a figure refused (the others keep what the window made of them: 实收款 follows
        // 应收款 and 优惠金额).
        QSet<int> toType;
        for (int i = 0; i < fields.size(); ++i)
            toType << i;
        const auto typeFigures = [&] {
            for (int i = 0; i < fields.size(); ++i) {
                const BillField &f = fields.at(i);
                if (!alive || !toType.contains(i) || holdsTyped(f))
                    continue;
                if (QLineEdit *into = typeInto(bill, f, f.typed))
                    QTest::keyClick(into, f.grid ? Qt::Key_Return : Qt::Key_Tab);
            }
            toType.clear();
        };
        QHash<QComboBox *, QSet<qint64>> tried;
        QStringList said;
        qint64 stored = 0;
        bool byHeader = false;
        // The bill stored: a new bill's the newest row of its table (the entry form starts the
        // next bill at once), an editor's its own (it closes once stored).
        const qint64 editing = bill->BillId;
        const QString newest = QStringLiteral("select ifnull(max(%2), 0) from %1").arg(kind->table, kind->headerKey);
        const qint64 newestBefore = db.scalar(newest).toLongLong();
        for (int attempt = 0; attempt < 8 && alive && save && !stored; ++attempt) {
            typeFigures();
            if (!alive || !save)
                break;
            for (BillField &f : fields)
                f.held = heldBy(f);
            sent.clear();
            told_.clear();
            activate(bill);
            pressSave(save);
            said = told_;
            told_.clear();
            const qint64 newestNow = db.scalar(newest).toLongLong();
            const bool closed = !alive || !alive->isVisible();
            if (!sent.isEmpty() && (newestNow > newestBefore || (closed && editing > 0))) {
                stored = newestNow > newestBefore ? newestNow : editing;
                if (!said.isEmpty())
                    tally_.notes << QStringLiteral("%1: stored, told \"%2\"").arg(path, said.join(QStringLiteral(" / ")));
                break;
            }
            if (!alive)
                break;
            // What the save asks for, where it sends the focus: a row of a header box's list.
            if (QComboBox *box = lookupBoxAt(bill, QApplication::focusWidget())) {
                if (const qint64 now = registryOf(bill, box)->id(box))
                    tried[box] << now;
                if (takeLookupRow(bill, box, tried.value(box)) == 0)
                    break;
                tally_.notes << QStringLiteral("%1: the save told \"%2\"; a row of %3 taken (%4)")
                                    .arg(path, said.join(QStringLiteral(" / ")), box->objectName(), box->currentText());
                for (int i = 0; i < fields.size(); ++i)
                    toType << i;
                continue;
            }
            // A figure the bill takes no more of (预收金额 above 实际金额): 0 there, as the user puts
            // it right where the save sent him; that field is not read back.
            if (BillField *at = fieldWithFocus(fields); at && at->readBack) {
                tally_.notes << QStringLiteral("%1 | %2: the save told \"%3\"; 0 typed there").arg(path, at->name, said.join(QStringLiteral(" / ")));
                at->readBack = false;
                at->typed = QStringLiteral("0");
                at->value = xh::Money();
                toType << int(at - fields.data());
                continue;
            }
            // A header amount the save holds to the lines (收款开单's 应收款, an offset's 对冲金额
            // on both sides): the lines' amounts typed again with the first box's figure, as it
            // reads now.
            const BillField *first = nullptr;
            for (const BillField &f : fields)
                if (f.box && !first)
                    first = &f;
            const std::optional<xh::Money> header = first ? FigureValue(first->box) : std::nullopt;
            const QString amounts = bill->billConfig().amtField;
            if (byHeader || !header || *header <= xh::Money())
                break;
            byHeader = true;
            for (int i = 0; i < fields.size(); ++i)
                if (BillField &f = fields[i]; f.grid && f.field.compare(amounts, Qt::CaseInsensitive) == 0 && ReadTypedFigure(header->toString(), f.rule).taken()) {
                    tally_.notes << QStringLiteral("%1 | %2: the save told \"%3\"; %4 of %5 typed there")
                                        .arg(path, f.name, said.join(QStringLiteral(" / ")), header->toString(), first->name);
                    f.typed = header->toString();
                    f.value = *header;
                    toType << i;
                }
            if (toType.isEmpty())
                break;
        }
        if (!stored) {
            // A bill refused in its own words (a rule of the bill the walk does not meet) is not
            // read back; one that stores nothing and says nothing loses what was typed.
            const QString why = QStringLiteral("%1: the bill saved by %2 was not stored; told \"%3\"%4")
                                    .arg(path, save ? save->shortcut().toString() : QString(), said.join(QStringLiteral(" / ")),
                                         sent.isEmpty() ? QString() : QStringLiteral("; sent ") + sent.join(QStringLiteral(", ")));
            (said.isEmpty() ? tally_.findings : tally_.unreached) << why;
            return;
        }
        ++tally_.bills;
        readBack(fields, *kind, bill->billConfig().linesParentKey, stored, path);
    }

    // The figures of a stored bill read back: each box's in a column of the bill's header row
    // (its kind's table by its key), each line column's in that column of a line of the bill (its
    // kind's line view by the bill's key). A field the window reckoned anew after it was typed (a
    // ratio after the price it gives) is held to what the window showed at the save.
    void readBack(const QList<BillField> &fields, const BillKind &kind, const QString &linesParentKey, qint64 stored, const QString &path)
    {
        auto &db = session_.srv->db();
        try {
            const xh::DataSet header = db.query(QStringLiteral("select * from %1 where %2=?1").arg(kind.table, kind.headerKey), {stored});
            const bool hasLines = std::any_of(fields.cbegin(), fields.cend(), [](const BillField &f) { return f.grid != nullptr; });
            const QString parentKey = linesParentKey.isEmpty() ? kind.headerKey : linesParentKey;
            const xh::DataSet lines = hasLines ? db.query(QStringLiteral("select * from %1 where %2=?1").arg(kind.lineView, parentKey), {stored})
                                               : xh::DataSet();
            for (const BillField &f : fields) {
                if (!f.readBack)
                    continue;
                ++tally_.saved;
                const bool reckoned = f.held != f.value;
                if (reckoned)
                    tally_.notes << QStringLiteral("%1 | %2: \"%3\" typed, %4 held at the save (reckoned anew by the window)")
                                        .arg(path, f.name, f.typed, f.held ? f.held->toString() : QStringLiteral("no figure"));
                const std::optional<xh::Money> expected = reckoned ? f.held : std::optional<xh::Money>(f.value);
                QStringList held;
                bool found = false;
                if (f.box) {
                    for (int c = 0; header.rowCount() > 0 && c < header.columns.size() && !found; ++c)
                        found = xh::Money::fromStored(header.value(0, header.columns.at(c).name)) == expected;
                    if (!found)
                        held << QStringLiteral("no column of %1 %2 holds it").arg(kind.table).arg(stored);
                } else {
                    for (int r = 0; r < lines.rowCount() && !found; ++r) {
                        const QVariant v = lines.value(r, f.field);
                        found = xh::Money::fromStored(v) == expected;
                        held << v.toString();
                    }
                    if (!found)
                        held = QStringList{QStringLiteral("%1 of %2 holds %3").arg(f.field, kind.lineView, held.join(QStringLiteral(", ")))};
                }
                if (!found)
                    tally_.findings << QStringLiteral("%1 | %2 | \"%3\" saved: read back not %4: %5")
                                           .arg(path, f.name, f.typed, expected ? expected->toString() : QStringLiteral("a figure"),
                                                held.join(QStringLiteral("; ")));
            }
        } catch (const std::exception &e) {
            tally_.findings << QStringLiteral("%1: the bill %2 could not be read back: %3").arg(path).arg(stored).arg(QString::fromUtf8(e.what()));
        }
    }
};

} // namespace figurewalk
