#pragma once
// Page export: one page of the label sheet, or the drawing cut to the area
// its items use, written as a PDF or XPS document (300 dpi, the page of the
// paper's physical size) or a BMP, PNG, GIF or JPEG picture (96 dpi), every
// one drawn through the page painter.
//
// The export never reads the live document from its worker: the caller's
// thread takes a snapshot through the document's own stream (plus the run
// position, the folders, the host's linked tables and JSON data not kept in
// the file, which the stream does not carry), and the job builds a private
// document from it, with its own preview copies, tables, picture cache and
// fonts. The user goes on editing while it runs.
//
// The file is written whole or not at all (WriteFileSafely): into a
// temporary file beside the target, renamed over it once every byte is on
// the disk. A picture larger than kMaxExportPixels, or with a side longer
// than its format or encoder holds (GIF 65535, JPEG 65500, PNG 1,000,000
// pixels), is refused before anything is drawn, with the limit named.

#include "foundation/enums.h"

#include <QByteArray>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class TKorvaneFMX;
class TKVNBaseLabel;
struct TKVNLinkedTables;

struct TKVNExportOptions {
  TZORExport Type = TZORExport::exPDF;
  QString FileName;
  // Multiplies the output size and the drawing; kept within 0.2 to 5.
  float Scale = 1;
  // The used area of the drawing instead of a page; only with Page 0.
  bool Fit = false;
  std::int32_t Page = 0;
  // Prepare the run's data first (CheckPrintData): the page drawn is then
  // page 1.
  bool CheckData = false;
  // PNG and GIF: no paper, the picture is transparent where nothing is
  // drawn. The other types have no transparency and ignore it.
  bool Transparent = false;
  // JPEG: 10 to 100, or -1 for the encoder's default. The other types are
  // lossless and ignore it.
  std::int16_t Quality = -1;
};

// Above this many pixels a picture export is refused with a message.
inline constexpr std::int64_t kMaxExportPixels = 200'000'000;

float ClampExportScale(float aScale);

// The size and placement of one export, from the document's paper and items.
struct TKVNExportFrame {
  std::int32_t Dpi = 96;  // device pixels per inch (before the scale)
  bool FitMode = false;
  // The output in millimetres (documents: the page) and in pixels
  // (pictures: rounded, halves to even), both with the scale.
  QSizeF SizeMM;
  QSize Pixels;
  // Fit mode: where the paper's corner lies, device pixels before the scale
  // (minus the used area's corner).
  QPointF Origin;
};
TKVNExportFrame ExportFrame(const TKVNBaseLabel& aDoc, const TKVNExportOptions& aOptions);

// Checks the options that do not need the document: a file name, and a
// quality of -1 or 10 to 100. Raises EArgumentOutOfRange. (The scale is
// clamped, never refused.)
void CheckExportOptions(const TKVNExportOptions& aOptions);

// What a job needs of the live document, taken on its thread.
struct TKVNExportSnapshot {
  QByteArray Document;  // the binary container
  std::int32_t CurrentPage = 1;
  // The run's settings the container does not carry: how many labels, and
  // the cell page 1 starts at.
  std::int32_t NumLabs = 1, FirstRow = 1, FirstCol = 1;
  QString ImageFolder, OpenImgFolder, LibraryFolder, DocumentFolder;
  // The JSON data the container leaves out when the document does not keep
  // it in its file; empty when the container holds it.
  QString Json;
  // The dataset entries the host linked to its own tables (the stream
  // carries none), each table copied with the rest: the job reads the
  // records as they stood, never the host's table.
  std::shared_ptr<const TKVNLinkedTables> Tables;
};
TKVNExportSnapshot TakeExportSnapshot(TKorvaneFMX& aDoc);
// The private document of a snapshot, positioned on the page to draw (the
// run's data prepared, the preview copies of that page filled). A page the
// run does not have (a page beyond its last) raises EZORError naming the
// page and the run's last: it is never drawn as an empty page.
std::unique_ptr<TKorvaneFMX> RestoreExportSnapshot(const TKVNExportSnapshot& aSnapshot, const TKVNExportOptions& aOptions);

// Draws and writes the export of aDoc (a private document, see above) on the
// calling thread, reporting progress from 0 to 100. Answers what the page
// could not draw as asked, as a print run keeps it (PrintProblems: "Label 2:
// Barcode004: why"; in fit mode the item's line alone); the file is written
// all the same. Raises EZORError (or a subclass) on any failure; the target
// file is then untouched.
QStringList ExportPage(TKorvaneFMX& aDoc, const TKVNExportOptions& aOptions,
                       const std::function<void(int)>& aProgress = {});

// Exports the pages aFirstPage to aLastPage of the snapshot's run (as
// ExportPage does one page, always in page mode), page p into the file
// aFileFor(p), on a pool of aWorkers threads (0: one per core the process
// may use; never more than pages). Every worker draws on a private document
// of its own, restored from the snapshot once and moved from page to page;
// the calling thread writes the files in page order as their bytes come in,
// reporting progress from 0 to 100 as pages are written. Answers what the
// pages could not draw as asked (as ExportPage), in page order. A range
// whose first page comes after its last, or that reaches a page the run
// does not have (before page 1 or beyond the run's last, named as by
// RestoreExportSnapshot), is refused with EZORError before any file name
// is asked and any file written. Otherwise the first
// failure stops the run and is raised here as EZORError: the pages before
// it are written, the failing page's file and those after it are left
// untouched.
QStringList ExportPages(const TKVNExportSnapshot& aSnapshot, const TKVNExportOptions& aOptions,
                        std::int32_t aFirstPage, std::int32_t aLastPage,
                        const std::function<QString(std::int32_t)>& aFileFor, std::int32_t aWorkers = 0,
                        const std::function<void(int)>& aProgress = {});
// The number of workers ExportPages uses for aPages pages when asked for
// aWorkers.
std::int32_t ExportWorkers(std::int32_t aPages, std::int32_t aWorkers);

// Qt's PDF writer embeds each font as a subset and tags the subset's name in
// its descriptor (/FontName /QNAAAA+Face) but not in the font dictionaries
// (/BaseFont /Face), so readers report a whole font. Answers the PDF with
// the tag put into /BaseFont as well and the cross-reference table moved to
// match; a PDF of another shape comes back unchanged.
QByteArray TagPdfFontSubsets(const QByteArray& aPdf);
