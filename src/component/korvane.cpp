#include "component/korvane.h"

#include "component/factory.h"
#include "component/page_export.h"
#include "document/base_item.h"
#include "document/base_lib_symbol.h"
#include "foundation/errors.h"
#include "items/text/lib_symbol.h"
#include "render/render_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <atomic>
#include <deque>

TKVNSharedFMX::TKVNSharedFMX() { TKVNFactory::Register(); }

TKVNBaseItem* TKVNSharedFMX::CreateItemOfType(TZORItemType aType) { return kvnrender::CreateRenderer(*this, aType); }

std::unique_ptr<TKVNBaseLibSymbol> TKVNSharedFMX::CreateLibSymbol() { return std::make_unique<TKVNLibSymbol>(); }

void TKVNSharedFMX::SaveToFile(const QString& aFilename, TZORExt aFormat)
{
  if (aFormat != TZORExt::lfBin && aFormat != TZORExt::lfJSON)
    throw EArgumentOutOfRange(QStringLiteral("unknown document form %1").arg(Ord(aFormat)));
  SaveDocumentFile(aFilename, aFormat);
}

// ---------------------------------------------------------------- creation

TKVNBaseItem* TKVNSharedFMX::AddBaseText(std::int64_t x1, std::int64_t y1)
{
  return TKVNFactory::AddBaseText(*this, x1, y1);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseParagraph(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height)
{
  return TKVNFactory::AddBaseParagraph(*this, x1, y1, Width, Height);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseRichText(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height)
{
  return TKVNFactory::AddBaseRichText(*this, x1, y1, Width, Height);
}

TKVNBaseItem* TKVNSharedFMX::AddBasePoint(std::int64_t x1, std::int64_t y1)
{
  return TKVNFactory::AddBasePoint(*this, x1, y1);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  return TKVNFactory::AddBaseLine(*this, x1, y1, x2, y2);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseArrowLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  return TKVNFactory::AddBaseArrowLine(*this, x1, y1, x2, y2);
}

TKVNBaseItem* TKVNSharedFMX::AddBasePolyLine(const std::vector<std::int64_t>& aPoints)
{
  return TKVNFactory::AddBasePolyLine(*this, aPoints);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseBezier(const std::vector<std::int64_t>& aPoints)
{
  return TKVNFactory::AddBaseBezier(*this, aPoints);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseArc(std::int64_t x1, std::int64_t y1, std::int64_t Radio, float aStart, float aEnd)
{
  return TKVNFactory::AddBaseArc(*this, x1, y1, Radio, aStart, aEnd);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3, std::int64_t y3)
{
  return TKVNFactory::AddBaseArc(*this, x1, y1, x2, y2, x3, y3);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseRectangle(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height)
{
  return TKVNFactory::AddBaseRectangle(*this, x1, y1, Width, Height);
}

TKVNBaseItem* TKVNSharedFMX::AddBasePackage(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height)
{
  return TKVNFactory::AddBasePackage(*this, x1, y1, Width, Height);
}

TKVNBaseItem* TKVNSharedFMX::AddBasePolygon(const std::vector<std::int64_t>& aPoints)
{
  return TKVNFactory::AddBasePolygon(*this, aPoints);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseCircle(std::int64_t x1, std::int64_t y1, std::int64_t Radio)
{
  return TKVNFactory::AddBaseCircle(*this, x1, y1, Radio);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseCircle2P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  return TKVNFactory::AddBaseCircle2P(*this, x1, y1, x2, y2);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseCircle3P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3, std::int64_t y3)
{
  return TKVNFactory::AddBaseCircle3P(*this, x1, y1, x2, y2, x3, y3);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseSector(std::int64_t x1, std::int64_t y1, std::int64_t Radio, float aStart, float aSweep)
{
  return TKVNFactory::AddBaseSector(*this, x1, y1, Radio, aStart, aSweep);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseSector2P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, float aStart, float aSweep)
{
  return TKVNFactory::AddBaseSector2P(*this, x1, y1, x2, y2, aStart, aSweep);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseSector3P(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3, std::int64_t y3, float aStart, float aSweep)
{
  return TKVNFactory::AddBaseSector3P(*this, x1, y1, x2, y2, x3, y3, aStart, aSweep);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseLevel(std::int64_t x1, std::int64_t y1, std::int64_t Radio)
{
  return TKVNFactory::AddBaseLevel(*this, x1, y1, Radio);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseEllipse(std::int64_t x1, std::int64_t y1, std::int64_t RadioX, std::int64_t RadioY)
{
  return TKVNFactory::AddBaseEllipse(*this, x1, y1, RadioX, RadioY);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseBarcode(std::int64_t x1, std::int64_t y1, const QByteArray& aCode, TZORBarType aType)
{
  return TKVNFactory::AddBaseBarcode(*this, x1, y1, aCode, aType);
}

TKVNBaseItem* TKVNSharedFMX::AddBasePDF417(std::int64_t x1, std::int64_t y1, const QByteArray& aCode)
{
  return TKVNFactory::AddBasePDF417(*this, x1, y1, aCode);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseDataMatrix(std::int64_t x1, std::int64_t y1, const QByteArray& aCode)
{
  return TKVNFactory::AddBaseDataMatrix(*this, x1, y1, aCode);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseQRCode(std::int64_t x1, std::int64_t y1, const QString& aCode)
{
  return TKVNFactory::AddBaseQRCode(*this, x1, y1, aCode);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseFlow(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height, TZORFlowType aType)
{
  return TKVNFactory::AddBaseFlow(*this, x1, y1, Width, Height, aType);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseLink(std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1, std::int16_t Idx2, TZOLinkType aType)
{
  return TKVNFactory::AddBaseLink(*this, Id1, Id2, Idx1, Idx2, aType);
}

TKVNBaseItem* TKVNSharedFMX::AddBasePolyLink(std::int32_t Id1, std::int32_t Id2, std::int16_t Idx1, std::int16_t Idx2, TZOLinkType aType, const std::vector<std::int64_t>& aPoints)
{
  return TKVNFactory::AddBasePolyLink(*this, Id1, Id2, Idx1, Idx2, aType, aPoints);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseTable(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height)
{
  return TKVNFactory::AddBaseTable(*this, x1, y1, Width, Height);
}

TKVNBaseItem* TKVNSharedFMX::AddBasePolyText(std::int64_t x1, std::int64_t y1)
{
  return TKVNFactory::AddBasePolyText(*this, x1, y1);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseRank(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height)
{
  return TKVNFactory::AddBaseRank(*this, x1, y1, Width, Height);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseNutriScore(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height)
{
  return TKVNFactory::AddBaseNutriScore(*this, x1, y1, Width, Height);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseSymbol(std::int64_t x1, std::int64_t y1)
{
  return TKVNFactory::AddBaseSymbol(*this, x1, y1);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseDim(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t pX, std::int64_t pY)
{
  return TKVNFactory::AddBaseDim(*this, x1, y1, x2, y2, pX, pY);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseDimAngle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4, std::int64_t pX, std::int64_t pY)
{
  return TKVNFactory::AddBaseDimAngle(*this, x1, y1, x2, y2, x3, y3, x4, y4, pX, pY);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseDimRadial1(std::int64_t aCenterX, std::int64_t aCenterY, std::int64_t aRadius, float aAngle)
{
  return TKVNFactory::AddBaseDimRadial(*this, TZODimType::dmtRadial1, aCenterX, aCenterY, aRadius, aAngle);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseDimRadial2(std::int64_t aCenterX, std::int64_t aCenterY, std::int64_t aRadius, float aAngle)
{
  return TKVNFactory::AddBaseDimRadial(*this, TZODimType::dmtRadial2, aCenterX, aCenterY, aRadius, aAngle);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseDimDiameter1(std::int64_t aCenterX, std::int64_t aCenterY, std::int64_t aRadius, float aAngle)
{
  return TKVNFactory::AddBaseDimRadial(*this, TZODimType::dmtDiameter1, aCenterX, aCenterY, aRadius, aAngle);
}

TKVNBaseItem* TKVNSharedFMX::AddBaseDimDiameter2(std::int64_t aCenterX, std::int64_t aCenterY, std::int64_t aRadius, float aAngle)
{
  return TKVNFactory::AddBaseDimRadial(*this, TZODimType::dmtDiameter2, aCenterX, aCenterY, aRadius, aAngle);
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
      fOnExportDone(std::make_shared<std::function<void(const QString&, const QString&)>>())
{
}

TKorvaneFMX::~TKorvaneFMX() { WaitForExports(); }

void TKorvaneFMX::EditDimStyles()
{
  if (EditorMode() != TZOREditorMode::emDrawing) return;
  RunDimStylesDialog();
  CalcDimValues();
  Refresh();
}

TKVNBaseItem* TKorvaneFMX::AddBaseImage(std::int64_t x1, std::int64_t y1, std::int64_t Width, std::int64_t Height,
                                        bool aFromMap, const QString& aFileName)
{
  if (aFromMap || aFileName.isEmpty())
    throw ENotSupportedException(QStringLiteral("choosing a picture or a map needs the component's dialogs"));
  return TKVNFactory::AddBaseImage(*this, x1, y1, Width, Height, aFileName);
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
  std::thread worker([snapshot, aOptions, post, onProgress, onDone, done] {
    const QString file = aOptions.FileName;
    QString error;
    try {
      std::unique_ptr<TKorvaneFMX> copy = RestoreExportSnapshot(*snapshot, aOptions);
      ExportPage(*copy, aOptions, [&](int aPercent) {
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
    post([onDone, file, error] {
      if (*onDone) (*onDone)(file, error);
    });
    done->store(true);
  });
  fExports.push_back({std::move(worker), std::move(done)});
}

void TKorvaneFMX::SetOnExportProgress(std::function<void(const QString&, int)> aEvent)
{
  fOnExportProgress = std::make_shared<std::function<void(const QString&, int)>>(std::move(aEvent));
}

void TKorvaneFMX::SetOnExportDone(std::function<void(const QString&, const QString&)> aEvent)
{
  fOnExportDone = std::make_shared<std::function<void(const QString&, const QString&)>>(std::move(aEvent));
}

void TKorvaneFMX::WaitForExports()
{
  for (TExportWorker& w : fExports)
    if (w.Thread.joinable()) w.Thread.join();
  fExports.clear();
}
