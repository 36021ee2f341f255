/*
 * Builds a row of labels once and reaches them by index from then on, counting from 0.
 */
#include "client/foundation/helpers/PanelStatusBar.h"

namespace xh::client {

PanelStatusBar::PanelStatusBar(int panels, QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < panels; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setMinimumWidth(120);
        addWidget(label, 0);
        panels_.append(label);
    }
}

QString PanelStatusBar::panelText(int i) const
{
    // QList::value gives a null pointer for an index out of range, negative ones included, so such
    // a panel reads as empty text.
    const QLabel *label = panels_.value(i);
    return label ? label->text() : QString();
}

void PanelStatusBar::setPanelText(int i, const QString &text)
{
    if (QLabel *label = panels_.value(i))
        label->setText(text);
}

} // namespace xh::client
