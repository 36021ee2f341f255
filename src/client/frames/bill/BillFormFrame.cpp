/*
 * Builds the common window of a bill and keeps its fields in place by its own column rule instead
 * of a Qt grid layout. The constructor stacks title strip, header, lines, money row and button
 * bar, and subclasses then fill them through addField, attachButton and addButton. Each added
 * field is recorded with its placement, and that list drives geometry, tab order and caption
 * lookups alike. A resize of the window or of one of the watched panels runs FormResize, which
 * derives one column width from the header panel and places everything again. Showing and closing
 * also maintain the window-closing mark and the navigation tab.
 */
#include "client/frames/bill/BillFormFrame.h"

#include "client/foundation/helpers/TypedFigures.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/lookups/Aa_two_select1.h"
#include "client/frames/lookups/LookupFrame.h"
#include "client/frames/bill/BillLineGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace xh::client {

namespace {

// Panel and bar heights are in pixels. The title strip's height also serves placeField and
// FormResize, which centre its contents by it.
constexpr int TitleStripHeight = 50;
constexpr int LineToolBarHeight = 46;
constexpr int ButtonBarHeight = 46;
constexpr int FirstRowTop = 8;
constexpr int LabelGap = 2;

// Rank of an area in the Enter and Tab order: title strip, then header, then money row, as they
// stand from top to bottom. A value outside these three sorts last.
int billAreaOrder(BillFormFrame::Area a)
{
    switch (a) {
    case BillFormFrame::Area::TitleStrip:
        return 0;
    case BillFormFrame::Area::Header:
        return 1;
    case BillFormFrame::Area::Money:
        return 2;
    }
    return 3;
}

QWidget *billPanel(const QString &name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

} // namespace

// The panels with fixed heights get no layout for their fields, since placeField sets that
// geometry by hand. Only the line panel has a stretch, so it takes whatever height the others
// leave.
BillFormFrame::BillFormFrame(const QString &title, QWidget *parent) : QWidget(parent)
{
    setWindowTitle(title);
    setMinimumSize(MinimumWidth, MinimumHeight);

    auto *body = new QVBoxLayout(this);
    // The 8 pixel side margins make the header panel narrower than the window, which
    // widthForFields adds back.
    body->setContentsMargins(8, 0, 8, 0);
    body->setSpacing(0);

    Panel2 = billPanel(QStringLiteral("Panel2"), this);
    Panel2->setFixedHeight(TitleStripHeight);
    LB_Title1 = new QLabel(title, Panel2);
    LB_Title1->setObjectName(QStringLiteral("LB_Title1"));
    QFont titleFont = LB_Title1->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    LB_Title1->setFont(titleFont);
    // The title is in no layout and FormResize only moves it, so its size is fixed here after the
    // font is set. A longer text or another font set later needs a new adjustSize.
    LB_Title1->adjustSize();
    body->addWidget(Panel2);

    Panel6 = billPanel(QStringLiteral("Panel6"), this);
    Panel6->setFixedHeight(190);
    body->addWidget(Panel6);

    LinePanel = billPanel(QStringLiteral("LinePanel"), this);
    auto *lines = new QVBoxLayout(LinePanel);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    LineToolBar = billPanel(QStringLiteral("LineToolBar"), LinePanel);
    LineToolBar->setFixedHeight(LineToolBarHeight);
    auto *bar = new QHBoxLayout(LineToolBar);
    bar->setContentsMargins(0, 1, 0, 1);
    // A nested layout before the stretch keeps later line buttons at the left, in the order they
    // are added, with the hint staying at the right.
    lineButtons_ = new QHBoxLayout;
    lineButtons_->setSpacing(2);
    bar->addLayout(lineButtons_);
    bar->addStretch(1);
    LineHint = new QLabel(LineToolBar);
    LineHint->setObjectName(QStringLiteral("LineHint"));
    QPalette grey = LineHint->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    LineHint->setPalette(grey);
    // A hint of up to three lines fits the bar's height.
    QFont small = LineHint->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    LineHint->setFont(small);
    bar->addWidget(LineHint);
    lines->addWidget(LineToolBar);
    LineGrid = new BillLineGrid(LinePanel);
    LineGrid->setObjectName(QStringLiteral("LineGrid"));
    lines->addWidget(LineGrid, 1);
    body->addWidget(LinePanel, 1);

    MoneyPanel = billPanel(QStringLiteral("MoneyPanel"), this);
    MoneyPanel->setFixedHeight(71);
    body->addWidget(MoneyPanel);

    ButtonPanel = billPanel(QStringLiteral("ButtonPanel"), this);
    ButtonPanel->setFixedHeight(ButtonBarHeight);
    // The style label and box stay out of buttonRow. FormResize positions them at the left, while
    // the row's stretch pushes the check box and buttons to the right.
    LabelPrintStyle = new QLabel(QStringLiteral("打印样式："), ButtonPanel);
    LabelPrintStyle->setObjectName(QStringLiteral("LabelPrintStyle"));
    BoxPrintStyle = new QComboBox(ButtonPanel);
    BoxPrintStyle->setObjectName(QStringLiteral("BoxPrintStyle"));
    BoxPrintStyle->setEditable(false);
    BoxPrintStyle->setMaxVisibleItems(12);
    auto *buttonRow = new QHBoxLayout(ButtonPanel);
    buttonRow->setContentsMargins(0, 8, 0, 8);
    buttonRow->addStretch(1);
    CheckBoxPrint = new QCheckBox(QStringLiteral("打印单据"), ButtonPanel);
    CheckBoxPrint->setObjectName(QStringLiteral("CheckBox6"));
    buttonRow->addWidget(CheckBoxPrint);
    // Buttons get a layout of their own, so those added later line up after the check box in call
    // order.
    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(6);
    buttonRow->addLayout(buttons_);
    body->addWidget(ButtonPanel);

    // Installed last because the filter runs FormResize, which uses the title, the print controls
    // and all the panels. A resize caught earlier would reach pointers not yet set.
    for (QWidget *area : {Panel2, Panel6, MoneyPanel, ButtonPanel})
        area->installEventFilter(this);
}

// The panels are deleted by the base destructor, after this class's field lists are gone, so the
// filters come off first and no late resize reaches FormResize.
BillFormFrame::~BillFormFrame()
{
    for (QWidget *area : {Panel2, Panel6, MoneyPanel, ButtonPanel})
        area->removeEventFilter(this);
}

QWidget *BillFormFrame::areaWidget(Area area) const
{
    switch (area) {
    case Area::TitleStrip:
        return Panel2;
    case Area::Header:
        return Panel6;
    case Area::Money:
        return MoneyPanel;
    }
    return Panel6;
}

// Hands the field to its area's panel, records it and places it at once. The label's object name
// is built from the field's, so that must be set beforehand. An empty caption makes no label and
// gives nullptr.
QLabel *BillFormFrame::addField(const QString &caption, QWidget *field, const Placement &at)
{
    QWidget *area = areaWidget(at.area);
    field->setParent(area);
    QLabel *label = nullptr;
    if (!caption.isEmpty()) {
        label = new QLabel(caption, area);
        label->setObjectName(QStringLiteral("Label_") + field->objectName());
        label->setBuddy(field);
        label->adjustSize();
        label->show();
    }
    // setParent hides a widget, so it must be shown explicitly, or a field added to a window
    // already on screen would stay invisible.
    field->show();
    fields_.append(Field{field, label, at});
    placeField(fields_.last(), columnWidth());
    updateTabOrder();
    return label;
}

// Finds the field whose label, reduced by CaptionOfLabel, equals the caption. With two fields of
// the same caption the one added first wins, and fields without a label are not found.
QWidget *BillFormFrame::fieldCaptioned(const QString &caption) const
{
    if (caption.isEmpty())
        return nullptr;
    for (const Field &f : fields_) {
        if (!f.label || !f.widget)
            continue;
        if (CaptionOfLabel(f.label->text()) == caption)
            return f.widget;
    }
    return nullptr;
}

// The reverse of fieldCaptioned, with the same reduction of the label's text. An unknown field or
// one without a label gives an empty string.
QString BillFormFrame::captionOf(const QWidget *field) const
{
    for (const Field &f : fields_) {
        if (f.widget != field || !f.label)
            continue;
        return CaptionOfLabel(f.label->text());
    }
    return {};
}

QLabel *BillFormFrame::addMandatoryField(const QString &caption, QWidget *field, const Placement &at)
{
    QLabel *label = addField(caption, field, at);
    MarkMandatory(label);
    return label;
}

void MarkMandatory(QLabel *label)
{
    // addField gives nullptr for an empty caption, so a mandatory field without a label passes
    // through here harmlessly.
    if (label)
        label->setStyleSheet(QStringLiteral("color: red"));
}

// Ties a button to the right edge of a field. The button takes the field's current parent so that
// both share coordinates, so the field must have gone through addField first; moving it to another
// area later would leave the button behind.
void BillFormFrame::attachButton(QWidget *field, QWidget *button)
{
    button->setParent(field->parentWidget());
    button->show();
    attached_.append(Attached{field, button});
    FormResize();
}

QToolButton *BillFormFrame::addLineButton(const QString &objectName, const QString &text)
{
    auto *b = new QToolButton(LineToolBar);
    b->setObjectName(objectName);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    lineButtons_->addWidget(b);
    return b;
}

QPushButton *BillFormFrame::addButton(const QString &objectName, const QString &text)
{
    QPushButton *b = DialogButton(objectName, text, ButtonPanel);
    buttons_->addWidget(b);
    return b;
}

// Closing goes through CloseWindow rather than close(), so that an MDI child takes its subwindow
// along.
QPushButton *BillFormFrame::addCloseButton(const QString &objectName, const QString &text)
{
    QPushButton *b = addButton(objectName, text);
    MarkClosesWindow(b);
    connect(b, &QPushButton::clicked, this, &BillFormFrame::CloseWindow);
    return b;
}

void BillFormFrame::setHeaderHeight(int height)
{
    Panel6->setFixedHeight(height);
}

void BillFormFrame::setMoneyHeight(int height)
{
    MoneyPanel->setFixedHeight(height);
}

void BillFormFrame::setPrintControlsVisible(bool visible)
{
    LabelPrintStyle->setVisible(visible);
    BoxPrintStyle->setVisible(visible);
    CheckBoxPrint->setVisible(visible);
}

int BillFormFrame::ColumnWidthFor(int headerWidth)
{
    // Truncated toward zero, as the designed rule divides.
    return (headerWidth - HeaderReserve) / 4;
}

// Left edge of a column for column width w. Columns outside 1 to 4 are clamped, so 0 lands on the
// first and 7 on the fourth.
int BillFormFrame::ColumnLeft(int column, int w)
{
    return FirstColumnLeft + (std::clamp(column, 1, 4) - 1) * (w + ColumnGap);
}

int BillFormFrame::columnWidth() const
{
    return ColumnWidthFor(Panel6->width());
}

// The window width at which each column-sized field gets at least the width it asks for; the
// inverse of ColumnWidthFor plus the body's side margins. Fields sized by their own hint don't
// count, as the column width doesn't affect them. The result is never below MinimumWidth.
int BillFormFrame::widthForFields() const
{
    int w = 0;
    for (const Field &f : fields_) {
        if (!f.widget || f.at.sizing != Sizing::Column)
            continue;
        const int asked = f.widget->sizeHint().width();
        // A field over two columns also covers the gap between them, so the gap is taken off
        // before halving. The added 1 rounds up: 101 pixels left over need columns of 51, as two
        // of 50 would be one short.
        w = std::max(w, f.at.span >= 2 ? (asked - ColumnGap + 1) / 2 : asked);
    }
    const QMargins around = layout()->contentsMargins();
    return std::max(MinimumWidth, 4 * w + HeaderReserve + around.left() + around.right());
}

void BillFormFrame::placeField(const Field &f, int w)
{
    if (!f.widget)
        return;
    const int left = ColumnLeft(f.at.column, w) + f.at.offset;
    const int height = f.widget->sizeHint().height();
    // The title strip centres its fields and ignores the row: a field 24 high sits at (50 - 24) /
    // 2 = 13. Elsewhere row 1 starts at 8 and each further row is RowHeight lower.
    const int rowTop = f.at.area == Area::TitleStrip ? (TitleStripHeight - height) / 2 : FirstRowTop + (f.at.row - 1) * RowHeight;
    int width = f.widget->width();
    if (f.at.sizing == Sizing::Column)
        width = f.at.span >= 2 ? 2 * w + ColumnGap : w;
    else
        width = f.widget->sizeHint().width();
    // A header narrower than its reserve gives a negative column width, which is cut to 0 here.
    f.widget->setGeometry(left, rowTop, std::max(width, 0), height);
    if (f.label) {
        const int lw = f.label->sizeHint().width();
        // The label ends just before the field: with the field at 100 and a label 40 wide it
        // starts at 100 - 2 - 40 = 58. A long caption therefore grows to the left, towards the
        // previous column.
        f.label->setGeometry(left - LabelGap - lw, rowTop + (height - f.label->sizeHint().height()) / 2, lw,
                             f.label->sizeHint().height());
    }
}

void BillFormFrame::FormResize()
{
    // Below the designed minimum the window is raised back to it.
    if (width() < minimumWidth() || height() < minimumHeight())
        resize(std::max(width(), minimumWidth()), std::max(height(), minimumHeight()));
    // Read after the possible resize above, so that the fields are placed by the width the window
    // ends up with.
    const int w = columnWidth();
    for (const Field &f : fields_)
        placeField(f, w);
    // Attached buttons follow the fields because they copy the geometry just set.
    for (const Attached &a : attached_) {
        if (!a.field || !a.button)
            continue;
        const QRect r = a.field->geometry();
        // QRect::right() is the last pixel inside the field, so +2 leaves one pixel free: a field
        // at 100 and 120 wide has right() 219 and its button starts at 221.
        a.button->setGeometry(r.right() + 2, r.top(), a.button->sizeHint().width(), r.height());
    }
    LB_Title1->move(0, (TitleStripHeight - LB_Title1->height()) / 2);
    // 打印样式 takes the column width, at the left of the button bar.
    const int boxHeight = BoxPrintStyle->sizeHint().height();
    const int boxTop = (ButtonPanel->height() - boxHeight) / 2;
    LabelPrintStyle->adjustSize();
    LabelPrintStyle->move(0, (ButtonPanel->height() - LabelPrintStyle->height()) / 2);
    BoxPrintStyle->setGeometry(LabelPrintStyle->width() + LabelGap, boxTop, std::max(w, 0), boxHeight);
}

// Rebuilds the whole tab chain after each added field, so the order follows the position on the
// form and not the order of the calls: row 1 column 4 comes before row 2 column 1. Fields with an
// equal key keep the order they were added in.
void BillFormFrame::updateTabOrder()
{
    // A copy is sorted; fields_ itself keeps the order of adding, on which fieldCaptioned's first
    // match depends.
    QList<Field> ordered = fields_;
    std::stable_sort(ordered.begin(), ordered.end(), [](const Field &a, const Field &b) {
        const auto key = [](const Field &f) {
            return std::make_tuple(billAreaOrder(f.at.area), f.at.row, f.at.column, f.at.offset);
        };
        return key(a) < key(b);
    });
    QWidget *previous = nullptr;
    for (const Field &f : ordered) {
        if (!f.widget)
            continue;
        if (previous)
            setTabOrder(previous, f.widget);
        previous = f.widget;
    }
}

// The lookup lists are made on first use and owned by the form, so hideLookups has to allow for
// either one not existing yet.
TForm_AA_One_Select1 *BillFormFrame::oneColumnLookup()
{
    if (!one_)
        one_ = new TForm_AA_One_Select1(this);
    return one_;
}

TForm_AA_Two_Select1 *BillFormFrame::twoColumnLookup()
{
    if (!two_)
        two_ = new TForm_AA_Two_Select1(this);
    return two_;
}

void BillFormFrame::hideLookups()
{
    if (one_ && one_->isVisible())
        one_->closeFrame();
    if (two_ && two_->isVisible())
        two_->closeFrame();
}

// As an MDI child the form is closed through its subwindow, which closes the form in turn, so
// closeEvent runs on both paths.
void BillFormFrame::CloseWindow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void BillFormFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// A panel can change size while the window does not, as after setHeaderHeight, so the panels are
// watched besides resizeEvent. FormResize moves the panels' contents and not the panels, so this
// does not feed itself.
bool BillFormFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize
        && (watched == Panel2 || watched == Panel6 || watched == MoneyPanel || watched == ButtonPanel))
        FormResize();
    return QWidget::eventFilter(watched, event);
}

// Plain Escape closes the window, but only when the focused child has let the key through. With a
// modifier held it is handled as any other key.
void BillFormFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CloseWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool BillFormFrame::focusNextPrevChild(bool next)
{
    // Tab (and Backtab) first hides an open lookup list, then moves on as usual.
    hideLookups();
    return QWidget::focusNextPrevChild(next);
}

void BillFormFrame::closeEvent(QCloseEvent *event)
{
    // The focus leaves the boxes as the child window goes (its tab closed, another child
    // brought forward): a box the window takes with it is not left.
    MarkWindowClosing(this, true);
    hideLookups();
    // The child window goes with its tab, however the form was closed.
    SelectOrCloseNavTab(0, windowTitle());
    QWidget::closeEvent(event);
}

// Runs on every show, so a form closed and shown again loses its closing mark. The layout is done
// before FirstShow, which then finds the fields in place.
void BillFormFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    MarkWindowClosing(this, false);
    FormResize();
    if (!shown_) {
        // Set before the call, so that a further show event arriving while FirstShow runs does not
        // start it a second time.
        shown_ = true;
        FirstShow();
    }
}

} // namespace xh::client
