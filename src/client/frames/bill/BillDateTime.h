// The bill date and time (开单时间) of the bill forms: an editable box whose drop-down opens
// 选择时间 instead of a list, the text code writes into it, how a typed text is read, and what
// leaving the box does to a text that is no date and time.
#pragma once

#include <QComboBox>
#include <QDateTime>
#include <QString>
#include <optional>

namespace xh::client {

// The bill's date and time as code writes it: "yyyy-mm-dd hh:mm:ss" (the date alone at
// exact midnight).
QString BillDateTimeText(const QDateTime &at);
// A typed date and time: "yyyy-mm-dd", "yyyy-mm-dd hh:mm" or "yyyy-mm-dd hh:mm:ss" of a
// real date and time; nothing for any other text.
std::optional<QDateTime> ReadBillDateTime(const QString &text);

// The bill date box: an editable box with no list of its own; its drop-down asks the form
// (dropDownRequested), which opens 选择时间 (PickBillDateTime).
class BillDateTimeBox : public QComboBox {
    Q_OBJECT
public:
    explicit BillDateTimeBox(QWidget *parent = nullptr);
    void showPopup() override;
signals:
    void dropDownRequested();
};

// 选择时间, modal over owner: the date and time chosen go into the box; closed without a
// choice, the box keeps its text.
void PickBillDateTime(QWidget *owner, QComboBox *box);
// Leaving the box: an empty text, or one that is no date and time, becomes now.
void BillDateTimeLeft(QComboBox *box);

} // namespace xh::client
