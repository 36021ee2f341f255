/*
 * Derives a pinyin code from one box's text for another, still empty box.
 */
#include "MnemonicCode.h"

#include "common/pinyin.h"

#include <QLineEdit>

namespace xh::client {

void FillMnemonicCode(const QLineEdit *name, QLineEdit *code)
{
    if (code->text().isEmpty() && !name->text().isEmpty())
        code->setText(xh::PinyinCode(name->text()));
}

} // namespace xh::client
