// The mnemonic code (助记码) of a record follows its name: leaving the name or the code box
// while the code is empty fills it with the name's pinyin initials.
#pragma once

class QLineEdit;

namespace xh::client {

// Fills an empty code box from a non-empty name; a code the operator typed stays.
void FillMnemonicCode(const QLineEdit *name, QLineEdit *code);

} // namespace xh::client
