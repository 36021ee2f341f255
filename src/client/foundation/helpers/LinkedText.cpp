/*
 * Shows rich text in which web addresses are found, styled as anchors and opened through the
 * desktop layer on a click. markWebLinks works on the text present when it is called, so call it
 * after the text is set.
 */
#include "client/foundation/helpers/LinkedText.h"

#include "platform/desktop/DesktopOpen.h"
#include "platform/desktop/WebLinks.h"

#include <QTextCursor>
#include <QTextDocument>

namespace xh::client {

LinkedTextView::LinkedTextView(QWidget *parent) : QTextBrowser(parent)
{
    setReadOnly(true);
    // Keeps the browser from following a link itself; the click only arrives as anchorClicked.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &url) { xh::desktop::openWebAddress(url); });
}

void LinkedTextView::markWebLinks()
{
    QTextDocument *doc = document();
    const QString text = doc->toPlainText();
    for (const xh::desktop::WebLink &link : xh::desktop::findWebLinks(text)) {
        const QUrl url = xh::desktop::webAddressUrl(link.text);
        if (!url.isValid())
            continue;
        QTextCursor c(doc);
        c.setPosition(link.start);
        c.setPosition(link.start + link.length, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setAnchor(true);
        f.setAnchorHref(url.toString());
        f.setFontUnderline(true);
        f.setForeground(QColor(0x00, 0x00, 0xEE));
        // Merging changes only the properties set here and moves no characters, so later link
        // positions stay valid.
        c.mergeCharFormat(f);
    }
}

} // namespace xh::client
