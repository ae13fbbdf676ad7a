/*
 * Converts lengths to device pixels and decides which mouse moves are worth handling. The
 * conversions share a few helpers that take the resolution as a parameter, so each X and Y pair
 * differs only in passing Dpix or Dpiy. The mouse filter compares each move with the last accepted
 * one, whose position and time it keeps between calls.
 */
#include "foundation/draw_base.h"

#include "foundation/numeric.h"

#include <chrono>
#include <cmath>

namespace {

float BaseToPixels(std::int64_t aValue, std::int64_t aDrawScale, std::int32_t aDpi) noexcept
{
  // An inch is 25400 micrometres: 25400 units at 300 dpi give 300 pixels at DrawScale 1 and 150 at
  // DrawScale 2.
  const long double scale = static_cast<long double>(aDrawScale) * 25400.0L;
  return num::AsSingle(static_cast<long double>(aValue) / scale * aDpi);
}

float MMToPixels(float aValue, std::int32_t aDpi) noexcept
{
  return num::AsSingle(static_cast<long double>(aDpi) * aValue / 25.4L);
}

// Zero and negative widths also become 1.
float AtLeastOnePixel(float aValue) noexcept { return aValue < 1.0f ? 1.0f : aValue; }

std::int32_t MMToPrintPixels(float aValue, std::int32_t aDpi) noexcept
{
  if (aValue == 0) return 0;
  return num::Round32(static_cast<long double>(aValue) * aDpi / 25.4L);
}

}  // namespace

float TKVNBaseDraw::GetDrawX(std::int64_t aValue) const noexcept { return BaseToPixels(aValue, DrawScale, Dpix); }
float TKVNBaseDraw::GetDrawY(std::int64_t aValue) const noexcept { return BaseToPixels(aValue, DrawScale, Dpiy); }
float TKVNBaseDraw::BasePtoX(float aValue) const noexcept { return MMToPixels(aValue, Dpix); }
float TKVNBaseDraw::BasePtoY(float aValue) const noexcept { return MMToPixels(aValue, Dpiy); }
float TKVNBaseDraw::DrawBasePtoX(float aValue) const noexcept { return AtLeastOnePixel(MMToPixels(aValue, Dpix)); }
float TKVNBaseDraw::DrawBasePtoY(float aValue) const noexcept { return AtLeastOnePixel(MMToPixels(aValue, Dpiy)); }
std::int32_t TKVNBaseDraw::PrintBasePtoX(float aValue) const noexcept { return MMToPrintPixels(aValue, Dpix); }
std::int32_t TKVNBaseDraw::PrintBasePtoY(float aValue) const noexcept { return MMToPrintPixels(aValue, Dpiy); }

// ---------------------------------------------------------------- TMouseFilterS

TMouseFilterS::TMouseFilterS()
    : TMouseFilterS([start = std::chrono::steady_clock::now()] {
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
      })
{
}

TMouseFilterS::TMouseFilterS(TClock aClock) : FClock(std::move(aClock)) {}

void TMouseFilterS::SetEnabled(bool aValue) noexcept { FEnabled = aValue; }

bool TMouseFilterS::FilterMouseMove(void* /*aSender*/, TShiftState /*aShift*/, float aX, float aY)
{
  // While disabled nothing is recorded, so the stored position and time go stale.
  if (!FEnabled) return true;
  const std::int64_t now = FClock();
  if (FLastPosition.X == -1 && FLastPosition.Y == -1) {
    FLastPosition = {aX, aY};
    FLastUpdateTime = now;
    return true;
  }
  const std::int64_t elapsed = now - FLastUpdateTime;
  const double dx = static_cast<double>(aX) - FLastPosition.X;
  const double dy = static_cast<double>(aY) - FLastPosition.Y;
  const double distance = std::sqrt(dx * dx + dy * dy);
  // A dropped move leaves the stored position alone, so small steps add up: with the default
  // distance of 5, quick steps of 2 pass at the third, 6 away.
  if (elapsed < FMinTimeBetweenUpdates && distance < FMinDistanceBetweenUpdates) return false;
  FLastPosition = {aX, aY};
  FLastUpdateTime = now;
  return true;
}

void TMouseFilterS::ResetPos()
{
  // The unset position makes FilterMouseMove accept the next move at once, whatever the interval.
  FLastPosition = {-1, -1};
  FLastUpdateTime = FClock();
}
