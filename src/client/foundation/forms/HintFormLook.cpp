/*
 * Gives small frameless forms a common look and puts them on the screen. ApplyHintFormLook is
 * meant for the form's constructor, and ShowHintForm for each later showing.
 */
#include "client/foundation/forms/HintFormLook.h"

#include <QApplication>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QWidget>

namespace xh::client {

QLabel *ApplyHintFormLook(QWidget *form, const char *defaultText)
{
    form->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    form->setFixedSize(350, 150);
    form->setWindowOpacity(234.0 / 255.0);
    QPalette pal = form->palette();
    // Takes the colour from the Active group and sets it for all groups, so the form looks the
    // same when it isn't the active window.
    pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Highlight));
    form->setPalette(pal);
    form->setAutoFillBackground(true);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, form->width(), form->height()), 10, 10);
    // The mask is cut from the form's current size, so the fixed size has to be set before it.
    form->setMask(QRegion(rounded.toFillPolygon().toPolygon()));

    auto *text = new QLabel(QString::fromUtf8(defaultText), form);
    text->setObjectName(QStringLiteral("StaticText1"));
    text->setAlignment(Qt::AlignCenter);
    QFont f = text->font();
    f.setPixelSize(19);
    f.setBold(true);
    text->setFont(f);
    QPalette tp = text->palette();
    tp.setColor(QPalette::WindowText, Qt::white);
    text->setPalette(tp);
    return text;
}

void ShowHintForm(QWidget *form)
{
    // Without a primary screen the form is still shown, just not moved.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = form->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        form->move(r.topLeft());
    }
    form->show();
    form->repaint();
}

} // namespace xh::client
