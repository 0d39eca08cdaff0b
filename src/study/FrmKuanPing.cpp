#include "study/FrmKuanPing.h"

#include "core/VokMain.h"
#include "core/VokNumber.h"
#include "display/VokPicGif.h"
#include "display/VokSetWeiZhi.h"
#include "display/VokTouMingR.h"
#include "platform/db/DbLog.h"
#include "platform/media/AnimatedPicture.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/LineShape.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Palette.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRubberBand>

using namespace ui::colour;

namespace {

// The window's size is its outer size; the client area leaves room for the
// fixed dialog border (3 pixels a side) and the caption.
constexpr int BorderTwips = 90;
constexpr int CaptionAndBorderTwips = 510;
constexpr int DefaultFormWidth = 15360;    // 1024 x 768
constexpr int DefaultFormHeight = 11520;

constexpr int CountdownIntervalMs = 500;

const QString NoRowsText = QStringLiteral("按当前的学习条件，没有找到可以学习的试题！");
const QString LoadFailedText = QStringLiteral("读取学习试题时出错，无法打开学习窗口！");

// Bound controls and their columns.
struct BoundField {
    int index;
    const char16_t* column;
};
constexpr BoundField BoundLabels[] = {
    {0, u"用户号"}, {1, u"表情号"}, {2, u"信誉度"},  {8, u"排序"},   {9, u"发表号"},  {10, u"试卷号"}, {12, u"答对数"},
    {13, u"答题数"}, {14, u"得分数"}, {17, u"图片"}, {18, u"答案"}, {20, u"图片2"}, {21, u"虚拟金"},
};
constexpr BoundField BoundFields[] = {
    {3, u"位置"}, {4, u"阶段"}, {5, u"类别"}, {6, u"性质"}, {7, u"难度"},
};

QString lbl(int i)
{
    return ui::arrayName(QStringLiteral("lblLabels"), i);
}

} // namespace

FrmKuanPing::FrmKuanPing(QWidget* parent)
    : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmKuanPing"));
    setCursor(Qt::ArrowCursor);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(12);
    setFont(f);
    createControls();
    m_rows.onMoveComplete = [this] { MoveComplete(); };
    Load();
}

FrmKuanPing::~FrmKuanPing()
{
    Unload();
}

// ---- controls ---------------------------------------------------------------------

QLabel* FrmKuanPing::addLabel(QWidget* parent, const ui::ControlRow& row)
{
    auto* label = ui::addControl<QLabel>(parent, row);
    m_controls << label;
    return label;
}

ui::DcButton* FrmKuanPing::addButton(QWidget* parent, const ui::ControlRow& row, void (FrmKuanPing::*handler)())
{
    auto* button = ui::addClickable<ui::DcButton>(this, parent, row, handler);
    m_controls << button;
    return button;
}

void FrmKuanPing::createControls()
{
    createQuestionArea();
    createAnswerFrame();
    createPanel();
    createHiddenFields();

    TimerMiao = new ui::Timer(this);
    TimerMiao->setObjectName(QStringLiteral("TimerMiao"));
    TimerMiao->setInterval(CountdownIntervalMs);
    connect(TimerMiao, &ui::Timer::timeout, this, &FrmKuanPing::TimerMiao_Timer);
}

void FrmKuanPing::createQuestionArea()
{
    GifOkErr = new media::AnimatedPicture(this);
    GifOkErr->setObjectName(QStringLiteral("GifOkErr"));
    GifOkErr->hide();
    m_controls << GifOkErr;

    m_question = AddQuestionControls(this, {});
    m_controls << m_question.question << m_question.picture;
    m_dropTargets << m_question.picture << m_question.question;
    for (int i = 0; i < 5; ++i) {
        m_controls << m_question.options[i] << m_question.letters[i] << m_question.ticks[i];
        m_dropTargets << m_question.options[i] << m_question.letters[i] << m_question.ticks[i];
        ui::onClick(m_question.letters[i], [this, i] { OptionClick(i); });
        connect(m_question.options[i], &RichTextBox::Click, this, [this, i] { OptionClick(i); });
    }
    connect(m_question.question, &RichTextBox::Click, this, &FrmKuanPing::RichTextBox1_Click);
    connect(m_question.picture, &VokPicGif::BrxShowOk, this, &FrmKuanPing::VokPicGif1_BrxShowOk);

    const QString scoreTip = QStringLiteral("此题的分数");
    const QString countTip = QStringLiteral("答对数/总答题数");
    lblLabels[5] = addLabel(this, {lbl(5), {}, {0, 0, 2655, 255}, QStringLiteral("类别"), {.size = 12, .bold = true, .fore = 0}});
    lblLabels[6] = addLabel(this, {lbl(6), {}, {0, 0, 1455, 255}, QStringLiteral("题型"), {.size = 12, .bold = true, .fore = Red192}});
    LabelBenTi = addLabel(this, {QStringLiteral("LabelBenTi"), QStringLiteral("本题："), {0, 0, 855, 255}, scoreTip});
    lblLabels[14] = addLabel(this, {lbl(14), {}, {0, 0, 615, 255}, scoreTip,
                                    {.size = 12, .bold = true, .fore = Red192, .align = Qt::AlignCenter}});
    LabelFenShu = addLabel(this, {QStringLiteral("LabelFenShu"), QStringLiteral("分"), {0, 0, 495, 255}, scoreTip});
    lblLabels[12] = addLabel(this, {lbl(12), {}, {0, 0, 855, 255}, countTip, {.align = Qt::AlignRight | Qt::AlignVCenter}});
    LabelXieGang = addLabel(this, {QStringLiteral("LabelXieGang"), QStringLiteral("/"), {0, 0, 255, 255}, countTip,
                                   {.align = Qt::AlignCenter}});
    lblLabels[13] = addLabel(this, {lbl(13), {}, {0, 0, 855, 255}, countTip});

    dcButNum = addButton(this, {QStringLiteral("dcButNum"), {}, {0, 0, 780, 465}, QStringLiteral("顺序号 -- 显示下一题"),
                                {.size = 14.25, .bold = true, .back = Cyan}},
                         &FrmKuanPing::cmdNext_Click);

    struct Move {
        const char* name;
        const char16_t* tip;
        MoveButton picture;
        void (FrmKuanPing::*handler)();
        QPushButton** button;
    };
    const Move moves[] = {
        {"cmdFirst", u"第一题", MoveButton::First, &FrmKuanPing::cmdFirst_Click, &cmdFirst},
        {"cmdPrevious", u"上一题 PageUp", MoveButton::Previous, &FrmKuanPing::cmdPrevious_Click, &cmdPrevious},
        {"cmdNext", u"下一题 PageDown", MoveButton::Next, &FrmKuanPing::cmdNext_Click, &cmdNext},
        {"cmdLast", u"最末题", MoveButton::Last, &FrmKuanPing::cmdLast_Click, &cmdLast},
    };
    for (const Move& m : moves) {
        auto* button = ui::addControl<QPushButton>(
            this, {QString::fromLatin1(m.name), {}, {0, 0, 720, 480}, QString::fromUtf16(m.tip)});
        button->setIcon(MoveButtonIcon(m.picture));
        button->setIconSize(QSize(40, 24));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, m.handler);
        *m.button = button;
        m_controls << button;
    }

    TextJiLu = ui::addControl<QLineEdit>(this, {QStringLiteral("TextJiLu"), {}, {0, 0, 975, 405}, QStringLiteral("当前位置"),
                                                {.size = 14.25, .bold = true, .align = Qt::AlignCenter}});
    m_controls << TextJiLu;
    LabJiLu = addLabel(this, {QStringLiteral("LabJiLu"), {}, {0, 0, 975, 375}, QStringLiteral("总题数 -- 跳转到下一题"),
                              {.size = 15.75, .bold = true}});
    ui::onClick(LabJiLu, [this] { cmdNext_Click(); });

    LineA = new ui::LineShape(this);
    LineA->setObjectName(QStringLiteral("LineA"));
    LineA->setDotted(true);
    LineB = new ui::LineShape(this);
    LineB->setObjectName(QStringLiteral("LineB"));
    LineB->setDotted(true);
}

void FrmKuanPing::createAnswerFrame()
{
    FrameHuiDa = ui::addControl<QGroupBox>(this, {QStringLiteral("FrameHuiDa"), QStringLiteral(" 输入答案后，请点击提交 "),
                                                  {0, 0, 4200, 2220}, {}, {.size = 15, .back = PaleGreen}});
    FrameHuiDa->hide();
    m_controls << FrameHuiDa;
    m_dropTargets << FrameHuiDa;

    TextHuiDa = ui::addControl<QLineEdit>(FrameHuiDa, {QStringLiteral("TextHuiDa"), {}, {600, 480, 3135, 735},
                                                       QStringLiteral("请输入答案"),
                                                       {.size = 18, .bold = true, .fore = Blue128, .back = Lilac}});
    TextHuiDa->setMaxLength(20);
    m_controls << TextHuiDa;
    dcButHuiDa = addButton(FrameHuiDa, {QStringLiteral("dcButHuiDa"), QStringLiteral("提 交 答 案"), {600, 720, 3135, 645},
                                        QStringLiteral("完成回答，提交答案"),
                                        {.size = 15.75, .bold = true, .back = LightGreen}},
                           &FrmKuanPing::dcButHuiDa_Click);
}

void FrmKuanPing::createPanel()
{
    FrameDaAn = ui::addControl<QGroupBox>(this, {QStringLiteral("FrameDaAn"), QStringLiteral(" 解 答 "),
                                                 {0, 0, 10245, 10245}, {}, {.back = Ivory}});
    FrameDaAn->hide();
    m_controls << FrameDaAn;
    QWidget* p = FrameDaAn;

    RichTextBox7 = new RichTextBox(p);
    RichTextBox7->setObjectName(QStringLiteral("RichTextBox7"));
    RichTextBox7->setLocked(true);
    RichTextBox7->setFocusPolicy(Qt::NoFocus);
    RichTextBox7->setFrameShape(QFrame::NoFrame);
    RichTextBox7->hide();
    connect(RichTextBox7, &RichTextBox::Click, this, &FrmKuanPing::FocusNextButton);
    m_controls << RichTextBox7;

    VokPicGif2 = new VokPicGif(p);
    VokPicGif2->setObjectName(QStringLiteral("VokPicGif2"));
    // The design size is the small place every layout gives it, so applying
    // the layout does not resize it.
    ui::placeTwips(VokPicGif2, 360, 840, 4200, 3150);
    VokPicGif2->hide();
    connect(VokPicGif2, &VokPicGif::BrxShowOk, this, &FrmKuanPing::VokPicGif2_BrxShowOk);
    m_controls << VokPicGif2;

    const ui::Look heading{.size = 15.75, .bold = true, .fore = Grey64, .align = Qt::AlignCenter};
    LabelDi = addLabel(p, {QStringLiteral("LabelDi"), QStringLiteral("第"), {360, 360, 495, 330}, {}, heading});
    lblLabels[11] = addLabel(p, {lbl(11), {}, {840, 360, 855, 330}, {},
                                 {.size = 15.75, .bold = true, .fore = Red192, .align = Qt::AlignCenter}});
    LabelTi = addLabel(p, {QStringLiteral("LabelTi"), QStringLiteral("题"), {1680, 360, 495, 330}, {}, heading});
    lblLabels[3] = addLabel(p, {lbl(3), {}, {2820, 420, 2055, 255}});
    lblLabels[4] = addLabel(p, {lbl(4), {}, {4860, 420, 2055, 255}, {}, {.fore = Blue192}});
    lblLabels[7] = addLabel(p, {lbl(7), {}, {7020, 420, 1320, 255}});
    LabelMiaoShu = addLabel(p, {QStringLiteral("LabelMiaoShu"), QStringLiteral("30 秒"), {8460, 360, 1410, 330},
                                QStringLiteral("剩余显示秒数，点击后停止计时。"),
                                {.size = 15.75, .bold = true, .fore = Red192, .align = Qt::AlignCenter}});
    LabelMiaoShu->setCursor(Qt::PointingHandCursor);
    ui::onClick(LabelMiaoShu, [this] { LabelMiaoShu_Click(); });

    Line4 = new ui::LineShape(p);
    Line4->setObjectName(QStringLiteral("Line4"));
    Line4->setDotted(true);
    Line4->setPoints(240, 720, 10080, 720);

    const ui::Look small{.size = 9};
    lblLabels[0] = addLabel(p, {lbl(0), {}, {1080, 120, 2055, 255}, {}, small});
    lblLabels[10] = addLabel(p, {lbl(10), {}, {5880, 120, 2175, 255}, {}, small});
    lblLabels[9] = addLabel(p, {lbl(9), {}, {8160, 120, 2055, 255}, {}, small});

    const QString help[] = {
        QStringLiteral("如何调整[解答]的显示时间 :\u3000"),
        QStringLiteral("\u3000\u3000正确解答的显示秒数，在起始界面的下拉菜单中设置。\u3000"),
        QStringLiteral("\u3000\u3000点击右上角的红色计时秒数或下部兰色按钮后，将停止计时。"),
        QStringLiteral("\u3000\u3000隐藏解答后，点击问题或选择项，将再次显示解答信息。"),
    };
    const int helpTops[] = {960, 1440, 2280, 3120};
    const int helpHeights[] = {375, 735, 855, 855};
    for (int i = 0; i < 4; ++i) {
        LabelGaoZhi[i] = addLabel(p, {ui::arrayName(QStringLiteral("LabelGaoZhi"), i), help[i],
                                      {5040, helpTops[i], 4800, helpHeights[i]}, {},
                                      {.size = 15, .bold = true, .fore = Salmon}});
        LabelGaoZhi[i]->setWordWrap(true);
        LabelGaoZhi[i]->setAutoFillBackground(false);
    }

    LabMyDaAn = addLabel(p, {QStringLiteral("LabMyDaAn"), QStringLiteral("正确答案:"), {2880, 9060, 1695, 420}, {},
                             {.size = 15, .bold = true, .fore = Teal128}});
    lblLabels[18] = addLabel(p, {lbl(18), {}, {4440, 9060, 3255, 420}, QStringLiteral("正确答案"),
                                 {.size = 15, .bold = true, .fore = Blue128, .align = Qt::AlignCenter}});

    const ui::Look button{.size = 12, .back = Cyan};
    dcButEdit = addButton(p, {QStringLiteral("dcButEdit"), QStringLiteral("编辑此题"), {600, 9000, 1575, 480}, {}, button},
                          &FrmKuanPing::dcButEdit_Click);
    dcButClose = addButton(p, {QStringLiteral("dcButClose"), QStringLiteral("隐 藏 "), {8040, 9000, 1575, 480},
                               QStringLiteral("隐藏后，点击‘问题’或‘选项’可再次显示。"), button},
                           &FrmKuanPing::dcButClose_Click);
    dcButLeft = addButton(p, {QStringLiteral("dcButLeft"), QStringLiteral("左 移"), {600, 9600, 1575, 480}, {}, button},
                          &FrmKuanPing::dcButLeft_Click);
    dcButRight = addButton(p, {QStringLiteral("dcButRight"), QStringLiteral("右 移"), {8040, 9600, 1575, 480}, {}, button},
                           &FrmKuanPing::dcButRight_Click);
    dcButNext = addButton(p, {QStringLiteral("dcButNext"), QStringLiteral("下 一 题"), {2760, 9480, 4695, 600}, {},
                              {.size = 14.25, .back = Cyan}},
                          &FrmKuanPing::dcButNext_Click);
}

void FrmKuanPing::createHiddenFields()
{
    // Bound values the window reads but never shows.
    for (const int i : {1, 2, 8, 17, 20, 21}) {
        lblLabels[i] = addLabel(FrameDaAn, {lbl(i), {}, {0, 0, 1000, 255}});
        lblLabels[i]->hide();
    }
    for (int i = 3; i <= 7; ++i) {
        txtFields[i] = ui::addControl<QLineEdit>(FrameDaAn, {ui::arrayName(QStringLiteral("txtFields"), i), {},
                                                             {0, 0, 1000, 285}});
        txtFields[i]->hide();
        m_controls << txtFields[i];
    }
}

// ---- opening and closing ------------------------------------------------------------------------

int FrmKuanPing::formWidth() const
{
    return StudyFormWidth > 0 ? StudyFormWidth : DefaultFormWidth;
}

int FrmKuanPing::formHeight() const
{
    return StudyFormHeight > 0 ? StudyFormHeight : DefaultFormHeight;
}

void FrmKuanPing::Load()
{
    setFixedSizeTwips(formWidth() - BorderTwips, formHeight() - CaptionAndBorderTwips);
    setWindowTitle(StudyCaption);
    OkGifPath = QuestionPicFolder + QStringLiteral("BrxOk.gif");
    ErrGifPath = QuestionPicFolder + QStringLiteral("BrxErr.gif");

    try {
        m_rows.open(LocalConnStr, StudySql, StudySqlValues);
        if (m_rows.RecordCount() < 1) {
            m_rows.close();
            ui::MsgBox(NoRowsText);
            closeFromLoad();
            return;
        }
        m_rows.MoveLast();
        LabJiLu->setText(QStringLiteral("/") + QString::number(m_rows.RecordCount()));
        m_rows.MoveFirst();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "FrmKuanPing", e);
        m_rows.close();
        ui::MsgBox(LoadFailedText + QStringLiteral("\r\n") + e.description());
        closeFromLoad();
        return;
    }
    ShowCurrentQuestion();
    for (RichTextBox* box : {m_question.question, m_question.options[0], m_question.options[1], m_question.options[2],
                             m_question.options[3], m_question.options[4], RichTextBox7})
        MakeWindowTransparent(box);
    setBusy(false);
}

void FrmKuanPing::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    TimerMiao->stop();
    m_rows.close();
    ui::setBusyPointer(false);
}

void FrmKuanPing::done(int result)
{
    Unload();
    FormBase::done(result);
}

// ---- the recordset's rows on screen -----------------------------------------------------------

void FrmKuanPing::MoveComplete()
{
    const int position = m_rows.AbsolutePosition();
    if (position < 1)
        return;
    const QString text = QString::number(position);
    TextJiLu->setText(text);
    lblLabels[11]->setText(text);
    dcButNum->setCaption(text);
    for (const BoundField& f : BoundLabels)
        lblLabels[f.index]->setText(BoundText(m_rows.value(QString::fromUtf16(f.column))));
    for (const BoundField& f : BoundFields)
        txtFields[f.index]->setText(BoundText(m_rows.value(QString::fromUtf16(f.column))));
}

// ---- window events ---------------------------------------------------------------------------------

void FrmKuanPing::setBusy(bool busy)
{
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
}

void FrmKuanPing::FocusNextButton()
{
    if (!cmdNext->isHidden() && cmdNext->isEnabled())
        cmdNext->setFocus();
    else if (!dcButNum->isHidden())
        dcButNum->setFocus();
}

void FrmKuanPing::VokPicGif1_BrxShowOk()
{
    VokPicGif* picture = m_question.picture;
    if (!FrameDaAn->isHidden())
        FrameDaAn->hide();
    picture->raise();
    const PicturePlace& place = StudyLayout.VokPicGif1;
    if (picture->Gfd() < VokPicGif::Big)
        ui::moveTwips(picture, place.Left, place.Top);
    else
        ui::moveTwips(picture, place.BigLeft, place.BigTop);
    if (!FrameHuiDa->isHidden())
        FrameHuiDa->raise();
    FocusNextButton();
}

void FrmKuanPing::VokPicGif2_BrxShowOk()
{
    const PicturePlace& place = StudyLayout.VokPicGif2;
    VokPicGif2->raise();
    if (VokPicGif2->Gfd() < VokPicGif::Big) {
        // Only an answered question counts down: a picture shown or resized
        // before the answer must not start the countdown to the next one.
        if (m_questionAnswered)
            TimerMiao->start();
        ui::moveTwips(VokPicGif2, place.Left, place.Top);
    } else {
        TimerMiao->stop();
        ui::moveTwips(VokPicGif2, place.BigLeft, place.BigTop);
    }
    FocusNextButton();
}

void FrmKuanPing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintQuestionBackground(painter, rect());
    // The edit button follows the rights again at every repaint; changed
    // after the paint, not inside it.
    if (dcButEdit->isHidden() == editButtonAllowed())
        QMetaObject::invokeMethod(this, &FrmKuanPing::applyEditButtonRule, Qt::QueuedConnection);
}

void FrmKuanPing::mousePressEvent(QMouseEvent* event)
{
    // The window's surface and the labels without a click of their own.
    FormBase::mousePressEvent(event);
    FocusNextButton();
}

void FrmKuanPing::changeEvent(QEvent* event)
{
    FormBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FocusNextButton();
}

bool FrmKuanPing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == FrameHuiDa) {
            if (event->type() == QEvent::MouseButtonPress)
                beginFrameDrag(mouse->position().toPoint());
            else if (m_dragging && event->type() == QEvent::MouseMove)
                dragFrameOutline(mouse->globalPosition().toPoint());
            else if (m_dragging)
                endFrameDrag(mouse->globalPosition().toPoint());
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (watched == TextJiLu)
            setBusy(false);
        break;
    default:
        break;
    }
    return FormBase::eventFilter(watched, event);
}
