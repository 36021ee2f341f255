// 升级日志: the release history of this client, an MDI child with its own tab. Release
// headings ("yyyymmdd升级内容：") are red and bold, the header lines under the first rule
// green; web addresses are live links. Never smaller than 835 x 500; Escape closes it.
#pragma once

#include <QWidget>

class QMdiArea;

namespace xh::client {

class LinkedTextView;

class TForm_XT_UpdateLog : public QWidget {
    Q_OBJECT
public:
    explicit TForm_XT_UpdateLog(QWidget *parent = nullptr);

    LinkedTextView *RichEdit1;

    // The release history as the window shows it.
    static QString ReleaseHistory();

public slots:
    void FormShow();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

// What the help menu's 升级日志 does: brings the open update log of the area to the front,
// or opens one in a new sub-window. Returns the form.
TForm_XT_UpdateLog *OpenUpdateLog(QMdiArea *area);

} // namespace xh::client
