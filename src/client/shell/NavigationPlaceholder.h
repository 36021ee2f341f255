// The page under the tab "导航窗口" until the navigation page with its counters and links
// takes its place: the page title of the account set, the company and who is signed in.
// Like the navigation page, it is never closed by the operator.
#pragma once

#include <QWidget>

class QLabel;

namespace xh::client {

class NavigationPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit NavigationPlaceholder(QWidget *parent = nullptr);

    QLabel *TitleLabel;
    QLabel *DetailLabel;

protected:
    void showEvent(QShowEvent *e) override;
};

} // namespace xh::client
