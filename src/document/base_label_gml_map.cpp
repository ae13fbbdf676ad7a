// The map picture a geodata import waits for: the request it records, and the
// completion when the component has composed the picture or gave up.

#include "document/base_label.h"

#include "document/base_item.h"
#include "document/layer.h"
#include "document/mapping.h"
#include "document/measure.h"

// Keeps one map request and finishes it later. RequestGMLMap only stores its arguments, so a
// second call before completion replaces the first. ApplyGMLMap and CancelGMLMap both lead to
// CompleteGMLMap, which ends in EndGMLMap whether or not an exception was thrown, so one request
// completes at most once.
void TKVNBaseLabel::RequestGMLMap(TZORGMLMapTarget aTarget, TKVNLayer* aMapLayer, TKVNLayer* aParcelLayer,
                                  TZORUnits aUnits, std::int64_t aDrawScale, std::int64_t aMapWidth,
                                  std::int64_t aMapHeight)
{
  fGMLMapPending = true;
  fGMLMapTarget = aTarget;
  fGMLMapLayer = aMapLayer;
  fGMLParcelLayer = aParcelLayer;
  fGMLUnits = aUnits;
  fGMLDrawScale = aDrawScale;
  fGMLMapWidth = aMapWidth;
  fGMLMapHeight = aMapHeight;
}

void TKVNBaseLabel::ApplyGMLMap()
{
  if (fGMLMapPending) CompleteGMLMap(true);
}

void TKVNBaseLabel::CancelGMLMap()
{
  if (fGMLMapPending)
    CompleteGMLMap(false);
  else
    fMapping->SetLoading(false);
}

void TKVNBaseLabel::CompleteGMLMap(bool aPlace)
{
  TKVNUpdateScope batch(*this);
  try {
    // The picture goes only onto a map layer still in the document.
    TKVNLayer* map = aPlace && LayerIdx(fGMLMapLayer) >= 0 ? fGMLMapLayer : nullptr;
    // A cancel still applies units and scale; a placement whose map layer has gone skips them.
    if (map || !aPlace) {
      SetUnits(fGMLUnits);
      if (fGMLDrawScale > 0) fMeasure->SetDrawScale(fGMLDrawScale);
    }
    if (map) {
      if (fGMLMapTarget == TZORGMLMapTarget::gmtImageElement) {
        // LayerIdx counts from 0 and SetActiveLayer from 1: index 2 becomes layer 3.
        SetActiveLayer(static_cast<std::int16_t>(LayerIdx(map) + 1));
        if (TKVNBaseItem* image = AddBaseImage(0, 0, fGMLMapWidth, fGMLMapHeight, false, fMapping->FileName()))
          image->SetLayer(map);
      } else {
        map->SetFileImg(fMapping->FileName());
        map->SetOptions(map->Options() | TZOLayerOpts{TZOLayerOp::lopMap});
        map->SetMapZoom(static_cast<std::int16_t>(fMapping->Zoom()));
        map->SetMapProvider(fMapping->Provider());
        map->SetMapLatitude(fMapping->Latitude());
        map->SetMapLongitude(fMapping->Longitude());
        map->SetShowMapCenter(fMapping->ShowCenter());
      }
      map->SetOptions(map->Options() | TZOLayerOpts{TZOLayerOp::lopVisible});
    }
    // Runs after a cancel too. Coming last, it takes the active layer over from the map layer
    // chosen above.
    if (LayerIdx(fGMLParcelLayer) >= 0) {
      fGMLParcelLayer->SetOptions(fGMLParcelLayer->Options() | TZOLayerOpts{TZOLayerOp::lopVisible});
      SetActiveLayer(static_cast<std::int16_t>(LayerIdx(fGMLParcelLayer) + 1));
    }
    FindBackImageLayer();
  } catch (...) {
    // The request is dropped before the error goes on, so a later ApplyGMLMap does not retry it.
    EndGMLMap(batch);
    throw;
  }
  EndGMLMap(batch);
}

void TKVNBaseLabel::EndGMLMap(TKVNUpdateScope& aBatch)
{
  fGMLMapPending = false;
  fGMLMapLayer = nullptr;
  fGMLParcelLayer = nullptr;
  fGMLDrawScale = 1;
  fMapping->SetLoading(false);
  // Closed here, ahead of Refresh, rather than when the caller's scope ends.
  aBatch.Close();
  Refresh();
}
