// What the tree's classes give moc, in one header: signals and slots with Qt types and
// pointers to Qt's QObject classes (which moc registers as meta-types), a
// property of each kind, invokables, enums and flags registered with the meta-object system,
// class information, a gadget, a namespace with an enum, a nested class, and a signal from a
// macro of the tree's own headers. tests/cmake/lean_moc.cmake runs Qt's moc on it with and
// without Qt's include folders; the outputs must be the same.
#pragma once

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

#include "leanmocmacros.h"

namespace xh::leanmoc {
Q_NAMESPACE

enum class Stage { Draft, Audited, Closed };
Q_ENUM_NS(Stage)

struct Money {
    Q_GADGET
    Q_PROPERTY(qint64 cents MEMBER cents)
public:
    qint64 cents = 0;
    Q_INVOKABLE QString text() const;
};

class Sample : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("caption", "样例")
    Q_PROPERTY(int AllStages MEMBER AllStages)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(QStringList Names READ names CONSTANT)
    Q_PROPERTY(LocateOptions Options READ options WRITE setOptions)
    XH_LEAN_MOC_CHANGED_SIGNAL
public:
    enum class LocateOption { None = 0, CaseInsensitive = 1, PartialKey = 2 };
    Q_ENUM(LocateOption)
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)
    Q_FLAG(LocateOptions)

    explicit Sample(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(Sample)

    int AllStages = 0;
    QString caption() const;
    void setCaption(const QString &caption);
    QStringList names() const;
    LocateOptions options() const;
    void setOptions(LocateOptions options);
    Q_INVOKABLE int exec();
    Q_INVOKABLE QVariant valueAt(int row, const QString &field = QString()) const;

signals:
    void captionChanged(const QString &caption);
    void picked(const QDate &date, qint64 cents, Stage stage);
    void rowsRead(const QList<QVariantMap> &rows);
    void edited(QLineEdit *edit, const QList<QLineEdit *> &all);

public slots:
    void ToolButton1Click();
    void show(bool asModal = false);
    void pick(QComboBox *box, QPointer<QWidget> owner);

private slots:
    void onFinished(int result);

protected:
    Q_SLOT void refresh();
    Q_SIGNAL void refreshed();

private:
    class Row;
    std::unique_ptr<Row> row_;
    std::function<void(int)> handler_;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(Sample::LocateOptions)

} // namespace xh::leanmoc
