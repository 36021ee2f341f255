// The data sets of the print kinds (PR_Print): what each kind's templates read.
#pragma once

namespace xh::server {

struct Registries;

void registerPrintKinds(Registries &r);

} // namespace xh::server
