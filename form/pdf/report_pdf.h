#pragma once

// The core's report on pages: laid out in one pass that measures its lines and rows and breaks
// its pages, then drawn straight with QPainter, page by page, a table's header on each page it
// runs onto. The time grows with the rows, never with the rows times the pages. The same drawing
// makes the PDF, the pages of a printer and those of the print preview.

#include "form/pdf/pdf_pages.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace ombrix {
struct Report;
}

namespace ombrix::pdf {

/// Told, now and then, how much of a layout and its painting is done, from 0 to 1; returning
/// false stops it.
using Progress = std::function<bool(double done)>;

/// Lays the report out on the pages of the device as it is set up (its page size, margins and
/// resolution) and paints them through the painter, begun on the device, each page with the
/// title and "Page n of N" in its foot.
Painted paintReport(const Report& report, QPainter& painter, QPagedPaintDevice& device,
                    const Progress& progress = {});

/// The same, with a painter of its own.
Painted paintReport(const Report& report, QPagedPaintDevice& device, const Progress& progress = {});

/// The report as the bytes of an A4 PDF; empty when it is cancelled.
QByteArray renderReportPdf(const Report& report, const Progress& progress = {});

/// Writes the report as an A4 PDF, whole or not at all; false with the reason when the file
/// cannot be written.
bool writeReportPdf(const Report& report, const QString& path, QString* reason);

} // namespace ombrix::pdf
