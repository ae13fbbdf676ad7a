/*
 * Shows a category tree of symbol libraries beside a view of the symbols in the chosen category.
 * Ini gathers the library files of a folder with their category lists and turns them into tree
 * nodes that carry a file index and a hint. When the current node changes, TreeChange uses that
 * index to find the file and has the view load the category. The view reports its position back
 * through a callback, which fills the labels. The indices hold only for the list as Ini left it,
 * so list and tree must be rebuilt together.
 */
#include "editor/sel_symbol.h"

#include "component/korvane.h"
#include "document/base_lib_symbol.h"
#include "editor/view_library.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "foundation/units.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The file index (-1: the current drawing) and hint of a tree node.
constexpr int kCategoryFileRole = Qt::UserRole;
constexpr int kCategoryHintRole = Qt::UserRole + 1;

}  // namespace

TfSelSymbol::TfSelSymbol(QWidget* aParent) : QDialog(aParent)
{
  resize(794, 511);
  auto* main = new QHBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);
  auto* left = new QWidget(this);
  left->setFixedWidth(240);
  auto* grid = new QGridLayout(left);
  grid->setContentsMargins(4, 4, 4, 4);
  tvCategory = new QTreeWidget(left);
  tvCategory->setHeaderHidden(true);
  grid->addWidget(tvCategory, 0, 0, 1, 2);
  labName = new QLabel(left);
  labUnits = new QLabel(left);
  labNote = new QLabel(left);
  labNote->setWordWrap(true);
  labName->setFixedHeight(26);
  labUnits->setFixedHeight(26);
  labNote->setFixedHeight(32);
  grid->addWidget(labName, 1, 0);
  grid->addWidget(labUnits, 1, 1);
  grid->addWidget(labNote, 2, 0, 1, 2);
  butOK = new QPushButton(left);
  butCancel = new QPushButton(left);
  butOK->setFixedHeight(32);
  butCancel->setFixedHeight(32);
  grid->addWidget(butOK, 3, 0);
  grid->addWidget(butCancel, 3, 1);
  grid->setRowStretch(0, 1);
  main->addWidget(left);
  ZORViewLibrary = new TKVNViewLibrary(this);
  main->addWidget(ZORViewLibrary, 1);
  connect(butOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(tvCategory, &QTreeWidget::currentItemChanged, this, [this] { TreeChange(); });
  ZORViewLibrary->SetOnChangePos(
      [this](const QString& aName, const QString& aNote, TZORUnits aUnits) { ChangePos(aName, aNote, aUnits); });
  fErrorBox = [](QWidget* aParent, const QString& aText) { QMessageBox::critical(aParent, QString(), aText); };
}

TfSelSymbol::~TfSelSymbol() = default;

void TfSelSymbol::Ini(TKorvaneFMX* aLabel, const QString& aFolder, const QString& /*aLastCat*/)
{
  setWindowTitle(QStringLiteral("    ") + TKVNMsg::GetDialogsValue(QStringLiteral("SymbolLib")));
  butOK->setText(TKVNMsg::GetDialogsValue(QStringLiteral("Ok")));
  butCancel->setText(TKVNMsg::GetDialogsValue(QStringLiteral("Cancel")));
  // Forgets the node loaded last, so that after a new Ini a node with the same hint is loaded
  // again instead of being skipped by TreeChange.
  fIndex = QStringLiteral("-2");
  ZORViewLibrary->SetKorvane(aLabel);

  listCategories.clear();
  tvCategory->clear();
  const QDir dir(aFolder);
  // The empty name needs its own test because QDir takes it for the current directory, which would
  // pass the other two checks.
  if (aFolder.isEmpty() || !dir.exists() || !dir.isReadable()) {
    fErrorBox(this, QStringLiteral("Incorrect path or search mask"));
    fReading = false;
    return;
  }
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*.lyp")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& info : files) {
    const QString path = info.absoluteFilePath();
    QString list;
    try {
      list = ZORViewLibrary->GetCatList(path);
    } catch (const EZORError& e) {
      // A library that cannot be read stops the preparation: the user is
      // told which file, and the tree stays empty.
      listCategories.clear();
      fErrorBox(this, e.Message());
      fReading = false;
      return;
    }
    bool read = true;
    // The document's handler is asked per file and may turn it down through the flag; without a
    // handler the file is kept. The categories are read before the question, so an unreadable file
    // ends the preparation even if the handler would have refused it.
    if (aLabel && aLabel->OnReadSymEvent()) aLabel->OnReadSymEvent()(aLabel, path, read);
    if (read) listCategories.push_back({path, list});
  }
  // Sorting has to come before the tree is built: nodes store positions in this list, and a later
  // reordering would make them open other files.
  symlib::SortLibraryFiles(listCategories);

  // While this flag is set, TreeChange returns at once, so filling the tree loads no symbols.
  // Clearing the current item before the flag drops leaves the first load to the user's choice.
  fReading = true;
  tvCategory->setUpdatesEnabled(false);
  tvCategory->clear();
  const bool hasSymbols = aLabel && aLabel->SymbolCount() > 0;
  AddNodes(nullptr, symlib::BuildCategoryTree(hasSymbols, TKVNMsg::GetDialogsValue(QStringLiteral("CurDrawing")),
                                              listCategories));
  tvCategory->setCurrentItem(nullptr);
  tvCategory->setUpdatesEnabled(true);
  fReading = false;
}

// Copies the nodes depth first, calling itself with the new item as parent for the children. A
// null parent puts the nodes at the top level; each item belongs to its parent or to the tree.
void TfSelSymbol::AddNodes(QTreeWidgetItem* aParent, const std::vector<symlib::TCategoryNode>& aNodes)
{
  for (const symlib::TCategoryNode& n : aNodes) {
    auto* item = aParent ? new QTreeWidgetItem(aParent) : new QTreeWidgetItem(tvCategory);
    item->setText(0, n.Text);
    item->setData(0, kCategoryFileRole, n.File);
    item->setData(0, kCategoryHintRole, n.Hint);
    AddNodes(item, n.Children);
  }
}

void TfSelSymbol::TreeChange()
{
  if (fReading) return;
  QTreeWidgetItem* node = tvCategory->currentItem();
  if (node == nullptr) return;
  const QString hint = node->data(0, kCategoryHintRole).toString();
  if (hint == fIndex) return;
  fIndex = hint;
  const int file = node->data(0, kCategoryFileRole).toInt();
  // A negative index stands for the current drawing. This branch leaves lastFile and fLastCat as
  // they were, so they keep naming the last library category chosen.
  if (file < 0) {
    ZORViewLibrary->LoadSymbols(TKVNMsg::GetDialogsValue(QStringLiteral("CurDrawing")), QStringLiteral("*"));
    return;
  }
  if (file >= static_cast<int>(listCategories.size())) return;
  lastFile = listCategories[static_cast<std::size_t>(file)].Path;
  fLastCat = node->text(0);
  QStringList texts;
  // Climbs from the node to its root and prepends each text, so the path reads from the top down:
  // for C under B under A the list grows from C to B, C and then A, B, C.
  for (QTreeWidgetItem* n = node; n != nullptr; n = n->parent()) texts.prepend(n->text(0));
  ZORViewLibrary->LoadSymbols(lastFile, symlib::CategoryPath(texts));
  if (!ZORViewLibrary->LoadError().isEmpty()) fErrorBox(this, ZORViewLibrary->LoadError());
}

void TfSelSymbol::ChangePos(const QString& aName, const QString& aNote, TZORUnits aUnits)
{
  // An empty name means there is no symbol to describe; all three labels are emptied so that
  // nothing of the previous one stays visible.
  if (aName.isEmpty()) {
    labName->clear();
    labUnits->clear();
    labNote->clear();
    return;
  }
  labName->setText(aName);
  labUnits->setText(UnitsName(aUnits, false));
  labNote->setText(aNote);
}

// The caller owns the returned symbol.
std::unique_ptr<TKVNBaseLibSymbol> TfSelSymbol::Selection() const { return ZORViewLibrary->Selection(); }
