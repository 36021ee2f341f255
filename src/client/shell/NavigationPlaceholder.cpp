/*
 * Builds a widget with two centred labels and leaves them blank until it is shown. The constructor
 * sets up only looks and layout, and each show event then fills in the texts from the shared
 * sign-in state.
 */
#include "NavigationPlaceholder.h"

#include "client/foundation/SignInState.h"
#include "client/foundation/WindowHelpers.h"

#include <QLabel>
#include <QVBoxLayout>

namespace xh::client {

NavigationPlaceholder::NavigationPlaceholder(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NavigationPlaceholder"));
    setWindowTitle(NavigatorCaption);
    // Without this the widget would not paint the palette's Window colour set below.
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0xf4, 0xf8, 0xfc));
    setPalette(look);
    TitleLabel = new QLabel;
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    TitleLabel->setAlignment(Qt::AlignCenter);
    TitleLabel->setStyleSheet(QStringLiteral("color: #1f5fa8; font-size: 28px; font-weight: bold"));
    DetailLabel = new QLabel;
    DetailLabel->setObjectName(QStringLiteral("DetailLabel"));
    DetailLabel->setAlignment(Qt::AlignCenter);
    DetailLabel->setStyleSheet(QStringLiteral("color: #505050; font-size: 14px"));
    auto *layout = new QVBoxLayout(this);
    // The stretches of 2 above and 3 below split the spare height 40 to 60, so the text sits a
    // little above the middle.
    layout->addStretch(2);
    layout->addWidget(TitleLabel);
    layout->addSpacing(16);
    layout->addWidget(DetailLabel);
    layout->addStretch(3);
}

void NavigationPlaceholder::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    const SignInState &s = signIn();
    // A title of spaces alone counts as missing and gets the fallback.
    TitleLabel->setText(s.NaviName.trimmed().isEmpty() ? QStringLiteral("翔衡软件") : s.NaviName);
    DetailLabel->setText(QStringLiteral("%1\n\n帐套：%2    操作员：%3").arg(s.CompanyName, s.CurrentAccountSetName, s.CurrentOperatorName));
}

} // namespace xh::client
