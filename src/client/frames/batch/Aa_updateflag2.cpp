/*
 * Asks for one new value for a property and keeps the dialog open until the value is acceptable.
 * UpdateMode, set before showing, decides the captions, the source of the entries and whether the
 * box can be typed in. FormShow refills the box on each showing by the program, either from fixed
 * entries or from a table fetched through fill. After 确定 the opener reads ChosenId or, in mode 10,
 * ChosenDiscount.
 */
#include "Aa_updateflag2.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace xh::client {

TForm_AA_UpdateFlag2::TForm_AA_UpdateFlag2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_UpdateFlag2"));
    setWindowTitle(QStringLiteral("更新产品属性"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    auto *root = new QVBoxLayout(this);
    Label4 = new QLabel(QStringLiteral("更新产品属性为："), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    BoxGoodsFlag = new QComboBox(this);
    BoxGoodsFlag->setObjectName(QStringLiteral("BoxGoodsFlag"));
    BoxGoodsFlag->setMaxVisibleItems(20);
    BoxGoodsFlag->setMinimumWidth(220);
    // Lets eventFilter see Enter before the combo box and the dialog do.
    BoxGoodsFlag->installEventFilter(this);
    root->addWidget(Label4);
    root->addWidget(BoxGoodsFlag);
    BitBtn2 = DialogButton(QStringLiteral("BitBtn2"), QStringLiteral("确定(&O)"), this);
    BitBtn3 = DialogButton(QStringLiteral("BitBtn3"), QStringLiteral("取消(&C)"), this);
    root->addLayout(RightAlignedButtons({BitBtn2, BitBtn3}));
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AA_UpdateFlag2::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_AA_UpdateFlag2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the window system keeps the current choice; only a show made by the program
    // refills the box.
    if (!event->spontaneous())
        FormShow();
}

// Expects fields as "name,<id column>": the first must be name, which is read and sorted by
// literally, and the second supplies the id. For "name,brandid" the key is "brandid".
void TForm_AA_UpdateFlag2::fill(const QString &table, const QString &fields, const QString &where)
{
    // The empty entry comes first and stands for no choice. When the fetch returns nothing, it is
    // the only entry.
    BoxGoodsFlag->addItem(QString(), 0);
    const QString key = fields.section(QLatin1Char(','), 1, 1);
    if (const std::optional<xh::DataSet> rows = FetchDataSet(0, table, fields, QStringLiteral("name asc"), 1, where))
        for (int r = 0; r < rows->rowCount(); ++r)
            BoxGoodsFlag->addItem(rows->value(r, QStringLiteral("name")).toString(), rows->value(r, key).toInt());
}

void TForm_AA_UpdateFlag2::FormShow()
{
    // The dialog can be shown again with another mode, so old entries go first.
    BoxGoodsFlag->clear();
    // Must come before the mode 10 branch: a combo box has a line edit only while it is editable,
    // and MakeFigureBox needs one.
    BoxGoodsFlag->setEditable(UpdateMode == 10);
    QString caption;
    QString label;
    switch (UpdateMode) {
    case 0:
        caption = QStringLiteral("更新产品属性");
        label = QStringLiteral("更新产品属性为：");
        // These ids are fixed here. In this mode id 0 is a real entry, 配件, and not the empty
        // choice it is in the modes that use fill.
        BoxGoodsFlag->addItem(QStringLiteral("配件"), 0);
        BoxGoodsFlag->addItem(QStringLiteral("项目"), 1);
        BoxGoodsFlag->addItem(QStringLiteral("材料"), 2);
        break;
    case 1:
        caption = QStringLiteral("更新产品品牌");
        label = QStringLiteral("更新产品品牌为：");
        fill(QStringLiteral("aa_brand"), QStringLiteral("name,brandid"), QStringLiteral("useflag=0"));
        break;
    case 2:
        caption = QStringLiteral("存放仓库");
        label = QStringLiteral("存放仓库：");
        fill(QStringLiteral("aa_store"), QStringLiteral("name,storeid"), QStringLiteral("useflag=0"));
        break;
    case 3:
        caption = QStringLiteral("更新业务员");
        label = QStringLiteral("更新业务员为：");
        fill(QStringLiteral("v_aa_staff_select1"), QStringLiteral("name,staffid"), QStringLiteral("salesman=1"));
        break;
    case 4:
        caption = QStringLiteral("更新默认仓库");
        label = QStringLiteral("更新默认仓库为：");
        fill(QStringLiteral("aa_store"), QStringLiteral("name,storeid"), QStringLiteral("useflag=0"));
        break;
    case 10: {
        caption = QStringLiteral("更新优惠折扣");
        label = QStringLiteral("更新优惠折扣为：");
        const QStringList factors = {QStringLiteral("1"),   QStringLiteral("0.9"), QStringLiteral("0.8"), QStringLiteral("0.7"),
                                     QStringLiteral("0.6"), QStringLiteral("0.5"), QStringLiteral("0.4"), QStringLiteral("0.3"),
                                     QStringLiteral("0.2"), QStringLiteral("0.1"), QStringLiteral("0")};
        for (int i = 0; i < factors.size(); ++i)
            BoxGoodsFlag->addItem(factors[i], i);
        // A discount typed: a figure not below 0, refused at 确定 in the box's caption.
        MakeFigureBox(BoxGoodsFlag->lineEdit(), QStringLiteral("优惠折扣"), FigureRule::field());
        break;
    }
    // An unknown mode leaves the box without entries and both captions empty; ChosenId then gives
    // 0.
    default:
        break;
    }
    setWindowTitle(caption);
    Label4->setText(label);
    // Selects the empty entry in the modes using fill, 配件 in mode 0 and the factor "1" in mode 10.
    BoxGoodsFlag->setCurrentIndex(0);
    BoxGoodsFlag->setFocus();
}

int TForm_AA_UpdateFlag2::ChosenId() const
{
    if (BoxGoodsFlag->currentIndex() < 0)
        return 0;
    return BoxGoodsFlag->currentData().toInt();
}

QString TForm_AA_UpdateFlag2::ChosenText() const
{
    return BoxGoodsFlag->currentText();
}

// Reads the text in the box, so a typed figure and a chosen entry are treated alike. Nothing is
// returned in other modes, before the box is editable, or when the text gives no figure.
std::optional<xh::Money> TForm_AA_UpdateFlag2::ChosenDiscount() const
{
    if (UpdateMode != 10 || !BoxGoodsFlag->lineEdit())
        return std::nullopt;
    const TypedFigure figure = FigureIn(BoxGoodsFlag->lineEdit());
    return figure.taken() ? std::optional<xh::Money>(figure.value) : std::nullopt;
}

void TForm_AA_UpdateFlag2::BitBtn2Click()
{
    // Index 0 is the empty entry and -1 means none, so both are refused. Mode 4 lists the same
    // warehouses but lets the empty entry through.
    if (UpdateMode == 2 && BoxGoodsFlag->currentIndex() <= 0) {
        ShowInfo(QStringLiteral("产品仓库不能为空！"));
        return;
    }
    // The discount is checked here, whether or not its box was left (确定 by its accelerator
    // leaves the focus in it); an empty box holds no discount.
    if (UpdateMode == 10) {
        QLineEdit *box = BoxGoodsFlag->lineEdit();
        if (!FigureBoxHoldsFigure(box))
            return;
        // Text that passed the check above can still yield no discount; the refusal is worded from
        // the caption and rule given to the box in FormShow.
        if (!ChosenDiscount()) {
            RefuseAt(NoFigureRefusal(FigureCaptionOf(box), FigureRuleOf(box)), box);
            return;
        }
    }
    // Has to precede accept(), whose signals run connected handlers before it returns.
    Accepted = true;
    accept();
}

// Enter moves the focus to 确定 rather than confirming, so a second Enter is needed to press it.
// Returning true stops the key from reaching the dialog, which could otherwise press a default
// button. Key_Enter is the one on the numeric keypad.
bool TForm_AA_UpdateFlag2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == BoxGoodsFlag || watched == BoxGoodsFlag->lineEdit())) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BitBtn2->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace xh::client
