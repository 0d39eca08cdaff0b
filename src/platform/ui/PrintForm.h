// Printing a window as it shows on screen.
#pragma once

#include <QString>

class QWidget;

namespace ui {

// Prints the window's image on the default printer, at its on-screen size
// and reduced to fit the page. False when there is no printer or printing
// fails.
bool printForm(QWidget* window);

// Test double: installed for its lifetime, sends printForm's page to a PDF file.
class PrintToPdf {
public:
    explicit PrintToPdf(const QString& pdfPath);
    ~PrintToPdf();
    PrintToPdf(const PrintToPdf&) = delete;
    PrintToPdf& operator=(const PrintToPdf&) = delete;

    const QString& path() const { return m_path; }

private:
    PrintToPdf* m_previous = nullptr;
    QString m_path;
};

} // namespace ui
