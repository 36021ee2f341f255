/*
 * Lets the user pick a note's font or background and hands the choice back as stored values,
 * writing nothing itself. A caller fills the controls, runs the dialog and reads them again after
 * it is accepted. Both dialogs rely on NoteColourBox, whose last entry is always the one that
 * opens the colour dialog; custom colours are inserted just before it.
 */
#include "client/office/notes/NoteStyleDialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// Painted with the colour the palette gives at this moment; a later change of palette does not
// repaint it.
QIcon colourSwatch(qint64 stored)
{
    QPixmap p(16, 12);
    p.fill(ShownColour(stored));
    return QIcon(p);
}

// The dialog owns the buttons. They only end it with accept or reject, so the choice is read from
// the controls afterwards.
QDialogButtonBox *styleDialogButtons(QDialog *dialog)
{
    auto *b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    b->setObjectName(QStringLiteral("Buttons"));
    b->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(b, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return b;
}

} // namespace

NoteColourBox::NoteColourBox(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("ColorBox"));
    for (const NamedColour &c : NoteColourChoices())
        addItem(colourSwatch(c.value), c.caption, c.value);
    // This entry carries no colour value and must stay last, because chosen knows it by its
    // position.
    addItem(OtherCaption);
    // Connected only after filling: the first entry added becomes current and signals, and with a
    // count of 1 it would pass for the last entry and open the colour dialog.
    connect(this, &QComboBox::currentIndexChanged, this, &NoteColourBox::chosen);
}

int NoteColourBox::customIndex(qint64 stored)
{
    const int at = findData(stored);
    if (at >= 0)
        return at;
    // With the 34 standard choices at 0 to 33, the first custom colour goes in at 34 and the last
    // entry moves to 35. Entries before it keep their places, so previous_ stays valid.
    const int other = count() - 1;
    insertItem(other, colourSwatch(stored), QStringLiteral("自定义"), stored);
    return other;
}

void NoteColourBox::setColour(qint64 stored)
{
    const bool wasSetting = setting_;
    // Raised before customIndex as well, since inserting ahead of the current entry moves the
    // current index and signals chosen again.
    setting_ = true;
    previous_ = customIndex(stored);
    setCurrentIndex(previous_);
    setting_ = wasSetting;
}

qint64 NoteColourBox::colour() const
{
    return currentData().toLongLong();
}

void NoteColourBox::chosen(int index)
{
    if (setting_)
        return;
    // previous_ remembers real colours only, so a cancelled colour dialog has an entry to return
    // to.
    if (index != count() - 1) {
        previous_ = index;
        return;
    }
    QColorDialog dialog(ShownColour(itemData(previous_).toLongLong()), window());
    dialog.setWindowTitle(QStringLiteral("颜色"));
    if (dialog.exec() != QDialog::Accepted) {
        setColour(itemData(previous_).toLongLong());
        return;
    }
    // The picked colour is kept as a plain value: accepting the proposed shade of a system colour
    // unties the note from the palette.
    setColour(ColourRef(dialog.currentColor()));
}

TForm_OA_Note_Font::TForm_OA_Note_Font(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDialog1"));
    setWindowTitle(QStringLiteral("字体"));
    FontName = new QComboBox(this);
    FontName->setObjectName(QStringLiteral("FontName"));
    // Editable, so that a stored font which this machine lacks can still be shown and kept.
    FontName->setEditable(true);
    FontName->addItems(QFontDatabase::families());
    FontName->lineEdit()->setMaxLength(50);
    FontSize = new QSpinBox(this);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    FontSize->setRange(1, 72);
    auto check = [this](const char *name, const char *caption) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    CheckBold = check("CheckBold", "粗体");
    CheckItalic = check("CheckItalic", "斜体");
    CheckUnderline = check("CheckUnderline", "下划线");
    CheckStrikeOut = check("CheckStrikeOut", "删除线");
    ColorBox = new NoteColourBox(this);
    Buttons = styleDialogButtons(this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("字体："), FontName);
    form->addRow(QStringLiteral("大小："), FontSize);
    auto *flags = new QHBoxLayout;
    for (QCheckBox *c : {CheckBold, CheckItalic, CheckUnderline, CheckStrikeOut})
        flags->addWidget(c);
    form->addRow(QStringLiteral("效果："), flags);
    form->addRow(QStringLiteral("颜色："), ColorBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Buttons);
}

// Expects defaults already filled in, as ShownStyle does: the size box would raise a stored 0 to
// 1, not to 9, and lower 80 to 72.
void TForm_OA_Note_Font::setStyle(const NoteStyle &shown)
{
    FontName->setCurrentText(shown.font);
    FontSize->setValue(shown.fontsize);
    CheckBold->setChecked(shown.bold);
    CheckItalic->setChecked(shown.italic);
    CheckUnderline->setChecked(shown.underline);
    CheckStrikeOut->setChecked(shown.strikeout);
    ColorBox->setColour(shown.color);
    // No control shows the background, so it is held here for style() to return.
    background_ = shown.background;
}

NoteStyle TForm_OA_Note_Font::style() const
{
    NoteStyle s;
    // A name of blanks becomes empty, which ShownStyle reads as the default font.
    s.font = FontName->currentText().trimmed();
    s.color = ColorBox->colour();
    s.fontsize = FontSize->value();
    s.bold = CheckBold->isChecked();
    s.italic = CheckItalic->isChecked();
    s.underline = CheckUnderline->isChecked();
    s.strikeout = CheckStrikeOut->isChecked();
    s.background = background_;
    return s;
}

// The colour goes in and out through ColorBox itself, with setColour before the dialog runs and
// colour() after.
TForm_OA_Note_Colour::TForm_OA_Note_Colour(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ColorDialog1"));
    setWindowTitle(QStringLiteral("颜色"));
    ColorBox = new NoteColourBox(this);
    Buttons = styleDialogButtons(this);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("背景颜色："), ColorBox);
    layout->addLayout(form);
    layout->addWidget(Buttons);
}

} // namespace xh::client
