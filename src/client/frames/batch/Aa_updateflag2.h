// One value for one property of many rows (product kind, brand, warehouse, salesman,
// default warehouse, customer discount): a combo box whose entries carry their id; the
// list writes the chosen id (0 for the empty entry, which it writes as null) or, for the
// discount, the number typed or chosen.
#pragma once

#include "common/money.h"

#include <QDialog>
#include <optional>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace xh::client {

class TForm_AA_UpdateFlag2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AA_UpdateFlag2(QWidget *parent = nullptr);

    // 0 product kind, 1 brand, 2 storage warehouse, 3 salesman, 4 default warehouse,
    // 10 customer discount; set by the opener.
    int UpdateMode = 0;
    bool Accepted = false;

    QLabel *Label4;
    QComboBox *BoxGoodsFlag;
    QPushButton *BitBtn2; // 确定(&O)
    QPushButton *BitBtn3; // 取消(&C)

    // The id of the chosen entry (0 for the empty entry or none).
    int ChosenId() const;
    // The text of the box.
    QString ChosenText() const;
    // The discount of mode 10, when the box holds one.
    std::optional<xh::Money> ChosenDiscount() const;

public slots:
    void FormShow();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(const QString &table, const QString &fields, const QString &where);
};

} // namespace xh::client
