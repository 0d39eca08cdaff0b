// The paper choice list, the current paper, and the paper recounts.
#include "core/VokLocal.h"

#include "LocalAccess.h"
#include "core/VokGeShi.h"
#include "platform/db/DbLog.h"

using namespace core_detail;

namespace {

const QString emptyChoiceName = QStringLiteral("\u3000 \u3000 \u3000 \u3000 \u3000 \u3000 ");

// Each list gets count + 1 entries, since entry 0 is the empty choice and paper i sits at index i:
// three papers give four entries. With a count of 0 the pickers still find the empty choice.
void resetChoiceList(int count)
{
    PaperChoiceList.Count = count;
    PaperChoiceList.Ids = QStringList(count + 1);
    PaperChoiceList.Names = QStringList(count + 1);
    PaperChoiceList.QuestionCounts = QVector<int>(count + 1, 0);
    PaperChoiceList.Names[0] = emptyChoiceName;
}

// Fills CurrentPaper field by field, so that a failing column leaves the ones
// before it loaded.
void copyPaperRow(const db::Recordset& rs)
{
    auto text = [&](const char* f) { return textIfSet(rs, QString::fromUtf8(f)); };
    auto count = [&](const char* f) { return readInt(rs, QString::fromUtf8(f), 0); };
    auto date = [&](const char* f) { return readDate(rs, QString::fromUtf8(f), EmptyDate()); };

    CurrentPaper.排序 = count("排序");
    CurrentPaper.编号 = text("编号");
    CurrentPaper.名称 = text("名称");
    CurrentPaper.用户号 = text("用户号");
    CurrentPaper.父关联 = text("父关联");
    CurrentPaper.位置 = text("位置");
    CurrentPaper.阶段 = text("阶段");
    CurrentPaper.类别 = text("类别");
    CurrentPaper.性质 = text("性质");
    CurrentPaper.难度 = text("难度");
    CurrentPaper.位关联 = text("位关联");
    CurrentPaper.备注 = text("备注");
    CurrentPaper.总题数 = count("总题数");
    CurrentPaper.知识题数 = count("知识题数");
    CurrentPaper.判断题数 = count("判断题数");
    CurrentPaper.单选题数 = count("单选题数");
    CurrentPaper.多选题数 = count("多选题数");
    CurrentPaper.填空题数 = count("填空题数");
    CurrentPaper.解答题数 = count("解答题数");
    CurrentPaper.未审题数 = count("未审题数");
    CurrentPaper.图片题数 = count("图片题数");
    CurrentPaper.修改否 = rs.toFlag(QStringLiteral("修改否"));
    CurrentPaper.信誉度 = readByte(rs, QStringLiteral("信誉度"), 0);
    CurrentPaper.虚拟金 = readByte(rs, QStringLiteral("虚拟金"), 0);
    CurrentPaper.上传数 = count("上传数");
    CurrentPaper.下载数 = count("下载数");
    CurrentPaper.新建日期 = date("新建日期");
    CurrentPaper.修改日期 = date("修改日期");
    CurrentPaper.审核员 = text("审核员");
    CurrentPaper.审核日期 = date("审核日期");
}

// The nine counts of one paper, written to its row in one update.
void recountOn(db::Connection& c, const QString& paperNo)
{
    // SUM over no rows is NULL, so COALESCE gives a paper without questions zeros. 性质 is compared
    // as text. Questions with 性质 '2', '8' and '9' count as 单选 1, 多选 2 and 总 3. A 性质 outside '0' to
    // '15' counts in 总 but in no type, so the six type counts can add up to less than 总. 未审 and 图片
    // cut across the types.
    db::Recordset counts = c.query(QStringLiteral(
        "SELECT COUNT(*) AS 总,"
        " COALESCE(SUM(CASE WHEN 性质 = '0' THEN 1 ELSE 0 END), 0) AS 知识,"
        " COALESCE(SUM(CASE WHEN 性质 = '1' THEN 1 ELSE 0 END), 0) AS 判断,"
        " COALESCE(SUM(CASE WHEN 性质 IN ('2','3','4','5','6','7') THEN 1 ELSE 0 END), 0) AS 单选,"
        " COALESCE(SUM(CASE WHEN 性质 IN ('8','9','10','11','12','13') THEN 1 ELSE 0 END), 0) AS 多选,"
        " COALESCE(SUM(CASE WHEN 性质 = '14' THEN 1 ELSE 0 END), 0) AS 填空,"
        " COALESCE(SUM(CASE WHEN 性质 = '15' THEN 1 ELSE 0 END), 0) AS 解答,"
        " COALESCE(SUM(CASE WHEN 信誉度 < 5 THEN 1 ELSE 0 END), 0) AS 未审,"
        " COALESCE(SUM(CASE WHEN 图片 <> '' OR 图片2 <> '' THEN 1 ELSE 0 END), 0) AS 图片"
        " FROM 总题库 WHERE 试卷号 = ?"),
        {paperNo});
    // An aggregate query without GROUP BY returns exactly one row, even when no question matches,
    // so there is no check for an empty result.
    counts.MoveFirst();
    auto n = [&](const char* f) { return readInt(counts, QString::fromUtf8(f), 0); };
    // The values follow the placeholders of this UPDATE, not the order of the query above: 总 is
    // read first but written seventh.
    c.execute(QStringLiteral("UPDATE 试卷库 SET 知识题数 = ?, 判断题数 = ?, 单选题数 = ?, 多选题数 = ?, 填空题数 = ?,"
                             " 解答题数 = ?, 总题数 = ?, 未审题数 = ?, 图片题数 = ? WHERE 编号 = ?"),
              {n("知识"), n("判断"), n("单选"), n("多选"), n("填空"), n("解答"), n("总"), n("未审"), n("图片"), paperNo});
}

} // namespace

int LoadPaperList()
{
    try {
        // The connection lives only inside the lambda; the rows are walked after it is gone.
        db::Recordset rs = [] {
            db::Connection c = openLocal();
            return c.query(QStringLiteral("SELECT 编号, 名称, 总题数 FROM 试卷库 ORDER BY 排序"));
        }();
        const int n = rs.RecordCount();
        resetChoiceList(n);
        rs.MoveFirst();
        for (int i = 1; i <= n; ++i, rs.MoveNext()) {
            const QString id = rs.text(QStringLiteral("编号"));
            const QString name = rs.text(QStringLiteral("名称"));
            // A row whose number or name fails the test still takes its place with dashes, so that
            // index i means the same paper in all three lists.
            PaperChoiceList.Ids[i] = SortsAfterBlank(id) ? id : QStringLiteral("------");
            PaperChoiceList.Names[i] = SortsAfterBlank(name) ? name : QStringLiteral("------");
            PaperChoiceList.QuestionCounts[i] = readInt(rs, QStringLiteral("总题数"), 0);
        }
        return n;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "LoadPaperList", e);
        // An error halfway through the rows would leave a partly filled list; the reset leaves the
        // empty choice alone. The 0 returned is the same as for a bank without papers.
        resetChoiceList(0);
        return 0;
    }
}

// Fills CurrentPaper but never sets CurrentUser.试卷号 to the number. That field is emptied when the
// number is blank or has no row, and kept on a database error, so a passing failure does not lose
// the user's choice.
bool LoadCurrentPaper(const QString& paperNo)
{
    // The copy is taken before anything is cleared: paperNo may refer to CurrentUser.试卷号 itself,
    // as it does when LoadLocalUser calls.
    const QString number = TrimBlanks(paperNo);
    ClearCurrentPaper();
    if (SortsBeforeBlank(number)) {
        CurrentUser.试卷号.clear();
        return false;
    }
    try {
        db::Recordset rs = [&] {
            db::Connection c = openLocal();
            return c.query(QStringLiteral("SELECT * FROM 试卷库 WHERE 编号 = ? LIMIT 1"), {number});
        }();
        if (rs.RecordCount() == 0) {
            CurrentUser.试卷号.clear();
            return false;
        }
        rs.MoveFirst();
        copyPaperRow(rs);
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "LoadCurrentPaper", e);
        return false;
    }
}

// A number without a row in 试卷库 also gives true, as the update then simply changes nothing; false
// means a database error.
bool RecountPaper(const QString& paperNo)
{
    try {
        db::Connection c = openLocal();
        recountOn(c, paperNo);
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "RecountPaper", e);
        return false;
    }
}

bool RecountAllPapers()
{
    try {
        db::Connection c = openLocal();
        // The condition leaves out papers whose number is empty or NULL, since NULL <> '' is not
        // true in SQL.
        const db::Recordset papers = c.query(QStringLiteral("SELECT 编号 FROM 试卷库 WHERE 编号 <> ''"));
        db::Recordset rs = papers;
        return walkInTransaction(c, [&] {
            for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
                recountOn(c, rs.text(QStringLiteral("编号")));
        });
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "RecountAllPapers", e);
        return false;
    }
}

// Numbers the paper's questions 10, 20, 30 and so on in their present order, leaving room for nine
// between two neighbours. Stored values 5, 5, 40 become 10, 20, 30; the tie is settled by 发表号.
// Returns the number of questions, 0 for a paper without questions, or -1 on failure.
int RenumberPaperQuestions(const QString& paperNo)
{
    try {
        db::Connection c = openLocal();
        db::Recordset rs = c.query(
            QStringLiteral("SELECT 发表号 FROM 总题库 WHERE 试卷号 = ? ORDER BY 排序, 发表号"), {paperNo});
        const int n = rs.RecordCount();
        const bool ok = walkInTransaction(c, [&] {
            int order = 10;
            for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext(), order += 10) {
                // The questions are read through the view 总题库, but the new order is written
                // straight to the table behind it that holds 排序.
                c.execute(QStringLiteral("UPDATE ") + QuestionScopeTable + QStringLiteral(" SET 排序 = ? WHERE 发表号 = ?"),
                          {order, rs.text(QStringLiteral("发表号"))});
            }
        });
        return ok ? n : -1;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "RenumberPaperQuestions", e);
        return -1;
    }
}
