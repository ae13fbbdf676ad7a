#include "component/korvane.h"

#include "component/factory.h"
#include "component/map_composer.h"
#include "component/page_export.h"
#include "component/sheet_setup.h"
#include "document/base_item.h"
#include "document/base_lib_symbol.h"
#include "document/dim_styles_cmd.h"
#include "document/mapping.h"
#include "foundation/errors.h"
#include "items/text/lib_symbol.h"
#include "render/dimension_renderer.h"
#include "render/flow_renderers.h"
#include "render/render_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <atomic>
#include <deque>

TKVNSharedFMX::TKVNSharedFMX() { TKVNFactory::Register(); }

TKVNBaseItem* TKVNSharedFMX::CreateItemOfType(TZORItemType aType, const TKVNItemMake& aMake)
{
  // The two kinds that take something at construction; the others come
  // from the renderer table.
  switch (aType) {
    case TZORItemType::itDim: return TKVNBaseItem::Create<TKVNDim>(*this, aMake.DimType, false);
    case TZORItemType::itLink: return TKVNBaseItem::Create<TKVNLink>(*this, aMake.LinkPoints, false);
    default: return kvnrender::CreateRenderer(*this, aType);
  }
}

std::unique_ptr<TKVNBaseLibSymbol> TKVNSharedFMX::CreateLibSymbol() { return std::make_unique<TKVNLibSymbol>(); }

void TKVNSharedFMX::SaveToFile(const QString& aFilename, TZORExt aFormat)
{
  if (aFormat != TZORExt::lfBin && aFormat != TZORExt::lfJSON)
    throw EArgumentOutOfRange(QStringLiteral("unknown document form %1").arg(Ord(aFormat)));
  ReadPictures();
  SaveDocumentFile(aFilename, aFormat);
}

// ---------------------------------------------------------------- the component

// Carries the export workers' news to the thread that made the component. A
// worker queues a call under the lock and, when the queue was empty, posts
// one event; the component's thread runs everything queued when the event
// arrives. The calls cross through our own lock, not inside Qt's posted
// event, so the hand-over is one ThreadSanitizer can follow (Qt's own locks
// and reference counts are invisible to it), and a burst of progress costs
// one event.
class TKorvaneFMX::TExportMailbox final : public QObject {
public:
  void Post(std::function<void()> aCall)
  {
    std::lock_guard lock(fLock);
    const bool wake = fCalls.empty();
    fCalls.push_back(std::move(aCall));
    // Posted under the lock: the receiver takes the lock before it runs
    // anything, so the event is never seen before the call it announces.
    if (wake) QCoreApplication::postEvent(this, new QEvent(QEvent::User));
  }

protected:
  // Never reads the event: it only says that calls are waiting. One call
  // at a time, so that a handler that runs the event loop itself still sees
  // the later news in order.
  void customEvent(QEvent*) override
  {
    for (;;) {
      std::function<void()> call;
      {
        std::lock_guard lock(fLock);
        if (fCalls.empty()) return;
        call = std::move(fCalls.front());
        fCalls.pop_front();
      }
      try {
        call();
      } catch (...) {
        // What is still queued needs an event of its own: the queue is not
        // empty, so no worker would post one.
        std::lock_guard lock(fLock);
        if (!fCalls.empty()) QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        throw;
      }
    }
  }

private:
  std::mutex fLock;
  std::deque<std::function<void()>> fCalls;
};

TKorvaneFMX::TKorvaneFMX()
    : fExportMailbox(std::make_unique<TExportMailbox>()),
      fOnExportProgress(std::make_shared<std::function<void(const QString&, int)>>()),
      fOnExportDone(std::make_shared<TExportDone>())
{
  // An image made without a file name asks the user for one; a map image
  // asks the map dialog for a picture of the image's size at 96 dpi.
  SetImageChooser([this](bool aFromMap, std::int64_t aWidth, std::int64_t aHeight) {
    if (!aFromMap) return AskImageFile();
    return AskMapFile(PixelsAt96(aWidth), PixelsAt96(aHeight));
  });
}

TKorvaneFMX::~TKorvaneFMX()
{
  fMapComposer.reset();
  WaitForExports();
}

void TKorvaneFMX::ComposeImage(const QString& aLatitud, const QString& aLongitud, std::int32_t aZoom,
                               std::int32_t aWidth, std::int32_t aHeight)
{
  if (static_cast<std::int64_t>(aWidth) * aHeight > kvnmap::kMaxPixels)
    throw EArgumentOutOfRange(QStringLiteral("A map picture of %1 x %2 pixels is larger than the %3 pixels allowed.")
                                  .arg(aWidth)
                                  .arg(aHeight)
                                  .arg(kvnmap::kMaxPixels));
  TKVNMapping& map = *Mapping();
  map.SetZoom(aZoom);
  if (!fMapComposer) fMapComposer = std::make_unique<TKVNMapComposer>(*this);
  const bool busy = fMapComposer->Busy();
  if (!map.LoadMap(aLatitud, aLongitud, aWidth, aHeight)) {
    CancelGMLMap();
    // The running composition still owns the mapping's flag.
    if (busy) map.SetLoading(true);
    ComposeEnded(busy ? QStringLiteral("A map is being composed already; wait until it is done.")
                      : QStringLiteral("The map centre %1, %2 lies outside the range of geographic coordinates.")
                            .arg(aLatitud, aLongitud));
    return;
  }
  if (map.NumTiles() > kvnmap::kMaxTiles) {
    const std::int32_t tiles = map.NumTiles();
    CancelGMLMap();
    ComposeEnded(QStringLiteral("A map picture of %1 x %2 pixels needs %3 tiles; map servers allow at most %4 at once.")
                     .arg(aWidth)
                     .arg(aHeight)
                     .arg(tiles)
                     .arg(kvnmap::kMaxTiles));
    return;
  }
  fMapComposer->Start(aWidth, aHeight, [this](const QString& aError) { ComposeEnded(aError); });
}

void TKorvaneFMX::ComposeEnded(const QString& aError)
{
  if (aError.isEmpty()) {
    if (fOnComposeImage) fOnComposeImage(this);
    return;
  }
  ShowMessage(aError);
  if (fOnComposeFailed) fOnComposeFailed(aError);
}

void TKorvaneFMX::EditDimStyles()
{
  if (EditorMode() != TZOREditorMode::emDrawing) return;
  // The session and the dimensions it lays out again are one undo step.
  TKVNDimStylesCmd::Change(*this, [this] {
    RunDimStylesDialog();
    CalcDimValues();
  });
  Refresh();
}

void TKorvaneFMX::ExportDoc(TZORExport aType, const QString& aFilename, std::int32_t aPage, float aScale,
                            std::int16_t aQuality, bool aCheckData, bool aTransparent, bool aFit)
{
  TKVNExportOptions options;
  options.Type = aType;
  options.FileName = aFilename;
  options.Page = aPage;
  options.Scale = aScale;
  options.CheckData = aCheckData;
  options.Fit = aFit;
  options.Transparent = aTransparent && (aType == TZORExport::exPNG || aType == TZORExport::exGIF);
  options.Quality = aType == TZORExport::exJPEG ? aQuality : -1;
  StartExport(options);
}

void TKorvaneFMX::StartExport(const TKVNExportOptions& aOptions)
{
  CheckExportOptions(aOptions);
  // The snapshot is taken here, on the document's thread; the worker never
  // sees this document.
  auto snapshot = std::make_shared<const TKVNExportSnapshot>(TakeExportSnapshot(*this));
  // Lives until every worker has been joined (see the destructor).
  TExportMailbox* mailbox = fExportMailbox.get();
  const auto post = [mailbox](std::function<void()> aCall) { mailbox->Post(std::move(aCall)); };
  // Workers that have ended are joined as new ones start.
  std::erase_if(fExports, [](TExportWorker& w) {
    if (!w.Done->load()) return false;
    w.Thread.join();
    return true;
  });
  auto done = std::make_shared<std::atomic<bool>>(false);
  // The handlers as they stand now; later changes do not reach this job.
  auto onProgress = fOnExportProgress;
  auto onDone = fOnExportDone;
  std::thread worker([this, snapshot, aOptions, post, onProgress, onDone, done] {
    const QString file = aOptions.FileName;
    QString error;
    QStringList problems;
    try {
      std::unique_ptr<TKorvaneFMX> copy = RestoreExportSnapshot(*snapshot, aOptions);
      problems = ExportPage(*copy, aOptions, [&](int aPercent) {
        post([onProgress, file, aPercent] {
          if (*onProgress) (*onProgress)(file, aPercent);
        });
      });
    } catch (const EZORError& e) {
      error = e.Message();
    } catch (const std::exception& e) {
      error = QString::fromLocal8Bit(e.what());
    } catch (...) {
      error = QStringLiteral("The export failed.");
    }
    if (error.isEmpty() == false) error = QStringLiteral("Export to \"%1\" failed: %2").arg(file, error);
    // Runs on the component's thread, through the mailbox the component
    // owns: the component is there while the call can run.
    post([this, onDone, file, error, problems] { ExportEnded(*onDone, file, error, problems); });
    done->store(true);
  });
  fExports.push_back({std::move(worker), std::move(done)});
}

void TKorvaneFMX::SetOnExportProgress(std::function<void(const QString&, int)> aEvent)
{
  fOnExportProgress = std::make_shared<std::function<void(const QString&, int)>>(std::move(aEvent));
}

void TKorvaneFMX::SetOnExportDone(std::function<void(const QString&, const QString&, const QStringList&)> aEvent)
{
  fOnExportDone = std::make_shared<TExportDone>(std::move(aEvent));
}

void TKorvaneFMX::SetOnExportDone(std::function<void(const QString&, const QString&)> aEvent)
{
  TExportDone done;
  if (aEvent) done = [event = std::move(aEvent)](const QString& aFile, const QString& aError, const QStringList&) {
    event(aFile, aError);
  };
  fOnExportDone = std::make_shared<TExportDone>(std::move(done));
}

void TKorvaneFMX::ExportEnded(const TExportDone& aDone, const QString& aFileName, const QString& aError,
                              const QStringList& aProblems)
{
  fExportProblems = aProblems;
  if (aDone) aDone(aFileName, aError, aProblems);
  if (aError.isEmpty() && fOnPrintProblems) fOnPrintProblems(aProblems);
}

void TKorvaneFMX::WaitForExports()
{
  for (TExportWorker& w : fExports)
    if (w.Thread.joinable()) w.Thread.join();
  fExports.clear();
}
