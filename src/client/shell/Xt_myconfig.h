// 我的配置: the operator's idle minutes before the main window locks itself, stored in his
// staff record (aa_staff.idlemin) and applied at once to the running client.
#pragma once

#include <QJsonArray>

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace xh::client {

// What the box's check shows when the text is refused.
inline const QString LockMinutesRefusedText = QStringLiteral("离开锁定时间必须是不小于0的整数！");

// The lock minutes the text holds: a whole number of 0 or more (blanks around it allowed,
// leading zeros dropped); nothing for any other text.
std::optional<int> ParseLockMinutes(const QString &text);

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

    // The one check of the box, for leaving it and for saving: the minutes, or nothing
    // after the refusal has been shown (focus back in the box).
    std::optional<int> CheckEdit1();

public slots:
    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace xh::client
