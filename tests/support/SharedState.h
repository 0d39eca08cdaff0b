// Saves the program's whole shared state when made and puts it back when
// destroyed: the records (CurrentUser, CurrentPaper, VersionRow, the
// classification lists …), the paths and connection strings, the hand-over
// values (StudySql, EditPaperId …) and the layout choice. A test makes one in
// init() and drops it in cleanup(), and may change any of them in between.
#pragma once

#include <memory>

class SharedStateGuard {
public:
    SharedStateGuard();
    ~SharedStateGuard();
    SharedStateGuard(const SharedStateGuard&) = delete;
    SharedStateGuard& operator=(const SharedStateGuard&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};
