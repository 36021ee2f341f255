/*
 * Links tabs to MDI sub-windows by keeping each sub-window's address as a number in its tab's
 * data, then matching that number against the area's current windows. A single close button serves
 * the whole strip: placeCloseButton moves it when the selection, tab order or a caption changes,
 * and after a removal.
 */
#include "ChildTabBar.h"

#include "client/foundation/helpers/WindowHelpers.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

namespace xh::client {

namespace {
quintptr keyOf(const QMdiSubWindow *sub)
{
    return reinterpret_cast<quintptr>(sub);
}
} // namespace

ChildTabBar::ChildTabBar(QWidget *parent) : QTabBar(parent)
{
    setMovable(true);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; min-height: 17px; }"
                                 "QTabBar::tab:selected { font-weight: bold; color: blue; }"));
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("SpdClose"));
    close_->setText(QStringLiteral("X"));
    close_->setFixedSize(16, 16);
    close_->setAutoRaise(true);
    close_->setToolTip(QStringLiteral("关闭当前窗体"));
    close_->setStyleSheet(QStringLiteral("QToolButton { color: gray; font-weight: bold; border: none; }"
                                         "QToolButton:hover { color: red; }"));
    close_->hide();
    connect(this, &QTabBar::currentChanged, this, &ChildTabBar::placeCloseButton);
    connect(this, &QTabBar::tabMoved, this, &ChildTabBar::placeCloseButton);
}

int ChildTabBar::tabOf(const QMdiSubWindow *sub) const
{
    for (int i = 0; i < count(); ++i)
        if (tabData(i).value<quintptr>() == keyOf(sub))
            return i;
    return -1;
}

// An index outside the strip, such as -1 for no current tab, gives nullptr. A hidden sub-window
// counts as closed, so removeStaleTabs drops its tab too.
QMdiSubWindow *ChildTabBar::childAt(int index, const QMdiArea *area) const
{
    if (index < 0 || index >= count())
        return nullptr;
    const quintptr key = tabData(index).value<quintptr>();
    // Compared by address against the area's own list: a closed child is never touched.
    for (QMdiSubWindow *sub : area->subWindowList())
        if (keyOf(sub) == key && !sub->isHidden())
            return sub;
    return nullptr;
}

int ChildTabBar::addChildTab(QMdiSubWindow *sub, const QString &caption)
{
    // The cut comes after the blanks are added: a 45-character caption grows to 51 and keeps four
    // of its six blanks. The first tab becomes current inside addTab, so currentChanged fires
    // before its key is stored.
    const int index = addTab(NavTabTitle(caption).left(49));
    setTabData(index, QVariant::fromValue(keyOf(sub)));
    return index;
}

void ChildTabBar::setChildCaption(int index, const QString &caption)
{
    setTabText(index, NavTabTitle(caption).left(49));
    placeCloseButton();
}

void ChildTabBar::removeChildTab(int index)
{
    // The strip would free the button with its tab.
    if (tabButton(index, QTabBar::RightSide) == close_)
        setTabButton(index, QTabBar::RightSide, nullptr);
    removeTab(index);
    placeCloseButton();
}

void ChildTabBar::removeStaleTabs(const QMdiArea *area)
{
    // Runs backwards because a removal shifts the later tabs down by one.
    for (int i = count() - 1; i >= 0; --i)
        if (!childAt(i, area))
            removeChildTab(i);
}

void ChildTabBar::placeCloseButton()
{
    const int current = currentIndex();
    for (int i = 0; i < count(); ++i)
        if (i != current && tabButton(i, QTabBar::RightSide) == close_)
            setTabButton(i, QTabBar::RightSide, nullptr);
    // Only the navigation page's text equals the bare caption; other tabs carry trailing blanks.
    if (current < 0 || tabText(current) == NavigatorCaption) {
        close_->hide();
        return;
    }
    if (tabButton(current, QTabBar::RightSide) != close_)
        setTabButton(current, QTabBar::RightSide, close_);
    // Needed even when the button was not moved: a tab renamed from the navigation caption may
    // still hold it hidden.
    close_->show();
}

} // namespace xh::client
