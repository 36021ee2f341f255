// Read-only rich text with live web addresses, as the tips dialog and the update log
// show it: every web address in the text (xh::desktop::findWebLinks) is a link, and a
// left click on a link opens it through the desktop layer.
#pragma once

#include <QTextBrowser>

namespace xh::client {

class LinkedTextView : public QTextBrowser {
    Q_OBJECT
public:
    explicit LinkedTextView(QWidget *parent = nullptr);

    // Turns every web address in the document into a link (keeping its other looks).
    void markWebLinks();
};

} // namespace xh::client
