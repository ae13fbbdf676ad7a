// Merge printing: the 3 x 8 sheet of the component tests bound to 1,000 CSV
// records (42 pages), printed into a PDF file through the print path
// (CheckPrintData, QPrinter, the page painter). Labels per second are
// reported.
//
// The peer, glabels-3-batch, prints the same sheet (a 3 x 8 A4 template of
// the same cells, one text of the record's name and one EAN-13 of its "ean"
// field, merged from the same CSV file) in the same run; our label holds the
// same text and EAN-13. The counter ours_over_peer is our time over its
// time (below 1: we are faster). Without glabels-3-batch the ratio is
// skipped and the label says so.

#include "component/korvane.h"
#include "bench_app.h"
#include "component/support/label_sheet.h"
#include "document/base_item.h"
#include "foundation/interfaces.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRecords = 1000;

// The peer's document: the sheet as its own template, the name as text and
// the "ean" field as EAN-13, merged from aCsv (first line holds the keys).
// The peer reads a missing transform as all zeros and then draws nothing, so
// every object carries the identity; its built-in barcode backend has no
// EAN-13, the GNU barcode one has.
QByteArray GlabelsDocument(const QString& aCsv)
{
  using namespace labelsheet;
  const QString xml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Ostrelle" part="bench-3x8" size="A4" description="3 x 8 labels 63.5 x 33.9 mm">
    <Meta category="label"/>
    <Label-rectangle id="0" width="%1mm" height="%2mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="0mm"/>
      <Layout nx="%3" ny="%4" x0="%5mm" y0="%6mm" dx="%7mm" dy="%2mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="4mm" y="4mm" w="40mm" h="6mm" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans" font_size="10" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="name"/></Span>
    </Object-text>
    <Object-barcode x="%8mm" y="%9mm" w="35mm" h="15mm" backend="gnu-barcode" style="EAN-13" text="True" checksum="True" color="0x000000ff" field="ean" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"/>
  </Objects>
  <Merge type="Text/Semicolon/Line1Keys" src="%10"/>
</Glabels-document>
)")
                          .arg(kLabelW)
                          .arg(kLabelH)
                          .arg(kColumns)
                          .arg(kRows)
                          .arg(kLeft)
                          .arg(kTop)
                          .arg(kLabelW + kGapCol)
                          .arg(kEanX)
                          .arg(kEanY)
                          .arg(aCsv.toHtmlEscaped());
  return xml.toUtf8();
}

// One glabels-3-batch run into aPdf, seconds; negative when it failed.
double RunPeer(const QString& aPeer, const QString& aProject, const QString& aPdf)
{
  QFile::remove(aPdf);
  QElapsedTimer timer;
  timer.start();
  QProcess p;
  p.start(aPeer, {QStringLiteral("-o"), aPdf, aProject});
  if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  return QFileInfo(aPdf).size() > 0 ? seconds : -1;
}

void BM_MergePrintToPdf(benchmark::State& state)
{
  EnsureApplication();
  QTemporaryDir dir;
  const QString csv = dir.filePath(QStringLiteral("records.csv"));
  if (!labelsheet::WriteRecords(csv, kRecords)) {
    state.SkipWithError("cannot write the records");
    return;
  }
  TKorvaneFMX doc;
  labelsheet::SetUpSheet(doc, csv);
  // The peer's label: the record's name and its EAN-13.
  TKVNBaseItem* text = doc.AddBaseText(4000, 4000);
  dynamic_cast<IZORFont&>(*text).SetFontName(QStringLiteral("DejaVu Sans"));
  dynamic_cast<IZORFont&>(*text).SetFontHeight(3.5f);
  dynamic_cast<IZORData&>(*text).SetData(TZORFillType::ftJson, QStringLiteral("name"), QString());
  TKVNBaseItem* ean = doc.AddBaseBarcode(static_cast<std::int64_t>(labelsheet::kEanX * 1000),
                                         static_cast<std::int64_t>(labelsheet::kEanY * 1000),
                                         labelsheet::Ean(1).toLatin1(), TZORBarType::btEAN13);
  dynamic_cast<IZORData&>(*ean).SetData(TZORFillType::ftJson, QStringLiteral("ean"), QString());

  const QString pdf = dir.filePath(QStringLiteral("merge.pdf"));
  double ours = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    doc.PrintToPdf(pdf);
    ours += static_cast<double>(timer.nsecsElapsed()) / 1e9;
  }
  state.SetItemsProcessed(state.iterations() * kRecords);

  const QString peer = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
  if (peer.isEmpty()) {
    state.SetLabel("glabels-3-batch not installed: no side-by-side ratio");
    return;
  }
  const QString project = dir.filePath(QStringLiteral("merge.glabels"));
  {
    QFile f(project);
    if (!f.open(QIODevice::WriteOnly) || f.write(GlabelsDocument(csv)) < 0) {
      state.SetLabel("cannot write the glabels document");
      return;
    }
  }
  double theirs = 0;
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    const double t = RunPeer(peer, project, dir.filePath(QStringLiteral("peer.pdf")));
    if (t < 0) {
      state.SetLabel("glabels-3-batch failed on the sheet: no ratio");
      return;
    }
    theirs += t;
  }
  // Equal work: both PDFs hold the same number of pages (1,000 labels on
  // 3 x 8 sheets).
  const auto pages = [](const QString& aPdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {aPdf});
    info.waitForFinished();
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
      if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
  };
  const int ourPages = pages(pdf), peerPages = pages(dir.filePath(QStringLiteral("peer.pdf")));
  std::printf("pages: ours %d, glabels-3-batch %d\n", ourPages, peerPages);
  if (ourPages != peerPages) state.SetLabel("the two PDFs differ in page count: the ratio compares unequal work");
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_s"] = ours / n;
  state.counters["peer_s"] = theirs / n;
  state.counters["ours_over_peer"] = ours / theirs;
  std::printf("merge print of %d records: ours %.3f s, glabels-3-batch %.3f s, ours/peer %.3f\n", kRecords, ours / n,
              theirs / n, ours / theirs);
}
BENCHMARK(BM_MergePrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
