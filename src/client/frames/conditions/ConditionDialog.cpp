/*
 * Carries a condition dialog from its opening to the finished WHERE text. An opener restricts it
 * by object name before it is shown, the show event calls FormShow for the defaults, and 确定 checks
 * the figure boxes, has the derived dialog build the text and closes. OpenOrderConditions reads
 * the outcome from ConditionText and takes an empty text as a cancel, so a dialog with nothing
 * ticked must still give a text such as 1=1.
 */
#include "client/frames/conditions/ConditionDialog.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/conditions/ConditionControls.h"
#include "common/localclock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace xh::client {

ConditionDialog::ConditionDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("高级查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
}

void ConditionDialog::disableFields(const QStringList &objectNames)
{
    // A name the dialog does not have is passed over, so an opener may list fields that only some
    // dialogs carry.
    for (const QString &name : objectNames)
        if (auto *w = findChild<QWidget *>(name))
            w->setEnabled(false);
}

void ConditionDialog::fixChoice(const QString &box, const QString &list, const QVariant &value)
{
    auto *check = findChild<QCheckBox *>(box);
    auto *choice = findChild<QComboBox *>(list);
    // Nothing changes unless both controls exist, so a box is not ticked and locked without its
    // list.
    if (!check || !choice)
        return;
    check->setChecked(true);
    check->setEnabled(false);
    choice->setCurrentIndex(choice->findData(value));
    choice->setEnabled(false);
    // A disabled box alone would look like a condition the opener switched off; this record lets
    // isFixed tell the two apart when the text is built.
    fixed_ << box;
}

void ConditionDialog::showField(const QString &objectName)
{
    if (auto *w = findChild<QWidget *>(objectName))
        w->setHidden(false);
}

void ConditionDialog::showThisMonth(QDateEdit *from, QDateEdit *to)
{
    const QDate today = xh::localToday();
    // On 2026-05-17 the range runs from 2026-05-01 to 2026-05-17.
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);
}

ConditionDialog::~ConditionDialog() = default;

void ConditionDialog::makeButtons()
{
    BitBtn2 = DialogButton(QStringLiteral("BitBtn2"), QStringLiteral("确定(&O)"), this);
    BitBtn3 = DialogButton(QStringLiteral("BitBtn3"), QStringLiteral("取消(&C)"), this);
    connect(BitBtn2, &QPushButton::clicked, this, &ConditionDialog::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &ConditionDialog::BitBtn3Click);
}

void ConditionDialog::placeBesideButtons(QWidget *panel)
{
    // The buttons are made first because BitBtn2 and BitBtn3 are null until then.
    makeButtons();
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    auto *root = new QHBoxLayout(this);
    root->addWidget(panel, 1);
    root->addLayout(buttons);
}

void ConditionDialog::BitBtn2Click()
{
    // The check comes before the build because addRange puts a default Money in place of a box
    // that yields no figure.
    if (!FigureBoxesHoldFigures(this))
        return;
    ConditionText = BuildCondition();
    accept();
}

void ConditionDialog::BitBtn3Click()
{
    // Drops a text left by an earlier 确定, so a dialog shown again and then cancelled does not hand
    // back its old condition.
    ConditionText.clear();
    reject();
}

void ConditionDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; skipping them keeps what the operator has entered.
    if (!event->spontaneous())
        FormShow();
}

void ConditionDialog::addDays(ConditionBuilder &c, bool on, const QDateEdit *from, const QDateEdit *to, const char *column)
{
    if (on)
        c.andGrouped(ConditionDays(column, from, to));
}

void ConditionDialog::addLike(ConditionBuilder &c, bool on, const QLineEdit *edit, const char *column)
{
    if (on && !edit->text().isEmpty())
        c.andGrouped(Like(QLatin1String("a.") + QLatin1String(column), edit->text()));
}

void ConditionDialog::addChosen(ConditionBuilder &c, bool on, const QComboBox *list, const char *column)
{
    if (on)
        if (const std::optional<qint64> v = ChosenRecordId(list))
            c.andGrouped(Equals(QLatin1String("a.") + QLatin1String(column), *v));
}

void ConditionDialog::addRange(ConditionBuilder &c, bool on, const QLineEdit *from, const QLineEdit *to, const char *column)
{
    // The bounds go in as the figures read from the boxes (确定 held them to their rules).
    if (on)
        c.andGrouped(Between(QLatin1String("a.") + QLatin1String(column), FigureValue(from).value_or(xh::Money()),
                             FigureValue(to).value_or(xh::Money())));
}

void ConditionDialog::addFlag(ConditionBuilder &c, bool on, const char *column)
{
    if (on)
        c.andGrouped(Equals(QLatin1String("a.") + QLatin1String(column), 1));
}

void ConditionDialog::addCode(ConditionBuilder &c, bool on, const QComboBox *list, const char *column)
{
    // Index 0 counts as a choice here, unlike in ChosenRecordId, because a list of codes has no
    // blank entry.
    if (on && list->currentIndex() >= 0)
        c.andGrouped(Equals(QLatin1String("a.") + QLatin1String(column), list->currentData().toLongLong()));
}

bool OrderConditionsAvailable()
{
    // An entry can be registered without a create function, so both are checked, as
    // OpenOrderConditions does before calling it.
    const FormEntry *entry = Forms().find(OrderConditionsForm);
    return entry && entry->create;
}

std::optional<QString> OpenOrderConditions(QWidget *owner, int presetStage, bool showUnpaid, QString *lineCondition)
{
    const FormEntry *entry = Forms().find(OrderConditionsForm);
    if (!entry || !entry->create)
        return std::nullopt;
    // The dialog is deleted when this function returns, on each path, even with owner as its
    // parent: a child deleted first takes itself off its parent's list.
    std::unique_ptr<QWidget> made(entry->create(owner));
    auto *dialog = qobject_cast<ConditionDialog *>(made.get());
    if (!dialog)
        return std::nullopt;
    // Stage 0 is a stage like the others and fixes the list; a negative number leaves it free.
    if (presetStage >= 0)
        dialog->fixChoice(QStringLiteral("CheckBox4"), QStringLiteral("BoxBillState"), presetStage);
    if (showUnpaid)
        dialog->showField(QStringLiteral("CheckBox13"));
    dialog->exec();
    // The text decides, not the result of exec; on a cancel lineCondition is left untouched.
    if (dialog->ConditionText.isEmpty())
        return std::nullopt;
    if (lineCondition)
        *lineCondition = dialog->lineConditionText();
    return dialog->ConditionText;
}

} // namespace xh::client
