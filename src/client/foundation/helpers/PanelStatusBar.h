// A status bar of fixed text panels, as list forms show their record and page counts:
// panel 0 "总记录：n", panel 1 "总页数：n", panel 2 "当前页：n" (FetchPageInfo).
#pragma once

#include <QLabel>
#include <QList>
#include <QStatusBar>

namespace xh::client {

class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // The panels are QLabels named "Panel0", "Panel1", ...
    explicit PanelStatusBar(int panels = 3, QWidget *parent = nullptr);

    int panelCount() const { return int(panels_.size()); }
    QString panelText(int i) const;
    // Ignored for a panel that does not exist.
    void setPanelText(int i, const QString &text);
    QLabel *panel(int i) const { return panels_.value(i); }

private:
    QList<QLabel *> panels_;
};

} // namespace xh::client
