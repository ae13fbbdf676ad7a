// Texts edited in place on the canvas: the edit session of one item, the
// keys and the clipboard while typing, the caret from the pointer, the
// double-click word and the rich-text toolbar's commands.
//
// Every keystroke writes the item at once, so that it draws and lays out as
// it will be, and marks the document changed, but records nothing; when the
// edit ends, a text that changed is put back and set again inside one batch,
// which makes the typing one undo step. It ends on Enter or Esc, when the
// selection or the tool leaves the text, and before the document's undo or
// redo runs. A command of the rich-text toolbar is a step of its own: the
// typing before it becomes a step first, and the typing after it another.

#include "editor/back_editor.h"

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_record_cmd.h"
#include "document/undo.h"
#include "editor/editor.h"
#include "editor/sel_font_size.h"
#include "editor/settings_dialog.h"
#include "foundation/act.h"
#include "foundation/interfaces.h"
#include "items/text/rich_text_commands.h"
#include "render/draw.h"
#include "render/text_renderers.h"

#include "editor/surface_keys.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The tool types into a text: the text tool edits the text it placed, or a
// text is edited in place.
bool TextTool() { return surface::TypingIntoText(TAct::CurAction, TAct::State); }

bool IsTextKind(const TKVNBaseItem& aItem)
{
  const TZORItemType t = aItem.ItemType();
  return t == TZORItemType::itText || t == TZORItemType::itPara || t == TZORItemType::itRichText;
}

bool BoundToData(TKVNBaseItem& aItem)
{
  auto* data = dynamic_cast<IZORData*>(&aItem);
  return data != nullptr && data->FillType() != TZORFillType::ftNone;
}

// The document records no undo command while it lives.
class TUnrecorded {
public:
  explicit TUnrecorded(TKVNBaseLabel& aDoc) : fDoc(aDoc), fSaved(aDoc.Options())
  {
    TKorvaneOptions quiet = fSaved;
    quiet.Exclude(TKorvaneOption::loUndoRedo);
    fDoc.SetOptions(quiet);
  }
  ~TUnrecorded() { fDoc.SetOptions(fSaved); }
  TUnrecorded(const TUnrecorded&) = delete;
  TUnrecorded& operator=(const TUnrecorded&) = delete;

private:
  TKVNBaseLabel& fDoc;
  TKorvaneOptions fSaved;
};

// A typed character: a letter, a digit, punctuation, a symbol or the space.
bool IsTypedText(const QString& aText)
{
  return !aText.isEmpty() && std::all_of(aText.begin(), aText.end(), [](QChar c) {
    return c.isLetterOrNumber() || c.isPunct() || c.isSymbol() || c == QLatin1Char(' ');
  });
}

}  // namespace

// ---------------------------------------------------------------- the session

TKVNBaseItem* TKVNBackEditor::EditedItem() const
{
  TKVNBaseLabel* doc = Doc();
  TKVNBaseItem* item = doc ? doc->Select() : nullptr;
  return item && fEditID >= 0 && item->InID() == fEditID ? item : nullptr;
}

bool TKVNBackEditor::BeginTextEditing()
{
  TKVNBaseLabel* doc = Doc();
  TKVNBaseItem* item = doc ? doc->Select() : nullptr;
  if (item && item->InID() == fEditID) {
    // The same item again: the edit goes on, the caret to the end.
    fTextEdit.Start(fTextEdit.Rich(), fTextEdit.Value());
    TextEdited();
    return true;
  }
  EndTextEditing();
  if (!item || !IsTextKind(*item)) return false;
  fEditID = item->InID();
  fEditOriginal = item->GetKindText(2);
  fEditWritten.reset();
  fEditUnmarked.reset();
  // A rich text is edited on its markup and shows its plain text.
  fTextEdit.Start(item->ItemType() == TZORItemType::itRichText, fEditOriginal);
  TextEdited();
  return true;
}

void TKVNBackEditor::EndTextEditing()
{
  if (fEditID < 0 || fEditEnding) return;
  const std::int32_t id = fEditID;
  fEditID = -1;
  RecordEditStep(id);
}

void TKVNBackEditor::RecordEditStep(std::int32_t aID)
{
  if (fEditEnding) return;
  TKVNBaseLabel* doc = Doc();
  TKVNBaseItem* item = doc ? doc->SearchItem(aID, false) : nullptr;
  if (!item) return;
  const QScopedValueRollback<bool> ending(fEditEnding, true);
  if (!TypedStep(*item)) {
    // Typed back to the text it was (a text another command changed
    // meanwhile is that command's): no step.
    if (fEditWritten && item->GetKindText(2) == *fEditWritten) TakeBackTyping(*doc, *item);
    return;
  }
  const QString edited = item->GetKindText(2);
  if (fEditBound) {
    // The typing unbound the text: the step keeps the item whole, so that
    // undo binds it again.
    TKVNItemRecord typed;
    typed.Take(*item);
    {
      TUnrecorded quiet(*doc);
      fEditBound->PutBack(*item);
    }
    TKVNUpdateScope batch(*doc);
    TKVNRecordCmd::Change(*item, [&] {
      TUnrecorded quiet(*doc);
      typed.PutBack(*item);
    });
  } else {
    {
      TUnrecorded quiet(*doc);
      item->SetKindText(2, fEditOriginal);
    }
    TKVNUpdateScope batch(*doc);
    TKVNTxtCmd::AddCommand(*item, 2);
    item->SetKindText(2, edited);
  }
  // An edit that goes on makes its next step from here.
  fEditOriginal = edited;
  fEditWritten.reset();
  fEditUnmarked.reset();
}

void TKVNBackEditor::TakeBackTyping(TKVNBaseLabel& aDoc, TKVNBaseItem& aItem)
{
  if (fEditBound) {
    TUnrecorded quiet(aDoc);
    fEditBound->PutBack(aItem);
  }
  fEditWritten.reset();
  // The keys marked the document as they changed the text. Where one found
  // it unmarked, on the text it now holds again, with nothing recorded
  // since, the typing changed nothing a save would write (a save while
  // typing leaves the document unmarked on the text it wrote).
  const std::optional<TUnmarkedAt> unmarked = std::exchange(fEditUnmarked, std::nullopt);
  if (unmarked && unmarked->Text == aItem.GetKindText(2) && unmarked->Undo == aDoc.UndoStack().size() &&
      unmarked->Redo == aDoc.RedoStack().size())
    aDoc.ExcludeState(TKorvaneState::lsModified);
}

void TKVNBackEditor::KeepBinding(TKVNBaseItem& aItem)
{
  // Taken before the step's first key is written: the item is then as the
  // step found it (an edit that begins hides it for a moment).
  if (!BoundToData(aItem)) {
    fEditBound.reset();
    return;
  }
  if (!fEditBound) fEditBound = std::make_shared<TKVNItemRecord>();
  fEditBound->Take(aItem);
}

bool TKVNBackEditor::TypingIntoText() const
{
  const TKVNBaseLabel* doc = Doc();
  const TKVNBaseItem* item = doc ? doc->Select() : nullptr;
  return TextTool() && (EditedItem() != nullptr || (item != nullptr && IsTextKind(*item)));
}

bool TKVNBackEditor::TypedStep(TKVNBaseItem& aItem) const
{
  // Only what the edit wrote is its step. A text another command has
  // changed since (a field bound in the inspector shows its name there) is
  // left as that command left it: setting it again would undo that change
  // (a text set by hand is no longer bound).
  const QString now = aItem.GetKindText(2);
  return fEditWritten && now == *fEditWritten && now != fEditOriginal;
}

bool TKVNBackEditor::TextEditChanged() const
{
  TKVNBaseLabel* doc = Doc();
  TKVNBaseItem* item = doc && fEditID >= 0 ? doc->SearchItem(fEditID, false) : nullptr;
  return item != nullptr && TypedStep(*item);
}

void TKVNBackEditor::EndEditOutsideTextTool()
{
  // The drag of the edited text goes on with its edit.
  if (fEditID < 0 || TextTool() || TAct::CurAction == TZOREdAction::eaMoveText) return;
  EndTextEditing();
  ClearEditDisplay();
  update();
}

void TKVNBackEditor::ShowTextAsItStands()
{
  // Only while the tool waits to type into a selected text with no edit
  // open (an undo or a redo has just ended it): the next key's edit starts
  // on the text as it now is, with the caret at its end, and that is what
  // the canvas shows meanwhile.
  if (fEditID >= 0 || !TextTool()) return;
  TKVNBaseLabel* doc = Doc();
  TKVNBaseItem* item = doc ? doc->Select() : nullptr;
  if (!item || !IsTextKind(*item)) return;
  fTextEdit.Start(item->ItemType() == TZORItemType::itRichText, item->GetKindText(2));
  TextEdited();
}

void TKVNBackEditor::ClearEditDisplay()
{
  fDrw->State = TZORDrawState::dsLabel;
  fDrw->aTxt.clear();
  fDrw->aPos = 0;
}

void TKVNBackEditor::EndTypingOutsideSelection()
{
  TKVNBaseLabel* doc = Doc();
  if (!doc) return;
  if (!TextTool()) {
    // The tool left the text before the selection changed (the right button
    // brings back the last tool, then lets the selection go): the edit ends
    // all the same.
    EndEditOutsideTextTool();
    return;
  }
  if (doc->SelectionCount() == 1 && EditedItem() != nullptr) return;
  // Nothing selected and nothing edited: the right button brings the text
  // tool back so, and it waits for a text.
  if (doc->SelectionCount() == 0 && fEditID < 0) return;
  StopTyping();
}

void TKVNBackEditor::StopTyping()
{
  EndTextEditing();
  TAct::Reset();
  ClearEditDisplay();
  // The views take the tool back (cursor, typed input, prompt).
  if (TKVNBaseLabel* doc = Doc()) doc->NotifyObservers(TZONotice::noToolChanged);
  update();
}

void TKVNBackEditor::FinishTyping()
{
  StopTyping();
  if (TKVNBaseLabel* doc = Doc()) doc->ClearSelection(true);
}

void TKVNBackEditor::TextEdited()
{
  fDrw->aTxt = fTextEdit.Text();
  fDrw->aPos = fTextEdit.Pos;
  fDrw->aSelStart = fTextEdit.SelStart;
  fDrw->aSelEnd = fTextEdit.SelEnd;
  update();
}

void TKVNBackEditor::WriteEditedText()
{
  TKVNBaseLabel* doc = Doc();
  TKVNBaseItem* item = EditedItem();
  if (!doc || !item) return;
  const QString before = item->GetKindText(2);
  if (!fEditWritten) KeepBinding(*item);
  if (!doc->Modified() && !doc->States().Contains(TKorvaneState::lsModified))
    fEditUnmarked = TUnmarkedAt{before, doc->UndoStack().size(), doc->RedoStack().size()};
  {
    TUnrecorded quiet(*doc);
    TKVNUpdateScope batch(*doc);
    item->SetKindText(2, fTextEdit.Value());
  }
  // The step is recorded when the edit ends; the document counts as
  // changed from the first key that changes the text, as it is drawn,
  // saved and printed so at once.
  if (item->GetKindText(2) != before) {
    doc->IncludeState(TKorvaneState::lsModified);
    fEditWritten = item->GetKindText(2);
  }
  // The stored markup is in its normal form; the plain text is the same.
  if (fTextEdit.Rich()) fTextEdit.SetMarkup(item->GetKindText(2));
  doc->UpdateEditing(true);
  TextEdited();
}

// ---------------------------------------------------------------- keys and clipboard

bool TKVNBackEditor::event(QEvent* aEvent)
{
  // A shortcut (undo, redo) acts on the document: the edit is written
  // first, so that it is one step of the history like any other.
  if (aEvent->type() == QEvent::ShortcutOverride && TextTool() && EditedItem()) {
    auto* key = static_cast<QKeyEvent*>(aEvent);
    const int k = key->key();
    const bool arrow = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
    const bool modifierOnly = k == Qt::Key_Control || k == Qt::Key_Shift || k == Qt::Key_Alt || k == Qt::Key_Meta;
    if (modifierOnly) return QWidget::event(aEvent);
    if (!key->modifiers().testFlag(Qt::ControlModifier) || k == Qt::Key_V || arrow) {
      // Typing, the caret keys and the text's own paste belong to the edit.
      if (k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_F8 && k != Qt::Key_F9) {
        key->accept();
        return true;
      }
    } else {
      EndTextEditing();
    }
  }
  const bool handled = QWidget::event(aEvent);
  // A press, a release or a key may have stepped the tool.
  const QEvent::Type type = aEvent->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::KeyPress)
    fEditor->UpdateToolPrompt();
  return handled;
}

bool TKVNBackEditor::TextKey(QKeyEvent* aEvent)
{
  TKVNBaseLabel* doc = Doc();
  if (!doc || !TextTool() || !doc->Editable()) return false;
  if (!EditedItem() && !BeginTextEditing()) return false;
  const int key = aEvent->key();
  const bool shift = aEvent->modifiers().testFlag(Qt::ShiftModifier);
  const bool ctrl = aEvent->modifiers().testFlag(Qt::ControlModifier);
  const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  if (ctrl) {
    if (key == Qt::Key_V) {
      PasteText();
      return true;
    }
    if (!arrow || doc->SelectionCount() > 1) return false;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_F8 || key == Qt::Key_F9) return false;

  using textedit::TEditKey;
  TEditKey k = TEditKey::ekOther;
  switch (key) {
    case Qt::Key_Left: k = TEditKey::ekLeft; break;
    case Qt::Key_Right: k = TEditKey::ekRight; break;
    case Qt::Key_Up: k = TEditKey::ekUp; break;
    case Qt::Key_Down: k = TEditKey::ekDown; break;
    case Qt::Key_Backspace: k = TEditKey::ekBackspace; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: k = TEditKey::ekEnter; break;
    case Qt::Key_Delete: k = TEditKey::ekDelete; break;
    case Qt::Key_Escape: k = TEditKey::ekEscape; break;
    default: break;
  }
  if (k == TEditKey::ekOther) {
    if (!ctrl && IsTypedText(aEvent->text()) && fTextEdit.Insert(aEvent->text())) WriteEditedText();
    return true;
  }
  TKVNBaseItem* item = EditedItem();
  auto* rich = dynamic_cast<TKVNRichText*>(item);
  const textedit::TVerticalMove vertical = [this, rich](std::int32_t aPos, bool aUp) {
    return rich ? rich->CaretVertical(*fDrw, aPos, aUp) : aPos;
  };
  using textedit::TKeyResult;
  switch (fTextEdit.Key(k, shift, ctrl, vertical)) {
    case TKeyResult::krNone: break;
    case TKeyResult::krMoved:
      doc->UpdateEditing(true);
      TextEdited();
      break;
    case TKeyResult::krChanged: WriteEditedText(); break;
    case TKeyResult::krEndEdit: FinishTyping(); break;
    case TKeyResult::krDeleteItem:
      EndTextEditing();
      doc->DeleteSelection();
      doc->ResetAction();
      update();
      break;
  }
  return true;
}

void TKVNBackEditor::PasteText()
{
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasText() || !EditedItem()) return;
  if (fTextEdit.Insert(data->text())) WriteEditedText();
}

// ---------------------------------------------------------------- the pointer

QPointF TKVNBackEditor::ItemPixel(QPointF aCanvasPoint) const
{
  const double z = fGeo.ZScale > 0 ? fGeo.ZScale : 1.0;
  return {(aCanvasPoint.x() - fGeo.OriginX()) / z, (aCanvasPoint.y() - fGeo.OriginY()) / z};
}

void TKVNBackEditor::PlaceCaret(QPointF aCanvasPoint)
{
  TKVNBaseItem* item = EditedItem();
  if (!item) return;
  const QPointF p = ItemPixel(aCanvasPoint);
  std::int32_t pos = static_cast<std::int32_t>(fTextEdit.Text().size());
  if (auto* text = dynamic_cast<TKVNText*>(item)) {
    const QPointF local = text->TextFrame(*fDrw).inverted().map(p);
    pos = text->CaretAt(*fDrw, fTextEdit.Text(), static_cast<float>(local.x()));
  } else if (auto* para = dynamic_cast<TKVNParagraph*>(item)) {
    pos = para->CaretAt(*fDrw, para->AreaFrame(*fDrw).inverted().map(p));
  } else if (auto* rich = dynamic_cast<TKVNRichText*>(item)) {
    std::int32_t seg = 0;
    if (!rich->HitTest(*fDrw, rich->AreaFrame(*fDrw).inverted().map(p), pos, seg)) return;
  }
  fTextEdit.Select(pos, pos);
  fTextEdit.ClearSelection();
  TextEdited();
}

bool TKVNBackEditor::SelectWordAt(QPointF aCanvasPoint)
{
  auto* rich = dynamic_cast<TKVNRichText*>(EditedItem());
  if (!rich) return false;
  std::int32_t pos = 0, seg = 0;
  if (!rich->HitTest(*fDrw, rich->AreaFrame(*fDrw).inverted().map(ItemPixel(aCanvasPoint)), pos, seg)) return false;
  std::vector<textedit::TWordSegment> words;
  for (const TRichTextDrawSegment& s : rich->DrawSegments()) words.push_back({s.Text, s.bY, s.PlainPos});
  std::int32_t start = 0, end = 0;
  if (!textedit::WordAtSegment(words, seg, start, end)) return false;
  fTextEdit.Select(start, end);
  TextEdited();
  return true;
}

// ---------------------------------------------------------------- the rich-text toolbar

bool TKVNBackEditor::ApplyMarkupCommand(const std::function<bool(QString&)>& aCommand)
{
  TKVNBaseLabel* doc = Doc();
  if (!doc || doc->Select() == nullptr || doc->Select()->ItemType() != TZORItemType::itRichText) return false;
  if (!EditedItem() && !BeginTextEditing()) return false;
  QString markup = fTextEdit.Value();
  if (!aCommand(markup)) return false;
  // The typing before the command is a step, and the command another.
  RecordEditStep(fEditID);
  fTextEdit.SetMarkup(markup);
  WriteEditedText();
  RecordEditStep(fEditID);
  return true;
}

void TKVNBackEditor::ApplyFontName(const QString& aName)
{
  const std::int32_t s = fTextEdit.SelStart, e = fTextEdit.SelEnd;
  if (s == e || aName.isEmpty()) return;
  ApplyMarkupCommand([&](QString& m) {
    return richcmd::ToggleTag(m, s, e, richcmd::FontNameOpenTag(aName), QStringLiteral("</FN>"));
  });
  update();
}

void TKVNBackEditor::ApplyFontSize(int aSizeMM)
{
  const std::int32_t s = fTextEdit.SelStart, e = fTextEdit.SelEnd;
  if (s == e || aSizeMM <= 0) return;
  ApplyMarkupCommand([&](QString& m) {
    return richcmd::ToggleTag(m, s, e, richcmd::FontSizeOpenTag(aSizeMM), QStringLiteral("</FS>"));
  });
  update();
}

void TKVNBackEditor::ShowFontList()
{
  QStringList fonts;
  TKVNBaseLabel* doc = Doc();
  if (doc && doc->OnGetFontListEvent())
    doc->OnGetFontListEvent()(doc, fonts);
  else
    fonts = QFontDatabase::families();
  TfSelFont form(this);
  form.LoadFonts(fonts);
  connect(&form, &TfSelFont::FontSelected, this, [this](TfSelFont* f) {
    const QString name = f->GetSelectedFont();
    if (name.isEmpty()) return;
    ApplyFontName(name);
    f->accept();
  });
  const QPointF corner = fToolbarRects.size() >= 5 ? fToolbarRects[4].bottomLeft() : QPointF(OriginX(), OriginY());
  form.move(mapToGlobal(corner.toPoint()));
  form.exec();
}

void TKVNBackEditor::ShowSizeList()
{
  TfSelSize form(this);
  form.LoadSizes();
  connect(&form, &TfSelSize::SizeSelected, this, [this](TfSelSize* f) {
    const int size = f->GetSelectedSize();
    if (size <= 0) return;
    ApplyFontSize(size);
    f->accept();
  });
  const QPointF corner = fToolbarRects.size() >= 6 ? fToolbarRects[5].bottomLeft() : QPointF(OriginX(), OriginY());
  form.move(mapToGlobal(corner.toPoint()));
  form.exec();
}

bool TKVNBackEditor::ToolbarClick(float x, float y)
{
  if (!fToolbarVisible || fToolbarRects.empty()) return false;
  const auto hit = std::find_if(fToolbarRects.begin(), fToolbarRects.end(),
                                [&](const QRectF& r) { return r.contains(QPointF(x, y)); });
  if (hit == fToolbarRects.end()) return false;
  const int button = static_cast<int>(hit - fToolbarRects.begin());
  TKVNBaseLabel* doc = Doc();
  auto* rich = doc ? dynamic_cast<TKVNRichText*>(doc->Select()) : nullptr;
  if (rich) {
    if (!EditedItem()) BeginTextEditing();
    const std::int32_t s = fTextEdit.SelStart, e = fTextEdit.SelEnd, pos = fTextEdit.Pos;
    const auto toggle = [&](const char* aOpen, const char* aClose) {
      ApplyMarkupCommand([&](QString& m) {
        return richcmd::ToggleTag(m, s, e, QLatin1String(aOpen), QLatin1String(aClose));
      });
    };
    const auto align = [&](int aAlign) {
      ApplyMarkupCommand([&](QString& m) { return richcmd::SetLineAlign(m, pos, aAlign); });
    };
    switch (button) {
      case 0: doc->DoDblClick(); break;
      case 1: toggle("<B>", "</B>"); break;
      case 2: toggle("<I>", "</I>"); break;
      case 3: toggle("<U>", "</U>"); break;
      case 4:
        if (s == e) doc->DoDblClick();
        else ShowFontList();
        break;
      case 5:
        if (s == e) doc->DoDblClick();
        else ShowSizeList();
        break;
      case 6: {
        if (s == e) break;
        // The colour of the text at the selection's start.
        TAlphaColor color = rich->FontColor();
        std::int32_t seg = 0, offset = 0;
        if (rich->GetSegmentAtPlainPos(std::min(s, e), seg, offset)) {
          const std::int32_t idx = rich->DrawSegments()[static_cast<std::size_t>(seg)].FormatIdx;
          if (idx >= 0 && static_cast<std::size_t>(idx) < rich->Formats().size()) color = rich->FormatAt(idx).FontColor;
        }
        const TColorChooser choose = fColorChooser ? fColorChooser : TColorChooser(ChooseColorWithDialog);
        if (choose(this, color))
          ApplyMarkupCommand([&](QString& m) { return richcmd::ApplyColorTag(m, s, e, color, QStringLiteral("FC")); });
        break;
      }
      case 7: align(0); break;
      case 8: align(1); break;
      case 9: align(2); break;
      default: break;
    }
  }
  update();
  return true;
}
