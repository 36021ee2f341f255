// The tab strip over the main window's MDI area: one tab per child window, reading its
// caption and six blanks ("导航窗口" alone for the navigation page), cut to 49 characters;
// the close button sits on the selected tab, except on the navigation page's. Tabs can be
// dragged to another place; a double-click anywhere on the strip is reported.
#pragma once

#include <QTabBar>

class QMdiArea;
class QMdiSubWindow;
class QToolButton;

namespace xh::client {

class ChildTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit ChildTabBar(QWidget *parent = nullptr);

    // The close button of the selected tab (SpdClose).
    QToolButton *closeButton() const { return close_; }

    // The tab of a sub-window, -1 when it has none.
    int tabOf(const QMdiSubWindow *sub) const;
    // The sub-window of a tab when it is still open in the area, else nullptr.
    QMdiSubWindow *childAt(int index, const QMdiArea *area) const;
    // Adds the tab of a sub-window with its caption; returns its index.
    int addChildTab(QMdiSubWindow *sub, const QString &caption);
    void setChildCaption(int index, const QString &caption);
    void removeChildTab(int index);
    // Removes the tabs whose sub-window is closed, out of the area or gone.
    void removeStaleTabs(const QMdiArea *area);
    // Puts the close button on the selected tab (hidden on the navigation page's).
    void placeCloseButton();

private:
    QToolButton *close_;
};

} // namespace xh::client
