/*
 * Takes a by-value copy of the program's globals when a guard is made and writes it back when the
 * guard goes, both through one list of references, so a value left out of the list keeps whatever
 * a test put there.
 */
#include "SharedState.h"

#include "core/VokMain.h"
#include "display/ScreenLayout.h"
#include "display/VokSetWeiZhi.h"

#include <tuple>

namespace {

// Every shared value, as one tuple of references. A value added to the
// shared state belongs here too.
auto sharedState()
{
    return std::tie(CurrentUser, StagedUser, CurrentPaper, CurrentExaminee, VersionRow, WeiZhiList, JieDuanList,
                    LeiBieList, XingZhiList, NanDuList, PaperChoiceList, RemoteMode, ServerToday, PaperRequiredHint,
                    RemoteDbErrorText, AppFolder, QuestionPicFolder, ExamPicFolder, TempPicBase1, TempPicBase2,
                    LocalDbPath, LocalDbPassword, LocalConnStr, RemoteConnStr, RemoteConnStrMain, RemoteConnStrBackup,
                    BuiltInConnStrMain, BuiltInConnStrBackup, ProgramVersion, RemoteProgramVersion, RemoteBaseVersion,
                    StudySql, StudySqlValues, StudyCaption, EditPaperId, EditPaperMode, EditQuestionId, LayoutCode,
                    StudyFormWidth, StudyFormHeight, StudyLayout, AnswerShowSeconds);
}

auto copyOf(const auto& references)
{
    // make_tuple drops the references and stores values; std::tie here would alias the globals,
    // and the restore would change nothing.
    return std::apply([](const auto&... value) { return std::make_tuple(value...); }, references);
}

} // namespace

struct SharedStateGuard::Saved {
    decltype(copyOf(sharedState())) values = copyOf(sharedState());
};

SharedStateGuard::SharedStateGuard()
    : m_saved(std::make_unique<Saved>())
{
}

SharedStateGuard::~SharedStateGuard()
{
    // Assigning to a tuple of references writes through to the globals themselves.
    sharedState() = m_saved->values;
}
