// PDF417 encoding of a fixed mix of short and long texts: our encoder, and
// libzint on the same texts when it is linked. Both produce codewords and the
// module rows of the symbol (automatic level and size).

#include "items/barcode/pdf417_encoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#ifdef OSTRELLE_HAVE_ZINT
#include <zint.h>
#endif

namespace {

// No backslashes, so both encoders see the same characters.
const std::vector<std::string>& Texts()
{
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t = {
        "A",
        "PdfCode",
        "Hello, World!",
        "LOT 4711-B / EXP 2031-12",
        "https://example.org/item?id=0012345&lang=en",
        "Ostrelle Labels Ltd., 12 Harbour Road, Portmoor PM4 2XY, United Kingdom. Tel +44 1234 567890",
        "00012345678901234567890123456789",
    };
    std::string address;
    for (int i = 0; i < 8; ++i)
      address += "Consignee: Mrs J. Smith, Flat " + std::to_string(i + 3) + ", 27 Station Street; Ref #" +
                 std::to_string(98765 + i) + " (fragile). ";
    t.push_back(address);
    std::string digits;
    for (int i = 0; i < 300; ++i) digits += static_cast<char>('0' + (i * 7 + 3) % 10);
    t.push_back(digits);
    return t;
  }();
  return texts;
}

double OursOnce()
{
  double sink = 0;
  for (const std::string& s : Texts()) {
    const TPDF417Symbol sym = TPDF417::EncodeSymbol(s, TZORPdf417CorrectionLevel::Auto);
    sink += sym.fModules.size();
  }
  return sink;
}

void BM_Pdf417Ours(benchmark::State& state)
{
  for (auto _ : state) benchmark::DoNotOptimize(OursOnce());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Texts().size()));
}
BENCHMARK(BM_Pdf417Ours);

#ifdef OSTRELLE_HAVE_ZINT
double ZintOnce(zint_symbol* aSym)
{
  double sink = 0;
  for (const std::string& s : Texts()) {
    ZBarcode_Clear(aSym);
    aSym->symbology = BARCODE_PDF417;
    ZBarcode_Encode(aSym, reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
    sink += aSym->rows * aSym->width;
  }
  return sink;
}

void BM_Pdf417Zint(benchmark::State& state)
{
  zint_symbol* sym = ZBarcode_Create();
  for (auto _ : state) benchmark::DoNotOptimize(ZintOnce(sym));
  ZBarcode_Delete(sym);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Texts().size()));
}
BENCHMARK(BM_Pdf417Zint);

// Both in turns within one benchmark: the counter "ours/zint" is our time
// over zint's for the whole mix.
void BM_Pdf417OursOverZint(benchmark::State& state)
{
  using Clock = std::chrono::steady_clock;
  zint_symbol* sym = ZBarcode_Create();
  Clock::duration ours{}, zint{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(OursOnce());
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(ZintOnce(sym));
    const auto t2 = Clock::now();
    ours += t1 - t0;
    zint += t2 - t1;
  }
  ZBarcode_Delete(sym);
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / n;
  state.counters["zint_us"] = std::chrono::duration<double, std::micro>(zint).count() / n;
  state.counters["ours/zint"] = std::chrono::duration<double>(ours).count() /
                                std::chrono::duration<double>(zint).count();
}
BENCHMARK(BM_Pdf417OursOverZint);
#endif

}  // namespace
