/*
 * Edits one rule that ties an occasion to a message template. LoadRecord puts the rule into saved_
 * and the boxes, and shown() and recordChanged() compare the boxes with it. The template box first
 * holds just the rule's own template; the full list is read each time it drops down. SaveRecord
 * passes the values for a new rule and the changes for an existing one to saveNamedRecord, with
 * the occasion's text as the rule's name.
 */
#include "client/office/sms/Oa_smsrule_edit1.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/SqlValues.h"
#include "common/pinyin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// A box that tells before it drops down.
class DropDownBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May be left unset; showPopup tests it before the call.
    std::function<void()> aboutToDrop;
    void showPopup() override
    {
        // Must run before the base class opens the list, so that the popup already shows the
        // entries just read.
        if (aboutToDrop)
            aboutToDrop();
        QComboBox::showPopup();
    }
};

} // namespace

// These texts are stored as the rule's name and found again by text in LoadRecord. A rule stored
// under a text that is no longer listed here comes up with the empty entry.
QStringList TForm_OA_SmsRule_Edit1::Occasions()
{
    return {QStringLiteral("业务开单"), QStringLiteral("设计派工"), QStringLiteral("外协开单"), QStringLiteral("报价开单"),
            QStringLiteral("到/过期应收款")};
}

TForm_OA_SmsRule_Edit1::TForm_OA_SmsRule_Edit1(SmsTableDialog &list, int mode) : SmsRecordEditor(list, mode)
{
    setObjectName(QStringLiteral("Form_OA_SmsRule_Edit1"));
    setWindowTitle(QStringLiteral("修改策略"));
    ComboBox2 = new QComboBox(body());
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The empty entry holds index 0, which LoadRecord falls back to when it does not find the
    // occasion.
    ComboBox2->addItem(QString());
    ComboBox2->addItems(Occasions());
    ComboBox2->setMaxVisibleItems(20);
    auto *templates = new DropDownBox(body());
    templates->aboutToDrop = [this] { ComboBox1DropDown(); };
    ComboBox1 = templates;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMaxVisibleItems(20);
    CheckBox1 = new QCheckBox(QStringLiteral("停用标志"), body());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *layout = new QVBoxLayout(body());
    layout->addWidget(new QLabel(QStringLiteral("发送时机："), body()));
    layout->addWidget(ComboBox2);
    layout->addWidget(new QLabel(QStringLiteral("短信模板："), body()));
    layout->addWidget(ComboBox1);
    layout->addWidget(CheckBox1);
    layout->addStretch();
}

void TForm_OA_SmsRule_Edit1::ComboBox1DropDown()
{
    // Remembered by id before the list is cleared, as the position may differ in the new list. If
    // 7 was chosen and only 3 and 9 are in use, findData gives -1, max makes it 0, and
    // recordChanged() then reports a change for a rule saved with 7.
    const qint64 current = ComboBox1->currentData().toLongLong();
    const auto rows = FetchDataSet(0, QStringLiteral("oa_smscase"), QStringLiteral("name,smscaseid"), QStringLiteral("name asc"), 1,
                                   QStringLiteral("useflag=0"));
    // A failed read leaves the old entries and the choice as they are, which is why the box is
    // cleared only after this.
    if (!rows)
        return;
    ComboBox1->clear();
    ComboBox1->addItem(QString(), 0);
    for (int r = 0; r < rows->rowCount(); ++r)
        ComboBox1->addItem(rows->value(r, QStringLiteral("name")).toString(), rows->value(r, QStringLiteral("smscaseid")).toLongLong());
    // A template no longer in use leaves the rule without one (the empty entry).
    ComboBox1->setCurrentIndex(std::max(0, ComboBox1->findData(current)));
}

// The empty entry carries the id 0, so a templateId of 0 means no template throughout this class.
TForm_OA_SmsRule_Edit1::Values TForm_OA_SmsRule_Edit1::shown() const
{
    return {ComboBox2->currentText(), ComboBox1->currentData().toLongLong(), CheckBox1->isChecked()};
}

bool TForm_OA_SmsRule_Edit1::recordChanged() const
{
    const Values v = shown();
    return v.occasion != saved_.occasion || v.templateId != saved_.templateId || v.stopped != saved_.stopped;
}

bool TForm_OA_SmsRule_Edit1::LoadRecord(int mode)
{
    // Done before the record is taken, so the template box holds the empty entry even when there
    // is no record to show.
    ComboBox1->clear();
    ComboBox1->addItem(QString(), 0);
    if (!takeListRecord(mode))
        return false;
    // For a new rule everything is empty, and the template id 0 adds no second entry below.
    saved_ = mode == 0 ? Values{} : Values{listField("name"), listField("smscaseid").toLongLong(), listField("useflag").toInt() != 0};
    // Until it drops down the box holds the rule's own template only.
    if (saved_.templateId != 0)
        ComboBox1->addItem(listField("by_smscase"), saved_.templateId);
    // The last entry is the right one in both cases: index 1 when the rule's template was added,
    // index 0 when only the empty entry is there.
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
    ComboBox2->setCurrentIndex(std::max(0, ComboBox2->findText(saved_.occasion)));
    CheckBox1->setChecked(saved_.stopped);
    ComboBox2->setFocus();
    return true;
}

bool TForm_OA_SmsRule_Edit1::SaveRecord(int mode)
{
    const Values v = shown();
    // A new rule names its template only when it has one.
    QString columns = QStringLiteral("name,namecode,useflag");
    QString values = QStringLiteral("'%1','%2',%3").arg(QuoteSql(v.occasion), QuoteSql(xh::PinyinCode(v.occasion))).arg(v.stopped ? 1 : 0);
    // Column and value are added as a pair, so the two lists stay equal in length and order.
    if (v.templateId != 0) {
        columns += QStringLiteral(",smscaseid");
        values += QStringLiteral(",%1").arg(v.templateId);
    }
    // Runs only for the template, the one field that saveNamedRecord is not given in old and new
    // form.
    const auto templateChange = [&](SetList &set) {
        if (v.templateId != saved_.templateId)
            set.idOrNull(QStringLiteral("smscaseid"), v.templateId);
    };
    // The last function makes the stored values the new base for recordChanged(). ComboBox2 is
    // passed along with its caption as the field that holds the name.
    return saveNamedRecord(mode, {v.occasion, v.stopped, saved_.occasion, saved_.stopped, templateChange, columns, values},
                           QStringLiteral("发送时机"), ComboBox2, [&] { saved_ = v; });
}

} // namespace xh::client
