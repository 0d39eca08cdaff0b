// Paper exchange with the central bank: the lists of papers to upload and to
// download, a local paper going up as its row, its questions with their
// pictures and the server's recount; a paper the server grants coming down as
// its row and its questions. The routines open
// their own connections, show no message and turn every failure into their
// result; the loops report each step to the caller, so a window can show
// its progress and tests and benchmarks can run them without one.
#pragma once

#include "platform/db/Db.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// ---- The lists ----------------------------------------------------------------

// The upload window's list: the local papers in the columns of PaperListSql
// (core/VokStudyScope.h), every paper when allPapers, else the user's own.
// False on a failure, papers untouched.
bool ReadUploadablePapers(const QString& userNo, bool allPapers, db::Recordset& papers);

// Which papers of the central bank the remote paper list shows.
struct RemotePaperChoice {
    bool everyMark = false;                // every credit mark (level 7 and up); else only marks above 4
    std::optional<QString> categoryCode;   // only this category and those below it
    std::optional<QString> ownerNo;        // only this user's papers, whatever their mark and category
};

// The remote paper list: the chosen papers in the central columns of
// PaperListSql, the first 300 by 排序, read with the longer time-out
// (DefaultCommandTimeout). False, with the failure's description in error,
// when they cannot be read.
bool ReadRemotePaperList(const RemotePaperChoice& choice, db::Recordset& papers, QString* error);

// ---- A paper going up ------------------------------------------------------------

// Stores the local paper's row on the server (ShangChuan_ShiJuan) as
// CurrentUser, after raising the local 上传数 by one (it stays raised whatever
// follows). The server's answer: 0 too few questions, 1 refused, 2 updated,
// 3 added; -2 when the paper is not in the local bank or anything failed.
int UploadPaperRecord(const QString& paperNo);

// What the server would charge CurrentUser for the paper now
// (brx_download_charge); reDownload (XzCs) is 1 when the paper is in the
// local bank already. -1 when the server would refuse it whatever the
// balance, -2 on a failure.
int RemotePaperCharge(const QString& paperNo, std::uint8_t reDownload);

// Asks the server for the paper (XiaZai_ShiJuan) as CurrentUser; reDownload
// (XzCs) as above. The server charges at most agreedCharge, the charge the
// user agreed to, and refuses the paper when it would charge more. True with
// the server's rows in `result`: the paper's row, or a refusal whose 编号
// sorts before "0". False on a failure, `result` untouched.
bool FetchRemotePaper(const QString& paperNo, std::uint8_t reDownload, db::Recordset& result, int agreedCharge = 0);

// Lets the server recount the paper (TongJi_ShiJuan): its answer, -1 on a
// failure.
int RecountRemotePaper(const QString& paperNo);

// Copies the local question with its pictures to the server as CurrentUser
// (brx_upload_questions, which proves the password and applies the rights):
// 1 added, 0 updated, -1 not in the local bank (nothing sent), -2 failed
// (nothing stored). pictureCount: the type words 图片 and 图片2 that are set
// (0, 1 or 2), 0 when the question was not read.
int UploadQuestionRecord(const QString& questionId, int& pictureCount);

// ---- The upload of a paper's questions -------------------------------------

struct QuestionUploadTally {
    int total = 0;          // N, the paper's local questions
    int added = 0;
    int updated = 0;
    int withPictures = 0;
    int pictures = 0;
    int failed = 0;         // missing locally
};

struct QuestionUploadSteps {
    // Before question `position` (1 to N) goes up, with the counts so far.
    std::function<void(const QuestionUploadTally&, int position)> beforeQuestion;
    // A listed question that is no longer in the local bank; the upload goes on.
    std::function<void(const QString& questionId)> missing;
};

enum class QuestionUploadEnd {
    Completed,      // every question went up (or was missing)
    NoQuestions,    // the paper has none locally
    Stopped,        // a question failed (-2): the upload stopped there; the
                    // server's counts of the paper are those of the questions stored
    NotListed,      // the local questions could not be listed
};

// The questions an upload reads from the local bank and sends to the server
// at a time, in one call (fewer when their pictures are large).
inline constexpr int QuestionUploadBatch = 50;

// Uploads every local question of the paper as UploadQuestionRecord does,
// in the order the local bank lists them, in batches: the server stores a
// batch's questions in order, stops at the first it refuses and recounts the
// papers they went to. The steps follow each question in order, the counts
// as if the questions had gone up one by one, and the upload stops at the
// first question that fails, those before it stored. The tally starts at 0.
QuestionUploadEnd UploadPaperQuestions(const QString& paperNo, QuestionUploadTally& tally,
                                       const QuestionUploadSteps& steps = {});

// ---- The copy of a downloaded paper ------------------------------------------

struct PaperDownloadTally {
    int papersAdded = 0;
    int papersOverwritten = 0;
    int total = 0;          // N, the questions the server gave
    int added = 0;
    int overwritten = 0;
    int withPictures = 0;
    int pictures = 0;
    int errors = 0;         // 1 after a failed copy
};

struct PaperDownloadSteps {
    // The local paper row has been written.
    std::function<void(const PaperDownloadTally&)> paperSaved;
    // Question `position` (1 to N) has been written.
    std::function<void(const PaperDownloadTally&, int position)> questionSaved;
};

// Writes the paper row the server granted (the current row of `paper`, as
// FetchRemotePaper gave it) into the local 试卷库, then, when its 总题数 is
// above 0, reads the paper's questions from the server and writes each into
// the local 总题库 (added, or overwritten whatever paper it belonged to),
// with fresh answer statistics. False after a failure: the copy stops there,
// rows written before it stay (unless the bank itself dropped them, as on a
// full disk: the tally counts only what was kept) and `tally.errors` is 1.
bool CopyRemotePaper(const QString& paperNo, const db::Recordset& paper, PaperDownloadTally& tally,
                     const PaperDownloadSteps& steps = {});
