// Sheet printing: the print data of a run and the print job, on a printer or
// into a PDF file through the same print loop.

#include "component/korvane.h"

#include "component/page_painter.h"
#include "document/base_item.h"
#include "document/data.h"
#include "document/measure.h"
#include "document/page_layout.h"
#include "document/print_info.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/file_io.h"
#include "render/calc.h"
#include "render/render_frame.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <functional>
#include <memory>

void TKorvaneFMX::CheckPrintData()
{
  TKVNBaseLabel::CheckPrintData();
  if (Data()->HasList()) AskListValues();
  if (Data()->HasQuest()) AskQuestions();
  {
    // The copies of the last run go; nothing a save writes changes, so the
    // document stays as modified as it was (Clear would mark it saved).
    const bool modified = Modified();
    Clear({TZORClear::clePreview}, true);
    SetModified(modified);
  }
  if (PrintInfo()->FillType() == TZORFillType::ftNone && !Data()->HasList() && !Data()->HasQuest()) return;
  // One copy of every visible, printed, data-bound item per label cell, read
  // back from the item's own record.
  const TKVNPageLayout layout(*this);
  for (std::int32_t i = 1; i <= ItemsCount(); ++i) {
    TKVNBaseItem* item = GetItem(i);
    if (!item->Options().Contains(TZOLayerOp::lopVisible) || !item->Options().Contains(TZOLayerOp::lopPrint) ||
        !item->IsData())
      continue;
    QByteArray record;
    {
      TZORBinaryWriter writer(&record);
      item->Write(writer);
    }
    for (std::int32_t row = 1; row <= layout.Rows(); ++row)
      for (std::int32_t col = 1; col <= layout.Columns(); ++col) {
        TZORBinaryReader reader(record, QStringLiteral("preview"));
        TKVNBaseItem* copy = kvnrender::ReadItem(*this, kDocumentVersion, TZORReadType::rdPreview, reader);
        copy->PreviewPos(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row));
      }
  }
}

void TKorvaneFMX::Print() { RunPrintJob(PrintInfo()->PrinterIndex(), QString()); }

void TKorvaneFMX::PrintToPdf(const QString& aFileName)
{
  if (aFileName.isEmpty()) throw EArgumentOutOfRange(QStringLiteral("no PDF file named to print into"));
  RunPrintJob(-1, aFileName);
}

std::pair<std::int32_t, std::int32_t> TKorvaneFMX::ChooseResolution(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& aResolutions)
{
  std::pair<std::int32_t, std::int32_t> best{1200, 1200};
  std::int64_t bestScore = -1;
  for (const auto& r : aResolutions) {
    const std::int64_t score = std::abs(1200LL - r.first) * std::abs(1200LL - r.second);
    if (bestScore < 0 || score < bestScore) {
      best = r;
      bestScore = score;
    }
  }
  return best;
}

// The pages a print job puts on paper, in order: ranges of the run's pages
// (first, last), walked last to first when Reverse, Copies times, collated
// (the whole sequence again) or each page again in turn. Walked, never
// listed: a run of millions of pages, or 999 copies of it, takes no memory.
struct TKVNPrintedPages {
  std::vector<std::pair<std::int32_t, std::int32_t>> Ranges;
  bool Reverse = false;
  std::int32_t Copies = 1;
  bool Collate = true;

  void ForEach(const std::function<void(std::int32_t)>& aPage) const
  {
    const auto once = [&](std::int32_t aCopies) {
      const auto page = [&](std::int32_t p) {
        for (std::int32_t c = 0; c < aCopies; ++c) aPage(p);
      };
      if (!Reverse) {
        for (const auto& [first, last] : Ranges)
          for (std::int32_t p = first; p <= last; ++p) page(p);
      } else {
        for (auto r = Ranges.rbegin(); r != Ranges.rend(); ++r)
          for (std::int32_t p = r->second; p >= r->first; --p) page(p);
      }
    };
    if (Collate || Copies <= 1) {
      for (std::int32_t c = 0; c < std::max(1, Copies); ++c) once(1);
    } else {
      once(Copies);
    }
  }
};

namespace {

// Every page of a run of aRunPages pages, once, first to last.
TKVNPrintedPages WholeRun(std::int32_t aRunPages)
{
  TKVNPrintedPages pages;
  if (aRunPages >= 1) pages.Ranges.emplace_back(1, aRunPages);
  return pages;
}

// What a printer set up by the print dialog asks of a run of aRunPages
// pages. The application, not the device, honours a printer's page ranges
// and page order; copies too when the device cannot make them, and the
// device is then told to make one.
TKVNPrintedPages ChosenPages(QPrinter& aPrinter, std::int32_t aRunPages)
{
  TKVNPrintedPages pages;
  if (aPrinter.printRange() == QPrinter::PageRange && !aPrinter.pageRanges().isEmpty()) {
    for (const QPageRanges::Range& r : aPrinter.pageRanges().toRangeList()) {
      CheckPageOrder(r.from, r.to);
      CheckRunPage(r.from, aRunPages);
      CheckRunPage(r.to, aRunPages);
      pages.Ranges.emplace_back(r.from, r.to);
    }
  } else {
    pages = WholeRun(aRunPages);
  }
  pages.Reverse = aPrinter.pageOrder() == QPrinter::LastPageFirst;
  if (aPrinter.copyCount() > 1 && !aPrinter.supportsMultipleCopies()) {
    pages.Copies = aPrinter.copyCount();
    pages.Collate = aPrinter.collateCopies();
    aPrinter.setCopyCount(1);
  }
  return pages;
}

// Puts the run back on the page the document stood on before a print, on
// every path. A print prepares the run afresh and walks it to its end; the
// page shown in the preview and drawn by the next export is the one the
// user chose, not the one after the last.
class TRunPageKeeper {
public:
  explicit TRunPageKeeper(TKorvaneFMX& aDoc) : fDoc(aDoc), fPage(aDoc.PrintInfo()->CurrentPage()) {}
  ~TRunPageKeeper() { PutBack(); }
  TRunPageKeeper(const TRunPageKeeper&) = delete;
  TRunPageKeeper& operator=(const TRunPageKeeper&) = delete;

  // Once; later calls do nothing.
  void PutBack() noexcept
  {
    if (fDone) return;
    fDone = true;
    try {
      fDoc.GoToPage(fPage, true, false);
    } catch (...) {
      // The job's own outcome stands; the page number at least is the one
      // found, so that an export draws that page or names it.
      fDoc.PrintInfo()->SetCurrentPage(fPage);
    }
  }

private:
  TKorvaneFMX& fDoc;
  std::int32_t fPage;
  bool fDone = false;
};

// Puts the job's state back on every path: the font scale, the print state,
// the run's page and the after-print event, which finds the document as
// the job found it.
class TPrintStateGuard {
public:
  TPrintStateGuard(TKorvaneFMX& aDoc, TRunPageKeeper& aPage) : fDoc(aDoc), fPage(aPage), fFontDPI(GetFontDPI())
  {
    fDoc.IncludeState(TKorvaneState::lsPrint);
  }
  ~TPrintStateGuard()
  {
    SetFontDPI(fFontDPI);
    fDoc.ExcludeState(TKorvaneState::lsPrint);
    fPage.PutBack();
    if (fDoc.OnAfterPrint()) {
      try {
        fDoc.OnAfterPrint()(&fDoc);
      } catch (...) {
        // A handler's failure must not replace the job's own outcome.
      }
    }
  }
  TPrintStateGuard(const TPrintStateGuard&) = delete;
  TPrintStateGuard& operator=(const TPrintStateGuard&) = delete;

private:
  TKorvaneFMX& fDoc;
  TRunPageKeeper& fPage;
  float fFontDPI;
};

QString Failure(const QString& aWhat) { return QStringLiteral("Printing failed: %1").arg(aWhat); }

// The print loop on a printer or a PDF writer whose resolution and title
// are set, over aPages of the prepared run; aAbort abandons a printer's job.
// Raises EZORError on any failure.
void PrintPages(TKorvaneFMX& aDoc, QPagedPaintDevice& aDevice, const TKVNPrintedPages& aPages,
                const std::function<void()>& aAbort, QStringList& aProblems)
{
  // The paper is described upright and turned by the orientation.
  const TKVNMeasure& measure = *aDoc.Measure();
  const double w = static_cast<double>(measure.GetSize(TZORMeasureType::mtPaperWidth, false)) / 1000.0;
  const double h = static_cast<double>(measure.GetSize(TZORMeasureType::mtPaperHeight, false)) / 1000.0;
  const QPageSize paper(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter, QString(),
                        QPageSize::ExactMatch);
  if (!aDevice.setPageLayout(QPageLayout(paper, h < w ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0))))
    throw EZORError(Failure(QStringLiteral("the printer does not take paper of %1 x %2 mm").arg(w).arg(h)));

  QPainter painter;
  if (!painter.begin(&aDevice)) throw EZORError(Failure(QStringLiteral("the printer cannot start the job")));
  TKVNPageTarget target;
  target.State = TZORDrawState::dsPrint;
  target.DpiX = aDevice.logicalDpiX();
  target.DpiY = aDevice.logicalDpiY();
  target.Problems = &aProblems;

  TKVNBasePrintInfo& info = *aDoc.PrintInfo();
  QString error;
  try {
    bool first = true;
    aPages.ForEach([&](std::int32_t aPage) {
      // The run walks on from page to page with its data; a page out of
      // that order is reached as the preview reaches it, with the labels
      // and data it has in the run.
      if (aPage != info.CurrentPage()) aDoc.GoToPage(aPage, false, false);
      if (info.CurrentLabel() > info.LabelsToPrint()) return;
      if (!first && !aDevice.newPage()) throw EZORError(QStringLiteral("a new page could not be started"));
      first = false;
      const std::int64_t k = PaintPage(aDoc, painter, aPage, info.CurrentLabel(), info.LabelsToPrint(), target);
      info.SetCurrentLabel(static_cast<std::int32_t>(std::min<std::int64_t>(k, INT32_MAX)));
      info.SetCurrentPage(aPage + 1);
    });
  } catch (const EZORError& e) {
    error = e.Message();
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  if (!error.isEmpty()) {
    // The job is abandoned, never half printed and reported as done.
    if (aAbort) aAbort();
    if (painter.isActive()) painter.end();
    throw EZORError(Failure(error));
  }
  if (!painter.end()) throw EZORError(Failure(QStringLiteral("the job could not be completed")));
}

}  // namespace

void TKorvaneFMX::PrintOn(QPrinter& aPrinter) { RunPrintJob(-1, QString(), &aPrinter); }

void TKorvaneFMX::RunPrintJob(std::int32_t aPrinterIndex, const QString& aPdfFile, QPrinter* aPrinter)
{
  TRunPageKeeper page(*this);
  CheckPrintData();
  if (aPrinter == nullptr && aPdfFile.isEmpty() && aPrinterIndex < 0) return;  // no printer chosen
  // Pages the run does not have are refused before the job begins.
  const TKVNPrintedPages pages =
      aPrinter != nullptr ? ChosenPages(*aPrinter, PrintInfo()->PagesToPrint()) : WholeRun(PrintInfo()->PagesToPrint());
  fPrintProblems.clear();
  if (OnBeforePrint()) OnBeforePrint()(this);
  {
    TPrintStateGuard guard(*this, page);
    RunPrintLoop(aPrinterIndex, aPdfFile, aPrinter, pages);
  }
  // A label printed again (a copy the job makes, a range naming its page
  // twice) is the same label with the same problem: told once.
  fPrintProblems.removeDuplicates();
  // Raised once the run's state is put back: a handler that shows the
  // problems finds the document as after any print.
  if (fOnPrintProblems) fOnPrintProblems(fPrintProblems);
}

void TKorvaneFMX::RunPrintLoop(std::int32_t aPrinterIndex, const QString& aPdfFile, QPrinter* aPrinter,
                               const TKVNPrintedPages& aPages)
{
  const auto printOn = [&](QPrinter& printer) {
    std::vector<std::pair<std::int32_t, std::int32_t>> offered;
    for (int r : printer.supportedResolutions()) offered.emplace_back(r, r);
    printer.setFullPage(true);
    printer.setResolution(ChooseResolution(offered).first);
    printer.setDocName(Measure()->LabelName());
    PrintPages(*this, printer, aPages, [&printer] { printer.abort(); }, fPrintProblems);
  };
  if (aPrinter != nullptr) {
    printOn(*aPrinter);
  } else if (aPdfFile.isEmpty()) {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (aPrinterIndex >= printers.size())
      throw EZORError(Failure(QStringLiteral("printer %1 is not installed").arg(aPrinterIndex + 1)));
    QPrinter printer(printers[aPrinterIndex], QPrinter::HighResolution);
    printOn(printer);
  } else {
    // The PDF goes the way of every file written: in place only when the
    // whole job has reached the disk, an earlier file kept otherwise.
    try {
      WriteFileSafely(aPdfFile, [&](QIODevice& aFile) {
        QPdfWriter writer(&aFile);
        writer.setCreator(QStringLiteral("Ostrelle"));
        writer.setResolution(1200);
        writer.setTitle(Measure()->LabelName());
        PrintPages(*this, writer, aPages, {}, fPrintProblems);
      });
    } catch (const EInOutError& e) {
      throw EZORError(Failure(e.Message()));
    }
  }
}

