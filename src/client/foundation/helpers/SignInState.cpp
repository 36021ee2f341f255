/*
 * Builds the state on first use, then returns that same object.
 */
#include "client/foundation/helpers/SignInState.h"

namespace xh::client {

SignInState &signIn()
{
    static SignInState state;
    return state;
}

} // namespace xh::client
