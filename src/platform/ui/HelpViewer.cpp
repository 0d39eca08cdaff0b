/*
 * Finds the program's help document and shows it in a single viewer window. F1 reaches showHelp
 * through an application-wide event filter, and other code may call it directly. The document is
 * looked up again on each call, and the viewer is reused or replaced depending on which window is
 * in front.
 */
#include "platform/ui/HelpViewer.h"

#include "platform/ui/MessageService.h"
#include "platform/ui/WebOpener.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ui {

namespace {

QString g_helpFile;
// Becomes null by itself when the dialog is deleted, so a non-null value means a viewer still
// exists.
QPointer<QDialog> g_viewer;

QStringList candidates(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return {path};
    // Only the last extension is dropped: "app/Guide.v2.chm" gives the stem "app/Guide.v2", then
    // "app/Guide.v2.html" and "app/Guide.v2.htm" in that order of preference.
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    return {stem + QLatin1String(".html"), stem + QLatin1String(".htm")};
}

class HelpViewer : public QDialog {
public:
    HelpViewer(const QString& document, QWidget* parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("HelpViewer"));
        setWindowTitle(applicationTitle() + QStringLiteral(" - 帮助"));
        setWindowFlag(Qt::WindowMaximizeButtonHint);
        // Closing destroys the viewer, which clears g_viewer and makes the next showHelp build a
        // new one.
        setAttribute(Qt::WA_DeleteOnClose);
        resize(900, 680);

        auto* browser = new QTextBrowser(this);
        browser->setObjectName(QStringLiteral("helpBrowser"));
        // Links inside the document stay in the viewer; web links go to the
        // browser through the web opener, anything else is ignored.
        browser->setOpenLinks(false);
        // A relative link is resolved against the page now shown: "b.html" followed from
        // /doc/a.html opens /doc/b.html.
        connect(browser, &QTextBrowser::anchorClicked, browser, [browser](const QUrl& url) {
            const QString scheme = url.scheme().toLower();
            if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
                openWebAddress(url.toString());
            else if (url.isRelative() || url.isLocalFile())
                browser->setSource(browser->source().resolved(url));
        });
        browser->setSource(QUrl::fromLocalFile(document));

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
    }
};

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt delivers a key press to the native window object before the widget, and an
        // application filter sees both. Taking widgets only keeps one press from being handled at
        // the window stage.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        showHelp();
        return true;
    }
};

} // namespace

void setHelpFile(const QString& path)
{
    g_helpFile = path;
}

QString helpDocument()
{
    if (g_helpFile.isEmpty())
        return {};
    for (const QString& candidate : candidates(g_helpFile)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

QWidget* showHelp()
{
    const QString document = helpDocument();
    if (document.isEmpty()) {
        const QString named =
            g_helpFile.isEmpty() ? QString() : QStringLiteral("《%1》").arg(candidates(g_helpFile).constFirst());
        MsgBox(QStringLiteral("找不到帮助文档%1！\r\n请检查程序目录下的帮助文件，或重新安装此软件。").arg(named),
               Buttons::Ok, {}, Icon::Warning);
        return nullptr;
    }

    // A modal window comes first because it blocks input to windows that are not its children; the
    // viewer must be its child to be usable.
    QWidget* front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    // With the viewer itself in front, its parent counts as the front window. Otherwise the
    // comparison below would fail and F1 pressed in the viewer would delete it.
    if (g_viewer && front == g_viewer)
        front = g_viewer->parentWidget();
    // A viewer opened over another window would be blocked by the modal
    // window now in front: open a new one over that.
    if (g_viewer && g_viewer->parentWidget() != front)
        delete g_viewer.data();
    // Covers both a first opening and a viewer just deleted above. A viewer that is kept stays on
    // the page the user had reached.
    if (!g_viewer) {
        g_viewer = new HelpViewer(document, front);
        g_viewer->show();
    }
    g_viewer->raise();
    g_viewer->activateWindow();
    return g_viewer;
}

void installHelpKey()
{
    static HelpKeyFilter* filter = nullptr;
    if (filter)
        return;
    // Created on the first call only, and owned by the application object, which must therefore
    // exist by then.
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace ui
