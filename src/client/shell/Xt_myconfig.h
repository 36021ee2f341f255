// 我的配置: the operator's idle minutes before the main window locks itself, stored in his
// staff record (aa_staff.idlemin) and applied at once to the running client.
#pragma once

#include "client/foundation/helpers/TypedFigures.h"

#include <QJsonArray>

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace xh::client {

// What the box's check shows when the text is refused.
inline const QString LockMinutesRefusedText = QStringLiteral("离开锁定时间必须是不小于0的整数！");

// The rule of the box: a whole number of minutes, 0 or more (0 switches the lock off), below
// what the stored column holds.
FigureRule LockMinutesRule();

// AA_Update1 of the operator's lock minutes: ["aa_staff", "idlemin=<minutes>",
// "staffid=<operator>", "staffid=0", "staffid=<operator>"].
QJsonArray LockMinutesRequest(int operatorId, int minutes);

class TForm_XT_MyConfig : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_MyConfig(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *BitBtn1; // 保存(&S)
    QPushButton *BitBtn2; // 退出(&C)

    // The check of the box for saving: the minutes, or nothing after the refusal has been shown
    // (focus back in the box). Leaving the box is checked as every figure box is.
    std::optional<int> CheckEdit1();

public slots:
    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *e) override;
};

} // namespace xh::client
