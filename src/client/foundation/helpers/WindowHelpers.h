// Window helpers many forms call: selecting or closing a child window's tab, dropping a
// popup menu under a button, ticking the check boxes of a panel, a flat look for date
// pickers, and the place of the new-message pop-ups.
//
// Child windows live in the main window's QMdiArea in tab mode. Every child's tab (its
// sub-window title) is the child's caption followed by six blanks, room for the close
// button on the tab; the navigation page's tab is "导航窗口" without blanks.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <initializer_list>

class QMdiArea;
class QMenu;
class QPlainTextEdit;
class QWidget;

class QToolButton;
class QVBoxLayout;

class QPushButton;
class QHBoxLayout;

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace xh::client {

inline const QString NavigatorCaption = QStringLiteral("导航窗口");

// The tab title of a child window's caption: the caption and six blanks, except for the
// navigation page.
QString NavTabTitle(const QString &caption);

// The main window registers its area here (nullptr unregisters).
void SetNavTabArea(QMdiArea *area);
// The registered area, else the first QMdiArea of the application's top-level windows;
// nullptr when there is none.
QMdiArea *NavTabArea();

// selectFlag 1 makes the first sub-window whose title is the caption's tab title the
// active one; 0 takes it out of the area and frees it (with the child inside). Nothing
// happens when no tab matches or there is no area.
void SelectOrCloseNavTab(int selectFlag, const QString &caption);
void SelectOrCloseNavTab(QMdiArea *area, int selectFlag, const QString &caption);

// The field a refusal names, brought before the operator with the focus in it, wherever it
// lies: each tab page and stacked page it is on made the current one, outermost first, the
// child window it is in made the active one, a scroll area it is in scrolled to it; then the
// focus, so that what he types next goes into it.
void FocusField(QWidget *field);

// Pops the menu up with its top left corner at the control's bottom left corner.
void PopupMenuBelow(QWidget *control, QMenu *menu);

// A text box that takes at most maxLength characters typed or pasted: what goes beyond is
// left out of what was put in, the text there already stays (a memo's MaxLength).
void LimitTypedText(QPlainTextEdit *edit, int maxLength);

// Puts the window, at its present size, in the middle of the screen it is on (the primary
// screen when it has none yet), whatever its owner.
void CenterOnScreen(QWidget *window);

// Sets every check box placed directly on the panel (not those inside other containers).
void SetPanelCheckBoxes(QWidget *panel, bool checked);

// Gives every date and time picker of the form, at any depth, a flat look (no frame).
void FlattenDatePickers(QWidget *form);

// Controls of an editor's form, named for tests and layouts. A box of maxLength > 0 takes
// no more characters; an editable combo shows 20 rows and never adds what is typed to its
// list.
QLineEdit *NamedLineEdit(const char *name, int maxLength = 0, bool readOnly = false);
QComboBox *NamedComboBox(const char *name, bool editable);
QCheckBox *NamedCheckBox(const char *name, const QString &text);
// A field's label, right-aligned; a required field's in red.
QLabel *FieldCaption(const QString &text, bool required = false);
// A label in bold, named for tests and layouts: a bill's totals and the captions over its parts.
QLabel *BoldLabel(const char *name, QWidget *parent = nullptr);
// Shows the widget's text (a label's, a check box's) in red.
void PaintTextRed(QWidget *widget);

// A flat tool button showing only its text, named for tests and layouts.
QToolButton *TextToolButton(const QString &name, const QString &text, QWidget *parent = nullptr);

// The layout of a one-line dialog: the label and its box on one line, the two buttons
// right-aligned under them; returns the dialog's layout.
QVBoxLayout *LayOutOneLineDialog(QWidget *dialog, QWidget *label, QWidget *box, QWidget *okButton, QWidget *closeButton);

// A dialog's push button, named for tests; it is no auto-default button, so Enter goes
// where the dialog sends it.
QPushButton *DialogButton(const QString &name, const QString &text, QWidget *parent);

// The buttons of a dialog in one right-aligned row.
QHBoxLayout *RightAlignedButtons(std::initializer_list<QWidget *> buttons);

// Where the pop-ups of new messages go: the top left corner of a pop-up's frame 302 pixels
// left of the right edge of the available area (the screen less its task bars) and 218 above
// its bottom edge, and never left of or above the area.
QPoint NoticePopupPlace(const QRect &available);

} // namespace xh::client
