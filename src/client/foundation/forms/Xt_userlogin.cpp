/*
 * Signs an operator in by opening an account set on the server, listing its staff and sending the
 * login request, then copies the reply into the shared sign-in state. LoginMode must be set before
 * the dialog is shown, because it decides what is loaded, which boxes are locked and what
 * cancelling does. LoadOperators has to succeed before a login, since it records the opened
 * account set id that the request carries. The account set, operator and password kept on this
 * machine prefill the dialog and are rewritten after a login, except when unlocking.
 */
#include "client/foundation/forms/Xt_userlogin.h"

#include "client/foundation/forms/LoginCalls.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/LocalSettings.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/forms/ServerLink.h"
#include "client/foundation/forms/Xt_userchangepwd.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "platform/desktop/DesktopOpen.h"
#include "platform/localdb/ConfigIni.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// The banner of the dialog: its caption in white on a blue gradient, drawn heavy from the
// outline of the regular face. A bold weight would load a second face of the Chinese font
// (a file of some megabytes parsed) for these five characters at every start.
class LoginBanner : public QLabel {
public:
    // The size is kept in the label's own font, where paintEvent reads it back for the outline.
    explicit LoginBanner(const QString &text) : QLabel(text)
    {
        QFont f = font();
        f.setPixelSize(20);
        setFont(f);
    }

protected:
    // The base class is not called, as it would draw the caption a second time in the ordinary
    // way.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient fill(0, 0, width(), 0);
        fill.setColorAt(0, QColor(0x1f, 0x5f, 0xa8));
        fill.setColorAt(1, QColor(0x5f, 0xa0, 0xe0));
        p.fillRect(rect(), fill);
        QPainterPath caption;
        caption.addText(0, 0, font(), text());
        const QRectF box = caption.boundingRect();
        // The path starts at the origin, so it is moved by the difference of the two centres. In a
        // 420 x 64 banner with a caption centred at (50, -8), the shift is (210, 32) - (50, -8) =
        // (160, 40).
        caption.translate(QPointF(width() / 2.0, height() / 2.0) - box.center());
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(caption, Qt::white);
        // A pen of width 1 adds half a pixel on each side of the outline, which gives the heavy
        // look.
        p.strokePath(caption, QPen(Qt::white, 1.0));
    }
};

// The colour of a label's text through its palette: a style sheet would put a style of its
// own under the widget, made and polished at the start.
void SetTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

using xh::transport::replyInteger;
using xh::transport::replyText;

TForm_XT_UserLogin::TForm_XT_UserLogin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_UserLogin"));
    setWindowTitle(QStringLiteral("系统登陆"));
    // No close button is asked for in the title bar, in keeping with closeEvent, which ignores a
    // close that no button started.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *banner = new LoginBanner(QStringLiteral("翔衡客户端"));
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setMinimumHeight(64);
    banner->setAlignment(Qt::AlignCenter);
    // A child of the banner placed by hand, outside the layouts, so it lies over the gradient.
    LB_Ver = new QLabel(QStringLiteral("V6.1"), banner);
    LB_Ver->setObjectName(QStringLiteral("LB_Ver"));
    SetTextColor(LB_Ver, Qt::white);
    LB_Ver->move(8, 4);

    BoxAccount = new QComboBox;
    BoxAccount->setObjectName(QStringLiteral("BoxAccount"));
    BoxAccount->setMaxVisibleItems(20);
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("  <<默认"));
    SpeedButton1->setToolTip(QStringLiteral("设置为默认帐套"));
    SpeedButton1->setAutoRaise(true);
    BoxOp = new QComboBox;
    BoxOp->setObjectName(QStringLiteral("BoxOp"));
    BoxOp->setMaxVisibleItems(20);
    SpeedButton2 = new QToolButton;
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("  <<刷新"));
    SpeedButton2->setToolTip(QStringLiteral("刷新操作员"));
    SpeedButton2->setAutoRaise(true);
    MaskEdit1 = new QLineEdit;
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setEchoMode(QLineEdit::Password);
    CheckBox1 = new QCheckBox;
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label4 = new QLabel(QStringLiteral("<<记住"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setToolTip(QStringLiteral("记住登陆密码"));
    // A QLabel has no clicked signal; eventFilter turns the mouse release into a toggle of
    // CheckBox1.
    Label4->installEventFilter(this);
    BitBtn1 = new QPushButton(QStringLiteral("确定(&O)"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消(&C)"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter is handled by eventFilter, which walks from field to field, so neither button may take
    // it as a default.
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    // "官方网站：" and the maker's address, a link; not shown when there is no address.
    const QString site = MakerWebsite();
    Label5 = new QLabel(QStringLiteral("官方网站：") + site);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setToolTip(QStringLiteral("点击打开官方网站"));
    Label5->setCursor(Qt::PointingHandCursor);
    SetTextColor(Label5, Qt::blue);
    QFont underlined = Label5->font();
    underlined.setUnderline(true);
    Label5->setFont(underlined);
    Label5->setVisible(!site.isEmpty());
    Label5->installEventFilter(this);

    // The first widget takes all spare width and the second keeps its own size; the second may be
    // null.
    auto row = [](QWidget *a, QWidget *b) {
        auto *w = new QWidget;
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(a, 1);
        if (b)
            l->addWidget(b);
        return w;
    };
    auto *remember = new QWidget;
    auto *rl = new QHBoxLayout(remember);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(CheckBox1);
    rl->addWidget(Label4);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("帐   套："), row(BoxAccount, SpeedButton1));
    form->addRow(QStringLiteral("操作员："), row(BoxOp, SpeedButton2));
    form->addRow(QStringLiteral("密   码："), row(MaskEdit1, remember));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label5);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(banner);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->addLayout(form);
    body->addLayout(buttons);
    layout->addLayout(body);
    setMinimumWidth(420);

    for (QWidget *w : {static_cast<QWidget *>(BoxAccount), static_cast<QWidget *>(BoxOp), static_cast<QWidget *>(MaskEdit1)})
        w->installEventFilter(this);
    // Filling the box in FormShow changes its index several times. Without the loading_ check each
    // change would open an account set on the server and reload the staff.
    connect(BoxAccount, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_)
            BoxAccountChange();
    });
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_XT_UserLogin::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm_XT_UserLogin::SpeedButton2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_UserLogin::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_XT_UserLogin::BitBtn2Click);

    // The disabled state of CheckBox1 is what the rest of the dialog goes by: eventFilter does not
    // toggle it then, and FormShow does not tick it.
    if (!CanRememberPasswords()) {
        CheckBox1->setEnabled(false);
        CheckBox1->setToolTip(QStringLiteral("系统密钥库不可用，不能记住密码"));
        Label4->setToolTip(CheckBox1->toolTip());
    }
}

// The lists are filled here and not in the constructor, because the opener sets LoginMode in
// between.
void TForm_XT_UserLogin::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

// An id that is not in the box leaves the selection as it was. FormShow relies on this to notice a
// missing account set.
void TForm_XT_UserLogin::selectByObject(QComboBox *box, int id)
{
    const int at = box->findData(id);
    if (at >= 0)
        box->setCurrentIndex(at);
}

// Unlocking takes its single account set and operator from the sign-in state and asks the server
// nothing. The other modes read the account sets, preselect one, load its operators and then apply
// the remembered operator and password.
void TForm_XT_UserLogin::FormShow()
{
    SignInState &s = signIn();
    loading_ = true;
    if (LoginMode == 3) {
        setWindowTitle(QStringLiteral("离开锁定"));
        // The first item added to an empty combo box becomes current, so BitBtn1Click can read
        // both boxes as in the other modes although they are disabled.
        BoxAccount->clear();
        BoxAccount->addItem(s.CurrentAccountSetName, s.CurrentAccountSetId);
        BoxOp->clear();
        BoxOp->addItem(s.CurrentOperatorName, s.CurrentOperatorId);
        for (QWidget *w : {static_cast<QWidget *>(BoxAccount), static_cast<QWidget *>(BoxOp), static_cast<QWidget *>(SpeedButton1),
                           static_cast<QWidget *>(SpeedButton2)})
            w->setEnabled(false);
        CheckBox1->hide();
        Label4->hide();
        loading_ = false;
        MaskEdit1->setFocus();
        return;
    }
    // Changing the operator stays within the current account set, so the box is locked; it is
    // selected further down from the sign-in state.
    if (LoginMode == 2) {
        BoxAccount->setEnabled(false);
        SpeedButton1->setEnabled(false);
    }
    BoxAccount->clear();
    xh::DataSet sets;
    if (RunCall(QStringLiteral("读取帐套列表失败！"), [&](auto &proxy) { sets = proxy.XT_GetAccout(); }))
        for (int r = 0; r < sets.rowCount(); ++r)
            BoxAccount->addItem(sets.value(r, QStringLiteral("accountname")).toString(), sets.value(r, QStringLiteral("sysinfoid")).toInt());
    // Covers a failed call as well as an empty list, so that index 0 exists below. Its empty text
    // makes BitBtn1Click ask for an account set.
    if (BoxAccount->count() == 0)
        BoxAccount->addItem(QString(), 0);
    xh::localdb::ConfigIni ini(s.AppDir);
    const int dbid = ini.dbid();
    const int myid = ini.myid();
    // Adding items has already selected the first one; clearing that makes a failed search
    // visible. With sets 1 and 3, a dbid of 3 selects index 1, while a dbid of 9 leaves -1 and
    // falls back to index 0.
    BoxAccount->setCurrentIndex(-1);
    if (LoginMode == 2)
        selectByObject(BoxAccount, s.CurrentAccountSetId);
    else if (dbid < 1)
        BoxAccount->setCurrentIndex(0);
    else
        selectByObject(BoxAccount, dbid);
    if (BoxAccount->currentIndex() < 0)
        BoxAccount->setCurrentIndex(0);
    // Released before LoadOperators, which is called directly and so runs once for the final
    // selection.
    loading_ = false;
    if (LoadOperators()) {
        // BitBtn1Click stores 0 when nothing is to be remembered, so an id below 1 means the
        // operator has to be chosen by hand.
        if (myid < 1) {
            BoxOp->setFocus();
        } else {
            selectByObject(BoxOp, myid);
            MaskEdit1->setText(ReadRememberedPassword());
            // Ticked again because an unticked box at the next login would erase what was
            // remembered.
            CheckBox1->setChecked(CheckBox1->isEnabled());
            BitBtn1->setFocus();
        }
    }
}

// The account set is opened first and its staff read after that. False means that it could not be
// opened; the box then holds only the blank entry and the sign-in state keeps its former account
// set id.
bool TForm_XT_UserLogin::LoadOperators()
{
    BoxOp->clear();
    BoxOp->addItem(QString(), 0);
    // The blank entry became current when it was added. Neither it nor an index of -1 passes the
    // check in BitBtn1Click, so an operator must be picked.
    BoxOp->setCurrentIndex(-1);
    const int accountSet = BoxAccount->currentData().toInt();
    if (!CallDone(QStringLiteral("加载帐套失败！"), [&](auto &proxy) { return proxy.XT_LoginAccout(accountSet); })) {
        BoxAccount->setFocus();
        return false;
    }
    if (const auto rows = FetchDataSet(0, QStringLiteral("aa_staff"), QStringLiteral("staffid,name"), QStringLiteral("tablecode asc"), 1,
                                       QStringLiteral("loginflag=1 and useflag=0"))) {
        for (int r = 0; r < rows->rowCount(); ++r)
            BoxOp->addItem(rows->value(r, QStringLiteral("name")).toString(), rows->value(r, QStringLiteral("staffid")).toInt());
    }
    // Written before anyone is signed in, because the login and logout requests take the account
    // set id from here.
    signIn().CurrentAccountSetId = accountSet;
    return true;
}

void TForm_XT_UserLogin::BoxAccountChange()
{
    // Must be read before LoadOperators, which clears the box. An invalid value means nothing was
    // selected, as distinct from the blank entry with id 0. If the newly opened account set lists
    // the same id, it is selected again.
    const QVariant chosen = BoxOp->currentIndex() >= 0 ? BoxOp->currentData() : QVariant();
    if (LoadOperators() && chosen.isValid())
        selectByObject(BoxOp, chosen.toInt());
}

// Opens the account set again as well as rereading its staff, and keeps the chosen operator if he
// is still listed.
void TForm_XT_UserLogin::SpeedButton2Click()
{
    const QVariant chosen = BoxOp->currentIndex() >= 0 ? BoxOp->currentData() : QVariant();
    if (LoadOperators() && chosen.isValid())
        selectByObject(BoxOp, chosen.toInt());
}

void TForm_XT_UserLogin::SpeedButton1Click()
{
    // A stored 0 counts as no default: FormShow then selects the first account set.
    xh::localdb::ConfigIni(signIn().AppDir).setDbid(BoxAccount->currentIndex() >= 0 ? BoxAccount->currentData().toInt() : 0);
}

// Gives the two labels their click and moves Enter through account set, operator and password to
// the login. Returning true ends the handling of an event, so an Enter used here does not also
// reach the box or the dialog.
bool TForm_XT_UserLogin::eventFilter(QObject *o, QEvent *e)
{
    if (o == Label4 && e->type() == QEvent::MouseButtonRelease && CheckBox1->isEnabled()) {
        CheckBox1->toggle();
        return true;
    }
    if (o == Label5 && e->type() == QEvent::MouseButtonRelease) {
        xh::desktop::openWebAddress(MakerWebsite());
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == BoxAccount)
                BoxOp->setFocus();
            else if (o == BoxOp)
                MaskEdit1->setFocus();
            else if (o == MaskEdit1)
                BitBtn1->click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// The operator box is disabled when unlocking and could not take the focus, so the password field
// gets it.
void TForm_XT_UserLogin::focusAfterRefusal()
{
    if (BoxOp->isEnabled())
        BoxOp->setFocus();
    else
        MaskEdit1->setFocus();
}

// Checks the boxes, makes sure of the connection, sends the request, deals with an empty password,
// fills the sign-in state and finally updates what is remembered. Every return before the end
// leaves the dialog open for another try.
void TForm_XT_UserLogin::BitBtn1Click()
{
    SignInState &s = signIn();
    if (BoxAccount->currentIndex() < 0 || BoxAccount->currentText().isEmpty()) {
        ShowInfo(QStringLiteral("请先选择帐套！"));
        BoxAccount->setFocus();
        return;
    }
    if (BoxOp->currentIndex() < 0 || BoxOp->currentText().isEmpty()) {
        ShowInfo(QStringLiteral("操作员不能为空，请重新选择！"));
        BoxOp->setFocus();
        return;
    }
    // A cheap call whose only use is to show whether the connection still answers; its result is
    // ignored.
    try {
        ShareDM1->ServerProxy().EchoString(QString());
    } catch (const std::exception &e) {
        // The connection is made again before the login.
        logCallFailure(QStringLiteral("服务器连接已断开"), e);
        if (!ConnectToServer())
            return;
    }
    const int chosen = BoxOp->currentData().toInt();
    // Changing the account set goes to the server as an ordinary start-up login; 2 and 3 are sent
    // unchanged.
    const int mode = LoginMode == 4 ? 1 : LoginMode;
    try {
        // The second argument is the operator signed in so far when changing operators, otherwise
        // the chosen one. If 5 hands over to 8, mode 2 sends 2, 5, 8; the same choice in mode 4
        // sends 1, 8, 8.
        const QJsonArray reply = ShareDM1->ServerProxy().XT_LoginUser(
            LoginRequest(mode, LoginMode == 2 ? s.CurrentOperatorId : chosen, chosen, MaskEdit1->text(), s.CurrentAccountSetId, s.SessionId));
        const qint64 status = replyInteger(reply, 0);
        // Status 1 is a login with a message: the text is shown and the login goes on. From 2
        // upwards the text is a refusal, and 0 goes on without a message.
        if (status == 1) {
            ShowInfo(replyText(reply, 1));
        } else if (status >= 2) {
            ShowInfo(replyText(reply, 1));
            focusAfterRefusal();
            return;
        }
        // The server took an empty password: the operator's is empty (a new staff member, a
        // password reset to empty). He sets his own before he goes on, or is signed out again.
        if (MaskEdit1->text().isEmpty() && !SetFirstPassword(chosen, BoxOp->currentText())) {
            // The server already counts him as signed in, so he is signed out with the same ids. A
            // failure is only logged, since the message below and the return follow either way.
            try {
                ShareDM1->ServerProxy().XT_LoginUser(LogoutRequest(chosen, s.CurrentAccountSetId, s.SessionId));
            } catch (const std::exception &e) {
                logCallFailure(QStringLiteral("退出登录失败！"), e);
            }
            ShowInfo(QStringLiteral("请先设置登录密码，再进入系统！"));
            MaskEdit1->setFocus();
            return;
        }
        // Read every element before anything changes, so a bad reply changes nothing.
        const int department = int(replyInteger(reply, 4));
        const int chargeType = int(replyInteger(reply, 6));
        const int invoiceType = int(replyInteger(reply, 8));
        const int lockMinutes = int(replyInteger(reply, 10));
        const bool salesman = replyInteger(reply, 13) != 0;
        const bool designer = replyInteger(reply, 14) != 0;
        const bool deliverer = replyInteger(reply, 17) != 0;
        const bool installer = replyInteger(reply, 18) != 0;
        s.CurrentOperatorRoles = replyText(reply, 2);
        s.CurrentOperatorRights = replyText(reply, 3);
        s.CurrentDepartmentId = department;
        s.CurrentDepartmentName = replyText(reply, 5);
        s.DefaultChargeTypeId = chargeType;
        s.DefaultChargeTypeName = replyText(reply, 7);
        s.DefaultInvoiceTypeId = invoiceType;
        s.DefaultInvoiceTypeName = replyText(reply, 9);
        s.AutoLockMinutes = lockMinutes;
        s.SalesmanDefaultAllowed = salesman;
        s.DesignerDefaultAllowed = designer;
        s.CurrentOperatorCode = replyText(reply, 15);
        s.AutoAddDeliverer = deliverer;
        s.AutoAddInstaller = installer;
    } catch (const std::exception &e) {
        reportCallFailure(QStringLiteral("登录错误！"), e);
        focusAfterRefusal();
        return;
    }
    // Reached only after the reply was read without an exception; until here the state still names
    // the previous operator, whom mode 2 needed for its request.
    s.CurrentAccountSetName = BoxAccount->currentText();
    s.CurrentAccountSetId = BoxAccount->currentData().toInt();
    s.CurrentOperatorName = BoxOp->currentText();
    s.CurrentOperatorId = chosen;
    s.RestrictToOwnDepartments = false;
    // An operator whose roles include 系统管理员 is not restricted. For others one row in
    // aa_staffdepartment is enough, which is why only the top 1 is fetched: its existence counts,
    // not its value.
    if (!s.CurrentOperatorRoles.contains(QStringLiteral("系统管理员"))) {
        const auto rows = FetchDataSet(0, QStringLiteral("aa_staffdepartment"), QStringLiteral("top 1 staffdepartmentid"),
                                       QStringLiteral("staffdepartmentid desc"), 1, QStringLiteral("staffid=%1").arg(s.CurrentOperatorId));
        s.RestrictToOwnDepartments = rows && rows->rowCount() > 0;
    }
    // Unlocking hides the check box and never loads the remembered values, so it must not
    // overwrite them.
    if (LoginMode != 3) {
        xh::localdb::ConfigIni ini(s.AppDir);
        // The operator id is kept only if the password was stored. Otherwise both are cleared, so
        // that the next start does not preselect an operator without his password.
        if (CheckBox1->isChecked() && WriteRememberedPassword(MaskEdit1->text())) {
            ini.setMyid(s.CurrentOperatorId);
        } else {
            ini.setMyid(0);
            WriteRememberedPassword(QString());
        }
    }
    s.LoggedIn = true;
    // Set before accept, because closeEvent ignores a close while this is false.
    closingByButton_ = true;
    accept();
}

bool TForm_XT_UserLogin::SetFirstPassword(int operatorId, const QString &operatorName)
{
    // exec blocks until he has finished; only a change that the server accepted gives Accepted,
    // while 退出 or closing the window gives false.
    TForm_XT_UserChangePWD dialog(this);
    dialog.OperatorId = operatorId;
    dialog.OperatorName = operatorName;
    dialog.FirstPassword = true;
    return dialog.exec() == QDialog::Accepted;
}

// What cancelling means depends on the mode: from the lock or an account set change it ends the
// program after a question, while at start-up or an operator change it rejects the dialog and
// marks nobody as signed in.
void TForm_XT_UserLogin::BitBtn2Click()
{
    SignInState &s = signIn();
    if (LoginMode == 3) {
        if (!AskQuestion(QStringLiteral("是否确定退出？")))
            return;
        // The sign-out needs the connection, so it comes before the close. A failure is logged
        // without a message, as the program ends anyway.
        RunCall(
            QStringLiteral("退出登录失败！"),
            [&](auto &proxy) { proxy.XT_LoginUser(LogoutRequest(s.CurrentOperatorId, s.CurrentAccountSetId, s.SessionId)); },
            CallFailureTold::Logged);
        ShareDM1->ShareConn().close();
        closingByButton_ = true;
        EndProgram();
        return;
    }
    if (LoginMode == 4) {
        if (AskQuestion(QStringLiteral("是否确定退出？"))) {
            closingByButton_ = true;
            EndProgram();
        }
        return;
    }
    s.LoggedIn = false;
    closingByButton_ = true;
    reject();
}

// The dialog closes only through its buttons.
void TForm_XT_UserLogin::closeEvent(QCloseEvent *e)
{
    // A requested program end must get through as well, otherwise this dialog would hold it up.
    if (closingByButton_ || ProgramEndRequested())
        QDialog::closeEvent(e);
    else
        e->ignore();
}

void TForm_XT_UserLogin::keyPressEvent(QKeyEvent *e)
{
    // QDialog answers Escape by rejecting the dialog, which would bypass the question and the
    // sign-out in BitBtn2Click.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

} // namespace xh::client
