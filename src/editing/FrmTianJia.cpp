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
#include "platform/ui/Screen.h"
#include "platform/ui/Palette.h"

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
constexpr int RightColumn = 15368;
constexpr int RightWidth = 3120;
// The drop-down part of a picker shows beside the box over it.
constexpr int ArrowWidth = 265;

const QString RichTip = QStringLiteral("RTF输入，可输入上标、下标、粗体、斜体等格式文本。");
const QString PictureTip =
    QStringLiteral("能上传 .gif .jpg Flash等图片格式，文件不能大于500K，长宽比最好为4:3，横向应在800像素以上。");
const QString TypeBoxTip = QStringLiteral("自动生成的文件名，点击此处可清空图片。");

// A read-only box of the top row with its label.
struct HeaderRow {
    int index;
    const char* column;
    const char* caption;
    int labelWidth;
    int boxWidth;
};

const HeaderRow Header[] = {
    {0, "用户号", "创建者", 600, 960},   {5, "发表号", "发表号", 600, 2160}, {12, "试卷号", "试卷号", 600, 2040},
    {3, "发表日期", "发表", 480, 2040},  {4, "修改日期", "修改", 480, 2040}, {1, "表情号", "表情", 480, 420},
    {2, "信誉度", "信誉", 480, 360},
};

// Disabled statistics in the button strip.
const HeaderRow Statistics[] = {
    {16, "上传数", "上传", 420, 450}, {17, "下载数", "下载", 420, 450}, {25, "修改数", "修改", 420, 450},
    {26, "答题数", "答题", 420, 450}, {27, "答对数", "答对", 420, 450},
};

// Boxes no one sees: the codes behind the pickers and columns read and
// written with the row.
const std::pair<int, const char*> HiddenFields[] = {
    {29, "报错人"}, {30, "报错信息"}, {31, "审核员"}, {32, "审核日期"}, {34, "评金员"},
};

QStringList secondsEntries()
{
    return QStringLiteral("5,10,15,20,30,45,60,75,90,120,150,180,210").split(QLatin1Char(','));
}

QStringList pointsEntries()
{
    QStringList entries = QStringLiteral("0.5,1,1.5,2,2.5,3").split(QLatin1Char(','));
    for (int n = 4; n <= 25; ++n)
        entries << QString::number(n);
    return entries;
}

QStringList coinEntries()
{
    QStringList entries;
    for (int n = 0; n <= 10; ++n)
        entries << QString::number(n);
    return entries << QStringLiteral("12") << QStringLiteral("15") << QStringLiteral("20");
}

} // namespace

FrmTianJia::FrmTianJia(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmTianJia"));
    buildControls();
    Load();
}

FrmTianJia::~FrmTianJia()
{
    Unload();
}

ui::DcButton* FrmTianJia::button(const char* name) const
{
    return m_buttons.value(QString::fromUtf8(name));
}

// ---- controls -----------------------------------------------------------------------

void FrmTianJia::buildControls()
{
    setFixedSizeTwips(FormWidth, FormHeight);
    // The editor is nearly as tall as the smallest screen it opens on.
    ui::keepAtTopOnSmallScreen(this, SmallScreenHeight);
    buildQuestionArea();
    buildHeader();
    buildRightColumn();
    buildPanel();
    buildButtonStrip();
    buildHiddenFields();
    connectFocusAndClicks();
    SetQuestionBrowseButtons(true);
}

QLineEdit* FrmTianJia::addField(QWidget* parent, int index, const char* column, const ui::Place& place, int maxLength)
{
    auto* box = ui::addControl<QLineEdit>(parent, {ui::arrayName(QStringLiteral("txtFields"), index), {}, place});
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    m_record.bind(index, box, QString::fromUtf8(column));
    txtFields.insert(index, box);
    return box;
}

QLabel* FrmTianJia::addFieldLabel(QWidget* parent, const QString& name, const char* caption, const ui::Place& place)
{
    return ui::addControl<QLabel>(parent, {name, QString::fromUtf8(caption), place, {},
                                           {.align = Qt::AlignRight | Qt::AlignVCenter}});
}

ui::DcButton* FrmTianJia::addButton(QWidget* parent, const ui::ControlRow& row, void (FrmTianJia::*handler)())
{
    auto* b = ui::addClickable<ui::DcButton>(this, parent, row, handler);
    m_buttons.insert(row.name, b);
    return b;
}

// A small picker lies beneath its box, wider by its drop-down button; a pick
// copies the entry into the box.
QComboBox* FrmTianJia::addSmallPicker(QWidget* parent, const QString& name, QLineEdit* box, const QStringList& entries)
{
    const QRect place = ui::twipsGeometry(box);
    auto* combo = ui::addControl<QComboBox>(parent, {name, {}, {place.x(), place.y(), place.width() + ArrowWidth,
                                                                place.height()}});
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
    combo->stackUnder(box);
    box->setReadOnly(true);
    return combo;
}

void FrmTianJia::buildHeader()
{
    int left = 60;
    for (const HeaderRow& row : Header) {
        lblLabels.insert(row.index, addFieldLabel(this, ui::arrayName(QStringLiteral("lblLabels"), row.index),
                                                  row.caption, {left, 90, row.labelWidth, RowHeight}));
        left += row.labelWidth + 15;
        QLineEdit* box = addField(this, row.index, row.column, {left, 90, row.boxWidth, RowHeight});
        box->setReadOnly(true);
        left += row.boxWidth + 90;
    }
}

void FrmTianJia::buildQuestionArea()
{
    const ui::Look letterLook{.size = 12, .bold = true, .family = QStringLiteral("宋体"), .fore = Blue128,
                              .align = Qt::AlignLeft | Qt::AlignTop};
    for (int i = 1; i <= 6; ++i) {
        auto* box = new RichTextBox(this);
        box->setObjectName(QStringLiteral("RichTextBox%1").arg(i));
        RichTextBoxes[i] = box;
    }
    for (int i = 0; i < 5; ++i) {
        const QChar letter(u'A' + i);
        LabOption[i] = ui::addControl<QLabel>(this, {QStringLiteral("Lab") + letter, QStringLiteral("选") + letter,
                                                     {}, {}, letterLook});
    }
    VokPicGif1 = new VokPicGif(this);
    VokPicGif1->setObjectName(QStringLiteral("VokPicGif1"));
    VokPicGif1->hide();
}

void FrmTianJia::buildRightColumn()
{
    CheckPic = ui::addControl<QCheckBox>(this, {QStringLiteral("CheckPic"), QStringLiteral("不用图片"),
                                                {RightColumn + 60, 300, 1500, RowHeight}});
    addButton(this, {QStringLiteral("CommXianShi"), QStringLiteral("显示解答"), {16980, 300, 1410, 330}},
              &FrmTianJia::CommXianShi_Click);

    Frame8 = ui::addControl<QGroupBox>(this, {QStringLiteral("Frame8"), QStringLiteral("编辑Rich文本"),
                                              {RightColumn, 720, RightWidth, 4155}, {},
                                              {.size = 12, .family = QStringLiteral("新宋体")}});
    // The caption stands on the frame's top edge, above the first row of buttons.
    Frame8->setStyleSheet(QStringLiteral("QGroupBox#Frame8 { border: 1px solid palette(mid); margin-top: 0px; }"
                                         "QGroupBox#Frame8::title { subcontrol-origin: border; left: 8px; top: -3px; }"));
    buildToolbar();

    FrameTu1 = ui::addControl<QGroupBox>(this, {QStringLiteral("FrameTu1"), QStringLiteral(" 4 "),
                                                {RightColumn, 4920, RightWidth, 1380}});
    addPictureControls(FrameTu1, 1);

    buildAnswerFrame();
}

// A picture's label, read-only type box and upload button in its frame.
void FrmTianJia::addPictureControls(QGroupBox* frame, int which)
{
    struct PictureRow {
        int box;
        const char* column;
        const char* label;
        ui::Place labelPlace;
        ui::Place boxPlace;
        const char* caption;
        ui::Place buttonPlace;
    };
    static const PictureRow rows[] = {
        {15, "图片", "提问图的格式", {120, 330, 1320, RowHeight}, {1500, 300, 1440, 345}, "从本地 加载图片", {120, 780, 2880, 450}},
        {22, "图片2", "解答图格式", {120, 270, 1200, RowHeight}, {1380, 240, 1440, 345}, "从本地加载图片", {120, 690, 2700, 450}},
    };
    const PictureRow& row = rows[which - 1];
    lblLabels.insert(row.box, ui::addControl<QLabel>(frame, {ui::arrayName(QStringLiteral("lblLabels"), row.box),
                                                             QString::fromUtf8(row.label), row.labelPlace}));
    QLineEdit* type = addField(frame, row.box, row.column, row.boxPlace, 24);
    type->setReadOnly(true);
    type->setAlignment(Qt::AlignRight);
    type->setToolTip(TypeBoxTip);
    ui::DcButton* upload = addButton(frame, {QStringLiteral("ComUpLoad%1").arg(which), QString::fromUtf8(row.caption),
                                             row.buttonPlace, PictureTip},
                                     nullptr);
    connect(upload, &QPushButton::clicked, this, [this, which] { loadPicture(which); });
}

void FrmTianJia::buildAnswerFrame()
{
    Frame3 = ui::addControl<QGroupBox>(this, {QStringLiteral("Frame3"), {},
                                              {RightColumn, 6330, RightWidth, 3840}});
    ui::addControl<QLabel>(Frame3, {QStringLiteral("Label答案"), QStringLiteral("正确答案："), {120, 240, 1200, RowHeight}});
    QLineEdit* answer = addField(Frame3, 14, "答案", {120, 600, 2630, 345}, 20);
    ComboDaAn = ui::addControl<QComboBox>(Frame3, {QStringLiteral("ComboDaAn"), {}, {120, 600, 2895, 345}});
    ComboDaAn->stackUnder(answer);
    connect(ComboDaAn, &QComboBox::activated, this, [this](int i) { txtFields[14]->setText(ComboDaAn->itemText(i)); });

    // Seconds and points side by side, then coins and order.
    lblLabels.insert(24, addFieldLabel(Frame3, QStringLiteral("lblLabels(24)"), "秒数", {60, 1020, 480, RowHeight}));
    QLineEdit* seconds = addField(Frame3, 24, "答题秒数", {570, 1020, 780, RowHeight});
    Combo答题秒数 = addSmallPicker(Frame3, QStringLiteral("Combo答题秒数"), seconds, secondsEntries());
    connect(Combo答题秒数, &QComboBox::activated, this,
            [this](int i) { txtFields[24]->setText(Combo答题秒数->itemText(i)); });
    lblLabels.insert(28, addFieldLabel(Frame3, QStringLiteral("lblLabels(28)"), "分数", {1620, 1020, 480, RowHeight}));
    QLineEdit* points = addField(Frame3, 28, "得分数", {2130, 1020, 600, RowHeight});
    Combo得分数 = addSmallPicker(Frame3, QStringLiteral("Combo得分数"), points, pointsEntries());
    connect(Combo得分数, &QComboBox::activated, this, [this](int i) { txtFields[28]->setText(Combo得分数->itemText(i)); });

    lblLabels.insert(33, addFieldLabel(Frame3, QStringLiteral("lblLabels(33)"), "虚拟金", {60, 1410, 600, RowHeight}));
    QLineEdit* coins = addField(Frame3, 33, "虚拟金", {690, 1410, 660, RowHeight});
    Combo虚拟金 = addSmallPicker(Frame3, QStringLiteral("Combo虚拟金"), coins, coinEntries());
    connect(Combo虚拟金, &QComboBox::activated, this, [this](int i) {
        if (CurrentUser.信誉度 > 8)
            txtFields[33]->setText(Combo虚拟金->itemText(i));
    });
    lblLabels.insert(6, addFieldLabel(Frame3, QStringLiteral("lblLabels(6)"), "排序", {1620, 1410, 480, RowHeight}));
    addField(Frame3, 6, "排序", {2130, 1410, 870, RowHeight}, 10);

    struct PickerRow {
        int index;
        const ClassList& list;
        int codeBox;
        const char* column;
    };
    const PickerRow pickers[] = {
        {1, WeiZhiList, 7, "位置"}, {2, JieDuanList, 8, "阶段"}, {3, LeiBieList, 9, "类别"},
        {4, XingZhiList, 10, "性质"}, {5, NanDuList, 11, "难度"},
    };
    int top = 1800;
    for (const PickerRow& row : pickers) {
        lblLabels.insert(row.codeBox, addFieldLabel(Frame3, ui::arrayName(QStringLiteral("lblLabels"), row.codeBox),
                                                    row.column, {60, top, 480, RowHeight}));
        // The codes' boxes live hidden on the window; the pickers show names.
        QLineEdit* code = addField(this, row.codeBox, row.column, {});
        code->hide();
        m_pickers.insert(row.index, new editing::ClassPicker(Frame3, row.index, row.list, code, row.index == 1,
                                                             {570, top, 2430, RowHeight}));
        top += 390;
    }
    connect(m_pickers.value(4), &editing::ClassPicker::picked, this, [this] { PickQuestionXingZhi(); });
}

void FrmTianJia::buildPanel()
{
    FrameDaAn = ui::addControl<QFrame>(this, {QStringLiteral("FrameDaAn"), {}, {4860, 600, 10245, 9645}});
    FrameDaAn->setFrameShape(QFrame::Panel);
    FrameDaAn->setFrameShadow(QFrame::Raised);
    FrameDaAn->setAutoFillBackground(true);
    FrameDaAn->hide();
    lblLabels.insert(14, ui::addControl<QLabel>(
                             FrameDaAn, {QStringLiteral("lblLabels(14)"), QStringLiteral(" 设置答案的解释性图片及文字 "),
                                         {600, 240, 7695, 405}, {},
                                         {.size = 12, .bold = true, .fore = Red128, .align = Qt::AlignCenter}}));
    Line1 = new ui::LineShape(FrameDaAn);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setPoints(240, 720, 9720, 720);
    lblLabels.insert(23, ui::addControl<QLabel>(FrameDaAn, {QStringLiteral("lblLabels(23)"), QStringLiteral("解 答 图"),
                                                            {360, 2160, 1695, 405}, {}, {.size = 12, .bold = true}}));
    VokPicGif2 = new VokPicGif(FrameDaAn);
    VokPicGif2->setObjectName(QStringLiteral("VokPicGif2"));
    ui::placeTwips(VokPicGif2, 2400, 840, 4200, 3150);

    FrameTu2 = ui::addControl<QGroupBox>(FrameDaAn, {QStringLiteral("FrameTu2"), {}, {6840, 1680, 2940, 1260}});
    addPictureControls(FrameTu2, 2);

    auto* explanation = new RichTextBox(FrameDaAn);
    explanation->setObjectName(QStringLiteral("RichTextBox7"));
    ui::placeTwips(explanation, 360, 4110, 9495, 4740);
    RichTextBoxes[7] = explanation;
    addButton(FrameDaAn, {QStringLiteral("CommTarnCang"), QStringLiteral("隐藏 解答控件"), {6840, 9000, 2745, 435}},
              &FrmTianJia::CommTarnCang_Click);

    for (const auto& [index, left] : {std::pair{13, 480}, std::pair{18, 1320}}) {
        QLineEdit* hidden = addField(FrameDaAn, index, index == 13 ? "近关联" : "问TXT", {left, 1560, 720, 400});
        hidden->hide();
    }

    // Every rich-text box as the form sets it.
    for (int i = 1; i <= 7; ++i) {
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
    ui::addControl<QLabel>(picButtons, {QStringLiteral("LabZong"), QStringLiteral("总："), {60, 225, 360, RowHeight}, {},
                                        {.align = Qt::AlignRight | Qt::AlignVCenter}});
    LabJiLu = ui::addControl<QLabel>(picButtons, {QStringLiteral("LabJiLu"), QStringLiteral("0"), {420, 225, 660, RowHeight},
                                                  {}, {.align = Qt::AlignLeft | Qt::AlignVCenter}});
    TextJiLu = ui::addControl<QLineEdit>(picButtons, {QStringLiteral("TextJiLu"), {}, {1110, 195, 660, 390}});
    m_record.setPositionBox(TextJiLu);

    const int top = 165;
    const int height = 450;
    addButton(picButtons, {QStringLiteral("cmdRefresh"), QStringLiteral("Go(&G)"), {1830, top, 780, height}, QStringLiteral("跳转到")},
              &FrmTianJia::cmdRefresh_Click);
    const std::tuple<const char*, RecordMove, const char*, int> moves[] = {
        {"cmdFirst", RecordMove::First, "第一题", 2670},
        {"cmdPrevious", RecordMove::Previous, "上一题 PageUp", 3180},
        {"cmdNext", RecordMove::Next, "下一题 PageDown", 3690},
        {"cmdLast", RecordMove::Last, "最末题", 4200},
    };
    for (const auto& [name, move, tip, left] : moves) {
        ui::DcButton* b = addButton(picButtons, {QString::fromUtf8(name), {}, {left, top, 480, height}, QString::fromUtf8(tip)},
                                    nullptr);
        b->setIcon(editing::MoveButtonIcon(move));
        connect(b, &QPushButton::clicked, this, [this, move = move] { moveClick(move); });
    }
    const std::tuple<const char*, const char*, int, const char*, void (FrmTianJia::*)()> commands[] = {
        {"cmdAdd", "添加(&A)", 4800, "", &FrmTianJia::cmdAdd_Click},
        {"cmdEdit", "编辑(&E)", 5880, "", &FrmTianJia::cmdEdit_Click},
        {"cmdUpdate", "更新(&U)", 5880, "", &FrmTianJia::cmdUpdate_Click},
        {"cmdDelete", "删除(&D)", 6960, "彻底删除数据，无法恢复", &FrmTianJia::cmdDelete_Click},
        {"cmdCancel", "取消(&C)", 6960, "", &FrmTianJia::cmdCancel_Click},
        {"ComManSetup", "设置试卷", 8040, "设置试卷号、行业类别等参数", &FrmTianJia::ComManSetup_Click},
        {"cmdClose", "关 闭", 9120, "", nullptr},
    };
    for (const auto& [name, caption, left, tip, handler] : commands)
        addButton(picButtons, {QString::fromUtf8(name), QString::fromUtf8(caption), {left, top, 1020, height},
                               QString::fromUtf8(tip)},
                  handler);
    connect(button("cmdClose"), &QPushButton::clicked, this, &QDialog::reject);

    int left = 10260;
    for (const HeaderRow& row : Statistics) {
        lblLabels.insert(row.index, addFieldLabel(picButtons, ui::arrayName(QStringLiteral("lblLabels"), row.index),
                                                  row.caption, {left, 225, row.labelWidth, RowHeight}));
        left += row.labelWidth + 15;
        addField(picButtons, row.index, row.column, {left, 225, row.boxWidth, RowHeight})->setEnabled(false);
        left += row.boxWidth + 75;
    }

    m_browseButtons = {
        {button("cmdAdd"), button("cmdFirst"), button("cmdPrevious"), button("cmdNext"), button("cmdLast"),
         button("ComUpLoad1"), button("ComUpLoad2")},
        {button("cmdEdit"), button("cmdDelete"), button("cmdClose"), button("cmdRefresh")},
        {button("cmdUpdate"), button("cmdCancel")},
    };
}

void FrmTianJia::buildHiddenFields()
{
    for (const auto& [index, column] : HiddenFields)
        addField(this, index, column, {})->hide();
}

void FrmTianJia::connectFocusAndClicks()
{
    for (int i = 1; i <= 7; ++i) {
        RichTextBox* box = RichTextBoxes[i];
        // A click on the toolbar takes the focus: the box left is the one it acts on.
        connect(box, &RichTextBox::LostFocus, this, [this, box] { m_target = box; });
        connect(box, &RichTextBox::GotFocus, Frame8, &QWidget::show);
    }
    // The focus leaving a bound box and the clicks on the picture labels and
    // the button strip reach eventFilter through the form's key preview,
    // which sees every event.
    connect(CheckPic, &QCheckBox::clicked, this, &FrmTianJia::CheckPic_Click);
    connect(VokPicGif1, &VokPicGif::BrxShowOk, this, &FrmTianJia::VokPicGif1_BrxShowOk);
    connect(VokPicGif2, &VokPicGif::BrxShowOk, this, &FrmTianJia::VokPicGif2_BrxShowOk);
}

// ---- load and unload -------------------------------------------------------------

void FrmTianJia::Load()
{
    ui::BusyPointerGuard busy;
    InitTypePoints();
    KindChangedFlag = false;
    m_state.clear();
    m_target = RichTextBoxes[1];

    m_mode = ChooseEditorMode();
    if (m_mode == EditorMode::CurrentPaper)
        LoadCurrentPaper(CurrentUser.试卷号);
    setWindowTitle(EditorCaption(m_mode));
    const bool oneQuestion = m_mode == EditorMode::OneQuestion;
    button("cmdAdd")->setVisible(!oneQuestion);
    button("cmdAdd")->setEnabled(!oneQuestion);
    try {
        m_record.open(LocalConnStr, EditorQuery(m_mode));
    } catch (const db::Error& e) {
        // Without its rows the window has nothing to show: it says why and closes.
        db::logFault(lcLocalDb(), "FrmTianJia::Load", e);
        ui::MsgBox(e.description());
        closeFromLoad();
        return;
    }
    if (oneQuestion) {
        for (const char* name : {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"})
            button(name)->setEnabled(false);
    }
    FillQuestionClassCombos();

    if (m_record.count() == 0) {
        LabJiLu->setText(QStringLiteral("0"));
        cmdAdd_Click();
    } else {
        editing::RunReportingErrors("FrmTianJia::Load", [this] {
            m_record.move(RecordMove::Last);
            LabJiLu->setText(QString::number(m_record.count()));
            m_record.move(RecordMove::First);
            ShowEditorQuestion();
        });
    }
    const bool coins = CurrentUser.信誉度 > 8;
    Combo虚拟金->setVisible(coins);
    Combo虚拟金->setEnabled(coins);
}

void FrmTianJia::showEvent(QShowEvent* event)
{
    ui::FormBase::showEvent(event);
    // It opens at the top of the screen, centred across it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(x(), screen->availableGeometry().top());
}

void FrmTianJia::done(int result)
{
    Unload();
    ui::FormBase::done(result);
}

void FrmTianJia::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The paper of the question shown last; nothing pending is saved.
    RecountPaper(txtFields.value(12)->text());
    EditQuestionId.clear();
    m_record.close();
    ui::setBusyPointer(false);
}

// ---- clicks --------------------------------------------------------------------------

void FrmTianJia::focusCmdNext()
{
    ui::DcButton* next = button("cmdNext");
    if (next->isVisible() && next->isEnabled())
        next->setFocus();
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

void FrmTianJia::backgroundClick()
{
    FocusNextAndShrinkPictures();
    if (RichTextBoxes[1]->isVisible())
        RichTextBoxes[1]->SetFocus();
}

void FrmTianJia::mousePressEvent(QMouseEvent* event)
{
    // Only the window's own background: a click on a control is the control's.
    if (!childAt(event->position().toPoint()))
        backgroundClick();
    ui::FormBase::mousePressEvent(event);
}

bool FrmTianJia::eventFilter(QObject* watched, QEvent* event)
{
    const auto isField = [this, watched] {
        return std::any_of(txtFields.cbegin(), txtFields.cend(), [watched](const QLineEdit* box) { return box == watched; });
    };
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason
        && isField())
        m_target = RichTextBoxes[1];
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == picButtons) {
            backgroundClick();
        } else {
            for (int i : {15, 22}) {
                if ((watched == txtFields.value(i) || watched == lblLabels.value(i))
                    && static_cast<QWidget*>(watched)->isEnabled())
                    removePicture(i);
            }
        }
    }
    return ui::FormBase::eventFilter(watched, event);
}
