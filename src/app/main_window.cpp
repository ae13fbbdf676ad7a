#include "app/main_window.h"

#include "app/app_data.h"
#include "app/inspector.h"
#include "component/korvane.h"
#include "document/data.h"
#include "document/dataset.h"
#include "document/mapping.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "document/settings.h"
#include "editor/editor.h"
#include "foundation/errors.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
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

const QString kDocumentFilter = QStringLiteral("VORLET Documents (*.eti)");
const QString kJsonFilter = QStringLiteral("JSON documents (*.json)");
const QString kNotYet = QStringLiteral("Not available in this version");

// The link opens this fixed address and nothing else: never a text the
// window shows or a document carries.
const char* const kProductPage = "https://www.gs1.org/standards/barcodes";

}  // namespace

template <class F>
void TFMainFMX::Guarded(F aOperation)
{
  try {
    aOperation();
  } catch (const EZORError& e) {
    ShowMessage(e.Message());
  } catch (const std::exception& e) {
    ShowMessage(QString::fromLocal8Bit(e.what()));
  }
  UpdateCommands();
}

TFMainFMX::TFMainFMX(QWidget* aParent) : QMainWindow(aParent)
{
  setWindowTitle(QStringLiteral("Korvane FMX 3.2 LABEL EDITOR"));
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

  fInspector->SetValueColor(0xFF000000);
  fInspector->SetSelColor(0x7F2A96FF);
  fInspector->SetKorvane(fLabel.get());
  connect(fInspector, &TKVNBaseInspector::EditFailed, this,
          [this](const QString& aText) { statusBar()->showMessage(aText, 10000); });
  connect(fEditor, &TKVNBaseEditor::DocumentChanged, fInspector, &TKVNBaseInspector::RefreshRows);
  SetUpEditor();

  if (!problem.isEmpty()) statusBar()->showMessage(problem);

  // The font list of the component; the first entry is chosen.
  fFontCombo->addItems(appdata::FontList());
  if (fFontCombo->count() > 0) fFontCombo->setCurrentIndex(0);

  FillSamples();
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());

  // Undo, redo and print follow the document's state.
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, &TFMainFMX::UpdateCommands);
  poll->start(200);
  UpdateCommands();
}

TFMainFMX::~TFMainFMX()
{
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
  ed.SetOptions(kDefaultEditorOptions);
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

QToolButton* TFMainFMX::AddTool(const QString& aName, const QString& aCaption, TZOREdAction aAction)
{
  QToolBar* bar = findChild<QToolBar*>(QStringLiteral("TopBar"));
  QToolButton* b = AddButton(bar, aName, aCaption);
  bar->addWidget(b);
  connect(b, &QToolButton::clicked, this,
          [this, aAction] { Guarded([&] { fLabel->SetAction(aAction); }); });
  return b;
}

void TFMainFMX::Disable(QToolButton* aButton, const QString& aWhy)
{
  aButton->setEnabled(false);
  aButton->setToolTip(aButton->text() + QStringLiteral(" (") + aWhy + QStringLiteral(")"));
}

void TFMainFMX::BuildToolbar()
{
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("TopBar"));
  bar->setMovable(false);
  bar->setFloatable(false);
  addToolBar(Qt::TopToolBarArea, bar);

  auto command = [&](const QString& aName, const QString& aCaption) {
    QToolButton* b = AddButton(bar, aName, aCaption);
    bar->addWidget(b);
    return b;
  };

  connect(command(QStringLiteral("ButClear"), QStringLiteral("Clear")), &QToolButton::clicked, this,
          [this] { Guarded([&] { fLabel->Clear({TZORClear::cleAll}, true); }); });
  connect(command(QStringLiteral("ButOpen"), QStringLiteral("Open file")), &QToolButton::clicked, this,
          &TFMainFMX::OpenDocument);
  connect(command(QStringLiteral("ButSave"), QStringLiteral("Save")), &QToolButton::clicked, this,
          &TFMainFMX::SaveDocument);
  bar->addSeparator();

  using A = TZOREdAction;
  AddTool(QStringLiteral("ButRectangle"), QStringLiteral("Rectangle"), A::eaRectangle);
  AddTool(QStringLiteral("ButCircle"), QStringLiteral("Circle"), A::eaCirclePR);
  AddTool(QStringLiteral("ButLine"), QStringLiteral("Line"), A::eaLine);
  AddTool(QStringLiteral("ButText"), QStringLiteral("Text"), A::eaText);
  AddTool(QStringLiteral("ButParagraph"), QStringLiteral("Paragraph"), A::eaParagraph);
  AddTool(QStringLiteral("butRichText"), QStringLiteral("Rich Text"), A::eaRichText);
  AddTool(QStringLiteral("ButTable"), QStringLiteral("Table"), A::eaTable);
  AddTool(QStringLiteral("ButRanking"), QStringLiteral("Rank"), A::eaRank);
  AddTool(QStringLiteral("ButLevel"), QStringLiteral("Level"), A::eaLevel);

  fPopupBarcode2D = new QMenu(this);
  fPopupBarcode2D->setObjectName(QStringLiteral("PopupBarcode2D"));
  auto menuTool = [this](QMenu* aMenu, const QString& aName, const QString& aCaption, A aAction) {
    QAction* act = aMenu->addAction(aCaption);
    act->setObjectName(aName);
    connect(act, &QAction::triggered, this, [this, aAction] { Guarded([&] { fLabel->SetAction(aAction); }); });
  };
  menuTool(fPopupBarcode2D, QStringLiteral("MenuDatamatrix"), QStringLiteral("Datamatrix"), A::eaDataMatrix);
  menuTool(fPopupBarcode2D, QStringLiteral("MenuPDF417"), QStringLiteral("PDF 417"), A::eaPDF417);
  menuTool(fPopupBarcode2D, QStringLiteral("MenuQR"), QStringLiteral("QR"), A::eaQRCode);
  QToolButton* codes2D = command(QStringLiteral("ButBarcode2D"), QStringLiteral("Barcode 2D"));
  connect(codes2D, &QToolButton::clicked, this,
          [this, codes2D] { fPopupBarcode2D->popup(codes2D->mapToGlobal(codes2D->rect().bottomLeft())); });
  // The component cannot create codes yet.
  Disable(codes2D, kNotYet);

  AddTool(QStringLiteral("ButNutriscore"), QStringLiteral("Nutriscore"), A::eaNutriScore);
  Disable(AddTool(QStringLiteral("ButBarcode"), QStringLiteral("Barcode"), A::eaBarcode), kNotYet);
  // The symbol tool needs the symbol library browser, the image tool the
  // component's picture dialog: neither is part of the program yet.
  Disable(AddTool(QStringLiteral("ButSymbol"), QStringLiteral("Symbol"), A::eaSymbol), kNotYet);
  // Poly-text items cannot be drawn yet.
  Disable(AddTool(QStringLiteral("ButPolytext"), QStringLiteral("Polytext"), A::eaPolyText), kNotYet);
  AddTool(QStringLiteral("ButBoxSizes"), QStringLiteral("Box sizes"), A::eaPackage);
  Disable(AddTool(QStringLiteral("ButImage"), QStringLiteral("Image"), A::eaImage), kNotYet);
  bar->addSeparator();

  fPopupAlign = new QMenu(this);
  fPopupAlign->setObjectName(QStringLiteral("PopupAlign"));
  auto alignItem = [this](const QString& aName, const QString& aCaption, TZORObjectAlign aAlign) {
    QAction* act = fPopupAlign->addAction(aCaption);
    act->setObjectName(aName);
    connect(act, &QAction::triggered, this, [this, aAlign] { Guarded([&] { fLabel->AlignObjects(aAlign); }); });
  };
  alignItem(QStringLiteral("MenuAlignLeft"), QStringLiteral("Align - Left"), TZORObjectAlign::oaLeft);
  alignItem(QStringLiteral("MenuAlignRight"), QStringLiteral("Align - Right"), TZORObjectAlign::oaRight);
  alignItem(QStringLiteral("MenuAlignTop"), QStringLiteral("Align - Top"), TZORObjectAlign::oaTop);
  alignItem(QStringLiteral("MenuAlignBottom"), QStringLiteral("Align - Bottom"), TZORObjectAlign::oaBottom);
  QToolButton* aligns = command(QStringLiteral("ButAligns"), QStringLiteral("Align"));
  connect(aligns, &QToolButton::clicked, this,
          [this, aligns] { fPopupAlign->popup(aligns->mapToGlobal(aligns->rect().bottomLeft())); });

  Disable(command(QStringLiteral("ButPreview"), QStringLiteral("Preview")), kNotYet);
  Disable(command(QStringLiteral("ButProp"), QStringLiteral("Label settings")), kNotYet);
  Disable(command(QStringLiteral("ButLayers"), QStringLiteral("Layers")), kNotYet);
  connect(command(QStringLiteral("ButPrintPdf"), QStringLiteral("Print to PDF")), &QToolButton::clicked, this,
          &TFMainFMX::PrintToPdf);
  QToolButton* print = command(QStringLiteral("ButPrint"), QStringLiteral("Print"));
  connect(print, &QToolButton::clicked, this, &TFMainFMX::PrintDocument);
  bar->addSeparator();

  // Undo and redo: buttons and the usual shortcuts.
  QToolButton* undo = command(QStringLiteral("ButUndo"), QStringLiteral("Undo"));
  QToolButton* redo = command(QStringLiteral("ButRedo"), QStringLiteral("Redo"));
  fUndo = new QAction(QStringLiteral("Undo"), this);
  fUndo->setShortcut(QKeySequence::Undo);
  fRedo = new QAction(QStringLiteral("Redo"), this);
  // Both usual redo keys, whatever the platform lists first.
  QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
  for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
    if (!redoKeys.contains(k)) redoKeys << k;
  fRedo->setShortcuts(redoKeys);
  connect(fUndo, &QAction::triggered, this, &TFMainFMX::UndoEdit);
  connect(fRedo, &QAction::triggered, this, &TFMainFMX::RedoEdit);
  undo->setDefaultAction(fUndo);
  redo->setDefaultAction(fRedo);
  addAction(fUndo);
  addAction(fRedo);

  auto* open = new QAction(this);
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, &TFMainFMX::OpenDocument);
  addAction(open);
  auto* save = new QAction(this);
  save->setShortcut(QKeySequence::Save);
  connect(save, &QAction::triggered, this, &TFMainFMX::SaveDocument);
  addAction(save);
  auto* quit = new QAction(this);
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, this, &QWidget::close);
  addAction(quit);
  fPrint = new QAction(this);
  fPrint->setShortcut(QKeySequence::Print);
  connect(fPrint, &QAction::triggered, this, &TFMainFMX::PrintDocument);
  addAction(fPrint);
  print->setEnabled(!QPrinterInfo::availablePrinterNames().isEmpty());
  if (!print->isEnabled()) print->setToolTip(QStringLiteral("Print (no printer is installed)"));
  fPrint->setEnabled(print->isEnabled());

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

void TFMainFMX::BuildRightBar(QWidget* aBar)
{
  auto* layout = new QVBoxLayout(aBar);
  layout->setContentsMargins(6, 6, 6, 6);
  auto button = [&](const QString& aName, const QString& aCaption, auto aSlot) {
    QToolButton* b = AddButton(aBar, aName, aCaption);
    b->setFixedSize(78, 32);
    // A caption wider than the bar is wrapped at its spaces, as many lines
    // as it takes, rather than being cut off at both ends.
    const QFontMetrics metrics(b->font());
    const int room = b->width() - 8;
    if (metrics.horizontalAdvance(aCaption) > room) {
      QStringList lines;
      for (const QString& word : aCaption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= room)
          lines.last() += QLatin1Char(' ') + word;
        else
          lines.append(word);
      }
      b->setText(lines.join(QLatin1Char('\n')));
      b->setToolTip(aCaption);
      b->setFixedHeight(std::max(32, static_cast<int>(lines.size()) * metrics.lineSpacing() + 8));
    }
    layout->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, aSlot] { Guarded(aSlot); });
    return b;
  };
  button(QStringLiteral("ButBringToFront"), QStringLiteral("Front"), [this] { fLabel->BringToFront(); });
  button(QStringLiteral("ButSendToBack"), QStringLiteral("Back"), [this] { fLabel->SendToBack(); });
  button(QStringLiteral("ButSameWidth"), QStringLiteral("Same W"), [this] { fLabel->SameWidth(); });
  button(QStringLiteral("ButSameHeight"), QStringLiteral("Same H"), [this] { fLabel->SameHeight(); });
  button(QStringLiteral("ButSepVert"), QStringLiteral("Sep V"),
         [this] { fLabel->SpaceVertical(static_cast<float>(fSpace->value())); });
  button(QStringLiteral("ButHorzSep"), QStringLiteral("Sep H"),
         [this] { fLabel->SpaceHorizontal(static_cast<float>(fSpace->value())); });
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
  button(QStringLiteral("butLeftSide"), QStringLiteral("Left Side"), [this] { AlignSide(0); });
  button(QStringLiteral("butTopSide"), QStringLiteral("Top Side"), [this] { AlignSide(1); });
  button(QStringLiteral("butRightSide"), QStringLiteral("Right Side"), [this] { AlignSide(2); });
  button(QStringLiteral("butBottomSide"), QStringLiteral("Bottom Side to Align"), [this] { AlignSide(3); });
  layout->addStretch(1);
}

void TFMainFMX::BuildBottom(QWidget* aBottom)
{
  auto* grid = new QGridLayout(aBottom);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setColumnMinimumWidth(0, 240);
  grid->setColumnStretch(1, 62);
  grid->setColumnStretch(2, 38);

  fListLabels = new QListWidget(aBottom);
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
  }
  connect(fListLabels, &QListWidget::currentRowChanged, this, &TFMainFMX::LoadSample);
  fListLabels->setCurrentRow(0);
}

// ------------------------------------------------------------ commands

void TFMainFMX::LoadSample()
{
  const int row = fListLabels->currentRow();
  if (row < 0 || row >= static_cast<int>(appdata::Samples().size())) return;
  const appdata::TSample& sample = appdata::Samples()[static_cast<std::size_t>(row)];
  const QString path = appdata::SampleFolder() + QLatin1Char('/') + sample.File;
  // The description follows only a sample that was really loaded.
  if (!QFileInfo::exists(path)) {
    statusBar()->showMessage(QStringLiteral("The sample document \"%1\" was not found.").arg(path));
    return;
  }
  try {
    fLabel->LoadFromFile(path);
  } catch (const EZORError& e) {
    statusBar()->showMessage(e.Message());
    return;
  }
  fMemInfo->setPlainText(sample.Description);
  statusBar()->clearMessage();
}

void TFMainFMX::OpenDocument()
{
  const QString file = AskOpenFile();
  if (file.isEmpty()) return;
  Guarded([&] {
    fLabel->LoadFromFile(file);
    if (!fLabel->LoadWarnings().isEmpty()) ShowMessage(fLabel->LoadWarnings().join(QLatin1Char('\n')));
  });
}

void TFMainFMX::SaveDocument()
{
  const QString file = AskSaveFile();
  if (file.isEmpty()) return;
  const bool json = QFileInfo(file).suffix().compare(QStringLiteral("json"), Qt::CaseInsensitive) == 0;
  Guarded([&] {
    fLabel->SaveToFile(file, json ? TZORExt::lfJSON : TZORExt::lfBin);
    statusBar()->showMessage(QStringLiteral("Saved to %1").arg(file), 5000);
  });
}

void TFMainFMX::PrintToPdf()
{
  const QString file = AskPdfFile();
  if (file.isEmpty()) return;
  Guarded([&] { fLabel->PrintToPdf(file); });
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

void TFMainFMX::UndoEdit()
{
  Guarded([&] { fLabel->Undo(); });
}

void TFMainFMX::RedoEdit()
{
  Guarded([&] { fLabel->Redo(); });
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

void TFMainFMX::UpdateCommands()
{
  if (fUndo) fUndo->setEnabled(!fLabel->IsUndoEmpty());
  if (fRedo) fRedo->setEnabled(!fLabel->IsRedoEmpty());
}

// ------------------------------------------------------------ dialogs

QString TFMainFMX::AskOpenFile()
{
  return QFileDialog::getOpenFileName(this, QStringLiteral("Open file"), QString(),
                                      kDocumentFilter + QStringLiteral(";;") + kJsonFilter);
}

QString TFMainFMX::AskSaveFile()
{
  QFileDialog dialog(this, QStringLiteral("Save"), QString(), kDocumentFilter + QStringLiteral(";;") + kJsonFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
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

void TFMainFMX::ShowMessage(const QString& aText) { QMessageBox::information(this, windowTitle(), aText); }
