#include "mainwindow/FrmUserGL.h"

#include "platform/ui/BusyPointer.h"
#include "platform/ui/ComboCover.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "platform/ui/WindowLauncher.h"
#include "platform/db/DbLog.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString NamePickHint = QStringLiteral("请点击下拉列表，输入相关数据");
const QString DatabaseErrorText = QStringLiteral("程序代码或数据库出现错误，请通知程序员！");

// Bound boxes and their columns.
const QMap<int, QString> BoundColumns{
    {0, QStringLiteral("用户号")}, {11, QStringLiteral("信誉度")}, {2, QStringLiteral("位关联")},
    {3, QStringLiteral("位置")},   {4, QStringLiteral("阶段")},   {5, QStringLiteral("类别")},
    {6, QStringLiteral("性质")},   {7, QStringLiteral("难度")},   {28, QStringLiteral("试卷号")},
};

QString arrayName(const QString& name, int index)
{
    return name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

QFrame* framed(const QString& name, const QColor& color, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid %2; }").arg(name, color.name()));
    return frame;
}

QString handOverReport(int papers, int questions, bool papersGiven, int paperIds, bool questionsGiven,
                       int paperRefs, int questionIds)
{
    const auto flag = [](bool ok) { return ok ? QStringLiteral("成功") : QStringLiteral("失败"); };
    return QStringLiteral("单机用户的试卷数为：") + QString::number(papers)
        + QStringLiteral(" 个；　　试题数为：") + QString::number(questions) + QStringLiteral(" 个")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("变远程试卷：") + QString::number(paperIds) + QStringLiteral(" 个 ") + flag(papersGiven)
        + QStringLiteral(" ；　　变远程试题：") + QString::number(paperRefs) + QStringLiteral(" 个 ")
        + flag(questionsGiven)
        + QStringLiteral(" ；　　试题编号：") + QString::number(questionIds) + QStringLiteral(" 个");
}

} // namespace

FrmUserGL::FrmUserGL(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmUserGL"));
    buildControls();
    load();
}

FrmUserGL::~FrmUserGL() = default;

QString FrmUserGL::defaultTitle()
{
    return QStringLiteral("澜舟智苑综合培训系统");
}

// ---- controls ---------------------------------------------------------------

QLineEdit* FrmUserGL::addField(int index, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(arrayName(QStringLiteral("txtFields"), index));
    txtFields.insert(index, box);
    return box;
}

QLabel* FrmUserGL::addCaption(int index, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(arrayName(QStringLiteral("lblLabels"), index));
    lblLabels.insert(index, label);
    return label;
}

QComboBox* FrmUserGL::addCombo(int index, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(arrayName(QStringLiteral("ComboDrop"), index));
    ComboDrop.insert(index, combo);
    connect(combo, &QComboBox::activated, this, [this, index, combo](int entry) {
        if (index <= 5)
            pickByIndex(index, combo->itemText(entry));
    });
    return combo;
}

QComboBox* FrmUserGL::addClassPicker(int index, QWidget* parent)
{
    static const ClassList* const lists[] = {nullptr, &WeiZhiList, &JieDuanList, &LeiBieList, &XingZhiList, &NanDuList};
    QComboBox* combo = addCombo(index, parent);
    combo->setMinimumWidth(130);
    auto* nameBox = new QLineEdit(combo);
    nameBox->setObjectName(QStringLiteral("TextDrop") + QString::number(index));
    nameBox->setReadOnly(true);
    nameBox->setToolTip(NamePickHint);
    ui::coverComboText(combo, nameBox);
    m_pickers.insert(index, ClassPicker{combo, nameBox, index + 2, lists[index]});
    return combo;
}

void FrmUserGL::buildControls()
{
    setWindowTitle(QStringLiteral("设置用户本地数据库中的基础参数"));

    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    Label1 = new QLabel(QStringLiteral("用户 - 设置本地基础参数"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setPointSizeF(14);
    heading.setBold(true);
    Label1->setFont(heading);
    Label1->setAlignment(Qt::AlignCenter);
    outer->addWidget(Label1);

    // Upper rows, up to the display-title switch.
    QFrame* grey = framed(QStringLiteral("Frame1"), QColor(128, 128, 128), this);
    auto* upper = new QGridLayout(grey);
    const struct {
        int label;
        const char* text;
    } firstRow[] = {{0, "当前用户名:"}, {11, "信誉度:"}, {6, "默认题型:"}, {7, "默认试题难度:"}, {1, "测试题总数:"}, {8, "单机测试分钟数:"}};
    for (int col = 0; col < 6; ++col)
        upper->addWidget(addCaption(firstRow[col].label, QString::fromUtf8(firstRow[col].text), grey), 0, col);

    QLineEdit* userBox = addField(0, grey);
    userBox->setEnabled(false);
    userBox->setMaxLength(8);
    upper->addWidget(userBox, 1, 0);
    QLineEdit* creditBox = addField(11, grey);
    creditBox->setEnabled(false);
    upper->addWidget(creditBox, 1, 1);
    upper->addWidget(addClassPicker(4, grey), 1, 2);
    upper->addWidget(addClassPicker(5, grey), 1, 3);
    QComboBox* questions = addCombo(6, grey);
    for (int n = 15; n <= 120; n += 5)
        questions->addItem(QString::number(n));
    upper->addWidget(questions, 1, 4);
    QComboBox* minutes = addCombo(7, grey);
    for (int n = 15; n <= 150; n += 5)
        minutes->addItem(QString::number(n));
    upper->addWidget(minutes, 1, 5);

    upper->addWidget(addCaption(2, QStringLiteral("单位关联:"), grey), 2, 0, Qt::AlignRight);
    QLineEdit* organisation = addField(2, grey);
    organisation->setMaxLength(20);
    upper->addWidget(organisation, 2, 1, 1, 2);
    QLabel* hint = addCaption(9, QStringLiteral("这些参数将影响试题录入时的默认值或单机模拟测试的时间及题数"), grey);
    hint->setWordWrap(true);
    upper->addWidget(hint, 2, 3, 1, 3);
    // Its caption speaks of "the text box above": the switch stands under it.
    Command改名 = new ui::DcButton(grey);
    Command改名->setObjectName(QStringLiteral("Command改名"));
    upper->addWidget(Command改名, 3, 1, 1, 3);
    outer->addWidget(grey);

    // The codes the five pickers choose.
    for (int i = 3; i <= 7; ++i)
        addField(i, this)->setVisible(false);

    // Paper and scope: the "[红色方框]" of the hint.
    QFrame* red = framed(QStringLiteral("Frame2"), QColor(128, 0, 0), this);
    auto* scope = new QGridLayout(red);
    scope->addWidget(addCaption(28, QStringLiteral("当前试卷"), red), 0, 0);
    QLineEdit* paperBox = addField(28, red);
    paperBox->setReadOnly(true);
    paperBox->setText(QStringLiteral("当前试卷编号"));
    scope->addWidget(paperBox, 0, 1, 1, 2);
    CommanDR = new ui::DcButton(QStringLiteral("查看 -- 当前选定试卷"), red);
    CommanDR->setObjectName(QStringLiteral("CommanDR"));
    scope->addWidget(CommanDR, 0, 3, 1, 2);
    CommanQK = new ui::DcButton(QStringLiteral("清空 -- 当前选定试卷"), red);
    CommanQK->setObjectName(QStringLiteral("CommanQK"));
    scope->addWidget(CommanQK, 0, 5);

    ComboShiJuan = new QComboBox(red);
    ComboShiJuan->setObjectName(QStringLiteral("ComboShiJuan"));
    ComboShiJuan->setToolTip(QStringLiteral("下拉选择，设定默认试卷"));
    ComboShiJuan->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboShiJuan->setMinimumContentsLength(30);
    scope->addWidget(ComboShiJuan, 1, 0, 1, 6);

    const char* scopeCaptions[] = {"地理位置", "学习阶段", "行业类别"};
    for (int i = 0; i < 3; ++i) {
        scope->addWidget(addCaption(3 + i, QString::fromUtf8(scopeCaptions[i]), red), 2, 2 * i, Qt::AlignRight);
        scope->addWidget(addClassPicker(1 + i, red), 2, 2 * i + 1);
    }

    Label2 = new QLabel(QStringLiteral("　　[红色方框]内参数是本机重要信息，将决定你的试卷集合、地理位置、学习阶段及行业类别等选择条件。"), red);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    scope->addWidget(Label2, 3, 0, 1, 6);
    Label3 = new QLabel(QStringLiteral("　　选定当前试卷后，只进行该试卷集的学习测试；如当前试卷为空，则按{地理位置}、{学习阶段}及{行业类别}参数设置学习范围。"), red);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    scope->addWidget(Label3, 4, 0, 1, 6);
    outer->addWidget(red);

    auto* buttons = new QHBoxLayout;
    dcBut单机试题 = new ui::DcButton(QStringLiteral("把单机试题远程化"), this);
    dcBut单机试题->setObjectName(QStringLiteral("dcBut单机试题"));
    dcBut单机试题->setToolTip(QStringLiteral("把[单机用户]创建的试卷和试题，归属给[远程用户]，以后可上传了。"));
    dcBut初始化答题数 = new ui::DcButton(QStringLiteral("答题记录全部清零"), this);
    dcBut初始化答题数->setObjectName(QStringLiteral("dcBut初始化答题数"));
    cmdUpdate = new ui::DcButton(QStringLiteral("保 存 更 新 (&U)"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdUpdate->setToolTip(QStringLiteral("完成数据修改"));
    cmdClose = new ui::DcButton(QStringLiteral("关闭 此页面"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("不保存信息--退出"));
    for (ui::DcButton* b : {dcBut单机试题, dcBut初始化答题数, cmdUpdate, cmdClose}) {
        b->setMinimumHeight(32);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    connect(ComboShiJuan, &QComboBox::activated, this, [this] { ComboShiJuan_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(CommanDR, &QPushButton::clicked, this, [this] { CommanDR_Click(); });
    connect(CommanQK, &QPushButton::clicked, this, [this] { CommanQK_Click(); });
    connect(dcBut初始化答题数, &QPushButton::clicked, this, [this] { dcBut初始化答题数_Click(); });
    connect(dcBut单机试题, &QPushButton::clicked, this, [this] { dcBut单机试题_Click(); });
    connect(Command改名, &QPushButton::clicked, this, [this] { Command改名_Click(); });
}

// ---- load -------------------------------------------------------------------

void FrmUserGL::load()
{
    ui::BusyPointerGuard busy;

    m_defaultPapers = CountUserPapers(SingleMachineUser);
    m_defaultQuestions = CountUserQuestions(SingleMachineUser);
    dcBut单机试题->setEnabled(CurrentUser.用户号 != SingleMachineUser && (m_defaultPapers > 0 || m_defaultQuestions > 0));

    setTitleButtonCaption();
    fillPaperPicker();
    openRecordset();
    showRow();

    const QString paperNo = txtFields.value(28)->text();
    int entry = 0;
    if (SortsAfterBlank(paperNo)) {
        for (int k = 1; k <= PaperChoiceList.Count; ++k) {
            if (PaperChoiceList.Ids.value(k) == paperNo) {
                entry = k;
                break;
            }
        }
    }
    selectPaperEntry(entry);
    LoadCurrentPaper(txtFields.value(28)->text());

    ShowDefaultClassNames();
    setMockTestPickers();
}

void FrmUserGL::setTitleButtonCaption()
{
    Command改名->setText(VersionRow.软件显示 == defaultTitle()
                           ? QStringLiteral("将软件名称修改为[上面文本框中的临时文字]")
                           : QStringLiteral("将软件名称默认为《澜舟智苑综合培训系统》"));
}

void FrmUserGL::fillPaperPicker()
{
    LoadPaperList();
    ComboShiJuan->clear();
    ComboShiJuan->addItem(QString(11, QChar(0x3000)));
    for (int k = 1; k <= PaperChoiceList.Count; ++k) {
        ComboShiJuan->addItem(QStringLiteral("%1").arg(PaperChoiceList.QuestionCounts.value(k), 3, 10, QLatin1Char('0'))
                              + QStringLiteral("道 - ") + PaperChoiceList.Names.value(k));
    }
    ComboShiJuan->setCurrentIndex(-1);
}

void FrmUserGL::openRecordset()
{
    try {
        db::Connection c = db::Connection::open(LocalConnStr);
        m_rs = c.query(QStringLiteral("SELECT 用户号, 密码, 信誉度, 位关联, 位置, 阶段, 类别, 性质, 难度, 排序, 考题数,"
                                      " 考试分钟, 已用分钟, 背景色, 试卷号, 总题号, 考题号 FROM 用户表 WHERE 用户号 = ?"),
                       {CurrentUser.用户号});
        m_rs.bindTable(QStringLiteral("用户表"), QStringLiteral("用户号"));
        if (m_rs.RecordCount() > 0)
            m_rs.MoveFirst();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "openRecordset", e);
        // The window stays open with empty boxes; a save then reports why.
        m_rs = db::Recordset();
        ui::MsgBox(e.description());
    }
}

void FrmUserGL::showRow()
{
    const bool hasRow = !m_rs.isBOF() && !m_rs.isEOF();
    for (auto it = BoundColumns.cbegin(); it != BoundColumns.cend(); ++it) {
        const QString text = hasRow ? m_rs.text(it.value()) : QString();
        txtFields.value(it.key())->setText(text);
        m_shownText.insert(it.key(), text);
    }
}

void FrmUserGL::selectPaperEntry(int entry)
{
    ComboShiJuan->setCurrentIndex(entry);
    ComboShiJuan_Click();
}

void FrmUserGL::ComboShiJuan_Click()
{
    const int entry = ComboShiJuan->currentIndex();
    txtFields.value(28)->setText(entry >= 1 ? PaperChoiceList.Ids.value(entry) : QString());
}

void FrmUserGL::FillClassCombos()
{
    for (const ClassPicker& p : std::as_const(m_pickers)) {
        p.combo->clear();
        p.combo->addItem(QString());
        p.combo->addItems(p.list->Names);
        p.combo->setCurrentIndex(-1);
    }
}

void FrmUserGL::ShowDefaultClassNames()
{
    FillClassCombos();
    for (auto it = m_pickers.cbegin(); it != m_pickers.cend(); ++it) {
        const ClassPicker& p = it.value();
        const int index = IndexOfCode(*p.list, txtFields.value(p.codeBox)->text());
        pickByIndex(it.key(), index >= 0 ? p.list->Names.value(index) : QString());
    }
}

void FrmUserGL::pickByIndex(int picker, const QString& name)
{
    switch (picker) {
    case 1: PickWeiZhi(name); break;
    case 2: PickJieDuan(name); break;
    case 3: PickLeiBie(name); break;
    case 4: PickXingZhi(name); break;
    case 5: PickNanDu(name); break;
    default: break;
    }
}

void FrmUserGL::pick(int picker, const QString& name)
{
    const ClassPicker& p = m_pickers[picker];
    p.nameBox->setText(name);
    const int index = IndexOfName(*p.list, name);
    txtFields.value(p.codeBox)->setText(index >= 0 ? p.list->Codes.value(index) : QString());
}

void FrmUserGL::setMockTestPickers()
{
    const bool hasRow = !m_rs.isBOF() && !m_rs.isEOF();
    const auto choose = [&](QComboBox* combo, const QString& column) {
        // A value that is not one of the entries leaves the picker without a choice.
        combo->setCurrentIndex(hasRow && !m_rs.isNull(column) ? combo->findText(m_rs.text(column), Qt::MatchExactly) : -1);
    };
    choose(ComboDrop.value(6), QStringLiteral("考题数"));
    choose(ComboDrop.value(7), QStringLiteral("考试分钟"));
}

// ---- save and unload ------------------------------------------------------------

void FrmUserGL::writeEdits()
{
    const auto number = [](QComboBox* combo) {
        bool ok = false;
        const int n = combo->currentText().trimmed().toInt(&ok);
        if (!ok)
            throw db::Error(QStringLiteral("类型不匹配"));
        return n;
    };
    for (int box = 3; box <= 7; ++box)
        m_rs.setValue(BoundColumns.value(box), txtFields.value(box)->text());
    m_rs.setValue(QStringLiteral("考题数"), number(ComboDrop.value(6)));
    m_rs.setValue(QStringLiteral("考试分钟"), number(ComboDrop.value(7)));
    for (int box : {2, 28}) {
        const QString text = txtFields.value(box)->text();
        if (text != m_shownText.value(box))
            m_rs.setValue(BoundColumns.value(box), text);
    }
}

void FrmUserGL::cmdUpdate_Click()
{
    try {
        writeEdits();
        m_rs.Update();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "cmdUpdate_Click", e);
        if (m_rs.editing())
            m_rs.CancelUpdate();
        ui::MsgBox(e.description());
        return;
    }
    m_shownText.insert(2, txtFields.value(2)->text());
    m_shownText.insert(28, txtFields.value(28)->text());
    LoadLocalUser(CurrentUser.用户号);
    ui::MsgBox(QStringLiteral("已完成【更新】！保存了以上的参数值。"));
}

void FrmUserGL::done(int result)
{
    unload();
    ui::FormBase::done(result);
}

void FrmUserGL::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Unsaved edits are dropped: the current user follows the stored row.
    LoadLocalUser(CurrentUser.用户号);
    m_rs = db::Recordset();
    ui::setBusyPointer(false);
}

// ---- commands ---------------------------------------------------------------------

void FrmUserGL::CommanDR_Click()
{
    const QString paperNo = txtFields.value(28)->text();
    if (!SortsAfterBlank(paperNo)) {
        ui::MsgBox(QStringLiteral("你还没有设置试卷呢！咋看哪？"));
        return;
    }
    EditPaperId = paperNo;
    EditPaperMode.clear();
    // The paper window opens once this one has unloaded, without saving.
    ui::requestNextWindow(this, QStringLiteral("FrmShiJuan"));
    reject();
}

void FrmUserGL::CommanQK_Click()
{
    selectPaperEntry(0);
}

void FrmUserGL::dcBut初始化答题数_Click()
{
    if (ui::MsgBox(QStringLiteral("要【初始化答题信息】吗？---即清空[难点学习]记录。\r\n\r\n"
                                  "点击【是】将本地所有试题的答题数、答对数重置为零！"),
                   ui::Buttons::YesNo)
        != ui::Result::Yes)
        return;
    // A bank without questions has nothing to reset, which is no failure.
    const bool reset = ResetAnswerCounts(QStringLiteral("总题库"))
        || CountRows(QStringLiteral("SELECT 发表号 FROM 总题库")) == 0;
    ui::MsgBox(reset ? QStringLiteral("已完成【初始化答题信息】，已将答题数、答对数重置为零！") : DatabaseErrorText);
}

void FrmUserGL::dcBut单机试题_Click()
{
    const QString owner = CurrentUser.用户号;
    if (owner == SingleMachineUser)
        return;
    if (ui::MsgBox(QStringLiteral("要把本地[单机用户]的所有试题，都划归给远程用户[") + owner + QStringLiteral("]吗？"),
                   ui::Buttons::YesNo, QStringLiteral("单机试题远程化"))
        != ui::Result::Yes)
        return;
    const int papers = CountUserPapers(SingleMachineUser);
    const int questions = CountUserQuestions(SingleMachineUser);
    const bool papersGiven = GiveDefaultPapers(owner);
    const int paperIds = RenameDefaultPaperIds(owner);
    const bool questionsGiven = GiveDefaultQuestions(owner);
    const int paperRefs = RenameDefaultPaperRefs(owner);
    const int questionIds = RenameDefaultQuestionIds(owner);
    ui::MsgBox(handOverReport(papers, questions, papersGiven, paperIds, questionsGiven, paperRefs, questionIds));
}

void FrmUserGL::Command改名_Click()
{
    const bool toOwnTitle = VersionRow.软件显示 == defaultTitle();
    bool saved = false;
    if (toOwnTitle) {
        const QString title = TrimBlanks(txtFields.value(2)->text());
        if (title.size() < 4 || title.size() > 12) {
            ui::MsgBox(QStringLiteral("修改【软件标题名】，要求{单位关联}中的文本长度必须在 4-12 之间！"));
            return;
        }
        saved = SaveDisplayTitle(title);
    } else {
        if (ui::MsgBox(QStringLiteral("要将软件的标题名称默认为《澜舟智苑综合培训系统》吗？\r\n\r\n"
                                      "点击确定按钮，将写入数据库默认的显示名称！"),
                       ui::Buttons::YesNo, QStringLiteral("更改软件的标题名称"))
            != ui::Result::Yes)
            return;
        saved = SaveDisplayTitle(defaultTitle());
    }
    if (!saved) {
        ui::MsgBox(DatabaseErrorText);
        return;
    }
    ui::MsgBox(QStringLiteral("已成功设置【软件标题名】，可退出软件再启动后查看显示效果！"));
    Command改名->setText(toOwnTitle ? QStringLiteral("将软件名称默认为《澜舟智苑综合培训系统》")
                                    : QStringLiteral("将软件名称修改为[上面文本框中的临时文字]"));
}
