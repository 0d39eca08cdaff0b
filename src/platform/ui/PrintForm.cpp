/*
 * Grabs a widget's picture and paints it at the top left of one page, on a printer or, while a
 * PrintToPdf is installed, into its PDF file. The target is chosen before the window is grabbed,
 * and a step that fails ends the job with false. PrintToPdf objects nest through g_pdf, so the
 * last one created must be destroyed first.
 */
#include "platform/ui/PrintForm.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace ui {

namespace {

PrintToPdf* g_pdf = nullptr;

bool choosePrinter(QPrinter& printer)
{
    if (g_pdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(g_pdf->path());
        return true;
    }
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (printers.isEmpty())
            return false;
        info = printers.first();
    }
    printer.setPrinterName(info.printerName());
    return true;
}

} // namespace

bool printForm(QWidget* window)
{
    if (!window)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(printer))
        return false;

    const QPixmap image = window->grab();
    if (image.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;

    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QSizeF size = image.deviceIndependentSize();
    qreal scale = printer.resolution() / qreal(window->logicalDpiX());
    // A 96 dpi window on a 1200 dpi printer gives 12.5, making a width of 800 take 10000 dots; a
    // page 9000 dots wide lowers the scale to 11.25. Using one factor for both directions keeps
    // the proportions.
    scale = qMin(scale, qMin(page.width() / size.width(), page.height() / size.height()));
    painter.scale(scale, scale);
    painter.drawPixmap(QRectF(QPointF(0, 0), size), image, QRectF(image.rect()));
    return painter.end();
}

PrintToPdf::PrintToPdf(const QString& pdfPath)
    : m_previous(g_pdf)
    , m_path(pdfPath)
{
    g_pdf = this;
}

PrintToPdf::~PrintToPdf()
{
    g_pdf = m_previous;
}

} // namespace ui
