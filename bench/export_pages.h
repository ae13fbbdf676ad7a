#pragma once
// The page exports the export benchmark times, shared by the benchmark and
// the export job's own executable (korvane_export_job): every page of a
// document whose run's data is prepared, one file a page.

#include "component/korvane.h"
#include "component/page_export.h"

#include <QString>

#include <functional>

namespace exportpages {

// 300-dpi pictures: the scale on the 96-dpi picture resolution.
constexpr float kPngScale = 300.0f / 96.0f;

// Pages 1 to aPages as PDF files, each on its own the way the export worker
// writes one: a private copy of the document, the page painter, the file
// written whole.
inline void ExportPdfPages(TKorvaneFMX& aDoc, int aPages, const std::function<QString(int)>& aFileFor)
{
  TKVNExportOptions options;
  options.Type = TZORExport::exPDF;
  for (int page = 1; page <= aPages; ++page) {
    aDoc.GoToPage(page, false, false);
    options.FileName = aFileFor(page);
    const TKVNExportSnapshot snapshot = TakeExportSnapshot(aDoc);
    std::unique_ptr<TKorvaneFMX> copy = RestoreExportSnapshot(snapshot, options);
    ExportPage(*copy, options);
  }
}

// Pages 1 to aPages as 300-dpi PNG pictures through ExportPages on
// aWorkers workers (0: one per core the process may use).
inline void ExportPngPages(TKorvaneFMX& aDoc, int aPages, const std::function<QString(int)>& aFileFor,
                           int aWorkers)
{
  TKVNExportOptions options;
  options.Type = TZORExport::exPNG;
  options.Scale = kPngScale;
  aDoc.GoToPage(1, false, false);
  ExportPages(TakeExportSnapshot(aDoc), options, 1, aPages, aFileFor, aWorkers);
}

}  // namespace exportpages
