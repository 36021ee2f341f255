// The combined-condition dialogs (高级查询) of the lists and pickers: ticked conditions over
// a view, combined by 确定 into one WHERE text (ConditionText, empty after 取消, Escape or the
// close box). A window that opens another subsystem's conditions gets them from the form
// registry by the name below, never by a link to that subsystem, and sees this base only.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace xh::client {

// The registry's name of 高级查询 over products and stock (the stock windows register it).
inline const QString StockConditionsForm = QStringLiteral("ST_StockGroupCondition");
// The registry's name of 高级查询 over business orders (the order queries register it).
inline const QString OrderConditionsForm = QStringLiteral("SS_GroupCondition");

class ConditionDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConditionDialog(QWidget *parent = nullptr) : QDialog(parent) {}

    // The WHERE text built by 确定; empty when cancelled.
    QString ConditionText;

    // Disables the named fields (conditions the opening list cannot ask for).
    void disableFields(const QStringList &objectNames);
    // Fixes a condition to what the opening list is about: ticks its box, chooses the entry
    // of its list that carries value, and disables both (a stage window's own stage).
    void fixChoice(const QString &box, const QString &list, const QVariant &value);
    // Shows a condition the dialog keeps hidden unless its opener asks for it.
    void showField(const QString &objectName);
};

} // namespace xh::client
