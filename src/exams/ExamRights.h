// Who may administer the online exams, as the exam windows decide it from
// CurrentUser at the moment they ask. The server decides again on every
// write (server/exams.sql).
#pragma once

#include "core/VokMain.h"

// Either administrator account at credit level 8 or more.
inline bool IsExamAdministrator()
{
    return IsAdminAccount(CurrentUser.用户号) && CurrentUser.信誉度 >= 8;
}

// The first administrator account at credit level 8 or more.
inline bool IsFirstExamAdministrator()
{
    return CurrentUser.用户号 == AdminAccount1() && CurrentUser.信誉度 >= 8;
}
