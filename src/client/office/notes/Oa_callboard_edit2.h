// 公告信息 (TForm_OA_Callboard_Edit2): one announcement, read-only, as the navigation page's
// link opens it: its title, publisher and publishing time as the heading, its text below.
// Each opening counts one view. The page hands the id over as text (CallboardIdText); only
// the digits of a number above 0 open an announcement, nothing else reaches a request.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace xh::client {

class TForm_OA_Callboard_Edit2 : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString CallboardIdText MEMBER CallboardIdText)
public:
    explicit TForm_OA_Callboard_Edit2(QWidget *owner = nullptr);

    QString CallboardIdText;
    QLabel *Panel1;        // the heading
    QToolButton *SpBtClose; // 退出
    QPlainTextEdit *Memo1;

    // Reads the announcement and counts the view; false when the id is none or nothing was read.
    bool FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace xh::client
