// The boxes a user types a figure into: a master record's number field, a bill's amount, a
// stage window's fee, a dialog's ratio, a query's range of amounts. A box becomes one by
// MakeFigureBox, which gives it its caption (the words a refusal names it by), the rule its
// figures are read by (TypedFigures.h) and, where the box has one, the text an emptied box
// shows; from then on
// - what was typed is read only through FigureIn (or FigureValue): no window parses a figure
//   box's text itself, none installs a validator of its own, so every box takes what its
//   user typed, any character, and judges it by the one reader;
// - leaving the box for anything of its window but a command button (another box, a grid, a
//   check box, a drop-down) refuses a text that is no figure it takes at once, in its caption,
//   the text kept and the focus back in the box; a command button decides itself (a save
//   refuses in the same words, 退出 closes asking nothing), as does a move to another window;
// - an emptied box shows its blank text once left, a figure grouped in thousands is shown
//   without its separators; no other text is ever replaced.
//
//     MakeFigureBox(Edit15, QStringLiteral("送货费用"), FigureRule::amount(), QStringLiteral("0"));
//     if (!FigureBoxesHoldFigures(this)) return; // before a save: the first refused, where it is
//     const xh::Money fee = FigureValue(Edit15).value_or(xh::Money());
#pragma once

#include "client/foundation/helpers/TypedFigures.h"

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace xh::client {

// Makes the box a figure box (again, with a new caption or rule, when it is one already).
// blankText: what an emptied box shows when left (a null text: it stays empty).
void MakeFigureBox(QLineEdit *box, const QString &caption, const FigureRule &rule, const QString &blankText = QString());
// The same for a box whose caption is its label's as it reads when a refusal is said (a label
// that changes with the bill's kind).
void MakeFigureBox(QLineEdit *box, std::function<QString()> caption, const FigureRule &rule,
                   const QString &blankText = QString());
// Gives a figure box another caption (a box whose label changes with the bill's kind).
void SetFigureCaption(QLineEdit *box, const QString &caption);
// Makes a figure box a box of any text again (a search line whose query field now takes a
// text); what it holds stays.
void DropFigureBox(QLineEdit *box);
// The control that says what the box holds (a search line's query field): leaving the box for
// it refuses nothing, since what was typed may be meant for another field; the query refuses it.
void SetFigureChooser(QLineEdit *box, QWidget *chooser);

// Whether the widget is a figure box.
bool IsFigureBox(const QWidget *widget);
// A figure box's caption and rule (a default rule and an empty caption for any other box).
QString FigureCaptionOf(const QLineEdit *box);
FigureRule FigureRuleOf(const QLineEdit *box);

// What the box holds, read by its rule.
TypedFigure FigureIn(const QLineEdit *box);
// The figure the box holds, 0 for an empty box; nothing when its text is refused.
std::optional<xh::Money> FigureValue(const QLineEdit *box);
// The refusal of what the box holds, in its caption; empty when it holds a figure or nothing.
QString FigureBoxRefusal(const QLineEdit *box);
// Refuses what the box holds where it is (the box's tab brought forward, the focus in it);
// false then, true when it holds a figure or nothing.
bool FigureBoxHoldsFigure(QLineEdit *box);
// Every figure box within the widget that the user can type into (shown with it, enabled, not
// read-only), in the order the focus walks them, as leaving it leaves it (LeftFigureText): the
// first whose text is refused is refused where it is, and false comes back.
bool FigureBoxesHoldFigures(QWidget *within);

// The form a widget lies on: its window, or the child window's form in the main window's area.
// A box is left when the focus goes to another widget of its form.
QWidget *FormOfWidget(QWidget *w);
// A box that follows others (实际金额, 实收款, 应收余额): the figure they make, or nothing while
// one of them holds a text its box refuses; the box's text changed only when it differs.
void ShowFollowedFigure(QLineEdit *box, const std::optional<xh::Money> &figure);
// A button that acts (保存, 退出, 新增): what it does decides about a box or cell left for it,
// which is not refused on leaving. A check box or a radio button is a field the user goes on to.
bool IsCommandButton(const QWidget *w);

} // namespace xh::client
