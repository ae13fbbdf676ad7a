#include "document/dim_styles_cmd.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/dim_style.h"
#include "document/item_record_cmd.h"
#include "document/item_services.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::int32_t kDimStylesKind = 17;

}  // namespace

struct TKVNDimStylesCmd::TState {
  struct TDimension {
    std::int32_t InID = 0;
    QByteArray Record, Exact;
    bool operator==(const TDimension&) const = default;
  };
  std::vector<QByteArray> Styles;
  std::int32_t Active = 0;
  // In paint order.
  std::vector<TDimension> Dimensions;
};

TKVNDimStylesCmd::TKVNDimStylesCmd(TKVNBaseLabel& aLabel, std::unique_ptr<TState> aState)
    : TKVNCmd(kDimStylesKind, aLabel), fState(std::move(aState))
{
}

TKVNDimStylesCmd::~TKVNDimStylesCmd() = default;

std::unique_ptr<TKVNDimStylesCmd::TState> TKVNDimStylesCmd::Capture(TKVNBaseLabel& aLabel)
{
  auto s = std::make_unique<TState>();
  s->Styles = TKVNDimStyle::ListRecords(aLabel);
  s->Active = aLabel.DimIdx(aLabel.ActiveDimStyle());
  for (std::int32_t i = 1; i <= aLabel.ItemsCount(); ++i) {
    TKVNBaseItem* item = aLabel.GetItem(i);
    if (dynamic_cast<IZORDimStyled*>(item) == nullptr) continue;
    TState::TDimension& d = s->Dimensions.emplace_back();
    d.InID = item->InID();
    TZORBinaryWriter writer(&d.Record);
    item->Write(writer);
    d.Exact = item->ExactState();
  }
  return s;
}

void TKVNDimStylesCmd::Record(TKVNBaseLabel& aLabel, std::unique_ptr<TState> aBefore)
{
  const std::unique_ptr<TState> after = Capture(aLabel);
  // Only the dimensions the change touched are kept; the editor adds and
  // deletes no item, so the two lists name the same ones.
  std::erase_if(aBefore->Dimensions, [&](const TState::TDimension& d) {
    return std::find(after->Dimensions.begin(), after->Dimensions.end(), d) != after->Dimensions.end();
  });
  if (aBefore->Styles == after->Styles && aBefore->Dimensions.empty()) return;
  if (!Recording(aLabel)) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNDimStylesCmd(aLabel, std::move(aBefore))));
}

void TKVNDimStylesCmd::Change(TKVNBaseLabel& aLabel, const std::function<void()>& aChange)
{
  // The dimensions as they are drawn, before and after: a layout waiting in
  // the queue (a dimension moved to another style) is done first.
  aLabel.RecalcQueued();
  std::unique_ptr<TState> before = Capture(aLabel);
  try {
    aChange();
  } catch (...) {
    aLabel.RecalcQueued();
    Record(aLabel, std::move(before));
    throw;
  }
  aLabel.RecalcQueued();
  Record(aLabel, std::move(before));
}

void TKVNDimStylesCmd::Restore(TKVNBaseLabel& aLabel, const TState& aState)
{
  // The styles first, so that each dimension finds the style of its ID.
  const std::vector<QByteArray> was = TKVNDimStyle::ListRecords(aLabel);
  const std::vector<std::unique_ptr<TKVNDimStyle>> gone =
      TKVNDimStyle::RestoreList(aLabel, aState.Styles, aState.Active);
  // The styles whose values are not the ones they had: a dimension drawn in
  // one shows its text and places it anew, as after the editor, though its
  // record (which keeps no text) may be as it was.
  std::vector<const TKVNDimStyle*> renewed;
  for (std::int32_t i = 1; i <= aLabel.DimStylesCount(); ++i)
    if (std::find(was.begin(), was.end(), aState.Styles[static_cast<std::size_t>(i - 1)]) == was.end())
      renewed.push_back(aLabel.GetDimStyle(i));
  for (const TState::TDimension& d : aState.Dimensions)
    // A style session moves no item between layers: the dimension stays on
    // the layer it stands on, whatever the record's layer number names now.
    if (TKVNBaseItem* item = aLabel.SearchItem(d.InID, false))
      TKVNRecordCmd::Restore(*item, d.Record, d.Exact, ItemLayerKey(*item));
  for (std::int32_t i = 1; i <= aLabel.ItemsCount(); ++i) {
    TKVNBaseItem* item = aLabel.GetItem(i);
    auto* dim = dynamic_cast<IZORDimStyled*>(item);
    if (dim == nullptr) continue;
    // A dimension still drawn in a style that left the list takes the style
    // of its ID, or the first, as after a read; none points at a freed style.
    const TKVNDimStyle* style = dim->GetDimStyle();
    if (std::any_of(gone.begin(), gone.end(), [style](const auto& g) { return g.get() == style; }))
      item->BindDocumentEntries();
    if (std::find(renewed.begin(), renewed.end(), dim->GetDimStyle()) == renewed.end()) continue;
    item->Recalc(0);
    aLabel.ItemChanged(1, item);
  }
}

void TKVNDimStylesCmd::Execute()
{
  TKVNBaseLabel& label = Label();
  std::unique_ptr<TState> now = Capture(label);
  // The inverse puts back the same dimensions as they stand now.
  std::erase_if(now->Dimensions, [this](const TState::TDimension& d) {
    return std::none_of(fState->Dimensions.begin(), fState->Dimensions.end(),
                        [&d](const TState::TDimension& o) { return o.InID == d.InID; });
  });
  Restore(label, *fState);
  label.SetModified(true);
  if (Recording(label)) Push(std::unique_ptr<TKVNCmd>(new TKVNDimStylesCmd(label, std::move(now))));
}
