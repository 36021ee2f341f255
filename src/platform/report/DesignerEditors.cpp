/*
 * Builds the property panels of the report designer, one editor per kind of report object, with
 * the colour button and millimetre box they share. Data runs both ways: setObject() copies an
 * object in and fills the widgets, and the widgets' signals hand small change functions to
 * edit<T>() or editAny(). The base class makes the common rows and the problem line; a derived
 * editor adds its own rows in its constructor and fills them in load(). objectKinds() ties each
 * kind to the functions that make a new object and its editor.
 */
#include "DesignerEditors.h"

#include "Expression.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

namespace xh::report {

// ColorButton ---------------------------------------------------------------------------------

ColorButton::ColorButton(bool allowNone, QWidget *parent) : QToolButton(parent), allowNone_(allowNone)
{
    // An invalid QColor stands for no colour. A button that does not offer that choice starts
    // black.
    setColor(allowNone ? QColor() : QColor(Qt::black));
    if (allowNone) {
        auto *menu = new QMenu(this);
        menu->addAction(QStringLiteral("选择颜色…"), this, &ColorButton::pick);
        // The user can choose no colour only here, since cancelling the dialog in pick() changes
        // nothing. The signal then carries an invalid QColor, which receivers of such a button
        // must accept.
        menu->addAction(QStringLiteral("无"), this, [this] {
            setColor(QColor());
            emit colorPicked(QColor());
        });
        setMenu(menu);
        // This mode splits the button: the main part emits clicked and opens the dialog at once,
        // the arrow opens the menu.
        setPopupMode(QToolButton::MenuButtonPopup);
    }
    connect(this, &QToolButton::clicked, this, &ColorButton::pick);
}

// Changes the colour without emitting colorPicked, so load() and the frame loaders can call it
// without causing an edit. Only pick() and the menu entry for no colour emit the signal.
void ColorButton::setColor(const QColor &c)
{
    color_ = c;
    QPixmap swatch(28, 14);
    swatch.fill(c.isValid() ? c : QColor(Qt::white));
    // No colour is shown as a white swatch with a red diagonal; in a pixmap of 28 by 14 the corner
    // pixels are (0, 13) and (27, 0). The block ends the painter before the pixmap goes into the
    // icon.
    if (!c.isValid()) {
        QPainter p(&swatch);
        p.setPen(Qt::red);
        p.drawLine(0, 13, 27, 0);
    }
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
    setToolTip(c.isValid() ? c.name() : QStringLiteral("无"));
}

void ColorButton::pick()
{
    const QColor c = QColorDialog::getColor(color_.isValid() ? color_ : QColor(Qt::white), this, QStringLiteral("选择颜色"));
    // The dialog returns an invalid colour when cancelled. The old one then stays and nothing is
    // emitted.
    if (!c.isValid())
        return;
    setColor(c);
    emit colorPicked(c);
}

// The box is returned without a parent and gets one when its layout is installed in a widget, so
// the caller must place it. Values are rounded to 0.1 mm; callers that edit line widths raise the
// decimals to 2 afterwards.
QDoubleSpinBox *makeMmBox(double min, double max)
{
    auto *b = new QDoubleSpinBox;
    b->setRange(min, max);
    b->setDecimals(1);
    b->setSingleStep(0.5);
    b->setSuffix(QStringLiteral(" mm"));
    return b;
}

// ObjectEditor -----------------------------------------------------------------------------

ObjectEditor::ObjectEditor(const DesignData &data, QWidget *parent) : QWidget(parent), data_(data)
{
    form_ = new QFormLayout(this);
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    NameEdit = new QLineEdit;
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    LeftBox = makeMmBox();
    LeftBox->setObjectName(QStringLiteral("LeftBox"));
    TopBox = makeMmBox();
    TopBox->setObjectName(QStringLiteral("TopBox"));
    WidthBox = makeMmBox();
    WidthBox->setObjectName(QStringLiteral("WidthBox"));
    HeightBox = makeMmBox();
    HeightBox->setObjectName(QStringLiteral("HeightBox"));
    VisibleBox = new QCheckBox(QStringLiteral("显示"));
    VisibleBox->setObjectName(QStringLiteral("VisibleBox"));
    ProblemLabel = new QLabel;
    ProblemLabel->setObjectName(QStringLiteral("ProblemLabel"));
    ProblemLabel->setWordWrap(true);
    ProblemLabel->setStyleSheet(QStringLiteral("color: #c00000;"));
    ProblemLabel->hide();

    // Rows show in the order they are added. The problem line and the common rows thus stand above
    // those a derived constructor adds later to the same form.
    form_->addRow(ProblemLabel);
    form_->addRow(QStringLiteral("名称"), NameEdit);
    auto *pos = new QHBoxLayout;
    pos->addWidget(LeftBox);
    pos->addWidget(TopBox);
    form_->addRow(QStringLiteral("左 / 上"), pos);
    auto *size = new QHBoxLayout;
    size->addWidget(WidthBox);
    size->addWidget(HeightBox);
    form_->addRow(QStringLiteral("宽 / 高"), size);
    form_->addRow(QString(), VisibleBox);

    // editingFinished comes on Enter or loss of focus, so a half-typed name, Mem on the way to
    // Memo12, is not applied. The comparison drops the case where the name is the same after
    // trimming.
    connect(NameEdit, &QLineEdit::editingFinished, this, [this] {
        const QString name = NameEdit->text().trimmed();
        if (name != xh::report::objectName(object_))
            editAny(QStringLiteral("名称"), [&](auto &x) { x.name = name; });
    });
    // Serves four boxes by taking a pointer to the Geometry member. member and what are copied
    // because the connections outlive the constructor; the inner lambda holds v by reference, so
    // editAny() has to run it before it returns.
    auto geo = [this](QDoubleSpinBox *box, double Geometry::*member, const QString &what) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, member, what](double v) {
            editAny(what, [&](auto &x) { x.geo.*member = v; });
        });
    };
    geo(LeftBox, &Geometry::left, QStringLiteral("左"));
    geo(TopBox, &Geometry::top, QStringLiteral("上"));
    geo(WidthBox, &Geometry::width, QStringLiteral("宽"));
    geo(HeightBox, &Geometry::height, QStringLiteral("高"));
    connect(VisibleBox, &QCheckBox::toggled, this,
            [this](bool on) { editAny(QStringLiteral("显示"), [&](auto &x) { x.visible = on; }); });
}

void ObjectEditor::setObject(const ReportObject &o)
{
    // Must be worked out before object_ is overwritten. A refresh of the same object, judged by
    // name and type, keeps its problem message; a switch to another object clears it.
    const bool other = xh::report::objectName(o) != xh::report::objectName(object_) || o.index() != object_.index();
    object_ = o;
    // Stays true until the widgets hold the new values, which marks the signals they raise
    // meanwhile as not coming from the user. object_ is set before this because the loaders read
    // from it.
    loading_ = true;
    if (other)
        showProblem(QString());
    loadCommon();
    // Frame rows are made by derived constructors through addFrameRows() but filled from here, so
    // load() does not have to deal with them.
    for (const auto &f : frameLoaders_)
        f();
    load();
    loading_ = false;
}

void ObjectEditor::loadCommon()
{
    // The lambda is compiled for each type in ReportObject, so every one of them must have name,
    // geo and visible.
    std::visit(
        [this](const auto &x) {
            put(NameEdit, x.name);
            put(LeftBox, x.geo.left);
            put(TopBox, x.geo.top);
            put(WidthBox, x.geo.width);
            put(HeightBox, x.geo.height);
            put(VisibleBox, x.visible);
        },
        object_);
}

// The put() overloads write only a value that differs. setText() moves the cursor to the end, so
// without the test a refresh during typing would throw the user out of the middle of the text.
void ObjectEditor::put(QLineEdit *e, const QString &v)
{
    if (e->text() != v)
        e->setText(v);
}

// setPlainText() resets the cursor and also clears the editor's own undo history, so an equal text
// is left alone.
void ObjectEditor::put(QPlainTextEdit *e, const QString &v)
{
    if (e->toPlainText() != v)
        e->setPlainText(v);
}

// Differences up to 1e-9 count as equal, which absorbs floating-point noise. The box rounds to its
// decimals: 12.34 in a box with one decimal shows 12.3, and putting 12.34 again gives 12.3 once
// more, so no valueChanged follows.
void ObjectEditor::put(QDoubleSpinBox *b, double v)
{
    if (std::abs(b->value() - v) > 1e-9)
        b->setValue(v);
}

void ObjectEditor::put(QCheckBox *b, bool v)
{
    if (b->isChecked() != v)
        b->setChecked(v);
}

void ObjectEditor::put(QComboBox *b, int index)
{
    if (b->currentIndex() != index)
        b->setCurrentIndex(index);
}

// The single message line is shared by all rows of the editor, so the latest check wins; an empty
// text hides it.
void ObjectEditor::showProblem(const QString &why)
{
    ProblemLabel->setText(why);
    ProblemLabel->setVisible(!why.isEmpty());
}

// text is input and output: the dialog opens with it, and it is overwritten only when the user
// accepts. exec() runs its own event loop, so the call returns only after the dialog has closed.
bool ObjectEditor::pickExpression(ExpressionDialog::Mode mode, QString *text)
{
    ExpressionDialog dlg(data_, mode, *text, this);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *text = dlg.text();
    return true;
}

// Adds a line edit with a button for the expression dialog. Both ways of entry end in take(),
// which checks the text before commit sees it. The edit is returned so that the caller's load()
// can fill it.
QLineEdit *ObjectEditor::addExpressionRow(const QString &label, const QString &name, ExpressionDialog::Mode mode,
                                          std::function<void(const QString &)> commit)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    auto *button = new QToolButton;
    button->setText(QStringLiteral("…"));
    button->setToolTip(QStringLiteral("编辑表达式"));
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(button);
    form_->addRow(label, row);
    // Only a well-formed expression is taken; an empty text is taken where the kind allows it.
    auto take = [this, mode, commit](const QString &text) {
        QString error;
        bool ok = true;
        // In Expression mode blank text passes without parsing, so commit must cope with it. In
        // Text mode blank text is parsed like the rest.
        if (mode == ExpressionDialog::Mode::Expression && !text.trimmed().isEmpty()) {
            ExprNode n;
            ok = parseExpression(text, &n, &error);
        } else if (mode == ExpressionDialog::Mode::Text) {
            TextTemplate t;
            ok = parseTextTemplate(text, true, &t, &error);
        }
        // A refused text stays in the line edit under the message while commit is not called, so
        // the object keeps its last accepted value. An accepted text clears the message.
        showProblem(ok ? QString() : QStringLiteral("表达式有误：%1").arg(error));
        if (ok)
            commit(text);
    };
    connect(edit, &QLineEdit::editingFinished, this, [edit, take] { take(edit->text()); });
    connect(button, &QToolButton::clicked, this, [this, edit, mode, take] {
        QString text = edit->text();
        if (pickExpression(mode, &text)) {
            // setText() does not emit editingFinished, so the picked text has to be passed to
            // take() by hand.
            edit->setText(text);
            take(text);
        }
    });
    return edit;
}

// Adds the frame rows for a kind T that has a frame. Boxes, captions and members share one index,
// 0 left, 1 top, 2 right, 3 bottom, which also gives the widget names Frame0 to Frame3; a change
// of order must be made in both arrays.
template <typename T>
void ObjectEditor::addFrameRows()
{
    auto *sides = new QHBoxLayout;
    QCheckBox *boxes[4];
    const char *captions[] = {"左", "上", "右", "下"};
    bool Frame::*members[] = {&Frame::left, &Frame::top, &Frame::right, &Frame::bottom};
    for (int i = 0; i < 4; ++i) {
        boxes[i] = new QCheckBox(QString::fromUtf8(captions[i]));
        boxes[i]->setObjectName(QStringLiteral("Frame%1").arg(i));
        sides->addWidget(boxes[i]);
        connect(boxes[i], &QCheckBox::toggled, this, [this, m = members[i]](bool on) {
            edit<T>(QStringLiteral("边框"), [&](T &x) { x.frame.*m = on; });
        });
    }
    auto *all = new QToolButton;
    all->setText(QStringLiteral("全部"));
    sides->addWidget(all);
    // Sets the four sides in one edit, where ticking the boxes in turn would take up to four. It
    // switches on unless all are on already: with only left and top on, all four go on; with all
    // four on, all go off.
    connect(all, &QToolButton::clicked, this, [this] {
        const Frame &f = std::get<T>(object_).frame;
        const bool on = !(f.left && f.top && f.right && f.bottom);
        edit<T>(QStringLiteral("边框"), [&](T &x) { x.frame.left = x.frame.top = x.frame.right = x.frame.bottom = on; });
    });
    form_->addRow(QStringLiteral("边框"), sides);
    auto *width = makeMmBox(0, 50);
    // Line widths need a finer scale than positions, so the shared box is set to two decimals and
    // steps of 0.1 mm.
    width->setDecimals(2);
    width->setSingleStep(0.1);
    width->setObjectName(QStringLiteral("FrameWidthBox"));
    auto *color = new ColorButton;
    color->setObjectName(QStringLiteral("FrameColorButton"));
    auto *row = new QHBoxLayout;
    row->addWidget(width, 1);
    row->addWidget(color);
    form_->addRow(QStringLiteral("边框线宽"), row);
    connect(width, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { edit<T>(QStringLiteral("边框线宽"), [&](T &x) { x.frame.width = v; }); });
    connect(color, &ColorButton::colorPicked, this,
            [this](const QColor &c) { edit<T>(QStringLiteral("边框颜色"), [&](T &x) { x.frame.color = c; }); });
    // The loader runs long after this function has returned, so it holds copies: the box pointers
    // as a std::array, the member pointers and the two widgets by value. get_if gives null when
    // object_ is of another kind, and the rows are then left alone.
    frameLoaders_.push_back([this, boxes = std::array<QCheckBox *, 4>{boxes[0], boxes[1], boxes[2], boxes[3]}, members, width, color] {
        if (const T *x = std::get_if<T>(&object_)) {
            for (int i = 0; i < 4; ++i)
                put(boxes[size_t(i)], x->frame.*members[i]);
            put(width, x->frame.width);
            color->setColor(x->frame.color);
        }
    });
}

namespace {

QComboBox *choiceBox(const QStringList &items, const QString &name)
{
    auto *b = new QComboBox;
    b->addItems(items);
    b->setObjectName(name);
    return b;
}

// Memo -----------------------------------------------------------------------------------------

class MemoEditor : public ObjectEditor {
public:
    MemoEditor(const DesignData &data, QWidget *parent) : ObjectEditor(data, parent)
    {
        setObjectName(QStringLiteral("MemoEditor"));
        TextEdit = new QPlainTextEdit;
        TextEdit->setObjectName(QStringLiteral("TextEdit"));
        TextEdit->setFixedHeight(72);
        auto *pick = new QPushButton(QStringLiteral("插入字段或函数…"));
        pick->setObjectName(QStringLiteral("ExprButton"));
        auto *textCol = new QVBoxLayout;
        textCol->addWidget(TextEdit);
        textCol->addWidget(pick);
        form_->addRow(QStringLiteral("文本"), textCol);
        FontBox = new QFontComboBox;
        FontBox->setObjectName(QStringLiteral("FontBox"));
        form_->addRow(QStringLiteral("字体"), FontBox);
        SizeBox = new QDoubleSpinBox;
        SizeBox->setObjectName(QStringLiteral("SizeBox"));
        SizeBox->setRange(1, 500);
        SizeBox->setDecimals(1);
        SizeBox->setSuffix(QStringLiteral(" 磅"));
        ColorBtn = new ColorButton;
        ColorBtn->setObjectName(QStringLiteral("FontColorButton"));
        auto *sizeRow = new QHBoxLayout;
        sizeRow->addWidget(SizeBox, 1);
        sizeRow->addWidget(ColorBtn);
        form_->addRow(QStringLiteral("字号 / 颜色"), sizeRow);
        BoldBox = new QCheckBox(QStringLiteral("粗体"));
        BoldBox->setObjectName(QStringLiteral("BoldBox"));
        ItalicBox = new QCheckBox(QStringLiteral("斜体"));
        ItalicBox->setObjectName(QStringLiteral("ItalicBox"));
        UnderlineBox = new QCheckBox(QStringLiteral("下划线"));
        UnderlineBox->setObjectName(QStringLiteral("UnderlineBox"));
        auto *style = new QHBoxLayout;
        style->addWidget(BoldBox);
        style->addWidget(ItalicBox);
        style->addWidget(UnderlineBox);
        form_->addRow(QStringLiteral("字形"), style);
        // The items stand in the order of the HAlign values, because the index is cast to HAlign
        // on a change and back to int in load(). Reordering one side alone would store the wrong
        // alignment. VAlignBox depends on VAlign in the same way.
        HAlignBox = choiceBox({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐"), QStringLiteral("两端对齐")},
                              QStringLiteral("HAlignBox"));
        VAlignBox = choiceBox({QStringLiteral("顶端"), QStringLiteral("居中"), QStringLiteral("底端")}, QStringLiteral("VAlignBox"));
        auto *align = new QHBoxLayout;
        align->addWidget(HAlignBox);
        align->addWidget(VAlignBox);
        form_->addRow(QStringLiteral("对齐"), align);
        addFrameRows<MemoObject>();
        // Offers no colour as a choice, so fill can receive an invalid QColor.
        FillBtn = new ColorButton(true);
        FillBtn->setObjectName(QStringLiteral("FillButton"));
        form_->addRow(QStringLiteral("填充"), FillBtn);
        WrapBox = new QCheckBox(QStringLiteral("自动换行"));
        WrapBox->setObjectName(QStringLiteral("WrapBox"));
        StretchBox = new QCheckBox(QStringLiteral("随内容伸展"));
        StretchBox->setObjectName(QStringLiteral("StretchBox"));
        ExprBox = new QCheckBox(QStringLiteral("计算方括号中的表达式"));
        ExprBox->setObjectName(QStringLiteral("ExprBox"));
        form_->addRow(QString(), WrapBox);
        form_->addRow(QString(), StretchBox);
        form_->addRow(QString(), ExprBox);
        FormatBox = new QComboBox;
        FormatBox->setObjectName(QStringLiteral("FormatBox"));
        // Being editable, the box takes any format; the items are only suggestions, and the empty
        // first one clears the format.
        FormatBox->setEditable(true);
        FormatBox->addItems({QString(), QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("#,##0.00"),
                             QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy-mm-dd hh:nn:ss")});
        form_->addRow(QStringLiteral("显示格式"), FormatBox);

        // Building the rows changes values by itself: setRange(1, 500) lifts the size from 0 to 1,
        // and adding items moves a combo box from index -1 to 0. The memo's own widgets are
        // connected only now, so none of that is taken for an edit.
        connect(TextEdit, &QPlainTextEdit::textChanged, this, [this] {
            const QString text = TextEdit->toPlainText();
            // The check only reports. The text is handed on with each keystroke even while an
            // expression is unfinished, unlike in addExpressionRow(), which waits for the end of
            // editing and holds a malformed text back.
            checkText(text);
            edit<MemoObject>(QStringLiteral("文本"), [&](MemoObject &m) { m.text = text; });
        });
        connect(pick, &QPushButton::clicked, this, [this] {
            QString text = TextEdit->toPlainText();
            // setPlainText() emits textChanged, so the handler above checks and stores the picked
            // text and no separate commit is needed.
            if (pickExpression(ExpressionDialog::Mode::Text, &text))
                TextEdit->setPlainText(text);
        });
        connect(FontBox, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
            edit<MemoObject>(QStringLiteral("字体"), [&](MemoObject &m) { m.font.family = f.family(); });
        });
        connect(SizeBox, &QDoubleSpinBox::valueChanged, this,
                [this](double v) { edit<MemoObject>(QStringLiteral("字号"), [&](MemoObject &m) { m.font.size = v; }); });
        connect(ColorBtn, &ColorButton::colorPicked, this,
                [this](const QColor &c) { edit<MemoObject>(QStringLiteral("文字颜色"), [&](MemoObject &m) { m.font.color = c; }); });
        // Ties a check box to one bool of the memo. setter and what are copied into the
        // connection, which outlives this local helper.
        auto flag = [this](QCheckBox *box, auto setter, const QString &what) {
            connect(box, &QCheckBox::toggled, this, [this, setter, what](bool on) {
                edit<MemoObject>(what, [&](MemoObject &m) { setter(m, on); });
            });
        };
        flag(BoldBox, [](MemoObject &m, bool on) { m.font.bold = on; }, QStringLiteral("粗体"));
        flag(ItalicBox, [](MemoObject &m, bool on) { m.font.italic = on; }, QStringLiteral("斜体"));
        flag(UnderlineBox, [](MemoObject &m, bool on) { m.font.underline = on; }, QStringLiteral("下划线"));
        flag(WrapBox, [](MemoObject &m, bool on) { m.wordWrap = on; }, QStringLiteral("自动换行"));
        flag(StretchBox, [](MemoObject &m, bool on) { m.stretch = on; }, QStringLiteral("伸展"));
        flag(ExprBox, [](MemoObject &m, bool on) { m.allowExpressions = on; }, QStringLiteral("计算表达式"));
        connect(HAlignBox, &QComboBox::currentIndexChanged, this,
                [this](int i) { edit<MemoObject>(QStringLiteral("对齐"), [&](MemoObject &m) { m.hAlign = HAlign(i); }); });
        connect(VAlignBox, &QComboBox::currentIndexChanged, this,
                [this](int i) { edit<MemoObject>(QStringLiteral("对齐"), [&](MemoObject &m) { m.vAlign = VAlign(i); }); });
        connect(FillBtn, &ColorButton::colorPicked, this,
                [this](const QColor &c) { edit<MemoObject>(QStringLiteral("填充"), [&](MemoObject &m) { m.fill = c; }); });
        connect(FormatBox, &QComboBox::currentTextChanged, this,
                [this](const QString &f) { edit<MemoObject>(QStringLiteral("显示格式"), [&](MemoObject &m) { m.format = f; }); });
    }

protected:
    void load() override
    {
        // std::get throws std::bad_variant_access when object_ holds another kind, so setObject()
        // must be given objects of the editor's own kind. The same goes for load() in the other
        // editors.
        const MemoObject &m = std::get<MemoObject>(object_);
        put(TextEdit, m.text);
        // Only the family is compared, as size, weight and the other traits of the font have
        // widgets of their own.
        if (FontBox->currentFont().family() != m.font.family)
            FontBox->setCurrentFont(QFont(m.font.family));
        put(SizeBox, m.font.size);
        ColorBtn->setColor(m.font.color);
        put(BoldBox, m.font.bold);
        put(ItalicBox, m.font.italic);
        put(UnderlineBox, m.font.underline);
        put(HAlignBox, int(m.hAlign));
        put(VAlignBox, int(m.vAlign));
        FillBtn->setColor(m.fill);
        put(WrapBox, m.wordWrap);
        put(StretchBox, m.stretch);
        put(ExprBox, m.allowExpressions);
        // In an editable box setCurrentText() also shows a format that is not among the items.
        if (FormatBox->currentText() != m.format)
            FormatBox->setCurrentText(m.format);
    }

private:
    void checkText(const QString &text)
    {
        TextTemplate t;
        QString error;
        // Read from object_ and not from ExprBox: load() puts the text before the check box, so
        // when textChanged arrives during loading the box still shows the previous memo's setting.
        const bool expressions = std::get<MemoObject>(object_).allowExpressions;
        showProblem(parseTextTemplate(text, expressions, &t, &error) ? QString() : QStringLiteral("表达式有误：%1").arg(error));
    }

    // Once placed in the form, the widgets belong to the editor through Qt's parent tree. These
    // pointers only serve load() and the handlers and must not be deleted.
    QPlainTextEdit *TextEdit;
    QFontComboBox *FontBox;
    QDoubleSpinBox *SizeBox;
    ColorButton *ColorBtn;
    QCheckBox *BoldBox, *ItalicBox, *UnderlineBox;
    QComboBox *HAlignBox, *VAlignBox;
    ColorButton *FillBtn;
    QCheckBox *WrapBox, *StretchBox, *ExprBox;
    QComboBox *FormatBox;
};

// Line -----------------------------------------------------------------------------------------

class LineEditor : public ObjectEditor {
public:
    LineEditor(const DesignData &data, QWidget *parent) : ObjectEditor(data, parent)
    {
        setObjectName(QStringLiteral("LineEditor"));
        // Lets a line have a negative width or height, down to -10000 mm. A box with a minimum of
        // 0 would clamp such a value to 0 when the line is loaded.
        WidthBox->setMinimum(-10000);
        HeightBox->setMinimum(-10000);
        PenBox = makeMmBox(0, 50);
        PenBox->setDecimals(2);
        PenBox->setSingleStep(0.1);
        PenBox->setObjectName(QStringLiteral("PenBox"));
        ColorBtn = new ColorButton;
        ColorBtn->setObjectName(QStringLiteral("ColorButton"));
        form_->addRow(QStringLiteral("线宽"), PenBox);
        form_->addRow(QStringLiteral("颜色"), ColorBtn);
        connect(PenBox, &QDoubleSpinBox::valueChanged, this,
                [this](double v) { edit<LineObject>(QStringLiteral("线宽"), [&](LineObject &l) { l.penWidth = v; }); });
        connect(ColorBtn, &ColorButton::colorPicked, this,
                [this](const QColor &c) { edit<LineObject>(QStringLiteral("颜色"), [&](LineObject &l) { l.color = c; }); });
    }

protected:
    void load() override
    {
        const LineObject &l = std::get<LineObject>(object_);
        put(PenBox, l.penWidth);
        ColorBtn->setColor(l.color);
    }

private:
    QDoubleSpinBox *PenBox;
    ColorButton *ColorBtn;
};

// Picture --------------------------------------------------------------------------------------

class PictureEditor : public ObjectEditor {
public:
    PictureEditor(const DesignData &data, QWidget *parent) : ObjectEditor(data, parent)
    {
        setObjectName(QStringLiteral("PictureEditor"));
        FileEdit = new QLineEdit;
        FileEdit->setObjectName(QStringLiteral("FileEdit"));
        FileEdit->setToolTip(QStringLiteral("模板所在文件夹中的图片文件名"));
        form_->addRow(QStringLiteral("图片文件"), FileEdit);
        // Blank text passes the check in Expression mode and is stored as it is, which is how the
        // field is cleared.
        FieldEdit = addExpressionRow(QStringLiteral("图片字段"), QStringLiteral("FieldEdit"), ExpressionDialog::Mode::Expression,
                                     [this](const QString &t) {
                                         edit<PictureObject>(QStringLiteral("图片字段"), [&](PictureObject &p) { p.field = t; });
                                     });
        AspectBox = new QCheckBox(QStringLiteral("保持比例"));
        AspectBox->setObjectName(QStringLiteral("AspectBox"));
        CenterBox = new QCheckBox(QStringLiteral("居中"));
        CenterBox->setObjectName(QStringLiteral("CenterBox"));
        form_->addRow(QString(), AspectBox);
        form_->addRow(QString(), CenterBox);
        addFrameRows<PictureObject>();
        connect(FileEdit, &QLineEdit::editingFinished, this, [this] {
            const QString f = FileEdit->text().trimmed();
            // Backslashes are turned into slashes only in this copy, so that one test covers both
            // separators. The object gets the trimmed name as typed.
            const QString plain = QString(f).replace(QLatin1Char('\\'), QLatin1Char('/'));
            // Refuses a leading slash, a colon as in C:/logo.png, and a whole path part equal to
            // two dots. img\logo.png passes, ..\logo.png does not, and a..b.png passes because the
            // parts are compared whole.
            if (plain.startsWith(QLatin1Char('/')) || plain.contains(QLatin1Char(':')) || plain.split(QLatin1Char('/')).contains(QLatin1String(".."))) {
                showProblem(QStringLiteral("图片只能引用模板所在文件夹中的文件。"));
                return;
            }
            // Removes the message left by a name refused earlier.
            showProblem(QString());
            edit<PictureObject>(QStringLiteral("图片文件"), [&](PictureObject &p) { p.file = f; });
        });
        connect(AspectBox, &QCheckBox::toggled, this,
                [this](bool on) { edit<PictureObject>(QStringLiteral("保持比例"), [&](PictureObject &p) { p.keepAspect = on; }); });
        connect(CenterBox, &QCheckBox::toggled, this,
                [this](bool on) { edit<PictureObject>(QStringLiteral("居中"), [&](PictureObject &p) { p.center = on; }); });
    }

protected:
    void load() override
    {
        const PictureObject &p = std::get<PictureObject>(object_);
        put(FileEdit, p.file);
        put(FieldEdit, p.field);
        put(AspectBox, p.keepAspect);
        put(CenterBox, p.center);
    }

private:
    QLineEdit *FileEdit, *FieldEdit;
    QCheckBox *AspectBox, *CenterBox;
};

// Barcode --------------------------------------------------------------------------------------

class BarcodeEditor : public ObjectEditor {
public:
    BarcodeEditor(const DesignData &data, QWidget *parent) : ObjectEditor(data, parent)
    {
        setObjectName(QStringLiteral("BarcodeEditor"));
        // The items must stand in the order of the BarcodeType values, since the index is cast to
        // the type and back. A new symbology needs its item at the matching position.
        TypeBox = choiceBox({QStringLiteral("Code 128"), QStringLiteral("Code 39"), QStringLiteral("EAN-13"), QStringLiteral("QR 码"),
                             QStringLiteral("Data Matrix"), QStringLiteral("PDF417")},
                            QStringLiteral("TypeBox"));
        form_->addRow(QStringLiteral("条码类型"), TypeBox);
        // Text mode, because the content is a template in which fixed characters and expressions
        // can be mixed, not one single expression.
        DataEdit = addExpressionRow(QStringLiteral("条码内容"), QStringLiteral("DataEdit"), ExpressionDialog::Mode::Text,
                                    [this](const QString &t) {
                                        edit<BarcodeObject>(QStringLiteral("条码内容"), [&](BarcodeObject &b) { b.text = t; });
                                    });
        ShowTextBox = new QCheckBox(QStringLiteral("显示文字"));
        ShowTextBox->setObjectName(QStringLiteral("ShowTextBox"));
        form_->addRow(QString(), ShowTextBox);
        ColorBtn = new ColorButton;
        ColorBtn->setObjectName(QStringLiteral("ColorButton"));
        form_->addRow(QStringLiteral("颜色"), ColorBtn);
        connect(TypeBox, &QComboBox::currentIndexChanged, this,
                [this](int i) { edit<BarcodeObject>(QStringLiteral("条码类型"), [&](BarcodeObject &b) { b.type = BarcodeType(i); }); });
        connect(ShowTextBox, &QCheckBox::toggled, this,
                [this](bool on) { edit<BarcodeObject>(QStringLiteral("显示文字"), [&](BarcodeObject &b) { b.showText = on; }); });
        connect(ColorBtn, &ColorButton::colorPicked, this,
                [this](const QColor &c) { edit<BarcodeObject>(QStringLiteral("颜色"), [&](BarcodeObject &b) { b.color = c; }); });
    }

protected:
    void load() override
    {
        const BarcodeObject &b = std::get<BarcodeObject>(object_);
        put(TypeBox, int(b.type));
        put(DataEdit, b.text);
        put(ShowTextBox, b.showText);
        ColorBtn->setColor(b.color);
    }

private:
    QComboBox *TypeBox;
    QLineEdit *DataEdit;
    QCheckBox *ShowTextBox;
    ColorButton *ColorBtn;
};

// Check box ------------------------------------------------------------------------------------

class CheckBoxEditor : public ObjectEditor {
public:
    CheckBoxEditor(const DesignData &data, QWidget *parent) : ObjectEditor(data, parent)
    {
        setObjectName(QStringLiteral("CheckBoxEditor"));
        CheckedEdit = addExpressionRow(QStringLiteral("勾选条件"), QStringLiteral("CheckedEdit"), ExpressionDialog::Mode::Expression,
                                       [this](const QString &t) {
                                           // Blank text reaches this point unparsed. It is stored
                                           // as the expression false, so an edit made here does
                                           // not leave checked empty.
                                           const QString value = t.trimmed().isEmpty() ? QStringLiteral("false") : t;
                                           edit<CheckBoxObject>(QStringLiteral("勾选条件"), [&](CheckBoxObject &c) { c.checked = value; });
                                       });
        StyleBox = choiceBox({QStringLiteral("勾"), QStringLiteral("叉")}, QStringLiteral("StyleBox"));
        form_->addRow(QStringLiteral("样式"), StyleBox);
        ColorBtn = new ColorButton;
        ColorBtn->setObjectName(QStringLiteral("ColorButton"));
        form_->addRow(QStringLiteral("颜色"), ColorBtn);
        addFrameRows<CheckBoxObject>();
        connect(StyleBox, &QComboBox::currentIndexChanged, this,
                [this](int i) { edit<CheckBoxObject>(QStringLiteral("样式"), [&](CheckBoxObject &c) { c.style = CheckStyle(i); }); });
        connect(ColorBtn, &ColorButton::colorPicked, this,
                [this](const QColor &c) { edit<CheckBoxObject>(QStringLiteral("颜色"), [&](CheckBoxObject &x) { x.color = c; }); });
    }

protected:
    void load() override
    {
        const CheckBoxObject &c = std::get<CheckBoxObject>(object_);
        put(CheckedEdit, c.checked);
        put(StyleBox, int(c.style));
        ColorBtn->setColor(c.color);
    }

private:
    QLineEdit *CheckedEdit;
    QComboBox *StyleBox;
    ColorButton *ColorBtn;
};

// Rich text ------------------------------------------------------------------------------------

class RichTextEditor : public ObjectEditor {
public:
    RichTextEditor(const DesignData &data, QWidget *parent) : ObjectEditor(data, parent)
    {
        setObjectName(QStringLiteral("RichTextEditor"));
        HtmlEdit = new QPlainTextEdit;
        HtmlEdit->setObjectName(QStringLiteral("HtmlEdit"));
        HtmlEdit->setFixedHeight(110);
        auto *pick = new QPushButton(QStringLiteral("插入字段或函数…"));
        pick->setObjectName(QStringLiteral("ExprButton"));
        auto *col = new QVBoxLayout;
        col->addWidget(HtmlEdit);
        col->addWidget(pick);
        form_->addRow(QStringLiteral("HTML"), col);
        addFrameRows<RichTextObject>();
        // Runs with each keystroke and also when load() puts a differing text, so an object that
        // arrives with a malformed expression shows its message as soon as it is selected.
        // setObject() clears the old message before it calls load(), so the new one survives.
        connect(HtmlEdit, &QPlainTextEdit::textChanged, this, [this] {
            const QString html = HtmlEdit->toPlainText();
            TextTemplate t;
            QString error;
            if (html.contains(QLatin1String("<script"), Qt::CaseInsensitive))
                showProblem(QStringLiteral("富文本中不能有脚本。"));
            else
                showProblem(parseTextTemplate(html, true, &t, &error) ? QString() : QStringLiteral("表达式有误：%1").arg(error));
            edit<RichTextObject>(QStringLiteral("HTML"), [&](RichTextObject &r) { r.html = html; });
        });
        connect(pick, &QPushButton::clicked, this, [this] {
            QString text = HtmlEdit->toPlainText();
            // As in the memo editor, setPlainText() emits textChanged and so sends the picked text
            // through the handler above.
            if (pickExpression(ExpressionDialog::Mode::Text, &text))
                HtmlEdit->setPlainText(text);
        });
    }

protected:
    void load() override { put(HtmlEdit, std::get<RichTextObject>(object_).html); }

private:
    QPlainTextEdit *HtmlEdit;
};

// A constructor has no address, so each editor class gets a plain function that can stand in the
// rows of objectKinds(). The parent owns the new editor; without a parent the caller does.
template <typename E>
ObjectEditor *makeEditor(const DesignData &data, QWidget *parent)
{
    return new E(data, parent);
}

// The functions from here on give a new object its starting size, here 40 by 6 mm, and leave its
// name to the caller. DesignDocument::addObject() refuses an unnamed object, so a name such as
// Memo1 from uniqueObjectName(objectStem(o)) has to be set first.
ReportObject newMemo()
{
    MemoObject m;
    m.geo = {0, 0, 40, 6};
    return m;
}

// With a height of 0 the new line is horizontal, 40 mm long.
ReportObject newLine()
{
    LineObject l;
    l.geo = {0, 0, 40, 0};
    return l;
}

ReportObject newPicture()
{
    PictureObject p;
    p.geo = {0, 0, 30, 30};
    return p;
}

// Starts with some digits because encodeBarcode() answers empty data with an error instead of
// bars.
ReportObject newBarcode()
{
    BarcodeObject b;
    b.geo = {0, 0, 45, 15};
    b.text = QStringLiteral("12345678");
    return b;
}

// Starts with all four frame sides on, so the first click on the editor's button for all sides
// switches them off.
ReportObject newCheckBox()
{
    CheckBoxObject c;
    c.geo = {0, 0, 5, 5};
    c.frame.left = c.frame.top = c.frame.right = c.frame.bottom = true;
    return c;
}

// Starts with one short paragraph, so that there is text to see and to edit.
ReportObject newRichText()
{
    RichTextObject r;
    r.geo = {0, 0, 60, 20};
    r.html = QStringLiteral("<p>文本</p>");
    return r;
}

} // namespace

// The list is built on the first call and lives until the program ends, so references into it stay
// valid. Both functions of a row must belong to the same object type: an editor given another type
// would throw from std::get in its load().
const std::vector<ObjectKind> &objectKinds()
{
    static const std::vector<ObjectKind> kinds = {
        {QStringLiteral("memo"), QStringLiteral("文本"), newMemo, makeEditor<MemoEditor>},
        {QStringLiteral("line"), QStringLiteral("线条"), newLine, makeEditor<LineEditor>},
        {QStringLiteral("picture"), QStringLiteral("图片"), newPicture, makeEditor<PictureEditor>},
        {QStringLiteral("barcode"), QStringLiteral("条码"), newBarcode, makeEditor<BarcodeEditor>},
        {QStringLiteral("checkbox"), QStringLiteral("复选框"), newCheckBox, makeEditor<CheckBoxEditor>},
        {QStringLiteral("richtext"), QStringLiteral("富文本"), newRichText, makeEditor<RichTextEditor>},
    };
    return kinds;
}

// Compares the number of types in the variant with a fixed 6, so a seventh type stops the build
// here. Add its row above, then raise the number.
static_assert(std::variant_size_v<ReportObject> == 6, "every kind of report object needs its row in objectKinds()");

} // namespace xh::report
