// A class whose signal passes a type that Qt's headers have moc include (QTextDocument's
// header names <QtGui/qtextcursor.h> for moc and declares QTextCursor only): the wrapper must
// give moc Qt's include folders for it, and the output then includes the cursor's header.
#pragma once

#include <QObject>
#include <QTextDocument>

namespace xh::leanmoc {

class CursorWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void moved(const QTextCursor &cursor);
};

} // namespace xh::leanmoc
