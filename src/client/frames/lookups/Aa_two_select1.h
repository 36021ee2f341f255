// The two-column lookup frame: code (tablecode) and name of a master table under a combo
// box, the code column a third of the width and the name two thirds (see LookupFrame).
#pragma once

#include "client/frames/lookups/Aa_one_select1.h"

namespace xh::client {

class TForm_AA_Two_Select1 : public TForm_AA_One_Select1 {
    Q_OBJECT
public:
    explicit TForm_AA_Two_Select1(QWidget *host);

protected:
    void setupColumns() override;
};

} // namespace xh::client
