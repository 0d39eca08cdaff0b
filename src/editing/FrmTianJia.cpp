/*
 * Builds and runs the editor for local questions: rich-text boxes for the texts, a column of
 * settings on the right, a panel for the explanation and a strip of buttons. The boxes in
 * txtFields are bound by number to the columns of m_record, and the lists beneath some of them
 * write the picked entry into the box above. Controls are built and bound first; then Form_Load
 * chooses a mode, opens its query and shows the first question or begins a new one. m_target is
 * the rich-text box the toolbar acts on and is updated as the focus moves. Closing recounts the
 * paper of the question shown and then closes the record.
 */
#include "editing/FrmTianJia.h"

#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "display/VokPicGif.h"
#include "editing/ClassPicker.h"
#include "platform/db/DbLog.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/LineShape.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>

using namespace ui::colour;

using editing::RecordMove;

namespace {

constexpr int FormWidth = 18495;
constexpr int FormHeight = 10260;
constexpr int SmallScreenHeight = 11520;
constexpr int RowHeight = 330;
// The right column ends at 15368 + 3120 = 18488 twips, just inside the window's 18495.
constexpr int RightColumn = 15368;
constexpr int RightWidth = 3120;
// The drop-down part of a picker shows beside the box over it.
constexpr int ArrowWidth = 265;

const QString RichTip = QStringLiteral("RTF输入，可输入上标、下标、粗体、斜体等格式文本。");
const QString PictureTip =
    QStringLiteral("能上传 .gif .jpg Flash等图片格式，文件不能大于500K，长宽比最好为4:3，横向应在800像素以上。");
const QString TypeBoxTip = QStringLiteral("自动生成的文件名，点击此处可清空图片。");

const ui::Look FieldCaption{.align = Qt::AlignRight | Qt::AlignVCenter};

// The bound boxes txtFields(i) and their columns.
const std::pair<int, const char*> BoundColumns[] = {
    {0, "用户号"},    {1, "表情号"},    {2, "信誉度"},   {3, "发表日期"}, {4, "修改日期"}, {5, "发表号"},
    {6, "排序"},      {7, "位置"},      {8, "阶段"},     {9, "类别"},     {10, "性质"},    {11, "难度"},
    {12, "试卷号"},   {13, "近关联"},   {14, "答案"},    {15, "图片"},    {16, "上传数"},  {17, "下载数"},
    {18, "问TXT"},    {22, "图片2"},    {24, "答题秒数"}, {25, "修改数"}, {26, "答题数"},  {27, "答对数"},
    {28, "得分数"},   {29, "报错人"},   {30, "报错信息"}, {31, "审核员"}, {32, "审核日期"}, {33, "虚拟金"},
    {34, "评金员"},
};

QStringList secondsEntries()
{
    return QStringLiteral("5,10,15,20,30,45,60,75,90,120,150,180,210").split(QLatin1Char(','));
}

// Half steps up to 3, then whole points from 4 to 25, which makes 28 entries.
QStringList pointsEntries()
{
    QStringList entries = QStringLiteral("0.5,1,1.5,2,2.5,3").split(QLatin1Char(','));
    for (int n = 4; n <= 25; ++n)
        entries << QString::number(n);
    return entries;
}

// 0 to 10, then 12, 15 and 20, which makes 14 entries.
QStringList coinEntries()
{
    QStringList entries;
    for (int n = 0; n <= 10; ++n)
        entries << QString::number(n);
    return entries << QStringLiteral("12") << QStringLiteral("15") << QStringLiteral("20");
}

// A small picker lies beneath its box, wider by its drop-down button; the
// box only shows what is picked.
QComboBox* addPickerBeneath(QLineEdit* box, const QString& name, const QStringList& entries)
{
    // The box must already be in its place, because the list takes its position and height from
    // it. A box 780 twips wide gets a list 1045 wide, and the 265 that stick out are the arrow to
    // click.
    const QRect place = ui::twipsGeometry(box);
    auto* combo = ui::addControl<QComboBox>(
        box->parentWidget(), {name, {}, {place.x(), place.y(), place.width() + ArrowWidth, place.height()}});
    combo->addItems(entries);
    // Adding entries to an empty QComboBox selects the first one. Setting -1 takes that back, so
    // no value seems chosen before a pick.
    combo->setCurrentIndex(-1);
    // stackUnder works between children of one parent, which is why the list was given the box's
    // parent. Without it the list, made later, would cover the box.
    combo->stackUnder(box);
    box->setReadOnly(true);
    return combo;
}

} // namespace

FrmTianJia::FrmTianJia(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmTianJia"));
    buildControls();
    Form_Load();
}

FrmTianJia::~FrmTianJia()
{
    Form_Unload();
}

// ---- controls -----------------------------------------------------------------------

void FrmTianJia::buildControls()
{
    setFixedSizeTwips(FormWidth, FormHeight);
    // The editor is nearly as tall as the smallest screen it opens on.
    ui::keepAtTopOnSmallScreen(this, SmallScreenHeight);
    // The order of these calls counts. buildPanel finishes the text boxes made by
    // buildQuestionArea and box 15 made by buildRightColumn; buildButtonStrip collects the upload
    // buttons of both picture frames; bindFields needs the complete txtFields, and connectFocus
    // needs Frame8 and all seven text boxes.
    buildQuestionArea();
    buildHeader();
    buildRightColumn();
    buildPanel();
    buildButtonStrip();
    buildHiddenFields();
    bindFields();
    connectFocus();
    SetQuestionBrowseButtons(true);
}

// A label has the number of its box, and that number also stands for the column in BoundColumns: 5
// is 发表号 in all three places. A new field has to use one free number throughout.
void FrmTianJia::buildHeader()
{
    // The read-only boxes of the top row, each after its label.
    ui::addControlArray(lblLabels, this, QStringLiteral("lblLabels"), {
        {0, "创建者", {60, 90, 600, RowHeight}, {}, FieldCaption},
        {5, "发表号", {1725, 90, 600, RowHeight}, {}, FieldCaption},
        {12, "试卷号", {4590, 90, 600, RowHeight}, {}, FieldCaption},
        {3, "发表", {7335, 90, 480, RowHeight}, {}, FieldCaption},
        {4, "修改", {9960, 90, 480, RowHeight}, {}, FieldCaption},
        {1, "表情", {12585, 90, 480, RowHeight}, {}, FieldCaption},
        {2, "信誉", {13590, 90, 480, RowHeight}, {}, FieldCaption},
    });
    ui::addControlArray(txtFields, this, QStringLiteral("txtFields"), {
        {0, "", {675, 90, 960, RowHeight}},
        {5, "", {2340, 90, 2160, RowHeight}},
        {12, "", {5205, 90, 2040, RowHeight}},
        {3, "", {7830, 90, 2040, RowHeight}},
        {4, "", {10455, 90, 2040, RowHeight}},
        {1, "", {13080, 90, 420, RowHeight}},
        {2, "", {14085, 90, 360, RowHeight}},
    });
    for (int box : {0, 5, 12, 3, 4, 1, 2})
        txtFields[box]->setReadOnly(true);
}

void FrmTianJia::buildQuestionArea()
{
    const ui::Look letterLook{.size = 12, .bold = true, .family = QStringLiteral("宋体"), .fore = Blue128,
                              .align = Qt::AlignLeft | Qt::AlignTop};
    // The text boxes count from 1, and box 7 joins them in buildPanel, which also gives all seven
    // their font, length limit and tip. They get no place here.
    for (int i = 1; i <= 6; ++i) {
        auto* box = new RichTextBox(this);
        box->setObjectName(QStringLiteral("RichTextBox%1").arg(i));
        RichTextBoxes[i] = box;
    }
    const auto letters = ui::addControls<QLabel>(this, {
        {"LabA", "选A", {}, {}, letterLook},
        {"LabB", "选B", {}, {}, letterLook},
        {"LabC", "选C", {}, {}, letterLook},
        {"LabD", "选D", {}, {}, letterLook},
        {"LabE", "选E", {}, {}, letterLook},
    });
    // LabOption counts from 0, so its first entry is 选A. It must have room for five labels, since
    // std::copy does not check.
    std::copy(letters.cbegin(), letters.cend(), LabOption.begin());
    VokPicGif1 = new VokPicGif(this);
    VokPicGif1->setObjectName(QStringLiteral("VokPicGif1"));
    // Hidden by its own setting, so FocusNextAndShrinkPictures passes it over until it is shown.
    VokPicGif1->hide();
}

void FrmTianJia::buildRightColumn()
{
    const ui::FormRow<FrmTianJia, QCheckBox> picture[] = {
        {&FrmTianJia::CheckPic, {"CheckPic", "不用图片", {RightColumn + 60, 300, 1500, RowHeight}}, &FrmTianJia::CheckPic_Click},
    };
    ui::addFormControls(this, this, picture);
    const ui::FormRow<FrmTianJia, ui::DcButton> panel[] = {
        {&FrmTianJia::CommXianShi, {"CommXianShi", "显示解答", {16980, 300, 1410, 330}}, &FrmTianJia::CommXianShi_Click},
    };
    ui::addFormControls(this, this, panel);

    Frame8 = ui::addControl<QGroupBox>(this, {QStringLiteral("Frame8"), QStringLiteral("编辑Rich文本"),
                                              {RightColumn, 720, RightWidth, 4155}, {},
                                              {.size = 12, .family = QStringLiteral("新宋体")}});
    // The caption stands on the frame's top edge, above the first row of buttons.
    Frame8->setStyleSheet(QStringLiteral("QGroupBox#Frame8 { border: 1px solid palette(mid); margin-top: 0px; }"
                                         "QGroupBox#Frame8::title { subcontrol-origin: border; left: 8px; top: -3px; }"));
    buildToolbar();

    // The question picture: its type word, which a click clears, and its upload.
    FrameTu1 = ui::addControl<QGroupBox>(this, {QStringLiteral("FrameTu1"), QStringLiteral(" 4 "),
                                                {RightColumn, 4920, RightWidth, 1380}});
    // The label carries the number of its box, 15, so a click on either one reaches removePicture
    // with the same index. The box gets its click in buildPanel.
    ui::addControlArray(this, lblLabels, FrameTu1, QStringLiteral("lblLabels"),
                        {{15, "提问图的格式", {120, 330, 1320, RowHeight}}}, &FrmTianJia::lblLabels_Click);
    ui::addControlArray(txtFields, FrameTu1, QStringLiteral("txtFields"),
                        {{15, "", {1500, 300, 1440, 345}, TypeBoxTip, {.align = Qt::AlignRight}}});
    const ui::FormRow<FrmTianJia, ui::DcButton> upload[] = {
        {&FrmTianJia::ComUpLoad1, {"ComUpLoad1", "从本地 加载图片", {120, 780, 2880, 450}, PictureTip},
         &FrmTianJia::ComUpLoad1_Click},
    };
    ui::addFormControls(this, FrameTu1, upload);

    buildAnswerFrame();
}

void FrmTianJia::buildAnswerFrame()
{
    Frame3 = ui::addControl<QGroupBox>(this, {QStringLiteral("Frame3"), {}, {RightColumn, 6330, RightWidth, 3840}});
    ui::addControl<QLabel>(Frame3, {QStringLiteral("Label答案"), QStringLiteral("正确答案："), {120, 240, 1200, RowHeight}});
    ui::addControlArray(lblLabels, Frame3, QStringLiteral("lblLabels"), {
        {24, "秒数", {60, 1020, 480, RowHeight}, {}, FieldCaption},
        {28, "分数", {1620, 1020, 480, RowHeight}, {}, FieldCaption},
        {33, "虚拟金", {60, 1410, 600, RowHeight}, {}, FieldCaption},
        {6, "排序", {1620, 1410, 480, RowHeight}, {}, FieldCaption},
        {7, "位置", {60, 1800, 480, RowHeight}, {}, FieldCaption},
        {8, "阶段", {60, 2190, 480, RowHeight}, {}, FieldCaption},
        {9, "类别", {60, 2580, 480, RowHeight}, {}, FieldCaption},
        {10, "性质", {60, 2970, 480, RowHeight}, {}, FieldCaption},
        {11, "难度", {60, 3360, 480, RowHeight}, {}, FieldCaption},
    });

    // The answer box lies over the list of the kind's answers.
    ui::addControlArray(txtFields, Frame3, QStringLiteral("txtFields"), {{14, "", {120, 600, 2630, 345}}});
    // The list is 2895 wide and the box 2630, which leaves the same 265 for the arrow as in
    // addPickerBeneath. It has no entries yet.
    ComboDaAn = ui::addControl<QComboBox>(Frame3, {QStringLiteral("ComboDaAn"), {}, {120, 600, 2895, 345}});
    ComboDaAn->stackUnder(txtFields[14]);
    // QComboBox sends activated when the user picks an entry, not when code changes the selection.
    // Filling or resetting a list therefore leaves the bound box as it is.
    connect(ComboDaAn, &QComboBox::activated, this, &FrmTianJia::ComboDaAn_Click);

    // Seconds and points side by side, then coins and order.
    ui::addControlArray(txtFields, Frame3, QStringLiteral("txtFields"), {{24, "", {570, 1020, 780, RowHeight}}});
    Combo答题秒数 = addPickerBeneath(txtFields[24], QStringLiteral("Combo答题秒数"), secondsEntries());
    connect(Combo答题秒数, &QComboBox::activated, this, &FrmTianJia::Combo答题秒数_Click);
    ui::addControlArray(txtFields, Frame3, QStringLiteral("txtFields"), {{28, "", {2130, 1020, 600, RowHeight}}});
    Combo得分数 = addPickerBeneath(txtFields[28], QStringLiteral("Combo得分数"), pointsEntries());
    connect(Combo得分数, &QComboBox::activated, this, &FrmTianJia::Combo得分数_Click);
    ui::addControlArray(txtFields, Frame3, QStringLiteral("txtFields"), {{33, "", {690, 1410, 660, RowHeight}}});
    Combo虚拟金 = addPickerBeneath(txtFields[33], QStringLiteral("Combo虚拟金"), coinEntries());
    connect(Combo虚拟金, &QComboBox::activated, this, &FrmTianJia::Combo虚拟金_Click);
    ui::addControlArray(txtFields, Frame3, QStringLiteral("txtFields"), {{6, "", {2130, 1410, 870, RowHeight}}});

    // Ties a picker to its list of classes and to the bound box that holds its code. In the table
    // below the box number is the picker's number plus 6.
    struct PickerRow {
        int index;
        const ClassList& list;
        int codeBox;
    };
    const PickerRow pickers[] = {
        {1, WeiZhiList, 7}, {2, JieDuanList, 8}, {3, LeiBieList, 9}, {4, XingZhiList, 10}, {5, NanDuList, 11},
    };
    // The step of 390 keeps the pickers level with their labels above: 1800, 2190, 2580, 2970 and
    // 3360.
    int top = 1800;
    for (const PickerRow& row : pickers) {
        // The codes' boxes live hidden on the window; the pickers show names.
        ui::addControlArray(txtFields, this, QStringLiteral("txtFields"), {{row.codeBox, "", {}}});
        // Hidden boxes are bound like the visible ones in bindFields, so the code still belongs to
        // the row although the user sees just the name.
        txtFields[row.codeBox]->hide();
        m_pickers.insert(row.index, new editing::ClassPicker(Frame3, row.index, row.list, txtFields[row.codeBox],
                                                             row.index == 1, {570, top, 2430, RowHeight}));
        top += 390;
    }
    // Of the five pickers, 4 is the one for 性质, and the only one connected to a handler of the
    // window here.
    connect(m_pickers.value(4), &editing::ClassPicker::picked, this, [this] { PickQuestionXingZhi(); });
}

void FrmTianJia::buildPanel()
{
    FrameDaAn = ui::addControl<QFrame>(this, {QStringLiteral("FrameDaAn"), {}, {4860, 600, 10245, 9645}});
    FrameDaAn->setFrameShape(QFrame::Panel);
    FrameDaAn->setFrameShadow(QFrame::Raised);
    // A child widget normally paints no background of its own, so without this the question area
    // beneath would show through the panel.
    FrameDaAn->setAutoFillBackground(true);
    // Hiding the panel hides what lies on it, but the children keep their own setting. VokPicGif2
    // is not marked hidden by this, which matters where isHidden is tested.
    FrameDaAn->hide();
    ui::addControlArray(lblLabels, FrameDaAn, QStringLiteral("lblLabels"), {
        {14, " 设置答案的解释性图片及文字 ", {600, 240, 7695, 405}, {},
         {.size = 12, .bold = true, .fore = Red128, .align = Qt::AlignCenter}},
    });
    Line1 = new ui::LineShape(FrameDaAn);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setPoints(240, 720, 9720, 720);
    ui::addControlArray(lblLabels, FrameDaAn, QStringLiteral("lblLabels"),
                        {{23, "解 答 图", {360, 2160, 1695, 405}, {}, {.size = 12, .bold = true}}});
    VokPicGif2 = new VokPicGif(FrameDaAn);
    VokPicGif2->setObjectName(QStringLiteral("VokPicGif2"));
    ui::placeTwips(VokPicGif2, 2400, 840, 4200, 3150);

    // The explanation picture: its type word, which a click clears, and its upload.
    FrameTu2 = ui::addControl<QGroupBox>(FrameDaAn, {QStringLiteral("FrameTu2"), {}, {6840, 1680, 2940, 1260}});
    ui::addControlArray(this, lblLabels, FrameTu2, QStringLiteral("lblLabels"),
                        {{22, "解答图格式", {120, 270, 1200, RowHeight}}}, &FrmTianJia::lblLabels_Click);
    ui::addControlArray(txtFields, FrameTu2, QStringLiteral("txtFields"),
                        {{22, "", {1380, 240, 1440, 345}, TypeBoxTip, {.align = Qt::AlignRight}}});
    const ui::FormRow<FrmTianJia, ui::DcButton> upload[] = {
        {&FrmTianJia::ComUpLoad2, {"ComUpLoad2", "从本地加载图片", {120, 690, 2700, 450}, PictureTip},
         &FrmTianJia::ComUpLoad2_Click},
    };
    ui::addFormControls(this, FrameTu2, upload);
    // A read-only box still takes clicks, and a click is how the picture is removed. Box 15 comes
    // from buildRightColumn and is set up here together with 22, so this loop must run after both
    // exist.
    for (int box : {15, 22}) {
        txtFields[box]->setMaxLength(24);
        txtFields[box]->setReadOnly(true);
        ui::onClickThrough(txtFields[box], [this, box] { txtFields_Click(box); });
    }

    auto* explanation = new RichTextBox(FrameDaAn);
    explanation->setObjectName(QStringLiteral("RichTextBox7"));
    ui::placeTwips(explanation, 360, 4110, 9495, 4740);
    RichTextBoxes[7] = explanation;
    const ui::FormRow<FrmTianJia, ui::DcButton> close[] = {
        {&FrmTianJia::CommTarnCang, {"CommTarnCang", "隐藏 解答控件", {6840, 9000, 2745, 435}},
         &FrmTianJia::CommTarnCang_Click},
    };
    ui::addFormControls(this, FrameDaAn, close);

    ui::addControlArray(txtFields, FrameDaAn, QStringLiteral("txtFields"),
                        {{13, "", {480, 1560, 720, 400}}, {18, "", {1320, 1560, 720, 400}}});
    // These two are bound to 近关联 and 问TXT but are not shown to the user.
    txtFields[13]->hide();
    txtFields[18]->hide();

    // Every rich-text box as the form sets it.
    for (int i = 1; i <= 7; ++i) {
        // The loop stands here because box 7 has just been made; run any earlier it would meet an
        // empty entry. Boxes 1 and 7 get the limit 500, boxes 2 to 6 get 100.
        RichTextBox* box = RichTextBoxes[i];
        box->setFont(QFont(QStringLiteral("Times New Roman"), 20));
        box->setMaxLength(i == 1 || i == 7 ? 500 : 100);
        box->setToolTip(RichTip);
    }
}

void FrmTianJia::buildButtonStrip()
{
    picButtons = ui::addControl<QFrame>(this, {QStringLiteral("picButtons"), {}, {0, 9480, 15240, 780}});
    picButtons->setFrameShape(QFrame::StyledPanel);
    ui::onClick(picButtons, [this] { picButtons_Click(); });
    ui::addControl<QLabel>(picButtons, {QStringLiteral("LabZong"), QStringLiteral("总："), {60, 225, 360, RowHeight}, {},
                                        {.align = Qt::AlignRight | Qt::AlignVCenter}});
    LabJiLu = ui::addControl<QLabel>(picButtons, {QStringLiteral("LabJiLu"), QStringLiteral("0"), {420, 225, 660, RowHeight},
                                                  {}, {.align = Qt::AlignLeft | Qt::AlignVCenter}});
    TextJiLu = ui::addControl<QLineEdit>(picButtons, {QStringLiteral("TextJiLu"), {}, {1110, 195, 660, 390}});
    m_record.setPositionBox(TextJiLu);

    const ui::FormRow<FrmTianJia, ui::DcButton> go[] = {
        {&FrmTianJia::cmdRefresh, {"cmdRefresh", "Go(&G)", {1830, 165, 780, 450}, "跳转到"}, &FrmTianJia::cmdRefresh_Click},
    };
    ui::addFormControls(this, picButtons, go);
    cmdFirst = editing::AddMoveButton(this, picButtons, RecordMove::First,
                                      {"cmdFirst", {}, {2670, 165, 480, 450}, "第一题"}, &FrmTianJia::cmdFirst_Click);
    cmdPrevious = editing::AddMoveButton(this, picButtons, RecordMove::Previous,
                                         {"cmdPrevious", {}, {3180, 165, 480, 450}, "上一题 PageUp"},
                                         &FrmTianJia::cmdPrevious_Click);
    cmdNext = editing::AddMoveButton(this, picButtons, RecordMove::Next,
                                     {"cmdNext", {}, {3690, 165, 480, 450}, "下一题 PageDown"},
                                     &FrmTianJia::cmdNext_Click);
    cmdLast = editing::AddMoveButton(this, picButtons, RecordMove::Last,
                                     {"cmdLast", {}, {4200, 165, 480, 450}, "最末题"}, &FrmTianJia::cmdLast_Click);
    // Update and Cancel stand where Edit and Delete stand while browsing.
    const ui::FormRow<FrmTianJia, ui::DcButton> commands[] = {
        {&FrmTianJia::cmdAdd, {"cmdAdd", "添加(&A)", {4800, 165, 1020, 450}}, &FrmTianJia::cmdAdd_Click},
        {&FrmTianJia::cmdEdit, {"cmdEdit", "编辑(&E)", {5880, 165, 1020, 450}}, &FrmTianJia::cmdEdit_Click},
        {&FrmTianJia::cmdUpdate, {"cmdUpdate", "更新(&U)", {5880, 165, 1020, 450}}, &FrmTianJia::cmdUpdate_Click},
        {&FrmTianJia::cmdDelete, {"cmdDelete", "删除(&D)", {6960, 165, 1020, 450}, "彻底删除数据，无法恢复"},
         &FrmTianJia::cmdDelete_Click},
        {&FrmTianJia::cmdCancel, {"cmdCancel", "取消(&C)", {6960, 165, 1020, 450}}, &FrmTianJia::cmdCancel_Click},
        {&FrmTianJia::ComManSetup, {"ComManSetup", "设置试卷", {8040, 165, 1020, 450}, "设置试卷号、行业类别等参数"},
         &FrmTianJia::ComManSetup_Click},
        {&FrmTianJia::cmdClose, {"cmdClose", "关 闭", {9120, 165, 1020, 450}}, &FrmTianJia::cmdClose_Click},
    };
    ui::addFormControls(this, picButtons, commands);

    // The question's statistics, never typed into.
    ui::addControlArray(lblLabels, picButtons, QStringLiteral("lblLabels"), {
        {16, "上传", {10260, 225, 420, RowHeight}, {}, FieldCaption},
        {17, "下载", {11220, 225, 420, RowHeight}, {}, FieldCaption},
        {25, "修改", {12180, 225, 420, RowHeight}, {}, FieldCaption},
        {26, "答题", {13140, 225, 420, RowHeight}, {}, FieldCaption},
        {27, "答对", {14100, 225, 420, RowHeight}, {}, FieldCaption},
    });
    ui::addControlArray(txtFields, picButtons, QStringLiteral("txtFields"), {
        {16, "", {10695, 225, 450, RowHeight}},
        {17, "", {11655, 225, 450, RowHeight}},
        {25, "", {12615, 225, 450, RowHeight}},
        {26, "", {13575, 225, 450, RowHeight}},
        {27, "", {14535, 225, 450, RowHeight}},
    });
    // Disabled and not just read-only, so these boxes cannot take the focus either.
    for (int box : {16, 17, 25, 26, 27})
        txtFields[box]->setEnabled(false);

    // The groups store the button pointers as they are now, so a button created after this point
    // would go in as null. ComUpLoad1 and ComUpLoad2 stand outside the strip but share the first
    // group with the add and move buttons.
    m_browseButtons = {
        {cmdAdd, cmdFirst, cmdPrevious, cmdNext, cmdLast, ComUpLoad1, ComUpLoad2},
        {cmdEdit, cmdDelete, cmdClose, cmdRefresh},
        {cmdUpdate, cmdCancel},
    };
}

// Columns read and written with the row that no one sees.
void FrmTianJia::buildHiddenFields()
{
    ui::addControlArray(txtFields, this, QStringLiteral("txtFields"),
                        {{29, "", {}}, {30, "", {}}, {31, "", {}}, {32, "", {}}, {34, "", {}}});
    // Children appear with their window unless they are hidden explicitly; these were given no
    // place and would otherwise turn up on it.
    for (int box : {29, 30, 31, 32, 34})
        txtFields[box]->hide();
}

void FrmTianJia::bindFields()
{
    // By now each number in BoundColumns must have its box: value would hand over a null pointer
    // for a missing one instead of failing. The numbers 19, 20, 21 and 23 are not in the table, so
    // nothing is bound to them.
    for (const auto& [index, column] : BoundColumns)
        m_record.bind(index, txtFields.value(index), QString::fromUtf8(column));
    txtFields[14]->setMaxLength(20);
    txtFields[6]->setMaxLength(10);
}

void FrmTianJia::connectFocus()
{
    for (int i = 1; i <= 7; ++i) {
        RichTextBox* box = RichTextBoxes[i];
        // A click on the toolbar takes the focus: the box left is the one it acts on.
        connect(box, &RichTextBox::LostFocus, this, [this, box] { m_target = box; });
        // Entering any of the seven text boxes brings the toolbar frame back if it was hidden.
        connect(box, &RichTextBox::GotFocus, Frame8, &QWidget::show);
    }
    // The focus leaving a bound box reaches eventFilter through the form's
    // key preview, which sees every event.
    connect(VokPicGif1, &VokPicGif::BrxShowOk, this, &FrmTianJia::VokPicGif1_BrxShowOk);
    connect(VokPicGif2, &VokPicGif::BrxShowOk, this, &FrmTianJia::VokPicGif2_BrxShowOk);
}

// ---- load and unload -------------------------------------------------------------

void FrmTianJia::Form_Load()
{
    ui::BusyPointerGuard busy;
    InitTypePoints();
    KindChangedFlag = false;
    m_state.clear();
    // No box has lost the focus yet, so the toolbar needs a first target: box 1.
    m_target = RichTextBoxes[1];

    // The mode is settled first, because the caption, the query and the state of the add and move
    // buttons all depend on it. The current paper is loaded before the caption and the query are
    // made.
    m_mode = ChooseEditorMode();
    if (m_mode == EditorMode::CurrentPaper)
        LoadCurrentPaper(CurrentUser.试卷号);
    setWindowTitle(EditorCaption(m_mode));
    const bool oneQuestion = m_mode == EditorMode::OneQuestion;
    cmdAdd->setVisible(!oneQuestion);
    cmdAdd->setEnabled(!oneQuestion);
    try {
        m_record.open(LocalConnStr, EditorQuery(m_mode));
    } catch (const db::Error& e) {
        // Without its rows the window has nothing to show: it says why and closes.
        db::logFault(lcLocalDb(), "FrmTianJia::Form_Load", e);
        ui::MsgBox(e.description());
        closeFromLoad();
        return;
    }
    // A question opened by itself has no neighbours to move to; for the same reason cmdAdd was
    // hidden above.
    if (oneQuestion) {
        for (ui::DcButton* move : {cmdFirst, cmdPrevious, cmdNext, cmdLast})
            move->setEnabled(false);
    }
    FillQuestionClassCombos();

    // Without rows there is no question to show, so the total is set to 0 and a new question is
    // begun at once.
    if (m_record.count() == 0) {
        LabJiLu->setText(QStringLiteral("0"));
        cmdAdd_Click();
    } else {
        editing::RunReportingErrors("FrmTianJia::Form_Load", [this] {
            // The record goes to the last row before the total is read, then back to the first,
            // which is the one shown. Swapping the last two calls would show the wrong question.
            m_record.move(RecordMove::Last);
            LabJiLu->setText(QString::number(m_record.count()));
            m_record.move(RecordMove::First);
            ShowEditorQuestion();
        });
    }
    // From a 信誉度 of 9 upward the coins can be picked. Below that the list is hidden, and as
    // addPickerBeneath made its box read-only, the value can be seen but not typed over.
    const bool coins = CurrentUser.信誉度 > 8;
    Combo虚拟金->setVisible(coins);
    Combo虚拟金->setEnabled(coins);
}

// Runs at each showing and changes the vertical place only. The available area leaves out a bar
// docked to the top edge of the screen, so the title stays in reach.
void FrmTianJia::showEvent(QShowEvent* event)
{
    ui::FormBase::showEvent(event);
    // It opens at the top of the screen, centred across it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(x(), screen->availableGeometry().top());
}

// Both accept and reject end in done, so unloading here covers either way of closing.
void FrmTianJia::done(int result)
{
    Form_Unload();
    ui::FormBase::done(result);
}

// done calls this and the destructor calls it again; the flag keeps the paper from being recounted
// and the record from being closed twice.
void FrmTianJia::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The paper of the question shown last; nothing pending is saved.
    RecountPaper(txtFields.value(12)->text());
    EditQuestionId.clear();
    // Closed after the recount, which takes the paper's number from box 12, a box bound to this
    // record.
    m_record.close();
    ui::setBusyPointer(false);
}

// ---- clicks --------------------------------------------------------------------------

void FrmTianJia::focusCmdNext()
{
    // For a question opened by itself cmdNext is disabled, and the focus then stays where it is.
    if (cmdNext->isVisible() && cmdNext->isEnabled())
        cmdNext->setFocus();
}

void FrmTianJia::FocusNextAndShrinkPictures()
{
    focusCmdNext();
    // Shown by its own setting: the explanation picture also while its panel is closed.
    for (VokPicGif* picture : {VokPicGif1, VokPicGif2}) {
        if (!picture->isHidden())
            picture->BrxBegin();
    }
}

// The focus passes through cmdNext and ends in box 1 if that is visible. The order matters: the
// other way round the button would keep it.
void FrmTianJia::Form_Click()
{
    FocusNextAndShrinkPictures();
    if (RichTextBoxes[1]->isVisible())
        RichTextBoxes[1]->SetFocus();
}

// Qt passes a press that a child ignores, such as one on a plain label, on to the window. childAt
// finds the label in that case, so the press does not count as one on the background.
void FrmTianJia::mousePressEvent(QMouseEvent* event)
{
    // Only the window's own background: a click on a control is the control's.
    if (!childAt(event->position().toPoint()))
        Form_Click();
    ui::FormBase::mousePressEvent(event);
}

bool FrmTianJia::eventFilter(QObject* watched, QEvent* event)
{
    const auto isField = [this, watched] {
        return std::any_of(txtFields.cbegin(), txtFields.cend(), [watched](const QLineEdit* box) { return box == watched; });
    };
    // Leaving a plain bound box makes box 1 the toolbar's target again, while leaving a rich-text
    // box makes that box the target. A focus lost to a popup, such as a context menu, is passed
    // over because it comes back afterwards. The type is tested first, which makes the cast valid
    // and spares other events the search through the boxes.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason
        && isField())
        m_target = RichTextBoxes[1];
    // The base class decides on the event, so watching the focus neither swallows it nor disturbs
    // the key preview.
    return ui::FormBase::eventFilter(watched, event);
}

// index is 15 for the question picture and 22 for the explanation picture. A disabled box leaves
// the picture alone.
void FrmTianJia::txtFields_Click(int index)
{
    if (txtFields.value(index)->isEnabled())
        removePicture(index);
}

// The label's number equals its box's number, so removePicture gets the same index as from
// txtFields_Click. What counts here is whether the label is enabled, not the box.
void FrmTianJia::lblLabels_Click(int index)
{
    if (lblLabels.value(index)->isEnabled())
        removePicture(index);
}

// ---- the pickers beneath their boxes ---------------------------------------------------

void FrmTianJia::ComboDaAn_Click(int entry)
{
    // The pick goes into the bound box, which is what belongs to the row; the list itself is not
    // bound.
    txtFields[14]->setText(ComboDaAn->itemText(entry));
}

void FrmTianJia::Combo答题秒数_Click(int entry)
{
    // Entries count from 0, so entry 5 puts 45 into the box. Read-only stops typing but not
    // setText.
    txtFields[24]->setText(Combo答题秒数->itemText(entry));
}

void FrmTianJia::Combo得分数_Click(int entry)
{
    // Entry 5 gives 3, the last of the half steps, and entry 6 gives 4.
    txtFields[28]->setText(Combo得分数->itemText(entry));
}

void FrmTianJia::Combo虚拟金_Click(int entry)
{
    // The limit from Form_Load is tested again at the pick, so the rule does not rest on the list
    // being hidden. Entry 11 gives 12, because the entries skip 11.
    if (CurrentUser.信誉度 > 8)
        txtFields[33]->setText(Combo虚拟金->itemText(entry));
}
