// The bill form frame: the window of every bill form (order and quote entry and editors,
// stage windows, purchase, stock and money bills). docs/BILL_FORMS.md shows how a form
// configures it.
//
// From top to bottom:
// - the title strip (Panel2, 50 px): the title label LB_Title1 and the fields of row 0;
// - the header (Panel6): rows 1, 2, ... of fields in four columns;
// - the line area (LinePanel): a tool bar (LineToolBar, 46 px) with the form's line
//   buttons and a grey hint at its right, and the line grid (a BillLineGrid) filling the
//   rest;
// - the money panel (MoneyPanel): rows of amount fields in the same four columns;
// - the button bar (ButtonPanel, 46 px): 打印样式 with its box (BoxPrintStyle), and at the
//   right the tick 打印单据 (CheckBoxPrint) and the form's buttons in the order added.
//
// Forms declare fields by area, row, column (1 to 4) and span; the frame keeps them placed
// by one rule whenever the window's size changes: W = (header width - 388) div 4; column 1
// starts at 72, each next one W + 102 further; a field is W wide, a field spanning two
// columns 2W + 102; its label ends 2 px left of it. The window is never smaller than
// 845 x 520. Tab hides an open lookup list; Escape closes the window.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QHBoxLayout;

namespace xh::client {

class BillLineGrid;
class LookupFrame;
class TForm_AA_One_Select1;
class TForm_AA_Two_Select1;

// The caption of a field a form requires, in red (a form's own label, or one addField gave).
void MarkMandatory(QLabel *label);

class BillFormFrame : public QWidget {
    Q_OBJECT
public:
    // The designed sizes of the layout rule.
    static constexpr int MinimumWidth = 845;
    static constexpr int MinimumHeight = 520;
    static constexpr int FirstColumnLeft = 72;
    static constexpr int ColumnGap = 102;
    static constexpr int HeaderReserve = 388;
    static constexpr int RowHeight = 30;

    enum class Area { TitleStrip, Header, Money };

    // How a field is sized in its column.
    enum class Sizing {
        Column, // W, or 2W + 102 across two columns
        Own,    // keeps its own width (ticks placed at an offset in a column)
    };

    struct Placement {
        Area area = Area::Header;
        int row = 1;    // title strip: 0; header and money rows from 1
        int column = 1; // 1 to 4
        int span = 1;   // 1 or 2 columns
        int offset = 0; // pixels right of the column's left edge
        Sizing sizing = Sizing::Column;
    };

    // title: the caption of the window and the text of LB_Title1.
    explicit BillFormFrame(const QString &title, QWidget *parent = nullptr);
    ~BillFormFrame() override;

    QWidget *Panel2;           // title strip
    QLabel *LB_Title1;         // title label
    QWidget *Panel6;           // header
    QWidget *LinePanel;        // line tool bar and grid
    QWidget *LineToolBar;      // the line buttons
    QLabel *LineHint;          // grey hint at the right of the line tool bar
    BillLineGrid *LineGrid;    // the line grid
    QWidget *MoneyPanel;       // amounts
    QWidget *ButtonPanel;      // print style, print tick, buttons
    QLabel *LabelPrintStyle;   // "打印样式："
    QComboBox *BoxPrintStyle;  // print styles (FillPrintStyles), no typing
    QCheckBox *CheckBoxPrint;  // 打印单据

    // Declares a field: the label (caption "业务类别：", none when empty) and the control,
    // placed by the rule; the control becomes a child of its area. Gives the label.
    QLabel *addField(const QString &caption, QWidget *field, const Placement &at);
    // The same for a field the bill requires: its caption in red.
    QLabel *addMandatoryField(const QString &caption, QWidget *field, const Placement &at);
    // The field declared under that caption ("金额" finds the field of "金额："); nullptr for none.
    QWidget *fieldCaptioned(const QString &caption) const;
    // A field's caption as its label shows it, without the colon ("转账金额"); empty for a
    // control that is no field or has no label.
    QString captionOf(const QWidget *field) const;
    // A button that stands 1 px right of the field (the "..." of a customer box).
    void attachButton(QWidget *field, QWidget *button);
    // A button of the line tool bar, in the order added.
    QToolButton *addLineButton(const QString &objectName, const QString &text);
    // A button of the button bar, right-aligned in the order added.
    QPushButton *addButton(const QString &objectName, const QString &text);
    // The button of the bar that closes the window (退出): leaving a lookup box for it runs no
    // leave rule (MarkClosesWindow), a click closes the window (CloseWindow).
    QPushButton *addCloseButton(const QString &objectName, const QString &text);
    // The field's area sizes (header and money panel heights; defaults 190 and 71).
    void setHeaderHeight(int height);
    void setMoneyHeight(int height);
    // Hides the button bar's print controls (the editors print nothing).
    void setPrintControlsVisible(bool visible);

    // The column width W of the rule for the header's present width.
    int columnWidth() const;
    // The width of the window at which every field sized by its column gets the width it asks
    // for (its size hint), never below MinimumWidth: the size a bill of a header only opens at.
    int widthForFields() const;
    static int ColumnWidthFor(int headerWidth);
    // The left edge of a column (1 to 4) for a column width.
    static int ColumnLeft(int column, int w);

    // The two embedded lookup lists, made on first use, lying over the whole window.
    TForm_AA_One_Select1 *oneColumnLookup();
    TForm_AA_Two_Select1 *twoColumnLookup();
    // Hides whichever lookup list shows.
    void hideLookups();

    // Closes the window: the child window with its tab when the form is one, else the form.
    void CloseWindow();

public slots:
    // Places every field by the rule (called on every resize).
    void FormResize();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Called once, when the window is first shown (a form resets its bill here).
    virtual void FormShow() {}
    // What runs on the first show: FormShow, unless the form is shown in another mode.
    virtual void FirstShow() { FormShow(); }
    void showEvent(QShowEvent *event) override;

private:
    struct Field {
        QPointer<QWidget> widget;
        QPointer<QLabel> label;
        Placement at;
    };
    struct Attached {
        QPointer<QWidget> field;
        QPointer<QWidget> button;
    };
    QWidget *areaWidget(Area area) const;
    void placeField(const Field &f, int w);
    void updateTabOrder();

    QList<Field> fields_;
    QList<Attached> attached_;
    QHBoxLayout *lineButtons_;
    QHBoxLayout *buttons_;
    TForm_AA_One_Select1 *one_ = nullptr;
    TForm_AA_Two_Select1 *two_ = nullptr;
    bool shown_ = false;
};

} // namespace xh::client
