// 关于...: the about box of the help menu: a banner, a notice, the version with the build
// number, and the contact data from config.ini (section About: Phone, Email, Website;
// a line whose value is not set is left out). The web address opens in the browser.
#pragma once

#include <QDialog>

class QLabel;

namespace xh::client {

class TFrm_About : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_About(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Label3;
    QLabel *Label5;
    QLabel *Label7;
    QLabel *Label8;
    QLabel *Label4;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label6;
    QLabel *Label9;

public slots:
    void FormShow();
    void Label9Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
};

} // namespace xh::client
