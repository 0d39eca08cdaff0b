// The pink message frame FrameXinXi of the upload and download windows: a
// heading, eight lines of counters and progress (LabXinXi1 to LabXinXi8),
// each with its caption, and the label LabelCom, whose click hides the frame.
#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;

class XinXiFrame : public QFrame {
    Q_OBJECT
public:
    // captions: those of LabXinXi1 to LabXinXi8, in that order.
    XinXiFrame(const QString& heading, const QStringList& captions, QWidget* parent);

    // LabXinXi1 to LabXinXi8.
    QLabel* line(int n) const;
    QString caption(int n) const;
    void setLine(int n, const QString& text);
    // The line's caption followed by the text.
    void setAfterCaption(int n, const QString& text);
    // Every line its caption alone.
    void showCaptions();

    // The progress line LabXinXi8: its left edge in twips, at 240 when the
    // frame is made.
    int progressLeft() const;
    void setProgressLeft(int twips);

    // Shows the lines as they are now, at once, without running the event
    // loop (the work that writes them holds the user-interface thread).
    void paintNow();

    // The twips the progress line moves per question of n, so that the n
    // steps together make about 3800: 3800 / n rounded, halves to even.
    static int progressStep(int n);

    static constexpr int LineLeft = 240;

private:
    void LabelCom_Click() { hide(); }

    QLabel* m_lines[8] = {};
    QStringList m_captions;
    QLabel* LabXinXi = nullptr;
    QLabel* LabelCom = nullptr;
};
