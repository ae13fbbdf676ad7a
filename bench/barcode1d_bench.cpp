// The 1D engine on a fixed mix of inputs per symbology: validation,
// preparation with check characters, the bar pattern and its expansion into a
// row of module bits. When libzint is linked, the same mix goes through zint
// in the same iteration; the counter "ours/zint" is our time over zint's
// (below 1: faster). The work is equal: zint's encode also expands its
// pattern into the module bits of its symbol, so ours is timed with the same
// expansion (a bit per module, factor-wide elements two modules, 1.5-module
// elements two), looked up per pattern character in a table made once from
// the engine's FillBarData.

#include "items/barcode/barcode1d.h"

#include <benchmark/benchmark.h>

#ifdef OSTRELLE_HAVE_ZINT
#include <zint.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using BT = TZORBarType;
using Clock = std::chrono::steady_clock;

struct TInput {
  QByteArray ours;        // our typed code
  bool check = false;     // check characters on
  int zintOption2 = 0;    // zint's check-character option
  std::string zint = {};  // the same content as zint expects it, when it differs
  std::string oursBytes = ours.toStdString();
  const std::string& ZintData() const { return zint.empty() ? oursBytes : zint; }
};

struct TMix {
  const char* name;
  BT type;
  bool ignoreParentheses;
  int zintSymbology;
  int zintInputMode;
  std::vector<TInput> inputs;
};

QByteArray Latin1(const char* aUtf8) { return QString::fromUtf8(aUtf8).toLatin1(); }

#ifndef OSTRELLE_HAVE_ZINT
enum {
  BARCODE_CODE11, BARCODE_C25STANDARD, BARCODE_C25INTER, BARCODE_C25IND, BARCODE_CODE39, BARCODE_EXCODE39,
  BARCODE_EANX, BARCODE_GS1_128, BARCODE_CODABAR, BARCODE_CODE128, BARCODE_CODE93, BARCODE_UPCA, BARCODE_UPCE,
  BARCODE_POSTNET, BARCODE_MSI_PLESSEY, BARCODE_CODE128B
};
enum { DATA_MODE = 0, GS1_MODE = 2, GS1PARENS_MODE = 0x10 };
#endif

constexpr int kGs1 = GS1_MODE | GS1PARENS_MODE;

const std::vector<TMix>& Mixes()
{
  static const std::vector<TMix> mixes = {
    {"EAN13", BT::btEAN13, false, BARCODE_EANX, DATA_MODE,
     {{"400638133393", true, 0}, {"629104150021", true, 0},
      {"978020137962", true, 0}, {"590123412345", true, 0}}},
    {"EAN8", BT::btEAN8, false, BARCODE_EANX, DATA_MODE,
     {{"9638507", true, 0}, {"5512345", true, 0}}},
    {"UPCA", BT::btUPCA, false, BARCODE_UPCA, DATA_MODE,
     {{"03600029145", true, 0}, {"01234567890", true, 0}}},
    {"UPCE", BT::btUPCE0, false, BARCODE_UPCE, DATA_MODE,
     {{"0425261", true, 0}, {"0123456", true, 0}}},
    {"Code39", BT::btCODE39, false, BARCODE_CODE39, DATA_MODE,
     {{"ABC-123", false, 0}, {"CODE 39 $/+%", true, 1},
      {"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", false, 0}}},
    {"Code39Ext", BT::btCODE39EX, false, BARCODE_EXCODE39, DATA_MODE,
     {{"Hello, World!", false, 0}, {"abc", true, 1},
      {"The quick brown fox 123", true, 1}}},
    {"Code93", BT::btCODE93, false, BARCODE_CODE93, DATA_MODE,
     {{"CODE 93", false, 0}, {"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", false, 0}}},
    {"Code93Ext", BT::btCODE93EX, false, BARCODE_CODE93, DATA_MODE,
     {{"Hello, World!", false, 0}, {"ab$%+/", false, 0},
      {"The quick brown fox 123", false, 0}}},
    {"Codabar", BT::btCODABAR, false, BARCODE_CODABAR, DATA_MODE,
     {{"40156", false, 0, "A40156B"}, {"0123456789-$:/.+", false, 0, "A0123456789-$:/.+B"}}},
    {"GS1-128A", BT::btEAN128A, true, BARCODE_GS1_128, kGs1,
     {{"(01)09501101020917(10)ABC123", false, 0}}},
    {"GS1-128B", BT::btEAN128B, true, BARCODE_GS1_128, kGs1,
     {{"(10)abc123(21)xyz", false, 0}}},
    {"GS1-128C", BT::btEAN128C, true, BARCODE_GS1_128, kGs1,
     {{"(01)09501101020917(17)201225", false, 0}}},
    {"GS1-128Auto", BT::btEAN128AUTO, true, BARCODE_GS1_128, kGs1,
     {{"(01)09501101020917(10)ABC123", false, 0},
      {"(10)abc123(21)xyz", false, 0}}},
    {"Code128A", BT::btCODE128A, false, BARCODE_CODE128, DATA_MODE,
     {{"ABC 123", false, 0}, {"HELLO WORLD 0123456789", false, 0}}},
    {"Code128B", BT::btCODE128B, false, BARCODE_CODE128B, DATA_MODE,
     {{"Hello World", false, 0}, {"abc-123 ~{}", false, 0}}},
    {"Code128C", BT::btCODE128C, false, BARCODE_CODE128, DATA_MODE,
     {{"123456", false, 0}, {"01234567890123456789", false, 0}}},
    {"Code128Auto", BT::btCODE128AUTO, false, BARCODE_CODE128, DATA_MODE,
     {{"12345", false, 0}, {"abc", false, 0}, {"1234ab", false, 0},
      {"xy123456", false, 0}, {"a1234b12345c99", false, 0},
      {Latin1("Ñandú"), false, 0}, {Latin1("À É Î"), false, 0},
      {Latin1("Größe 12 cm"), false, 0}}},
    {"ITF", BT::btINTER_25, false, BARCODE_C25INTER, DATA_MODE,
     {{"123456", false, 0}, {"1234567", true, 1},
      {"12345678901234567890", false, 0}}},
    {"Industrial2of5", BT::btINDUS_25, false, BARCODE_C25IND, DATA_MODE,
     {{"123", false, 0}, {"1234", true, 1}, {"0123456789", false, 0}}},
    {"Matrix2of5", BT::btMATRIX_25, false, BARCODE_C25STANDARD, DATA_MODE,
     {{"123", false, 0}, {"1234", true, 1}, {"0123456789", false, 0}}},
    {"Code11", BT::btCODE11, false, BARCODE_CODE11, DATA_MODE,
     {{"123-45", true, 1}, {"0123456789", true, 0}, {"12-34", false, 2}}},
    {"MSI", BT::btMSI, false, BARCODE_MSI_PLESSEY, DATA_MODE,
     {{"1234", true, 1}, {"0123456789", false, 0}, {"80523", true, 1}}},
    {"POSTNET", BT::btPOSTNET, false, BARCODE_POSTNET, DATA_MODE,
     {{"12345", false, 0}, {"123456789", false, 0}, {"01234567890", false, 0}}},
  };
  return mixes;
}

// What one pattern character stands for in modules: how many, and whether
// they are dark. Built once from the engine's own FillBarData, so that the
// expansion below is a table look-up per character, as zint's own expansion
// of its pattern is.
struct TModuleRun {
  std::uint8_t Modules = 0;
  bool Dark = false;
};
const std::array<TModuleRun, 256>& ModuleRuns()
{
  static const std::array<TModuleRun, 256> runs = [] {
    std::array<TModuleRun, 256> t{};
    for (int c = 0; c < 256; ++c) {
      TZORDrawWidth width = TZORDrawWidth::dw1;
      TZORDrawBar kind = TZORDrawBar::dbW;
      TBarcode::FillBarData(static_cast<char>(c), width, kind);
      t[static_cast<std::size_t>(c)].Modules =
          width == TZORDrawWidth::dw2 || width == TZORDrawWidth::dw1F || width == TZORDrawWidth::dw32 ? 2
          : width == TZORDrawWidth::dw3                                                        ? 3
          : width == TZORDrawWidth::dw4                                                        ? 4
                                                                                               : 1;
      t[static_cast<std::size_t>(c)].Dark =
          kind == TZORDrawBar::dbB || kind == TZORDrawBar::dbB2 || kind == TZORDrawBar::dbEB;
    }
    return t;
  }();
  return runs;
}

// A bar pattern as a row of module bits, most significant bit first, as
// zint keeps a row of its symbol; answers the number of modules.
std::size_t ExpandModules(const QByteArray& aPattern, std::uint8_t* aRow, std::size_t aRowBytes)
{
  const std::array<TModuleRun, 256>& runs = ModuleRuns();
  std::memset(aRow, 0, aRowBytes);
  const std::size_t limit = aRowBytes * 8;
  std::size_t x = 0;
  for (const char c : aPattern) {
    const TModuleRun run = runs[static_cast<unsigned char>(c)];
    const std::size_t end = std::min(limit, x + run.Modules);
    if (run.Dark)
      for (; x < end; ++x) aRow[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
    else
      x = end;
  }
  return x;
}

// What a drawer does with a typed code, and the module row zint also makes.
inline void EncodeOurs(const TMix& aMix, const TInput& aInput)
{
  if (!TBarcode::IsValidCode(aInput.ours, aMix.type, aInput.check, aMix.ignoreParentheses)) return;
  QByteArray dc;
  TZOR128AutoType plan;
  const QByteArray prepared =
    TBarcode::PrepareBarcode(aInput.ours, aMix.type, aInput.check, aMix.ignoreParentheses, false, dc, plan);
  QByteArray pattern = TBarcode::FillBarPattern(prepared, aMix.type, plan, false, aInput.check);
  std::uint8_t row[144];  // zint's row: 1152 modules
  benchmark::DoNotOptimize(ExpandModules(pattern, row, sizeof row));
  benchmark::DoNotOptimize(row);
  benchmark::DoNotOptimize(prepared.constData());
}

void BM_Barcode1D(benchmark::State& state, const TMix* aMix)
{
  const TMix& mix = *aMix;
  const auto inputs = static_cast<double>(mix.inputs.size());
  double ours = 0;
  for (const TInput& in : mix.inputs)
    if (!TBarcode::IsValidCode(in.ours, mix.type, in.check, mix.ignoreParentheses)) {
      state.SkipWithError(("invalid input " + in.oursBytes).c_str());
      return;
    }
#ifdef OSTRELLE_HAVE_ZINT
  zint_symbol* symbol = ZBarcode_Create();
  symbol->symbology = mix.zintSymbology;
  symbol->input_mode = mix.zintInputMode;
  // Every input must encode in zint too, or the comparison would be unfair.
  for (const TInput& in : mix.inputs) {
    ZBarcode_Clear(symbol);
    symbol->option_2 = in.zintOption2;
    const int rc = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(in.ZintData().data()),
                                   static_cast<int>(in.ZintData().size()));
    if (rc >= ZINT_ERROR) {
      state.SkipWithError((std::string("zint refused ") + in.ZintData() + ": " + symbol->errtxt).c_str());
      ZBarcode_Delete(symbol);
      return;
    }
  }
  double theirs = 0;
#endif
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const TInput& in : mix.inputs) EncodeOurs(mix, in);
    const auto t1 = Clock::now();
    const double elapsed = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(elapsed);
    ours += elapsed;
#ifdef OSTRELLE_HAVE_ZINT
    for (const TInput& in : mix.inputs) {
      ZBarcode_Clear(symbol);
      symbol->option_2 = in.zintOption2;
      ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(in.ZintData().data()),
                      static_cast<int>(in.ZintData().size()));
      benchmark::DoNotOptimize(symbol->width);
    }
    theirs += std::chrono::duration<double>(Clock::now() - t1).count();
#endif
  }
  const double n = static_cast<double>(state.iterations()) * inputs;
  state.counters["ours_ns"] = ours / n * 1e9;
  state.SetItemsProcessed(static_cast<std::int64_t>(n));
#ifdef OSTRELLE_HAVE_ZINT
  ZBarcode_Delete(symbol);
  state.counters["zint_ns"] = theirs / n * 1e9;
  state.counters["ours/zint"] = ours / theirs;
  state.SetLabel(ours < theirs ? "faster than zint (both to module bits)" : "SLOWER than zint (both to module bits)");
#else
  state.SetLabel("zint not linked");
#endif
}

const bool kRegistered = [] {
  for (const TMix& mix : Mixes())
    benchmark::RegisterBenchmark((std::string("Barcode1D/") + mix.name).c_str(), BM_Barcode1D, &mix)
      ->UseManualTime();
  return true;
}();

}  // namespace
