#include "render/calc.h"

#include "foundation/numeric.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/text_layout.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QThreadStorage>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace {

std::atomic<float> gFontDPI{96.0f};

// The size advances are measured at, pixels.
constexpr double kReferencePixels = 1000;

// Pixels at 96 dpi in micrometres, rounded.
std::int32_t ToBase(double aPixels) { return num::Round32(static_cast<long double>(aPixels) * 25400.0L / 96.0L); }

// One thread's current measuring font and the cache of its last FontSettings.
struct TCalcState {
  // The current font at the reference size, and the factor from there to
  // its size at 96 dpi: advances are measured large and scaled, because at
  // text sizes the font engine gives them in whole pixels.
  std::shared_ptr<const QFontMetricsF> Metrics;
  double Scale = 1;
  // The font the cache key built: a cache hit makes it current again, since
  // the text form may have replaced the current font since.
  std::shared_ptr<const QFontMetricsF> KeyMetrics;
  double KeyScale = 1;
  bool HasKey = false;
  QString KeyName;
  std::int32_t KeyHeight = 0;
  bool KeyBold = false;
  bool KeyItalic = false;
  std::int32_t Asc = 0, Des = 0, Und = 0, Lh = 0;
  double Ratio = 1;
  std::int64_t Builds = 0;
};

// Qt deletes a thread's state when the thread ends, and the main thread's
// when the application object goes, while fonts can still be released.
QThreadStorage<TCalcState*> gStates;

TCalcState& State()
{
  if (!gStates.hasLocalData()) gStates.setLocalData(new TCalcState);
  return *gStates.localData();
}

// The metrics of the current font; a thread that never selected one measures
// with Arial of 10 mm.
const QFontMetricsF& Current()
{
  TCalcState& s = State();
  if (!s.Metrics) {
    s.Scale = 37.795277 / kReferencePixels;
    s.Metrics = std::make_shared<const QFontMetricsF>(
        MakeQFont(QStringLiteral("Arial"), kReferencePixels, false, false, 96), &Reference96Device());
  }
  return *s.Metrics;
}

struct TBuilt {
  std::int32_t Asc, Des, Und;
  double Ratio;
};

// Steps 2 to 4 of FontSettings: the size ratio from a 10 mm probe, then the
// current font at the requested height.
TBuilt BuildFont(const QString& aFont, std::int32_t fHeight, bool fB, bool fI)
{
  TCalcState& s = State();
  const TKVNFontMetrics probe = FontMetricsAt(aFont, fB, fI, 37.795277);
  const std::int32_t asc10 = ToBase(std::fabs(probe.Ascent));
  const std::int32_t des10 = ToBase(std::fabs(probe.Descent));
  TBuilt b;
  b.Ratio = asc10 + des10 > 0 ? 10000.0 / (asc10 + des10) : 1.0;
  const double pixels = fHeight * b.Ratio / 25400.0 * 96.0;
  s.Metrics =
      std::make_shared<const QFontMetricsF>(MakeQFont(aFont, kReferencePixels, fB, fI, 96), &Reference96Device());
  s.Scale = pixels / kReferencePixels;
  ++s.Builds;
  const TKVNFontMetrics m = FontMetricsAt(aFont, fB, fI, pixels);
  b.Asc = std::abs(ToBase(m.Ascent));
  b.Des = std::abs(ToBase(m.Descent));
  b.Und = ToBase(m.UnderlinePosition);
  return b;
}

TKVNLineMetrics CachedMetrics()
{
  const TCalcState& s = State();
  return {s.Lh, s.Asc, s.Des};
}

}  // namespace

// ---------------------------------------------------------------- font scale and style

float MMToFontSize(float aValue) { return aValue * gFontDPI.load() / 25.4f; }

void SetFontDPI(float aValue)
{
  if (aValue > 0) gFontDPI.store(aValue);
}

float GetFontDPI() { return gFontDPI.load(); }

TKVNFontStyle GetSkFontStyle(bool aBold, bool aItalic)
{
  TKVNFontStyle style;
  style.Weight = aBold ? 700 : 400;
  style.Italic = aItalic;
  return style;
}

// ---------------------------------------------------------------- TKVNCalc

void TKVNCalc::FontSettings(const QString& aFont, std::int32_t fHeight, bool fB, bool fI, std::int32_t& oAsc,
                            std::int32_t& oDes, std::int32_t& oUnd, std::int32_t& oLh, double& oRatio)
{
  TCalcState& s = State();
  if (!(s.HasKey && s.KeyHeight == fHeight && s.KeyBold == fB && s.KeyItalic == fI && s.KeyName == aFont)) {
    const TBuilt b = BuildFont(aFont, fHeight, fB, fI);
    s.HasKey = true;
    s.KeyName = aFont;
    s.KeyHeight = fHeight;
    s.KeyBold = fB;
    s.KeyItalic = fI;
    s.Asc = b.Asc;
    s.Des = b.Des;
    s.Und = b.Und;
    s.Lh = fHeight;
    s.Ratio = b.Ratio;
    s.KeyMetrics = s.Metrics;
    s.KeyScale = s.Scale;
  } else {
    s.Metrics = s.KeyMetrics;
    s.Scale = s.KeyScale;
  }
  oAsc = s.Asc;
  oDes = s.Des;
  oUnd = s.Und;
  oLh = s.Lh;
  oRatio = s.Ratio;
}

void TKVNCalc::FontSettings(const QString& aTxt, const QString& aFont, std::int32_t fHeight, bool fB, bool fI,
                            std::int32_t& oAsc, std::int32_t& oDes, std::int32_t& oWid, double& oRatio)
{
  const TBuilt b = BuildFont(aFont, fHeight, fB, fI);
  oAsc = b.Asc;
  oDes = b.Des;
  oRatio = b.Ratio;
  oWid = CalcTxtSize(aTxt);
}

std::int32_t TKVNCalc::CalcTxtSize(QStringView aTxt)
{
  if (aTxt.isEmpty()) return 0;
  const QFontMetricsF& fm = Current();
  return ToBase(fm.horizontalAdvance(aTxt.toString()) * State().Scale);
}

std::int32_t TKVNCalc::CalcTxtPts(const QString& txt, TKVNDraw* /*drw*/, TxtLines& fTxt, std::int32_t mWidth,
                                  std::int32_t mHeight, std::int32_t aPadH, std::int32_t aPadV, TZORHorzAlign hAlign,
                                  TZORVertAlign vAlign, float Inter)
{
  return LayoutParagraph(CachedMetrics(), &TKVNCalc::CalcTxtSize, txt, fTxt, mWidth, mHeight, aPadH, aPadV, hAlign,
                         vAlign, Inter);
}

std::int32_t TKVNCalc::CalcFlowTxtPoints(const QString& txt, TKVNDraw* /*drw*/, TxtLines& fTxt, std::int32_t mWidth,
                                         std::int32_t mHeight, std::int32_t /*aPadH*/, std::int32_t aPadV,
                                         TZORFlowType aFlowType, float aInter)
{
  return LayoutFlow(CachedMetrics(), &TKVNCalc::CalcTxtSize, txt, fTxt, mWidth, mHeight, aPadV, aFlowType, aInter);
}

void TKVNCalc::Reset()
{
  TCalcState& s = State();
  s.HasKey = false;
  s.KeyName.clear();
  s.KeyHeight = 0;
  s.KeyBold = s.KeyItalic = false;
  s.Asc = s.Des = s.Und = 0;
  s.KeyMetrics.reset();
}

std::int64_t TKVNCalc::FontBuilds() { return State().Builds; }

// ---------------------------------------------------------------- printer canvas

namespace {

QRectF MeasureBox(const TKVNCanvas& aCanvas, QStringView aText)
{
  return aCanvas.MeasureTextBox(aText);
}

}  // namespace

void MeasureTextSize(const TKVNCanvas& aCanvas, QStringView aText, QSizeF& aSize)
{
  aSize = MeasureBox(aCanvas, aText).size();
}

void MeasureTextOffset(const TKVNCanvas& aCanvas, QStringView aText, QPointF& aOffset)
{
  const QRectF box = MeasureBox(aCanvas, aText);
  aOffset = QPointF(-box.left(), -box.top());
}

float CalcPrintTxtPts(const QString& aText, TKVNDraw& aDraw, TxtFLines& aLines, float aHeight, float aWidth,
                      float aStep, TZORHorzAlign aHorz, TZORVertAlign aVert, bool /*aIncHeight*/, bool aDecHeight)
{
  aLines.clear();
  if (aDraw.pC == nullptr) return 0;
  const TKVNCanvas& canvas = *aDraw.pC;
  const auto width = [&canvas](QStringView s) {
    QSizeF size;
    MeasureTextSize(canvas, s, size);
    return static_cast<float>(size.width());
  };
  const auto offset = [&canvas](QStringView s) {
    QPointF o;
    MeasureTextOffset(canvas, s, o);
    return o;
  };
  return LayoutPrintParagraph(width, offset, aText, aLines, aHeight, aWidth, aStep, aHorz, aVert, aDecHeight);
}

// ---------------------------------------------------------------- font families

void ListFontFamilies(QStringList& aList)
{
  QStringList accepted;
  for (const QString& family : QFontDatabase::families()) {
    if (family.isEmpty() || family.startsWith(QLatin1Char('@'))) continue;
    if (family.compare(QLatin1String("Modern"), Qt::CaseInsensitive) == 0 ||
        family.compare(QLatin1String("Roman"), Qt::CaseInsensitive) == 0 ||
        family.compare(QLatin1String("Script"), Qt::CaseInsensitive) == 0)
      continue;
    if (!QFontDatabase::isScalable(family)) continue;
    if (!accepted.isEmpty() && accepted.back().compare(family, Qt::CaseInsensitive) == 0) continue;
    accepted << family;
  }
  std::sort(accepted.begin(), accepted.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  aList = accepted;
}
