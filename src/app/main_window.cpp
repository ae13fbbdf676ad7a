#include "app/main_window.h"

#include "app/app_data.h"
#include "app/application.h"
#include "app/inspector.h"
#include "app/item_dialogs.h"
#include "component/korvane.h"
#include "component/page_painter.h"
#include "document/data.h"
#include "document/dataset.h"
#include "document/mapping.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "document/settings.h"
#include "document/undo.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "editor/surface_core.h"
#include "foundation/errors.h"
#include "import/diagram_model.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QCloseEvent>
#include <QCursor>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kDocumentFilter = QStringLiteral("Ostrelle documents (*.eti)");
const QString kJsonFilter = QStringLiteral("JSON documents (*.json)");
const QString kCaption = QStringLiteral("Korvane FMX 3.2 LABEL EDITOR");

// The link opens this fixed address and nothing else: never a text the
// window shows or a document carries.
const char* const kProductPage = "https://www.gs1.org/standards/barcodes";

// The lines a message lists (about a screenful: a print's or an export's
// problems, an import's notes, a load's warnings); the rest are counted.
constexpr qsizetype kShownLines = 15;

QString ListedLines(const QStringList& aLines)
{
  QString text = aLines.mid(0, kShownLines).join(QLatin1Char('\n'));
  if (aLines.size() > kShownLines) text += QStringLiteral("\n\n\u2026and %1 more.").arg(aLines.size() - kShownLines);
  return text;
}

// The sample list loads a sample when the user picks one. A list view that
// takes the keyboard with no current row makes its first row current, and
// so would load that sample over the document open, unasked, whenever the
// window is active again (after any dialog) with the list holding the
// keyboard; once a document took the sample's place the list keeps no row
// until the user picks one.
class TSampleList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void focusInEvent(QFocusEvent* aEvent) override
  {
    if (currentRow() >= 0) return QListWidget::focusInEvent(aEvent);
    const QSignalBlocker block(this);
    QListWidget::focusInEvent(aEvent);
    setCurrentRow(-1);
  }
};

}  // namespace

template <class F>
void TFMainFMX::Guarded(F aOperation)
{
  try {
    aOperation();
  } catch (const std::exception& e) {
    ShowMessage(ErrorText(e));
  }
  UpdateCommands();
}

TFMainFMX::TFMainFMX(QWidget* aParent) : QMainWindow(aParent)
{
  resize(1024, 740);
  // One font in pixels for the window's controls, whatever the platform's
  // default: the layout is the same on every display.
  QFont ui(QStringLiteral("DejaVu Sans"));
  ui.setPixelSize(12);
  setFont(ui);

  // The client dataset: its records from the data folder when there are some.
  QString problem;
  fWines = appdata::CreateWines(appdata::DataFolder() + QStringLiteral("/wines.csv"), problem);
  fLabel = std::make_unique<TKorvaneFMX>();
  SetUpLabel();
  // A new drawing (geodata opened) starts from the document as set up here,
  // whatever the document open then.
  {
    QBuffer buffer(&fNewDocument);
    buffer.open(QIODevice::WriteOnly);
    fLabel->SaveToStream(buffer);
  }
  BuildCommands();

  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* middle = new QHBoxLayout();
  middle->setSpacing(0);
  outer->addLayout(middle, 1);

  auto* leftBar = new QWidget(central);
  leftBar->setObjectName(QStringLiteral("LeftBar"));
  leftBar->setFixedWidth(241);
  auto* leftLayout = new QVBoxLayout(leftBar);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  fInspector = new TKVNInspector(leftBar);
  fInspector->setObjectName(QStringLiteral("ZORInspector"));
  fInspector->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  leftLayout->addWidget(fInspector);
  middle->addWidget(leftBar);

  fEditor = new TKVNEditor(central);
  fEditor->setObjectName(QStringLiteral("ZOREditor"));
  middle->addWidget(fEditor, 1);

  auto* rightBar = new QWidget(central);
  rightBar->setObjectName(QStringLiteral("RightBar"));
  rightBar->setFixedWidth(90);
  BuildRightBar(rightBar);
  middle->addWidget(rightBar);

  auto* bottom = new QWidget(central);
  bottom->setObjectName(QStringLiteral("gridBottom"));
  bottom->setFixedHeight(140);
  BuildBottom(bottom);
  outer->addWidget(bottom);
  setCentralWidget(central);

  BuildToolbar();
  BuildMenus();

  fInspector->SetValueColor(0xFF000000);
  fInspector->SetSelColor(0x7F2A96FF);
  fInspector->SetKorvane(fLabel.get());
  connect(fInspector, &TKVNBaseInspector::EditFailed, this,
          [this](const QString& aText) { statusBar()->showMessage(aText, 10000); });
  connect(fEditor, &TKVNBaseEditor::DocumentChanged, fInspector, &TKVNBaseInspector::RefreshRows);
  // A modify tool says in the status bar what its next click does; the
  // prompt goes when the tool ends, leaving any other message alone.
  connect(fEditor, &TKVNBaseEditor::ToolPromptChanged, this, [this, shown = QString()](const QString& aPrompt) mutable {
    if (!aPrompt.isEmpty())
      statusBar()->showMessage(aPrompt);
    else if (!shown.isEmpty() && statusBar()->currentMessage() == shown)
      statusBar()->clearMessage();
    shown = aPrompt;
  });
  SetUpEditor();
  BuildItemEditing();

  if (!problem.isEmpty()) statusBar()->showMessage(problem);

  // The font list of the component; the first entry is chosen.
  fFontCombo->addItems(appdata::FontList());
  if (fFontCombo->count() > 0) fFontCombo->setCurrentIndex(0);

  MarkUnmodified(QString());
  FillSamples();
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());

  // Undo and Redo follow the history at once: the key of Undo pressed while
  // a text is typed in place ends that edit, which records the step the key
  // then undoes.
  fLabel->SetOnUndoRedoEvent([this](void*, bool, bool) { UpdateUndoCommands(); });
  // Undo, redo and the modified mark follow the document's state.
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, &TFMainFMX::UpdateCommands);
  poll->start(200);
  UpdateCommands();
}

TFMainFMX::~TFMainFMX()
{
  fLabel->SetOnUndoRedoEvent({});
  // The views detach before the document goes.
  fInspector->SetKorvane(nullptr);
  fEditor->SetKorvane(nullptr);
}

QString TFMainFMX::ProductPage() { return QString::fromLatin1(kProductPage); }

void TFMainFMX::SetUpLabel()
{
  TKorvaneFMX& lab = *fLabel;
  lab.BeginComponentLoad();
  TKVNMeasure* m = lab.Measure();
  m->SetRows(1);
  m->SetColumns(1);
  m->SetLabelType(TKorvaneType::ltRect);
  m->SetContinousPaper(true);
  m->SetLabelSizeMM(120, 90);
  m->SetPaperSizeMM(120, 90);
  m->SetPaperName(QStringLiteral("1"));
  m->SetLabelName(QStringLiteral("My label"));
  m->SetPlanNumber(1);
  m->SetDrawScale(1);
  lab.Mapping()->SetProvider(TZORMapProvider::mpOpenStreetMap);
  lab.Mapping()->SetZoom(1);
  lab.Mapping()->SetShowCenter(true);
  lab.Settings()->SetTermSize(1.5f);
  lab.Settings()->SetLinkGap(5);
  lab.SetOptions({TKorvaneOption::loUndoRedo});
  lab.SetImageFolder(appdata::ImageFolder());
  lab.SetLibraryFolder(appdata::LibraryFolder());
  lab.SetOnGetFontListEvent([](void*, QStringList& aList) { aList = appdata::FontList(); });
  lab.SetOnReadSymEvent([](void*, const QString& aFile, bool& aRead) { aRead = appdata::IsSymbolLibrary(aFile); });
  // Every print and page export that left labels blank, whichever window
  // started it (this one or the preview), is shown here.
  lab.SetOnPrintProblems([this](const QStringList& aProblems) { ShowPageProblems(aProblems); });
  appdata::LinkWines(lab, *fWines);
  lab.Loaded();
}

void TFMainFMX::SetUpEditor()
{
  TKVNEditor& ed = *fEditor;
  ed.SetSizeRef(6);
  ed.Rulers().SetVisible({TZORRulerView::rvLeft, TZORRulerView::rvTop, TZORRulerView::rvRight,
                          TZORRulerView::rvBottom});
  ed.Rulers().SetFont(QStringLiteral("Tahoma"), 9, false, false);
  ed.Rulers().SetSize(22);
  ed.Grid().SetIncX(10);
  ed.Grid().SetIncY(10);
  ed.SetMoveX(1);
  ed.SetMoveY(1);
  ed.SetMarginColor(0xFF828686);
  ed.SetLabelPosition(TZAKorvanePos::lbCenter);
  // Texts are edited in place on a double click, rich texts with their
  // toolbar.
  ed.SetOptions(kDefaultEditorOptions |
                TZOREditorOptions{TZOREditorOption::eoEditOnDblClick, TZOREditorOption::eoRichToolbar});
  ed.SetKorvane(fLabel.get());
}

// ------------------------------------------------------------ controls

QToolButton* TFMainFMX::Button(const QString& aName) const { return findChild<QToolButton*>(aName); }

QToolButton* TFMainFMX::AddButton(QWidget* aParent, const QString& aName, const QString& aCaption)
{
  auto* b = new QToolButton(aParent);
  b->setObjectName(aName);
  b->setText(aCaption);
  b->setToolTip(aCaption);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QAction* TFMainFMX::Command(const QString& aName) const { return findChild<QAction*>(aName); }

template <class F>
QAction* TFMainFMX::AddCommand(const QString& aName, const QString& aCaption, F aRun)
{
  auto* act = new QAction(aCaption, this);
  act->setObjectName(aName);
  connect(act, &QAction::triggered, this, [this, aRun] { Guarded(aRun); });
  // Held by the window as well as by its menu: the shortcut works whether
  // or not the menu bar is shown.
  addAction(act);
  return act;
}

QAction* TFMainFMX::AddTool(const QString& aName, const QString& aCaption, TZOREdAction aAction)
{
  return AddCommand(aName, aCaption, [this, aAction] { fLabel->SetAction(aAction); });
}

void TFMainFMX::Disable(QAction* aCommand, const QString& aWhy)
{
  aCommand->setEnabled(false);
  aCommand->setToolTip(aCommand->text() + QStringLiteral(" (") + aWhy + QStringLiteral(")"));
}

QToolButton* TFMainFMX::AddToolButton(QAction* aCommand, const QString& aBar)
{
  QToolBar* bar = findChild<QToolBar*>(aBar);
  QToolButton* b = AddButton(bar, aCommand->objectName(), aCommand->text());
  b->setDefaultAction(aCommand);
  bar->addWidget(b);
  return b;
}

void TFMainFMX::BuildCommands()
{
  using A = TZOREdAction;
  // The file commands.
  AddCommand(QStringLiteral("ButClear"), QStringLiteral("Clear"), [this] { ClearDocument(); })
      ->setShortcuts(QKeySequence::New);
  AddCommand(QStringLiteral("ButOpen"), QStringLiteral("Open file"), [this] { OpenDocument(); })
      ->setShortcuts(QKeySequence::Open);
  AddCommand(QStringLiteral("ButSave"), QStringLiteral("Save"), [this] { SaveDocument(); })
      ->setShortcuts(QKeySequence::Save);
  AddCommand(QStringLiteral("ButPrintPdf"), QStringLiteral("Print to PDF"), [this] { PrintToPdf(); });
  fPrint = AddCommand(QStringLiteral("ButPrint"), QStringLiteral("Print"), [this] { PrintDocument(); });
  fPrint->setShortcuts(QKeySequence::Print);
  if (QPrinterInfo::availablePrinterNames().isEmpty()) Disable(fPrint, QStringLiteral("no printer is installed"));
  // Platforms without a quit key of their own get the usual one.
  QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
  if (quitKeys.isEmpty()) quitKeys << QKeySequence(Qt::CTRL | Qt::Key_Q);
  AddCommand(QStringLiteral("ActQuit"), QStringLiteral("Quit"), [this] { close(); })->setShortcuts(quitKeys);
  // The document's dialogs and the print preview.
  AddCommand(QStringLiteral("ButPreview"), QStringLiteral("Preview"), [this] { fLabel->Preview(); });
  AddCommand(QStringLiteral("ButProp"), QStringLiteral("Label settings"), [this] { fLabel->EditProperties(); });
  // The layers dialog changes the document at once, with no undo step: an
  // option unticked and ticked again leaves the document as it was.
  AddCommand(QStringLiteral("ButLayers"), QStringLiteral("Layers"), [this] {
    fLabel->EditLayers();
    UnmarkWhenAsSaved();
  });
  // The dimension styles belong to drawings: the command is offered only
  // there (UpdateCommands).
  fDimStyles = AddCommand(QStringLiteral("MenuDimStyles"), QStringLiteral("Dimension styles"),
                          [this] { fLabel->EditDimStyles(); });
  AddCommand(QStringLiteral("MenuSymbolDef"), QStringLiteral("Symbol definition..."), [this] { fLabel->AddSymbolDef(); });

  // Undo and redo, with both usual redo keys whatever the platform lists
  // first.
  fUndo = AddCommand(QStringLiteral("ButUndo"), QStringLiteral("Undo"), [this] { UndoEdit(); });
  fUndo->setShortcuts(QKeySequence::Undo);
  fRedo = AddCommand(QStringLiteral("ButRedo"), QStringLiteral("Redo"), [this] { RedoEdit(); });
  QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
  for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
    if (!redoKeys.contains(k)) redoKeys << k;
  fRedo->setShortcuts(redoKeys);

  // Cut, copy, paste and delete of the selection, as the surface's keys do
  // them. The menu shows the standard keys, but the keys stay with the
  // surface (and with a text or an inspector field being typed into): each
  // shortcut acts only while the menu itself has the keyboard.
  const auto clip = [this](const char* aName, const char* aCaption, QKeySequence::StandardKey aKey, auto aRun) {
    auto* act = new QAction(QString::fromLatin1(aCaption), this);
    act->setObjectName(QString::fromLatin1(aName));
    act->setShortcuts(aKey);
    act->setShortcutContext(Qt::WidgetShortcut);
    connect(act, &QAction::triggered, this, [this, aRun] {
      // A text typed in place is written first, so the command acts on it.
      EndTextEdits();
      Guarded(aRun);
    });
    return act;
  };
  fCut = clip("ActCut", "Cut", QKeySequence::Cut, [this] { fLabel->CutSelection(); });
  fCopy = clip("ActCopy", "Copy", QKeySequence::Copy, [this] { fLabel->CopySelection(); });
  fPaste = clip("ActPaste", "Paste", QKeySequence::Paste, [this] { fLabel->PasteSelection(); });
  fDelete = clip("ActDelete", "Delete", QKeySequence::Delete, [this] { fLabel->DeleteSelection(); });

  // The creation tools of the toolbar.
  AddTool(QStringLiteral("ButRectangle"), QStringLiteral("Rectangle"), A::eaRectangle);
  AddTool(QStringLiteral("ButCircle"), QStringLiteral("Circle"), A::eaCirclePR);
  AddTool(QStringLiteral("ButLine"), QStringLiteral("Line"), A::eaLine);
  AddTool(QStringLiteral("ButText"), QStringLiteral("Text"), A::eaText);
  AddTool(QStringLiteral("ButParagraph"), QStringLiteral("Paragraph"), A::eaParagraph);
  AddTool(QStringLiteral("butRichText"), QStringLiteral("Rich Text"), A::eaRichText);
  AddTool(QStringLiteral("ButTable"), QStringLiteral("Table"), A::eaTable);
  AddTool(QStringLiteral("ButRanking"), QStringLiteral("Rank"), A::eaRank);
  AddTool(QStringLiteral("ButLevel"), QStringLiteral("Level"), A::eaLevel);
  AddTool(QStringLiteral("ButNutriscore"), QStringLiteral("Nutriscore"), A::eaNutriScore);
  AddTool(QStringLiteral("ButBarcode"), QStringLiteral("Barcode"), A::eaBarcode);
  // The symbol tool asks for its symbol in the symbol library browser.
  AddTool(QStringLiteral("ButSymbol"), QStringLiteral("Symbol"), A::eaSymbol);
  // A new poly-text gets its elements in the poly-text editor (BuildItemEditing).
  AddTool(QStringLiteral("ButPolytext"), QStringLiteral("Polytext"), A::eaPolyText);
  AddTool(QStringLiteral("ButBoxSizes"), QStringLiteral("Box sizes"), A::eaPackage);
  AddTool(QStringLiteral("ButImage"), QStringLiteral("Image"), A::eaImage);
  // The tools that change items already drawn. Their references are the
  // selection: each starts with none, so that neither the item just drawn
  // nor another tool's references is taken for one; chosen again, it starts
  // over without the references it had picked.
  const auto modifyTool = [this](const char* aName, const char* aCaption, TZOREdAction aAction) {
    AddCommand(QString::fromLatin1(aName), QString::fromLatin1(aCaption), [this, aAction] {
      fLabel->ClearSelection(true);
      fLabel->SetAction(aAction);
    });
  };
  modifyTool("ButTrim", "Trim", A::eaTrim);
  modifyTool("ButExtend", "Extend", A::eaExtend);
  modifyTool("ButJoin", "Join", A::eaJoin);
  modifyTool("ButEquidist", "Equidistant copy", A::eaEquidist);

  // The 2D codes, in the pop-up of their button and in the Insert menu.
  fPopupBarcode2D = new QMenu(QStringLiteral("Barcode 2D"), this);
  fPopupBarcode2D->setObjectName(QStringLiteral("PopupBarcode2D"));
  fPopupBarcode2D->addAction(AddTool(QStringLiteral("MenuDatamatrix"), QStringLiteral("Datamatrix"), A::eaDataMatrix));
  fPopupBarcode2D->addAction(AddTool(QStringLiteral("MenuPDF417"), QStringLiteral("PDF 417"), A::eaPDF417));
  fPopupBarcode2D->addAction(AddTool(QStringLiteral("MenuQR"), QStringLiteral("QR"), A::eaQRCode));
  auto* codes2D = new QAction(QStringLiteral("Barcode 2D"), this);
  codes2D->setObjectName(QStringLiteral("ButBarcode2D"));
  connect(codes2D, &QAction::triggered, this, [this] {
    const QToolButton* b = Button(QStringLiteral("ButBarcode2D"));
    fPopupBarcode2D->popup(b && b->isVisible() ? b->mapToGlobal(b->rect().bottomLeft()) : QCursor::pos());
  });

  // The tools the surface supports beyond the toolbar's.
  AddTool(QStringLiteral("MenuPoint"), QStringLiteral("Point"), A::eaPoint);
  AddTool(QStringLiteral("MenuArrowLine"), QStringLiteral("Arrow line"), A::eaArrowLine);
  AddTool(QStringLiteral("MenuPolyline"), QStringLiteral("Polyline"), A::eaPolyline);
  AddTool(QStringLiteral("MenuPolygon"), QStringLiteral("Polygon"), A::eaPolygon);
  AddTool(QStringLiteral("MenuBezier"), QStringLiteral("Bezier curve"), A::eaBezier);
  AddTool(QStringLiteral("MenuArc"), QStringLiteral("Arc (3 points)"), A::eaArc);
  AddTool(QStringLiteral("MenuEllipse"), QStringLiteral("Ellipse"), A::eaEllipse);
  AddTool(QStringLiteral("MenuCircle2P"), QStringLiteral("Circle (2 points)"), A::eaCircle2P);
  AddTool(QStringLiteral("MenuCircle3P"), QStringLiteral("Circle (3 points)"), A::eaCircle3P);
  AddTool(QStringLiteral("MenuSectorPR"), QStringLiteral("Sector (centre and radius)"), A::eaSectorPR);
  AddTool(QStringLiteral("MenuSector2P"), QStringLiteral("Sector (2 points)"), A::eaSector2P);
  AddTool(QStringLiteral("MenuSector3P"), QStringLiteral("Sector (3 points)"), A::eaSector3P);
  AddTool(QStringLiteral("MenuDim"), QStringLiteral("Linear dimension"), A::eaDim);
  AddTool(QStringLiteral("MenuDimAng"), QStringLiteral("Angular dimension"), A::eaDimAng);
  AddTool(QStringLiteral("MenuDimRad1"), QStringLiteral("Radius dimension"), A::eaDimRad1);
  AddTool(QStringLiteral("MenuDimRad2"), QStringLiteral("Radius dimension (outside)"), A::eaDimRad2);
  AddTool(QStringLiteral("MenuDimDia1"), QStringLiteral("Diameter dimension"), A::eaDimDia1);
  AddTool(QStringLiteral("MenuDimDia2"), QStringLiteral("Diameter dimension (outside)"), A::eaDimDia2);
  using F = TZORFlowType;
  const std::pair<F, const char*> flows[] = {
      {F::ftTerminator, "Terminator"}, {F::ftProcess, "Process"}, {F::ftDocument, "Document"},
      {F::ftMultiDocument, "Multiple documents"}, {F::ftDecision, "Decision"}, {F::ftData, "Data"},
      {F::ftDatabase, "Database"}, {F::ftPredefined, "Predefined process"}, {F::ftManualInput, "Manual input"},
      {F::ftManualOperation, "Manual operation"}, {F::ftPreparation, "Preparation"}, {F::ftEllipse, "Ellipse"},
      {F::ftStart, "Start"}, {F::ftStep, "Step"}, {F::ftEnd, "End"}};
  for (const auto& [type, caption] : flows)
    AddCommand(QStringLiteral("MenuFlow%1").arg(Ord(type)), QString::fromLatin1(caption),
               [this, type] { fLabel->FlowAction(type); });
  using L = TZOLinkType;
  const std::pair<L, const char*> links[] = {
      {L::ltDirLine, "Straight"}, {L::ltLeftRightTopBottom, "Elbow, across first"},
      {L::ltTopBottomLeftRight, "Elbow, down first"}, {L::ltStepLineTwoPto, "Steps"}, {L::ltArc, "Arc"},
      {L::ltCurve, "Curve"}, {L::ltPolyline, "Polyline"}, {L::ltRoundCorner, "Round corners"}};
  for (const auto& [type, caption] : links)
    AddCommand(QStringLiteral("MenuLink%1").arg(Ord(type)), QString::fromLatin1(caption),
               [this, type] { fLabel->LinkAction(type); });

  // The arrangement of the selection.
  fPopupAlign = new QMenu(QStringLiteral("Align"), this);
  fPopupAlign->setObjectName(QStringLiteral("PopupAlign"));
  auto alignItem = [this](const QString& aName, const QString& aCaption, TZORObjectAlign aAlign) {
    fPopupAlign->addAction(AddCommand(aName, aCaption, [this, aAlign] { fLabel->AlignObjects(aAlign); }));
  };
  alignItem(QStringLiteral("MenuAlignLeft"), QStringLiteral("Align - Left"), TZORObjectAlign::oaLeft);
  alignItem(QStringLiteral("MenuAlignRight"), QStringLiteral("Align - Right"), TZORObjectAlign::oaRight);
  alignItem(QStringLiteral("MenuAlignTop"), QStringLiteral("Align - Top"), TZORObjectAlign::oaTop);
  alignItem(QStringLiteral("MenuAlignBottom"), QStringLiteral("Align - Bottom"), TZORObjectAlign::oaBottom);
  auto* aligns = new QAction(QStringLiteral("Align"), this);
  aligns->setObjectName(QStringLiteral("ButAligns"));
  connect(aligns, &QAction::triggered, this, [this] {
    const QToolButton* b = Button(QStringLiteral("ButAligns"));
    fPopupAlign->popup(b && b->isVisible() ? b->mapToGlobal(b->rect().bottomLeft()) : QCursor::pos());
  });
  // The arrange bar's short captions are the buttons'; the menu spells
  // them out.
  const auto arrange = [this](const QString& aName, const QString& aButton, const QString& aMenu, auto aRun) {
    QAction* act = AddCommand(aName, aMenu, aRun);
    act->setIconText(aButton);
  };
  arrange(QStringLiteral("ButBringToFront"), QStringLiteral("Front"), QStringLiteral("Bring to front"),
          [this] { fLabel->BringToFront(); });
  arrange(QStringLiteral("ButSendToBack"), QStringLiteral("Back"), QStringLiteral("Send to back"),
          [this] { fLabel->SendToBack(); });
  arrange(QStringLiteral("ButSameWidth"), QStringLiteral("Same W"), QStringLiteral("Same width"),
          [this] { fLabel->SameWidth(); });
  arrange(QStringLiteral("ButSameHeight"), QStringLiteral("Same H"), QStringLiteral("Same height"),
          [this] { fLabel->SameHeight(); });
  arrange(QStringLiteral("ButSepVert"), QStringLiteral("Sep V"), QStringLiteral("Space vertically"),
          [this] { fLabel->SpaceVertical(static_cast<float>(fSpace->value())); });
  arrange(QStringLiteral("ButHorzSep"), QStringLiteral("Sep H"), QStringLiteral("Space horizontally"),
          [this] { fLabel->SpaceHorizontal(static_cast<float>(fSpace->value())); });
  AddCommand(QStringLiteral("butLeftSide"), QStringLiteral("Left Side"), [this] { AlignSide(0); });
  AddCommand(QStringLiteral("butTopSide"), QStringLiteral("Top Side"), [this] { AlignSide(1); });
  AddCommand(QStringLiteral("butRightSide"), QStringLiteral("Right Side"), [this] { AlignSide(2); });
  AddCommand(QStringLiteral("butBottomSide"), QStringLiteral("Bottom Side to Align"), [this] { AlignSide(3); });

  // The view: the surface's zoom steps.
  AddCommand(QStringLiteral("ActZoomIn"), QStringLiteral("Zoom in"), [this] { ZoomStep(+1); })
      ->setShortcuts(QKeySequence::ZoomIn);
  AddCommand(QStringLiteral("ActZoomOut"), QStringLiteral("Zoom out"), [this] { ZoomStep(-1); })
      ->setShortcuts(QKeySequence::ZoomOut);
  AddCommand(QStringLiteral("ActZoomFit"), QStringLiteral("Fit the label"),
             [this] { fEditor->SetZoom(TZORZoom::zmFitAll); });
}

void TFMainFMX::BuildToolbar()
{
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("TopBar"));
  bar->setMovable(false);
  bar->setFloatable(false);
  addToolBar(Qt::TopToolBarArea, bar);
  const auto buttons = [this](std::initializer_list<const char*> aNames) {
    for (const char* name : aNames) AddToolButton(Command(QString::fromLatin1(name)));
  };
  buttons({"ButClear", "ButOpen", "ButSave"});
  bar->addSeparator();
  buttons({"ButRectangle", "ButCircle", "ButLine", "ButText", "ButParagraph", "butRichText", "ButTable",
           "ButRanking", "ButLevel", "ButBarcode2D", "ButNutriscore", "ButBarcode", "ButSymbol", "ButPolytext",
           "ButBoxSizes", "ButImage"});
  bar->addSeparator();
  buttons({"ButAligns", "ButPreview", "ButProp", "ButLayers", "ButPrintPdf", "ButPrint"});
  bar->addSeparator();
  buttons({"ButUndo", "ButRedo"});

  // The modify tools on a row of their own: the first row is full.
  addToolBarBreak(Qt::TopToolBarArea);
  auto* modifyBar = new QToolBar(this);
  modifyBar->setObjectName(QStringLiteral("ModifyBar"));
  modifyBar->setMovable(false);
  modifyBar->setFloatable(false);
  addToolBar(Qt::TopToolBarArea, modifyBar);
  for (const char* name : {"ButTrim", "ButExtend", "ButJoin", "ButEquidist"})
    AddToolButton(Command(QString::fromLatin1(name)), modifyBar->objectName());

  // The font of the first layer, not shown.
  fFontCombo = new QComboBox(bar);
  fFontCombo->setObjectName(QStringLiteral("FontCombo"));
  fFontCombo->setVisible(false);
  fFontSize = new QDoubleSpinBox(bar);
  fFontSize->setObjectName(QStringLiteral("FontSize"));
  fFontSize->setDecimals(1);
  fFontSize->setValue(4);
  fFontSize->setVisible(false);
}

void TFMainFMX::BuildMenus()
{
  QMenuBar* bar = menuBar();
  const auto add = [this](QMenu* aMenu, std::initializer_list<const char*> aNames) {
    for (const char* name : aNames) {
      if (*name == '\0') aMenu->addSeparator();
      else aMenu->addAction(Command(QString::fromLatin1(name)));
    }
  };
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  add(file, {"ButClear", "ButOpen", "ButSave", "", "ButPrintPdf", "ButPrint", "", "ActQuit"});
  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  add(edit, {"ButUndo", "ButRedo", "", "ActCut", "ActCopy", "ActPaste", "ActDelete", "", "ButProp", "ButLayers",
             "MenuDimStyles", "MenuSymbolDef"});
  connect(edit, &QMenu::aboutToShow, this, &TFMainFMX::UpdateCommands);
  QMenu* insert = bar->addMenu(QStringLiteral("&Insert"));
  add(insert, {"ButRectangle", "ButCircle", "ButLine", "ButText", "ButParagraph", "butRichText", "ButTable",
               "ButRanking", "ButLevel"});
  insert->addMenu(fPopupBarcode2D);
  add(insert, {"ButNutriscore", "ButBarcode", "ButSymbol", "ButPolytext", "ButBoxSizes", "ButImage", "",
               "MenuPoint", "MenuArrowLine", "MenuPolyline", "MenuPolygon", "MenuBezier", "MenuArc", "MenuEllipse",
               "MenuCircle2P", "MenuCircle3P"});
  QMenu* sectors = insert->addMenu(QStringLiteral("Sector"));
  add(sectors, {"MenuSectorPR", "MenuSector2P", "MenuSector3P"});
  QMenu* dims = insert->addMenu(QStringLiteral("Dimension"));
  add(dims, {"MenuDim", "MenuDimAng", "MenuDimRad1", "MenuDimRad2", "MenuDimDia1", "MenuDimDia2"});
  QMenu* flows = insert->addMenu(QStringLiteral("Flowchart shape"));
  flows->setObjectName(QStringLiteral("MenuFlows"));
  QMenu* links = insert->addMenu(QStringLiteral("Connector"));
  links->setObjectName(QStringLiteral("MenuLinks"));
  for (QAction* act : findChildren<QAction*>()) {
    if (act->objectName().startsWith(QStringLiteral("MenuFlow"))) flows->addAction(act);
    if (act->objectName().startsWith(QStringLiteral("MenuLink"))) links->addAction(act);
  }
  QMenu* modify = bar->addMenu(QStringLiteral("&Modify"));
  add(modify, {"ButTrim", "ButExtend", "ButJoin", "ButEquidist"});
  QMenu* arrange = bar->addMenu(QStringLiteral("&Arrange"));
  arrange->addMenu(fPopupAlign);
  add(arrange, {"ButBringToFront", "ButSendToBack", "", "ButSameWidth", "ButSameHeight", "ButSepVert", "ButHorzSep",
                "", "butLeftSide", "butTopSide", "butRightSide", "butBottomSide"});
  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  add(view, {"ActZoomIn", "ActZoomOut", "ActZoomFit", "", "ButPreview"});
}

void TFMainFMX::BuildRightBar(QWidget* aBar)
{
  auto* layout = new QVBoxLayout(aBar);
  layout->setContentsMargins(6, 6, 6, 6);
  auto button = [&](const char* aName) {
    QAction* act = Command(QString::fromLatin1(aName));
    const QString caption = act->iconText();
    QToolButton* b = AddButton(aBar, act->objectName(), caption);
    b->setDefaultAction(act);
    b->setFixedSize(78, 32);
    // A caption wider than the bar is wrapped at its spaces, as many lines
    // as it takes, rather than being cut off at both ends. The button shows
    // the action's icon text; the menu keeps the caption on one line.
    const QFontMetrics metrics(b->font());
    const int room = b->width() - 8;
    if (metrics.horizontalAdvance(caption) > room) {
      QStringList lines;
      for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= room)
          lines.last() += QLatin1Char(' ') + word;
        else
          lines.append(word);
      }
      act->setIconText(lines.join(QLatin1Char('\n')));
      act->setToolTip(caption);
      b->setFixedHeight(std::max(32, static_cast<int>(lines.size()) * metrics.lineSpacing() + 8));
    }
    layout->addWidget(b);
  };
  for (const char* name : {"ButBringToFront", "ButSendToBack", "ButSameWidth", "ButSameHeight", "ButSepVert", "ButHorzSep"})
    button(name);
  auto* caption = new QLabel(QStringLiteral("Space"), aBar);
  caption->setAlignment(Qt::AlignCenter);
  layout->addWidget(caption);
  fSpace = new QDoubleSpinBox(aBar);
  fSpace->setObjectName(QStringLiteral("Space"));
  fSpace->setDecimals(2);
  fSpace->setRange(-1, 1000);
  fSpace->setValue(2);
  fSpace->setAlignment(Qt::AlignCenter);
  QFont big = fSpace->font();
  big.setPixelSize(16);
  fSpace->setFont(big);
  layout->addWidget(fSpace);
  for (const char* name : {"butLeftSide", "butTopSide", "butRightSide", "butBottomSide"}) button(name);
  layout->addStretch(1);
}

void TFMainFMX::BuildBottom(QWidget* aBottom)
{
  auto* grid = new QGridLayout(aBottom);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setColumnMinimumWidth(0, 240);
  grid->setColumnStretch(1, 62);
  grid->setColumnStretch(2, 38);

  fListLabels = new TSampleList(aBottom);
  fListLabels->setObjectName(QStringLiteral("ListLabels"));
  fListLabels->setFixedWidth(240);
  grid->addWidget(fListLabels, 0, 0, 4, 1);

  fMemInfo = new QPlainTextEdit(aBottom);
  fMemInfo->setObjectName(QStringLiteral("MemInfo"));
  fMemInfo->setReadOnly(true);
  fMemInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont memo = fMemInfo->font();
  memo.setPixelSize(14);
  fMemInfo->setFont(memo);
  grid->addWidget(fMemInfo, 0, 1, 4, 1);

  fLabelMode = new QLabel(QStringLiteral("TZOLabel.EditorMode := emLabelling;"), aBottom);
  fLabelMode->setObjectName(QStringLiteral("LabelMode"));
  QFont mono(QStringLiteral("Courier New"));
  mono.setPixelSize(16);
  fLabelMode->setFont(mono);
  fLabelMode->setStyleSheet(QStringLiteral("color: #696969"));
  fLabelMode->setAlignment(Qt::AlignCenter);
  grid->addWidget(fLabelMode, 1, 2);

  fLinkVorlet = new QLabel(aBottom);
  fLinkVorlet->setObjectName(QStringLiteral("LinkVorlet"));
  fLinkVorlet->setText(QStringLiteral("<a href=\"%1\" style=\"color: teal\">%1</a>").arg(ProductPage()));
  fLinkVorlet->setTextFormat(Qt::RichText);
  fLinkVorlet->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  fLinkVorlet->setOpenExternalLinks(false);
  fLinkVorlet->setCursor(Qt::PointingHandCursor);
  fLinkVorlet->setAlignment(Qt::AlignCenter);
  QFont link = fLinkVorlet->font();
  link.setPixelSize(16);
  fLinkVorlet->setFont(link);
  // Whatever the label's text says, the link goes to the one fixed page.
  connect(fLinkVorlet, &QLabel::linkActivated, this,
          [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kProductPage))); });
  grid->addWidget(fLinkVorlet, 2, 2);
}

void TFMainFMX::FillSamples()
{
  {
    const QSignalBlocker block(fListLabels);
    fListLabels->clear();
    for (const auto& s : appdata::Samples()) fListLabels->addItem(s.File);
    fListLabels->setCurrentRow(0);
  }
  connect(fListLabels, &QListWidget::currentRowChanged, this, &TFMainFMX::LoadSample);
  // The first sample takes the place of the document set up a moment ago,
  // which holds nothing of the user's: there is nothing to ask about, and
  // the window, still being made, could not ask through its own dialogs.
  if (fListLabels->currentRow() == 0) ShowSample(0);
}

// ------------------------------------------------------------ commands

void TFMainFMX::LoadSample()
{
  const int row = fListLabels->currentRow();
  if (row < 0 || row >= static_cast<int>(appdata::Samples().size())) return;
  if (row != fSampleRow && !MayDropDocument()) {
    // The list goes back to the sample still shown, now and again once the
    // click that chose the row is done: the list selects the row it was
    // pressed on after telling of it.
    const auto back = [this] {
      const QSignalBlocker block(fListLabels);
      fListLabels->setCurrentRow(fSampleRow);
    };
    back();
    QTimer::singleShot(0, this, back);
    return;
  }
  ShowSample(row);
}

void TFMainFMX::ShowSample(int aRow)
{
  fSampleRow = aRow;
  const appdata::TSample& sample = appdata::Samples()[static_cast<std::size_t>(aRow)];
  // The description is the chosen entry's, whether or not its file loads.
  fMemInfo->setPlainText(sample.Description);
  const QString path = appdata::SampleFolder() + QLatin1Char('/') + sample.File;
  if (!QFileInfo::exists(path)) {
    statusBar()->showMessage(QStringLiteral("The sample document \"%1\" was not found.").arg(path));
    return;
  }
  QByteArray read;
  try {
    fLabel->LoadFromFile(path, read);
  } catch (const EZORError& e) {
    statusBar()->showMessage(e.Message());
    return;
  }
  TakeNewDocument(path, read);
  statusBar()->clearMessage();
}

void TFMainFMX::ClearDocument()
{
  if (!MayDropDocument()) return;
  fLabel->Clear({TZORClear::cleAll}, true);
  TakeNewDocument(QString());
  ForgetSample();
}

void TFMainFMX::ForgetSample()
{
  // The list and the description show the sample being edited, and no
  // longer once another document takes its place; choosing the sample
  // again loads it again.
  const QSignalBlocker block(fListLabels);
  fListLabels->setCurrentRow(-1);
  fSampleRow = -1;
  fMemInfo->clear();
}

void TFMainFMX::OpenDocument()
{
  if (!MayDropDocument()) return;
  const QString file = AskOpenFile();
  if (file.isEmpty()) return;
  // Diagram texts and GML or GPX geodata go to the document's import, which
  // reads the file once: each becomes a new drawing made from the window's
  // new document (nothing of the open one), geodata over a map picture the
  // component composes. A file that yields nothing, or that
  // cannot be read, leaves the document as it was. Every note of the
  // reading is shown with its line.
  if (TKVNBaseLabel::IsImportFile(file)) {
    Guarded([&] {
      const TZORImportResult import = fLabel->ImportFile(file, fLabel->Mapping()->Provider(),
                                                         TZORGMLMapTarget::gmtLayerBackground, fNewDocument);
      QStringList notes;
      for (const TZORDiagramDiagnostic& d : import.Notes) notes << DiagnosticMessage(d);
      const QString name = QDir::toNativeSeparators(file);
      if (!import.Drawn) {
        ShowMessage(QStringLiteral("No drawing was made from %1; the document is unchanged.\n\n%2")
                        .arg(name, ListedLines(notes)));
        return;
      }
      // A drawing in place of the document is a new, unsaved document: Save
      // asks for its name.
      if (import.Replaced) {
        TakeNewDocument(QString());
        ForgetSample();
        // Read from no document file and written to none, the drawing has
        // no form on disk to come back to: no undo, redo or layers session
        // takes its mark away before it is saved.
        fSavedForm.Forget();
      }
      fModified = true;
      setWindowModified(true);
      if (!notes.isEmpty())
        ShowMessage(QStringLiteral("%1 was drawn; some lines were not:\n\n%2").arg(name, ListedLines(notes)));
    });
    return;
  }
  Guarded([&] {
    QByteArray read;
    fLabel->LoadFromFile(file, read);
    TakeNewDocument(file, read);
    ForgetSample();
    if (!fLabel->LoadWarnings().isEmpty()) ShowMessage(ListedLines(fLabel->LoadWarnings()));
  });
}

bool TFMainFMX::SaveDocument()
{
  const QString file = AskSaveFile();
  if (file.isEmpty()) return false;
  const bool json = QFileInfo(file).suffix().compare(QStringLiteral("json"), Qt::CaseInsensitive) == 0;
  bool saved = false;
  Guarded([&] {
    fLabel->SaveToFile(file, json ? TZORExt::lfJSON : TZORExt::lfBin);
    saved = true;
    MarkUnmodified(file);
    statusBar()->showMessage(QStringLiteral("Saved to %1").arg(QDir::toNativeSeparators(file)), 5000);
  });
  return saved;
}

void TFMainFMX::PrintToPdf()
{
  const QString file = AskPdfFile();
  if (file.isEmpty()) return;
  Guarded([&] {
    fLabel->PrintToPdf(file);
    const QString printed = QStringLiteral("Printed to %1").arg(QDir::toNativeSeparators(file));
    // The problems were shown as the run ended; the status keeps their count.
    if (fLabel->PrintProblems().isEmpty()) {
      statusBar()->showMessage(printed, 10000);
    } else {
      fProblemsNote = printed + QStringLiteral("; ") + PageProblemsSummary(fLabel->PrintProblems()) + QLatin1Char('.');
      statusBar()->showMessage(fProblemsNote);
    }
  });
}

void TFMainFMX::ShowPageProblems(const QStringList& aProblems)
{
  // A later print or export without problems takes the count of an
  // earlier one away, and leaves any other message alone.
  if (aProblems.isEmpty()) {
    if (!fProblemsNote.isEmpty() && statusBar()->currentMessage() == fProblemsNote) statusBar()->clearMessage();
    fProblemsNote.clear();
    return;
  }
  const QString summary = PageProblemsSummary(aProblems);
  fProblemsNote = summary + QLatin1Char('.');
  statusBar()->showMessage(fProblemsNote);
  ShowMessage(summary + QStringLiteral(":\n\n") + ListedLines(aProblems));
}

void TFMainFMX::PrintDocument()
{
  const QStringList printers = QPrinterInfo::availablePrinterNames();
  if (printers.isEmpty()) return;
  const QString chosen = AskPrinter(printers);
  const int index = static_cast<int>(printers.indexOf(chosen));
  if (index < 0) return;
  Guarded([&] {
    fLabel->PrintInfo()->SetPrinterIndex(index);
    fLabel->PrintInfo()->SetPrinterName(chosen);
    fLabel->Print();
  });
}

// The document ends a text being typed in place, on the surface or in the
// inspector, before its history moves (noHistoryStep): its edit becomes the
// step undone, or is kept before a redo.
void TFMainFMX::UndoEdit()
{
  Guarded([&] {
    fLabel->Undo();
    UnmarkWhenAsSaved();
  });
}

void TFMainFMX::RedoEdit()
{
  Guarded([&] {
    fLabel->Redo();
    UnmarkWhenAsSaved();
  });
}

void TFMainFMX::EndTextEdits()
{
  if (fEditor) fEditor->BackEditor()->EndTextEditing();
  if (fInspector) fInspector->EndEditing();
}

void TFMainFMX::AlignSide(int aSide)
{
  if (!fEditor->Rulers().ShowAlign()) {
    ShowMessage(QStringLiteral("You need to enable \"Show align lines\" in the editor properties."));
    return;
  }
  switch (aSide) {
    case 0: fEditor->AlignSelectedLeft(); break;
    case 1: fEditor->AlignSelectedTop(); break;
    case 2: fEditor->AlignSelectedRight(); break;
    default: fEditor->AlignSelectedBottom(); break;
  }
}

void TFMainFMX::ZoomStep(int aDirection)
{
  // From the scale shown, which a fitting zoom may have set between steps.
  const float now = fEditor->ZScale();
  constexpr float kSame = 1e-3f;
  TZORZoom to = fEditor->Zoom();
  for (int i = 0; i <= Ord(TZORZoom::zm500); ++i) {
    const auto z = static_cast<TZORZoom>(i);
    const float f = surface::ZoomFactor(z);
    if (aDirection > 0 && f > now + kSame) {
      to = z;
      break;
    }
    if (aDirection < 0 && f < now - kSame) to = z;
  }
  fEditor->SetZoom(to);
}

void TFMainFMX::UpdateUndoCommands()
{
  // A text typed in place is a step to undo before it has ended: Undo ends
  // it first.
  const bool typed = fEditor != nullptr && fEditor->BackEditor()->TextEditChanged();
  if (fUndo) fUndo->setEnabled(!fLabel->IsUndoEmpty() || typed);
  if (fRedo) fRedo->setEnabled(!fLabel->IsRedoEmpty());
}

void TFMainFMX::UpdateCommands()
{
  UpdateUndoCommands();
  if (fDimStyles) fDimStyles->setEnabled(fLabel->EditorMode() == TZOREditorMode::emDrawing);
  if (fCut) {
    const bool selected = fLabel->SelectionCount() > 0;
    const bool editable = fLabel->Editable();
    fCut->setEnabled(selected && editable);
    fCopy->setEnabled(selected);
    fPaste->setEnabled(editable && !TKVNBaseLabel::HoldsNoItems(fLabel->ClipboardStream()));
    fDelete->setEnabled(selected && editable);
  }
  IsDocumentModified();
}

// ------------------------------------------------------------ unsaved work

bool TFMainFMX::IsDocumentModified()
{
  const bool now = fLabel->Modified() || fLabel->States().Contains(TKorvaneState::lsModified) ||
                   fLabel->UndoStack().size() != fCleanUndo || fLabel->RedoStack().size() != fCleanRedo;
  const bool modified = fModified || now;
  // What an open inspector editor has sent, or a text typed in place, is
  // shown, but kept only once the editor or the edit closes: Esc, or typing
  // that ends as the text was, takes it all back.
  const bool typing = fEditor != nullptr && fEditor->BackEditor()->EditedItem() != nullptr;
  if ((fInspector == nullptr || !fInspector->Editing()) && !typing) fModified = modified;
  setWindowModified(modified);
  return modified;
}

void TFMainFMX::MarkUnmodified(const QString& aFileName, const QByteArray& aRead)
{
  ClearMarks();
  // The pictures the first drawing embeds belong to the document as it was
  // read: a look at it is no change.
  const bool picturesTaken = fLabel->ReadPictures();
  // A binary file just opened, in which the read met nothing the document
  // writes otherwise, is its own form: kept as read, it costs no writing of
  // the document (DiffersFromSaved). Where the read did, or the pictures
  // read changed a record, the form is written now, once, rather than
  // worked out again from the file at the first check.
  if (aRead.isEmpty() || picturesTaken)
    fSavedForm.Record(*fLabel);
  else
    fSavedForm.RecordRead(aRead);
  fFileName = aFileName;
  UpdateTitle();
}

void TFMainFMX::ClearMarks()
{
  fLabel->SetModified(false);
  // The document's record of unsaved change ends with the save or load.
  fLabel->ExcludeState(TKorvaneState::lsModified);
  fCleanUndo = fLabel->UndoStack().size();
  fCleanRedo = fLabel->RedoStack().size();
  fCleanStep = HistoryStep();
  fModified = false;
}

std::optional<std::int32_t> TFMainFMX::HistoryStep() const
{
  const TKVNCmdStack& undo = fLabel->UndoStack();
  if (undo.empty()) return std::nullopt;
  return undo.back()->UndRedID();
}

bool TFMainFMX::DiffersFromSaved()
{
  // A look is no change: the pictures a drawing would embed are read first.
  fLabel->ReadPictures();
  if (!fSavedForm.Differs(*fLabel)) return false;
  if (!fSavedForm.AsRead()) return true;
  // The form kept is the file as the open read it, which the document as
  // loaded need not write again byte for byte (a file of an older writer,
  // ids the load renumbered, pictures read since). What it wrote once
  // loaded is worked out once, from those bytes, in a document of its own
  // that reads pictures from the same folders, and compared with instead.
  TKorvaneFMX loaded;
  loaded.SetOptions(fLabel->Options());
  loaded.SetImageFolder(fLabel->ImageFolder());
  loaded.SetLibraryFolder(fLabel->LibraryFolder());
  try {
    loaded.LoadDocument(fSavedForm.Bytes(), TZORExt::lfBin, fFileName);
  } catch (const EZORError&) {
    // Not readable again (the folders changed since?): nothing to compare
    // with, so the document counts as changed.
    fSavedForm.Forget();
    return true;
  }
  loaded.SetDocumentFolder(fLabel->DocumentFolder());
  loaded.ReadPictures();
  fSavedForm.Record(loaded);
  return fSavedForm.Differs(*fLabel);
}

void TFMainFMX::UnmarkWhenAsSaved()
{
  // Only where the history stands as it stood at the last load or save can
  // the steps since have come back to that document: there, what a save
  // would write decides, at the cost of one check. Elsewhere the marks stay
  // (a step and another taking it back by hand are still unsaved work).
  if (!IsDocumentModified() || HistoryStep() != fCleanStep || DiffersFromSaved()) return;
  ClearMarks();
  setWindowModified(false);
}

void TFMainFMX::TakeNewDocument(const QString& aFileName, const QByteArray& aRead)
{
  // A tool step under way (points picked, a symbol chosen) belonged to the
  // document before: the next click must not finish it in this one.
  fLabel->ResetAction();
  MarkUnmodified(aFileName, aRead);
}

void TFMainFMX::UpdateTitle()
{
  setWindowFilePath(fFileName);
  const QString name = fFileName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(fFileName).fileName();
  // "[*]" is where Qt shows the modified mark.
  setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, kCaption));
  setWindowModified(fModified);
}

bool TFMainFMX::MayDropDocument()
{
  // Whichever road drops the document, a text being typed is ended first:
  // its typing is one step of unsaved work like any other.
  EndTextEdits();
  if (!IsDocumentModified()) {
    // The marks are kept by the commands; the document's content is the
    // net under them: what a save would write now, against what the last
    // load or save wrote. A change that forgot its mark is asked about,
    // and the title shows it from now on.
    if (!DiffersFromSaved()) return true;
    fModified = true;
    setWindowModified(true);
  }
  switch (AskSaveChanges()) {
    case QMessageBox::Save: return SaveDocument();
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

void TFMainFMX::closeEvent(QCloseEvent* aEvent)
{
  if (MayDropDocument())
    aEvent->accept();
  else
    aEvent->ignore();
}

// ------------------------------------------------------------ dialogs

QString TFMainFMX::AskOpenFile()
{
  const QString diagrams = QStringLiteral("Diagram texts (%1)").arg(DiagramFileNamePatterns().join(QLatin1Char(' ')));
  return QFileDialog::getOpenFileName(this, QStringLiteral("Open file"), QString(),
                                      kDocumentFilter + QStringLiteral(";;") + kJsonFilter + QStringLiteral(";;") +
                                          diagrams + QStringLiteral(";;Geodata (*.gml *.gpx)"));
}

QString TFMainFMX::AskSaveFile()
{
  QFileDialog dialog(this, QStringLiteral("Save"), QString(), kDocumentFilter + QStringLiteral(";;") + kJsonFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (!fFileName.isEmpty()) dialog.selectFile(fFileName);
  dialog.setDefaultSuffix(QStringLiteral("eti"));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& aFilter) {
    dialog.setDefaultSuffix(aFilter == kJsonFilter ? QStringLiteral("json") : QStringLiteral("eti"));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString TFMainFMX::AskPdfFile()
{
  QFileDialog dialog(this, QStringLiteral("Print to PDF"), QString(), QStringLiteral("PDF files (*.pdf)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString TFMainFMX::AskPrinter(const QStringList& aPrinters)
{
  bool ok = false;
  const QString def = QPrinterInfo::defaultPrinterName();
  const QString chosen = QInputDialog::getItem(this, QStringLiteral("Print"), QStringLiteral("Printer"), aPrinters,
                                               std::max<qsizetype>(0, aPrinters.indexOf(def)), false, &ok);
  return ok ? chosen : QString();
}

void TFMainFMX::ShowMessage(const QString& aText) { QMessageBox::information(this, kCaption, aText); }

int TFMainFMX::AskSaveChanges()
{
  const QString name = fFileName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(fFileName).fileName();
  QMessageBox box(QMessageBox::Warning, kCaption,
                  QStringLiteral("The document \"%1\" has unsaved changes.").arg(name),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setObjectName(QStringLiteral("AskSaveChanges"));
  box.setInformativeText(QStringLiteral("Do you want to save them before they are lost?"));
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  return box.exec();
}

// ------------------------------------------------------------ item editors

void TFMainFMX::BuildItemEditing()
{
  QAction* edit = AddCommand(QStringLiteral("ActEditItem"), QStringLiteral("Edit Item\u2026"), [this] {
    if (itemdlg::EditSelectedItem(*fLabel, this)) fInspector->RefreshRows();
  });
  const auto update = [this, edit] {
    edit->setEnabled(fLabel->SelectionCount() == 1 && itemdlg::HasEditor(fLabel->Select()));
  };
  for (QMenu* menu : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
    if (menu->title() == QStringLiteral("&Edit")) {
      menu->addSeparator();
      menu->addAction(edit);
      connect(menu, &QMenu::aboutToShow, this, update);
    }
  update();
  new itemdlg::TCreationWatch(*fLabel, fEditor->BackEditor());
}
