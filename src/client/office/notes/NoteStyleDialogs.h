// The notebook's style dialogs: 字体 (font name, size, bold, italic, underline, strikeout and
// colour, as the system's font dialog offers them) and 颜色 (the background). Both choose their
// colour from NoteColourBox: the system colours (kept as their constants, so that a note follows
// the desktop's colours), the basic colours, and any other through the colour dialog.
#pragma once

#include "client/office/notes/NoteCalls.h"

#include <QComboBox>
#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QSpinBox;

namespace xh::client {

class NoteColourBox : public QComboBox {
    Q_OBJECT
public:
    explicit NoteColourBox(QWidget *parent = nullptr);
    // The entry of the colour, added as 自定义 when the box has none.
    void setColour(qint64 stored);
    qint64 colour() const;
    // The last entry: choosing 其它颜色… opens the colour dialog.
    static inline const QString OtherCaption = QStringLiteral("其它颜色…");

private:
    void chosen(int index);
    int customIndex(qint64 stored);
    int previous_ = 0;
    bool setting_ = false; // the box itself moves its entry
};

class TForm_OA_Note_Font : public QDialog {
    Q_OBJECT
public:
    explicit TForm_OA_Note_Font(QWidget *parent = nullptr);

    QComboBox *FontName;
    QSpinBox *FontSize;
    QCheckBox *CheckBold;
    QCheckBox *CheckItalic;
    QCheckBox *CheckUnderline;
    QCheckBox *CheckStrikeOut;
    NoteColourBox *ColorBox;
    QDialogButtonBox *Buttons;

    // The shown style the dialog starts with; the style chosen (background as given).
    void setStyle(const NoteStyle &shown);
    NoteStyle style() const;

private:
    qint64 background_ = 0;
};

class TForm_OA_Note_Colour : public QDialog {
    Q_OBJECT
public:
    explicit TForm_OA_Note_Colour(QWidget *parent = nullptr);

    NoteColourBox *ColorBox;
    QDialogButtonBox *Buttons;
};

} // namespace xh::client
