// The password check of a staff member, at sign-in and when he changes his password.
#pragma once

#include "core/passwords.h"

namespace xh::server {

// A staff member given sign-in before any password was set for him has none stored: his
// password is the empty one (he signs in with it and the notice to set his own).
inline PasswordCheck checkStaffPassword(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return typed.isEmpty() ? PasswordCheck::Match : PasswordCheck::Mismatch;
    return checkPassword(stored, typed);
}

} // namespace xh::server
