// The list frame shown and closed: showing it, closing it or its modal loop, its keys, the
// list's own clicks and the pop-up's entries.
#include "client/frames/ListFrame.h"

#include "client/frames/ListFrameSortModel.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/lists/ListExport.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/ListTotalsBar.h"
#include "client/frames/lists/Xt_gridconfig.h"

#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>

namespace xh::client {

// ------------------------------------------------------------------------ showing and closing

void ListFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        // Enter in a box of the top bar moves on, the boxes the window added too (查询范围, the
        // warehouse).
        for (QComboBox *box : Panel1->findChildren<QComboBox *>())
            box->installEventFilter(this);
        FormShow();
    }
}

void ListFrame::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (modalLoop_ && !event->spontaneous())
        modalLoop_->quit();
}

QString ListFrame::ShowCondition() const
{
    return config_.showCondition;
}

void ListFrame::FormShow()
{
    CurrentPage = 1;
    PagingMode = config_.paged ? 1 : 0;
    ListCondition = ShowCondition();
    // The remembered search field first: it is read while a first page asked for ahead is
    // still on its way.
    if (config_.rememberQueryField && ComboBox1->count() > 1) {
        const int index = RememberQueryField(0, config_.caption, 0);
        ComboBox1->setCurrentIndex(index >= 0 && index < ComboBox1->count() ? index : 0);
    }
    if (config_.loadOnShow)
        LoadListPage();
    Edit1->setFocus();
}

void ListFrame::closeEvent(QCloseEvent *event)
{
    if (config_.rememberQueryField && ComboBox1->count() > 1)
        RememberQueryField(1, config_.caption, ComboBox1->currentIndex());
    if (!config_.dialog)
        SelectOrCloseNavTab(0, config_.caption);
    QWidget::closeEvent(event);
}

void ListFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        CloseWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ListFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == ListView1 && key->key() == Qt::Key_Space && config_.checkable) {
            // Space ticks or unticks the selected row; without one it does nothing.
            const int row = selectedRow();
            if (row >= 0)
                setTicked(row, !isTicked(row));
            return true;
        }
        if (auto *box = qobject_cast<QComboBox *>(watched);
            box && box->parentWidget() == Panel1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // On to the next box of the search line (字段名, then 条件).
            QWidget *next = Edit1;
            const int at = searchLayout_->indexOf(box);
            for (int i = at < 0 ? searchLayout_->count() : at + 1; i < searchLayout_->count() && next == Edit1; ++i) {
                QWidget *w = searchLayout_->itemAt(i)->widget();
                if (w && w->isVisibleTo(Panel1) && w->isEnabled() && (qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w)))
                    next = w;
            }
            next->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ListFrame::ExecModal()
{
    Accepted = false;
    QEventLoop loop;
    modalLoop_ = &loop;
    QPointer<ListFrame> alive(this);
    // The loop lives on this stack: however this call ends, the frame must not keep it.
    const auto forgetLoop = qScopeGuard([&] {
        if (alive)
            modalLoop_ = nullptr;
    });
    setWindowModality(Qt::ApplicationModal);
    show();
    // Closed while it showed (during its first load): there is nothing to wait for.
    if (alive && isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!alive)
        return false;
    setWindowModality(Qt::NonModal);
    return Accepted;
}

void ListFrame::accept()
{
    Accepted = true;
    CloseWindow();
}

void ListFrame::reject()
{
    CloseWindow();
}

void ListFrame::CloseWindow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else if (auto *dialog = isWindow() ? nullptr : qobject_cast<QDialog *>(parentWidget()))
        dialog->reject(); // a list within a dialog of its own (选择单据, 账户余额查询)
    else
        close();
}

void ListFrame::SpBtCloseClick()
{
    CloseWindow();
}

// ------------------------------------------------------------------------ the list

void ListFrame::ListView1SelectItem()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    CurrentRow = row + (CurrentPage - 1) * signIn().PageSize + 1;
    updateRowPanels();
}

void ListFrame::ListView1ColumnClick(int column)
{
    if (column < 0 || column >= ColumnSlots.count())
        return;
    const int selected = selectedRow();
    const int keep = selected >= 0 ? sourceRow(selected) : -1;
    sorted_->sortByHeader(column);
    // The selected row stays selected wherever it moved; its number follows its place.
    if (keep >= 0) {
        selectRow(shownRow(keep));
        ListView1SelectItem();
    }
    updateRowPanels();
}

void ListFrame::ListView1DblClick() {}

// ------------------------------------------------------------------------ pop-up entries

void ListFrame::RefreshClick()
{
    LoadListPage();
}

void ListFrame::ExportClick()
{
    if (!config_.exportRight.isEmpty() && !HasRight(config_.exportRight)) {
        ShowInfo(config_.exportRefusal);
        return;
    }
    // The totals row goes after the rows, as the list shows it.
    ExportList(*sorted_, ExportColumnsOf(ListView1), config_.caption, TotalsBar ? TotalsBar->texts() : QStringList());
}

void ListFrame::GridConfigClick()
{
    if (config_.gridName.isEmpty())
        return;
    if (OpenGridConfig(config_.gridName) != 0) {
        LoadListColumns();
        LoadListPage();
    }
}

} // namespace xh::client
