// The client as it stands after a sign-in: the application's forms registered, a server on
// loopback, the administrator signed in through the login dialog and the main window shown;
// and all of it taken down again. For the tests that drive the main window's own paths.
#pragma once

#include "shellsession.h"

#include "client/app/Forms.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/shell/Main.h"
#include "platform/localdb/SecretStore.h"

#include <QPointer>
#include <QTest>
#include <memory>

namespace shelltest {

inline void startMainWindow(Session &session, QPointer<xh::client::TForm_main> &main, std::unique_ptr<Boxes> &boxes)
{
    xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
    xh::client::SetProgramEndHandler([] {});
    xh::client::RegisterApplicationForms(xh::client::Forms());
    session.start();
    boxes = std::make_unique<Boxes>();
    session.login(1, xh::test::AdminPassword);
    main = new xh::client::TForm_main;
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
}

inline void stopMainWindow(Session &session, QPointer<xh::client::TForm_main> &main, std::unique_ptr<Boxes> &boxes)
{
    delete main.data();
    boxes.reset();
    session.stop();
    delete xh::client::ShareDM1;
}

} // namespace shelltest
