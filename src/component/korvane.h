#pragma once
// The label component an application hosts: the document with every
// operation that needs drawable items or the platform filled in.
//
// TKVNSharedFMX fills the maker hook (the renderer of each item kind, which
// the document's creators build on) and the file save; TKorvaneFMX adds
// loading, the clipboard paste, printing, export and the background image. The document itself never sees these classes, so the
// model builds and runs without a display.
//
// Files: documents are read and written whole. A load reads into the side
// and replaces the content only when everything was read; a save writes a
// new file beside the old one and puts it in place only when complete.
// Printing: see Print and PrintToPdf; both draw through the page painter
// (page_painter.h).

#include "document/base_label.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QDialog;
class QObject;
class QPrinter;
struct TKVNExportOptions;
struct TKVNPrintedPages;
class TKVNDraw;
class TKVNCanvas;
class TKVNLayer;
class TKVNMapComposer;

class TKVNSharedFMX : public TKVNBaseLabel {
public:
  TKVNSharedFMX();

  // The maker hook: every item, created or read, is the renderer of its
  // kind; a kind without a renderer raises.
  TKVNBaseItem* CreateItemOfType(TZORItemType aType, const TKVNItemMake& aMake = {}) override;
  // No definition class is built in yet: a document with symbol definitions
  // is refused with a clear error.
  std::unique_ptr<TKVNBaseLibSymbol> CreateLibSymbol() override;

  // lfBin writes the binary container, lfJSON the indented JSON document,
  // whatever the file's extension, with every picture the document holds
  // (ReadPictures). Modified is cleared after a complete write.
  void SaveToFile(const QString& aFilename, TZORExt aFormat) override;
  // Every image item reads its picture now as its first drawing would,
  // embedding the named file it shows: what a save writes then no longer
  // depends on which items were drawn (shown, previewed, printed) before.
  // True when an item's record changed so (a file embedded, a size set).
  bool ReadPictures();
  // Decodes the file whole, as every drawing reads pictures: a picture
  // broken off, a file of another kind or a picture past the decoder's
  // bound is refused before it reaches the image folder.
  QString PictureFileProblem(const QString& aPath) const override;
};

class TKorvaneFMX : public TKVNSharedFMX {
public:
  TKorvaneFMX();
  ~TKorvaneFMX() override;

  // ------------------------------------------------------------ page export

  // Starts the export (page_export.h) on a worker thread of its own and
  // returns at once; the quality reaches JPEG pictures and the transparency
  // PNG and GIF pictures only. Options that cannot work (no file name, a
  // quality outside 10 to 100) raise here; what fails later reaches the
  // done handler.
  void ExportDoc(TZORExport aType, const QString& aFilename, std::int32_t aPage, float aScale, std::int16_t aQuality,
                 bool aCheckData, bool aTransparent, bool aFit) override;
  void StartExport(const TKVNExportOptions& aOptions);
  // Called on the thread that made this component (by its event loop):
  // progress from 0 to 100, and once at the end the file and an empty
  // message on success, or the failure's message (the file then stays as it
  // was), with what the page could not draw as asked on success (the lines
  // of PrintProblems: "Label 2: Barcode004: why"; a code that cannot be made
  // from its label's value shows the invalid marker instead of its symbol).
  void SetOnExportProgress(std::function<void(const QString& aFileName, int aPercent)> aEvent);
  void SetOnExportDone(
      std::function<void(const QString& aFileName, const QString& aError, const QStringList& aProblems)> aEvent);
  // The same notice without the problems.
  void SetOnExportDone(std::function<void(const QString& aFileName, const QString& aError)> aEvent);
  // What the last export that ended could not draw as asked, kept before its
  // done notice is called; empty after a failed export.
  const QStringList& ExportProblems() const { return fExportProblems; }
  // Blocks until every export started so far has ended (the destructor does
  // too). Their handlers still run through the event loop.
  void WaitForExports();

  // ------------------------------------------------------------ files and clipboard

  // ".eti" (binary) or ".json" by the file's extension; any other extension,
  // a missing file or a bad document raises EZORReadError naming the file,
  // and the open document stays exactly as it was.
  void LoadFromFile(const QString& aFilename) override;
  // The same, handing the bytes of a binary document file to aRead (empty
  // for a JSON one): a host keeps them as the form of the document it opened
  // (TKVNSavedForm::RecordRead).
  void LoadFromFile(const QString& aFilename, QByteArray& aRead);
  // The warnings of the last successful load (connectors dropped, data texts
  // that no longer parse).
  const QStringList& LoadWarnings() const { return fLoadWarnings; }
  // The binary container at the device's position, with every picture the
  // document holds (ReadPictures); the device stays open.
  void SaveToStream(QIODevice& aStream);
  // A binary container from the device's position, all or nothing.
  void LoadFromStream(QIODevice& aStream);
  // Re-creates one deleted item (version, then its record) at the end of the
  // item list.
  void CreateElementFromStream(QIODevice& aStream) override;
  // Pastes the internal clipboard (see CopyToClipboard).
  void PasteSelection() override;

  // The MIME type of copied items on the system clipboard.
  static QString ClipboardMimeType();
  // The MIME type of the definitions the copied symbols use, beside the
  // items: an Int32 count and each definition's binary record.
  static QString ClipboardSymbolsMimeType();
  // Copies the selection into the internal clipboard and onto the system
  // clipboard under ClipboardMimeType, with the definitions its symbols use
  // under ClipboardSymbolsMimeType. False with nothing selected.
  bool CopyToClipboard();
  // Pastes the items of the system clipboard (when it holds our type), with
  // the definitions beside them, as one undo step, selected; a symbol finds
  // its definition as in an internal paste. Only a paste that succeeds puts
  // the items into the internal clipboard, with the definitions their
  // symbols use (TKVNBaseLabel::PasteFromOutside). False when the clipboard
  // holds no items of ours, or our format with no items in it, which
  // changes nothing, the internal clipboard included; a damaged stream of items or definitions raises
  // EZORReadError and a symbol whose definition is neither beside it nor in
  // the document raises EZORError (errNoSymbolDef), and nothing changes.
  bool PasteFromClipboard();

  // ------------------------------------------------------------ printing

  // The run's counters, then the per-cell preview copies of every visible,
  // printed, data-bound item.
  void CheckPrintData() override;
  // Prints the whole run on the printer of the print information. Nothing
  // happens without a chosen printer; an index beyond the printer list, a
  // printer that cannot start or any failure while drawing raises EZORError
  // and the job is aborted. lsPrint is cleared and OnAfterPrint raised on
  // every path once OnBeforePrint was raised. The run is prepared afresh
  // (CheckPrintData) and, whatever happens, left on the page it stood on
  // (GoToPage with its preview copies filled) before OnAfterPrint, so the
  // preview and the next export show that page.
  void Print() override;
  // The same job into a PDF file (no printer needed), written as every file
  // is (WriteFileSafely): an earlier file stays unless the whole job is on
  // the disk, and a failure raises EZORError with the system's reason.
  void PrintToPdf(const QString& aFileName);
  // The same job on a printer set up elsewhere (the system print dialog):
  // its device and output file, and the pages, order and copies chosen
  // there; paper, orientation and resolution are the job's. Only the pages
  // of its page ranges print (all of the run without), last to first when
  // it asks for the last page first, each page drawing the labels and data
  // it has in the run; copies the device does not make itself are printed
  // by the job (its copy count is then set to 1), collated or each page
  // again in turn. A range reaching a page the run does not have is refused
  // before anything is printed (EZORError, as ExportPages refuses it).
  // Failures raise as in Print.
  void PrintOn(QPrinter& aPrinter);
  // What the last print run could not print as asked (a label's value its
  // code cannot encode), one line per label and item, "Label 7: Barcode003:
  // why". The run prints every other label and item regardless.
  const QStringList& PrintProblems() const { return fPrintProblems; }
  // Raised once at the end of every completed run, with PrintProblems
  // (empty when it had none), after the run's state is put back (lsPrint
  // cleared, OnAfterPrint raised); and once when a page export was written,
  // with ExportProblems, after its done notice. A host that shows them hears
  // of every print and export, whichever window started it, and can tell
  // that a later one left nothing blank.
  void SetOnPrintProblems(std::function<void(const QStringList&)> aEvent) { fOnPrintProblems = std::move(aEvent); }
  // The resolution the print loop chooses among a printer's: the entry
  // closest to 1200 x 1200 by the product of the two distances, the first
  // on ties; 1200 x 1200 for an empty list.
  static std::pair<std::int32_t, std::int32_t> ChooseResolution(
      const std::vector<std::pair<std::int32_t, std::int32_t>>& aResolutions);

  // ------------------------------------------------------------ background image

  // The background image of the label cell at the context's printer offsets
  // (DX, DY), when the background layer is visible and printed.
  void PrintBackImage(TKVNDraw& aDraw);
  // The background image on a screen canvas at the cell origin (DSX, DSY):
  // on the design surface when the layer is visible, in the preview also
  // when it is printed, in exports also when it is exported. False when
  // nothing was drawn (no layer, conditions not met, no image).
  bool DrawBackImage(TKVNCanvas& aCanvas, TKVNDraw& aDraw);
  // The background image as the surface reads it, read again when the
  // document asks for it (or until a reading finds a picture), decoded at
  // the size the label takes on paper at kPictureDpi through the picture
  // cache (the views draw a copy at the size they show it). An embedded
  // layer without bytes takes the file's picture in through
  // EmbedBackImage: its PNG bytes, or the file's own where the whole
  // picture cannot be decoded.
  QImage BackImage();
  // Stores the picture's bytes in the layer and marks the document modified.
  void EmbedBackImage(TKVNLayer& aLayer, const QByteArray& aBytes);

  // ------------------------------------------------------------ maps

  // Plans the tiles of a map picture of aWidth x aHeight pixels centred on
  // the coordinate texts and starts composing it (map_composer.h); returns
  // before any tile is fetched. A zoom outside 0..20, texts that are no
  // numbers and a picture beyond the caps (kvnmap::kMaxPixels, kMaxTiles)
  // raise here before anything changes. Everything that fails later (a
  // centre out of range, a map already being composed, a server's answer,
  // saving) cancels the document's pending map request, is shown to the
  // user and reaches OnComposeFailed; success raises OnComposeImage with the
  // picture's name in the mapping's FileName.
  void ComposeImage(const QString& aLatitud, const QString& aLongitud, std::int32_t aZoom, std::int32_t aWidth,
                    std::int32_t aHeight) override;
  // Raised after a map picture was composed and saved.
  void SetOnComposeImage(TNotifyEvent aEvent) { fOnComposeImage = std::move(aEvent); }
  const TNotifyEvent& OnComposeImage() const { return fOnComposeImage; }
  // Raised, after the message was shown, when a composition failed.
  using TComposeFailed = std::function<void(const QString& aMessage)>;
  void SetOnComposeFailed(TComposeFailed aEvent) { fOnComposeFailed = std::move(aEvent); }
  const TComposeFailed& OnComposeFailed() const { return fOnComposeFailed; }
  // The map dialog for an image of aWidth x aHeight pixels (the first
  // selected item's size when 0); the composed picture's file, or empty when
  // the user cancelled.
  virtual QString AskMapFile(std::int32_t aWidth, std::int32_t aHeight);

  // ------------------------------------------------------------ commands

  // Only in the drawing mode: the dimension-styles dialog, then every
  // dimension whose style changed is laid out again and the views repaint,
  // whatever the dialog answered.
  void EditDimStyles();
  // The user types a new symbol definition (a fresh GUID filled in) in the
  // JSON dialog; a definition the symbol class refuses is shown and not
  // added, one whose GUID the document holds is not added twice. Answers
  // whether a definition was added.
  bool AddSymbolDef();
  // The label-sheet dialog (labelling) or the drawing-sheet dialog
  // (flowchart, drawing); on OK the values are written back in one batch.
  // Nothing in the interactive mode.
  void EditProperties();
  // The layers dialog, which applies each change as it is made; then the
  // views repaint.
  void EditLayers();
  // The print preview of the sheet.
  void Preview();
  void EditSymbolDef() {}
  // The starting text of a new symbol definition: version 1, empty name and
  // category, a fresh GUID, millimetres, insertion point 0, no parts.
  static QString SymbolDefTemplate();

protected:
  // Shows a dialog modally; tests answer it instead.
  virtual int RunModal(QDialog& aDialog);
  // The picture file the user picks for an image made without a file name
  // (the document's image chooser); empty when cancelled.
  virtual QString AskImageFile();
  // The JSON dialog on aText; false when the user cancels.
  virtual bool EditJson(QString& aText);
  virtual void ShowMessage(const QString& aText);
  // The modal dimension-styles dialog; it applies each change to the styles
  // as it is made.
  virtual void RunDimStylesDialog();

private:
  // The print job: the run's preparation, the events and the state around
  // the print loop, which prints on the given printer, the printer of the
  // index, or into the PDF file when one is named; nothing more with none
  // of them.
  void RunPrintJob(std::int32_t aPrinterIndex, const QString& aPdfFile, QPrinter* aPrinter = nullptr);
  void RunPrintLoop(std::int32_t aPrinterIndex, const QString& aPdfFile, QPrinter* aPrinter,
                    const TKVNPrintedPages& aPages);
  // The picture of the background layer, decoded from its bytes or its file
  // (nothing when neither gives one); read again when they change.
  QImage DecodeBackImage(const TKVNLayer& aLayer);
  // What a reading of the background picture found: what it came from (the
  // layer's bytes, shared, or else its file), the digest of its content
  // (empty when there was none) and its own size. The pixels are the
  // picture cache's.
  struct TBackReading {
    QByteArray Bytes;
    QString File;
    QByteArray Content;  // the bytes, or the file's content as read
    QByteArray Digest;
    QSize Size;
    bool Read = false;
    bool Shown = false;  // the picture decoded
  };
  static TBackReading ReadBack(const QByteArray& aBytes, const QString& aFile);
  // The picture of aReading at the size the label takes on paper.
  QImage BackPicture(const TBackReading& aReading, const TKVNLayer& aLayer) const;
  // The background picture aPicture gives of the reading shown: read again
  // when the document asks for it (or until a reading finds a picture); an
  // embedded layer without bytes takes the file's picture in.
  QImage ShownBackImage(TKVNLayer& aLayer, const std::function<QImage(const TBackReading&)>& aPicture);
  // The background layer when its options contain all of aNeeded.
  TKVNLayer* BackLayer(TZOLayerOpts aNeeded) const;

  QStringList fLoadWarnings;
  QStringList fPrintProblems;
  QStringList fExportProblems;
  // Export workers, and what carries their news to this thread.
  class TExportMailbox;
  std::unique_ptr<TExportMailbox> fExportMailbox;
  struct TExportWorker {
    std::thread Thread;
    std::shared_ptr<std::atomic<bool>> Done;
  };
  std::vector<TExportWorker> fExports;
  std::shared_ptr<std::function<void(const QString&, int)>> fOnExportProgress;
  using TExportDone = std::function<void(const QString&, const QString&, const QStringList&)>;
  std::shared_ptr<TExportDone> fOnExportDone;
  // On this thread, when an export's news of its end arrives.
  void ExportEnded(const TExportDone& aDone, const QString& aFileName, const QString& aError,
                   const QStringList& aProblems);
  std::function<void(const QStringList&)> fOnPrintProblems;
  TNotifyEvent fOnComposeImage;
  TComposeFailed fOnComposeFailed;
  std::unique_ptr<TKVNMapComposer> fMapComposer;
  void ComposeEnded(const QString& aError);
  // The readings of the background picture, shared by every thread that
  // draws: the surface's and the print's.
  std::mutex fImageLock;
  TBackReading fBackShown;
  TBackReading fBackPrinted;
};
