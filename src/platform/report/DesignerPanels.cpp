/*
 * Builds the forms that show a band, the report's own settings and the page setup, and turns input
 * into new values. The two editors keep a copy of what setBand or setHead last gave them; a change
 * is made on a further copy and sent out through edited, and the kept copy moves on when the owner
 * hands the result back. Filling the widgets can raise the same signals as user input, so loading_
 * is set meanwhile to hold such changes back. The page dialog is instead filled once in its
 * constructor, read with settings(), and closes on OK when problem() is empty.
 */
#include "DesignerPanels.h"

#include "DesignerEditors.h"
#include "Expression.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace xh::report {

namespace {

// The order here is the order of the entries in the paper box, and the names are matched by exact
// spelling. "Custom" must stay in the list, as the dialog falls back to it for a paper that
// paperSize() gives no size for.
const QStringList Papers = {QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A6"),
                            QStringLiteral("B5"), QStringLiteral("Letter"), QStringLiteral("Legal"), QStringLiteral("Custom")};
// Stands in the printer box for an empty PageSettings::printer; the constructor and settings()
// translate between the two, so this text does not reach the stored settings.
const QString DefaultPrinter = QStringLiteral("预设");

// Made without a parent: the layout it is added to gives it one and so its owner. It stays hidden
// until there is a message to show.
QLabel *problemLabel()
{
    auto *l = new QLabel;
    l->setObjectName(QStringLiteral("ProblemLabel"));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #c00000;"));
    l->hide();
    return l;
}

// Leaves the box alone when it already holds the value. An edit comes back through setBand while
// the user may still be typing, and setValue would then reformat the half-typed number.
void putValue(QDoubleSpinBox *b, double v)
{
    if (std::abs(b->value() - v) > 1e-9)
        b->setValue(v);
}

// QLineEdit::setText moves the cursor to the end and clears the undo history even for equal text,
// so equal text is skipped.
void putText(QLineEdit *e, const QString &v)
{
    if (e->text() != v)
        e->setText(v);
}

} // namespace

// BandEditor ----------------------------------------------------------------------------------

BandEditor::BandEditor(const DesignData &data, QWidget *parent) : QWidget(parent), data_(data)
{
    // data_ is a reference that the expression dialog is given at each click on the pick button,
    // so the DesignData must outlive this widget.
    setObjectName(QStringLiteral("BandEditor"));
    auto *form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    ProblemLabel = problemLabel();
    KindLabel = new QLabel;
    KindLabel->setObjectName(QStringLiteral("KindLabel"));
    NameEdit = new QLineEdit;
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    HeightBox = makeMmBox(0, 5000);
    HeightBox->setObjectName(QStringLiteral("HeightBox"));
    DataSetBox = new QComboBox;
    DataSetBox->setObjectName(QStringLiteral("DataSetBox"));
    // Editable, so a data set missing from the list can still be typed. The list is read once here
    // and does not follow later changes of the data.
    DataSetBox->setEditable(true);
    DataSetBox->addItems(data.dataSetNames());
    ConditionEdit = new QLineEdit;
    ConditionEdit->setObjectName(QStringLiteral("ConditionEdit"));
    auto *pick = new QToolButton;
    pick->setText(QStringLiteral("…"));
    pick->setToolTip(QStringLiteral("编辑分组条件"));
    auto *condition = new QHBoxLayout;
    condition->addWidget(ConditionEdit, 1);
    condition->addWidget(pick);
    LinkEdit = new QLineEdit;
    LinkEdit->setObjectName(QStringLiteral("LinkEdit"));
    LinkEdit->setPlaceholderText(QStringLiteral("明细字段=主表字段"));
    NewPageBox = new QCheckBox(QStringLiteral("另起一页"));
    NewPageBox->setObjectName(QStringLiteral("NewPageBox"));
    FirstPageBox = new QCheckBox(QStringLiteral("在第一页打印"));
    FirstPageBox->setObjectName(QStringLiteral("FirstPageBox"));
    LastPageBox = new QCheckBox(QStringLiteral("在最后一页打印"));
    LastPageBox->setObjectName(QStringLiteral("LastPageBox"));

    form->addRow(ProblemLabel);
    form->addRow(QStringLiteral("类型"), KindLabel);
    form->addRow(QStringLiteral("名称"), NameEdit);
    form->addRow(QStringLiteral("高度"), HeightBox);
    form->addRow(QStringLiteral("数据集"), DataSetBox);
    form->addRow(QStringLiteral("分组条件"), condition);
    form->addRow(QStringLiteral("关联"), LinkEdit);
    form->addRow(QString(), NewPageBox);
    form->addRow(QString(), FirstPageBox);
    form->addRow(QString(), LastPageBox);

    // editingFinished also comes when the field merely loses focus, so the name is compared first;
    // without that, tabbing through the form would report edits that change nothing.
    connect(NameEdit, &QLineEdit::editingFinished, this, [this] {
        const QString name = NameEdit->text().trimmed();
        if (name != band_.name)
            edit(QStringLiteral("名称"), [&](Band &b) { b.name = name; });
    });
    // valueChanged also fires when setBand fills the box; edit() drops that call because loading_
    // is set.
    connect(HeightBox, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { edit(QStringLiteral("高度"), [&](Band &b) { b.height = v; }); });
    // Comes with each keystroke as well as with a pick from the list. An empty name is refused
    // with a message and the band keeps its former data set.
    connect(DataSetBox, &QComboBox::currentTextChanged, this, [this](const QString &ds) {
        if (ds.trimmed().isEmpty()) {
            showProblem(QStringLiteral("数据带必须指定数据集。"));
            return;
        }
        showProblem(QString());
        edit(QStringLiteral("数据集"), [&](Band &b) { b.dataSet = ds.trimmed(); });
    });
    connect(ConditionEdit, &QLineEdit::editingFinished, this, [this] { takeCondition(ConditionEdit->text()); });
    // setText does not raise editingFinished, so the accepted text has to be passed to
    // takeCondition by hand. It then goes through the same check as typed text.
    connect(pick, &QToolButton::clicked, this, [this] {
        ExpressionDialog dlg(data_, ExpressionDialog::Mode::Expression, ConditionEdit->text(), this);
        if (dlg.exec() == QDialog::Accepted) {
            ConditionEdit->setText(dlg.text());
            takeCondition(dlg.text());
        }
    });
    // An empty link is allowed and removes the relation. Otherwise exactly one "=" is required:
    // "a=b" is taken, while "ab" with none and "a=b=c" with two are refused and leave the band as
    // it was.
    connect(LinkEdit, &QLineEdit::editingFinished, this, [this] {
        const QString link = LinkEdit->text().trimmed();
        if (!link.isEmpty() && link.count(QLatin1Char('=')) != 1) {
            showProblem(QStringLiteral("关联应写成“明细字段=主表字段”。"));
            return;
        }
        showProblem(QString());
        edit(QStringLiteral("关联"), [&](Band &b) { b.link = link; });
    });
    // toggled fires for setChecked as well as for a click, so these three boxes also rely on the
    // loading_ check in edit().
    connect(NewPageBox, &QCheckBox::toggled, this,
            [this](bool on) { edit(QStringLiteral("另起一页"), [&](Band &b) { b.startNewPage = on; }); });
    connect(FirstPageBox, &QCheckBox::toggled, this,
            [this](bool on) { edit(QStringLiteral("第一页"), [&](Band &b) { b.printOnFirstPage = on; }); });
    connect(LastPageBox, &QCheckBox::toggled, this,
            [this](bool on) { edit(QStringLiteral("最后一页"), [&](Band &b) { b.printOnLastPage = on; }); });
}

// Applies f to a copy of the shown band and sends the copy out; band_ itself is not touched. The
// next edit therefore starts again from the last setBand value, so the receiver has to hand the
// new band back through setBand, or a second change would go out without the first. Nothing is
// sent while the form is being filled or before the first setBand, when index_ is still -1.
template <typename F>
void BandEditor::edit(const QString &property, F &&f)
{
    if (loading_ || index_ < 0)
        return;
    Band b = band_;
    f(b);
    emit edited(index_, b, property);
}

// An empty text clears the message and hides the label, so callers use the same call to report and
// to withdraw a problem.
void BandEditor::showProblem(const QString &why)
{
    ProblemLabel->setText(why);
    ProblemLabel->setVisible(!why.isEmpty());
}

// Parses the text purely as a check: the resulting node is dropped and the band stores the text as
// typed. An empty or unparsable condition shows a message and sends nothing, so the band keeps its
// old one.
void BandEditor::takeCondition(const QString &text)
{
    ExprNode n;
    QString error;
    if (text.trimmed().isEmpty()) {
        showProblem(QStringLiteral("分组带必须有分组条件。"));
        return;
    }
    if (!parseExpression(text, &n, &error)) {
        showProblem(QStringLiteral("表达式有误：%1").arg(error));
        return;
    }
    showProblem(QString());
    edit(QStringLiteral("分组条件"), [&](Band &b) { b.condition = text; });
}

// A message is cleared when another band, or the same one under a new name, comes in. A plain
// refresh of the same band does not clear it here.
void BandEditor::setBand(int index, const Band &band)
{
    if (index != index_ || band.name != band_.name)
        showProblem(QString());
    index_ = index;
    band_ = band;
    // setValue, setCurrentText and setChecked below raise the signals connected in the
    // constructor. Without this flag, showing a band would report edits to it, partly with the
    // former band's values still in the form.
    loading_ = true;
    KindLabel->setText(bandCaption(band.kind));
    putText(NameEdit, band.name);
    putValue(HeightBox, band.height);
    // Fields that do not apply to the band's kind are disabled but still filled, so nothing of the
    // previously shown band stays visible in them.
    const bool data = isDataBand(band.kind);
    DataSetBox->setEnabled(data);
    if (DataSetBox->currentText() != band.dataSet)
        DataSetBox->setCurrentText(band.dataSet);
    ConditionEdit->setEnabled(band.kind == BandKind::GroupHeader);
    putText(ConditionEdit, band.condition);
    LinkEdit->setEnabled(band.kind == BandKind::DetailData);
    putText(LinkEdit, band.link);
    // A new page can be asked for by a master data band or a group header. Below, the first-page
    // choice is open to page headers and footers, the last-page choice to footers alone.
    NewPageBox->setEnabled(band.kind == BandKind::MasterData || band.kind == BandKind::GroupHeader);
    NewPageBox->setChecked(band.startNewPage);
    const bool pageBand = band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter;
    FirstPageBox->setEnabled(pageBand);
    FirstPageBox->setChecked(band.printOnFirstPage);
    LastPageBox->setEnabled(band.kind == BandKind::PageFooter);
    LastPageBox->setChecked(band.printOnLastPage);
    loading_ = false;
}

// ReportHeadEditor ----------------------------------------------------------------------------

QString paperCaption(const PageSettings &p)
{
    // A paper without a known size is described by its measures instead of its name: 100 by 50
    // gives "自定义 100×50 mm", followed by the orientation and the margins in the order left, top,
    // right, bottom.
    const QString paper = paperSize(p.paper).isEmpty() ? QStringLiteral("自定义 %1×%2 mm").arg(p.paperWidth).arg(p.paperHeight) : p.paper;
    return paper + (p.landscape ? QStringLiteral("，横向") : QStringLiteral("，纵向"))
        + QStringLiteral("，页边距 %1/%2/%3/%4 mm").arg(p.marginLeft).arg(p.marginTop).arg(p.marginRight).arg(p.marginBottom);
}

ReportHeadEditor::ReportHeadEditor(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportHeadEditor"));
    auto *form = new QFormLayout(this);
    ReportNameEdit = new QLineEdit;
    ReportNameEdit->setObjectName(QStringLiteral("ReportNameEdit"));
    DoublePassBox = new QCheckBox(QStringLiteral("两遍处理（总页数）"));
    DoublePassBox->setObjectName(QStringLiteral("DoublePassBox"));
    PaperLabel = new QLabel;
    PaperLabel->setObjectName(QStringLiteral("PaperLabel"));
    PaperLabel->setWordWrap(true);
    PageSetupButton = new QPushButton(QStringLiteral("页面设置…"));
    PageSetupButton->setObjectName(QStringLiteral("PageSetupButton"));
    form->addRow(QStringLiteral("报表名称"), ReportNameEdit);
    form->addRow(QString(), DoublePassBox);
    form->addRow(QStringLiteral("纸张"), PaperLabel);
    form->addRow(QString(), PageSetupButton);
    // Compares before sending, since leaving the field unchanged also ends the editing. Unlike a
    // band's name, the report name is taken without trimming.
    connect(ReportNameEdit, &QLineEdit::editingFinished, this, [this] {
        if (loading_ || ReportNameEdit->text() == head_.name)
            return;
        ReportHead h = head_;
        h.name = ReportNameEdit->text();
        emit edited(h, QStringLiteral("报表名称"));
    });
    connect(DoublePassBox, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_)
            return;
        // The copy starts from the whole head, so the page settings and the name travel along
        // unchanged with the new flag.
        ReportHead h = head_;
        h.doublePass = on;
        emit edited(h, QStringLiteral("两遍处理"));
    });
    // The editor opens no dialog itself. It passes the click on, and the new page settings come
    // back through setHead.
    connect(PageSetupButton, &QPushButton::clicked, this, &ReportHeadEditor::pageSetupRequested);
}

void ReportHeadEditor::setHead(const ReportHead &head)
{
    head_ = head;
    // setChecked raises toggled when the state differs, which would otherwise come back as an
    // edit.
    loading_ = true;
    putText(ReportNameEdit, head.name);
    DoublePassBox->setChecked(head.doublePass);
    PaperLabel->setText(paperCaption(head.page));
    loading_ = false;
}

// PageSetupDialog -----------------------------------------------------------------------------

PageSetupDialog::PageSetupDialog(const PageSettings &page, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PageSetupDialog"));
    setWindowTitle(QStringLiteral("页面设置"));
    PaperBox = new QComboBox;
    PaperBox->setObjectName(QStringLiteral("PaperBox"));
    // The visible text and the stored name differ for "Custom", so the name goes into the item
    // data, which paperChosen() and settings() read.
    for (const QString &p : Papers)
        PaperBox->addItem(p == QLatin1String("Custom") ? QStringLiteral("自定义") : p, p);
    PaperWidthBox = makeMmBox(10, 5000);
    PaperWidthBox->setObjectName(QStringLiteral("PaperWidthBox"));
    PaperHeightBox = makeMmBox(10, 5000);
    PaperHeightBox->setObjectName(QStringLiteral("PaperHeightBox"));
    OrientationBox = new QComboBox;
    OrientationBox->setObjectName(QStringLiteral("OrientationBox"));
    // The position carries the meaning: index 0 is portrait and 1 is landscape, both when filling
    // below and in settings().
    OrientationBox->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    auto margin = [](const char *name) {
        QDoubleSpinBox *b = makeMmBox(0, 1000);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    MarginLeftBox = margin("MarginLeftBox");
    MarginTopBox = margin("MarginTopBox");
    MarginRightBox = margin("MarginRightBox");
    MarginBottomBox = margin("MarginBottomBox");
    PrinterBox = new QComboBox;
    PrinterBox->setObjectName(QStringLiteral("PrinterBox"));
    // Editable, so a report can keep naming a printer that is not installed on this machine.
    PrinterBox->setEditable(true);
    PrinterBox->addItem(DefaultPrinter);
    PrinterBox->addItems(QPrinterInfo::availablePrinterNames());
    CopiesBox = new QSpinBox;
    CopiesBox->setObjectName(QStringLiteral("CopiesBox"));
    CopiesBox->setRange(1, 999);
    ProblemLabel = problemLabel();
    BtnOk = new QPushButton(QStringLiteral("确定"));
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("取消"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("纸张"), PaperBox);
    auto *size = new QHBoxLayout;
    size->addWidget(PaperWidthBox);
    size->addWidget(PaperHeightBox);
    form->addRow(QStringLiteral("宽 / 高"), size);
    form->addRow(QStringLiteral("方向"), OrientationBox);
    auto *lr = new QHBoxLayout;
    lr->addWidget(MarginLeftBox);
    lr->addWidget(MarginRightBox);
    form->addRow(QStringLiteral("左 / 右边距"), lr);
    auto *tb = new QHBoxLayout;
    tb->addWidget(MarginTopBox);
    tb->addWidget(MarginBottomBox);
    form->addRow(QStringLiteral("上 / 下边距"), tb);
    form->addRow(QStringLiteral("打印机"), PrinterBox);
    form->addRow(QStringLiteral("份数"), CopiesBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ProblemLabel);
    layout->addLayout(buttons);

    // A paper of unknown size selects "Custom". A name that paperSize() knows but the list lacks
    // gives -1, and A4 is chosen then.
    const int paper = Papers.indexOf(paperSize(page.paper).isEmpty() ? QStringLiteral("Custom") : page.paper);
    PaperBox->setCurrentIndex(paper < 0 ? Papers.indexOf(QStringLiteral("A4")) : paper);
    // The measures go in before paperChosen() runs: for a known paper it overwrites them with the
    // standard size, for a custom one it leaves them as set here. The call is explicit because the
    // signal is not connected yet.
    PaperWidthBox->setValue(page.paperWidth);
    PaperHeightBox->setValue(page.paperHeight);
    paperChosen();
    OrientationBox->setCurrentIndex(page.landscape ? 1 : 0);
    MarginLeftBox->setValue(page.marginLeft);
    MarginTopBox->setValue(page.marginTop);
    MarginRightBox->setValue(page.marginRight);
    MarginBottomBox->setValue(page.marginBottom);
    PrinterBox->setCurrentText(page.printer.isEmpty() ? DefaultPrinter : page.printer);
    CopiesBox->setValue(page.copies);

    // Connected after the filling, so that setting the initial paper does not trigger the slot.
    connect(PaperBox, &QComboBox::currentIndexChanged, this, &PageSetupDialog::paperChosen);
    connect(BtnOk, &QPushButton::clicked, this, &PageSetupDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &PageSetupDialog::reject);
}

void PageSetupDialog::paperChosen()
{
    // Only a custom paper lets the measures be edited. Changing from a known paper to "Custom"
    // leaves the boxes as they are, so the user starts from the last standard size.
    const QSizeF known = paperSize(PaperBox->currentData().toString());
    const bool custom = known.isEmpty();
    PaperWidthBox->setEnabled(custom);
    PaperHeightBox->setEnabled(custom);
    if (!custom) {
        PaperWidthBox->setValue(known.width());
        PaperHeightBox->setValue(known.height());
    }
}

// Builds the settings afresh from the widgets at each call, so it can be asked at any time, also
// for input that problem() refuses. Width and height go in as entered; the orientation is stored
// beside them.
PageSettings PageSetupDialog::settings() const
{
    PageSettings p;
    p.paper = PaperBox->currentData().toString();
    p.paperWidth = PaperWidthBox->value();
    p.paperHeight = PaperHeightBox->value();
    p.landscape = OrientationBox->currentIndex() == 1;
    p.marginLeft = MarginLeftBox->value();
    p.marginTop = MarginTopBox->value();
    p.marginRight = MarginRightBox->value();
    p.marginBottom = MarginBottomBox->value();
    const QString printer = PrinterBox->currentText().trimmed();
    p.printer = printer == DefaultPrinter ? QString() : printer;
    p.copies = CopiesBox->value();
    return p;
}

// Compares the margins with p.size() rather than with the entered measures. Equality is refused
// too, as it leaves nothing to print on: on a width of 100, left 60 and right 40 fail, while 60
// and 39 pass.
QString PageSetupDialog::problem() const
{
    const PageSettings p = settings();
    const QSizeF size = p.size();
    if (p.marginLeft + p.marginRight >= size.width() || p.marginTop + p.marginBottom >= size.height())
        return QStringLiteral("页边距超过了纸张大小。");
    return {};
}

// Overrides the QDialog slot so that OK closes the dialog only for usable settings. Otherwise it
// stays open with the reason shown, and a later successful try hides that again.
void PageSetupDialog::accept()
{
    const QString why = problem();
    ProblemLabel->setText(why);
    ProblemLabel->setVisible(!why.isEmpty());
    if (why.isEmpty())
        QDialog::accept();
}

} // namespace xh::report
