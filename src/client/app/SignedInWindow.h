// The window a signed-in operator works in until the full main window takes its place:
// who is signed in to which account set, and a way to sign out.
#pragma once

#include <QMainWindow>

class QLabel;

namespace xh::client {

class SignedInWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SignedInWindow(QWidget *parent = nullptr);
    QLabel *Summary;

protected:
    void closeEvent(QCloseEvent *e) override;
};

} // namespace xh::client
