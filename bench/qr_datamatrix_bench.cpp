// QR Code and DataMatrix encoding speed: a fixed mix of short and of long
// texts through our encoders and, when libzint is linked, through zint in the
// same run. The "OursOverZint" rows time both on the same texts in turn and
// report our time divided by zint's ("ours/zint" below 1 means faster).
//
// The DataMatrix sides do not do quite the same work: ours uses only the
// encodations the item allows (ASCII and Base256), zint chooses among all
// six, so ours may need a larger symbol for the same text. The DataMatrix row
// therefore reports the modules of both sides' symbols (ours_modules,
// zint_modules, summed over the mix) and their sizes in its label.

#include "items/barcode/datamatrix_encoder.h"
#include "items/barcode/qr_encoder.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <string>
#include <vector>

#ifdef OSTRELLE_HAVE_ZINT
#include <zint.h>
#endif

namespace {

// Range 0: short label texts; range 1: long texts up to a few thousand characters.
const std::vector<QByteArray>& Texts(std::int64_t aMix)
{
  static const std::vector<QByteArray> shortTexts = {
    "QR", "DMatrix", "12345678", "HELLO WORLD", "https://example.org/p?id=123456",
    "LOT 2024-07 EXP 2026-12", "Best before 31.12.2026", "0123456789012345678901234567890123456789",
  };
  static const std::vector<QByteArray> longTexts = {
    QByteArray("Ingredients: water, sugar, citric acid, natural flavour. ").repeated(4),
    QByteArray("SERIAL 0042-7731 BATCH A17 LINE 3 ").repeated(12),
    QByteArray("31415926535897932384626433832795028841971693993751").repeated(20),
    QByteArray("Label printing benchmark text with mixed Case and digits 0123; ").repeated(16),
  };
  return aMix == 0 ? shortTexts : longTexts;
}

const char* MixName(std::int64_t aMix) { return aMix == 0 ? "short" : "long"; }

void EncodeQR(const std::vector<QString>& aTexts)
{
  for (const QString& t : aTexts) {
    TQRCode qr = TEncoder::Encode(t, 0);
    benchmark::DoNotOptimize(qr.Matrix.Bytes.data());
  }
}

void EncodeDM(const std::vector<QByteArray>& aTexts)
{
  for (const QByteArray& t : aTexts) {
    TDataMatrixResult r = EncodeDataMatrix(t);
    benchmark::DoNotOptimize(r.Matrix.data());
  }
}

std::vector<QString> AsStrings(const std::vector<QByteArray>& aTexts)
{
  std::vector<QString> out;
  for (const QByteArray& t : aTexts) out.push_back(QString::fromLatin1(t));
  return out;
}

void BM_QREncode(benchmark::State& state)
{
  const std::vector<QString> texts = AsStrings(Texts(state.range(0)));
  for (auto _ : state) EncodeQR(texts);
  state.SetLabel(MixName(state.range(0)));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_QREncode)->Arg(0)->Arg(1);

void BM_DataMatrixEncode(benchmark::State& state)
{
  const std::vector<QByteArray>& texts = Texts(state.range(0));
  for (auto _ : state) EncodeDM(texts);
  state.SetLabel(MixName(state.range(0)));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_DataMatrixEncode)->Arg(0)->Arg(1);

#ifdef OSTRELLE_HAVE_ZINT

// zint at the settings closest to ours: QR at level L; DataMatrix square only,
// in its fast (look-ahead) encodation rather than its slower minimal one.
void EncodeZint(zint_symbol* aSymbol, int aSymbology, const std::vector<QByteArray>& aTexts)
{
  for (const QByteArray& t : aTexts) {
    ZBarcode_Clear(aSymbol);
    aSymbol->symbology = aSymbology;
    aSymbol->input_mode = DATA_MODE;
    if (aSymbology == BARCODE_QRCODE) {
      aSymbol->option_1 = 1;
    } else {
      aSymbol->option_3 = DM_SQUARE;
      aSymbol->input_mode |= FAST_MODE;
    }
    const int rc = ZBarcode_Encode(aSymbol, reinterpret_cast<const unsigned char*>(t.constData()),
                                   static_cast<int>(t.size()));
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(aSymbol->encoded_data);
  }
}

void BM_ZintEncode(benchmark::State& state, int aSymbology)
{
  const std::vector<QByteArray>& texts = Texts(state.range(0));
  zint_symbol* symbol = ZBarcode_Create();
  for (auto _ : state) EncodeZint(symbol, aSymbology, texts);
  ZBarcode_Delete(symbol);
  state.SetLabel(MixName(state.range(0)));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK_CAPTURE(BM_ZintEncode, QRCode, BARCODE_QRCODE)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_ZintEncode, DataMatrix, BARCODE_DATAMATRIX)->Arg(0)->Arg(1);

// Both encoders on the same texts in turn, each pass timed on its own.
template <class Ours>
void OursOverZint(benchmark::State& state, int aSymbology, Ours aOurs)
{
  using Clock = std::chrono::steady_clock;
  const std::vector<QByteArray>& texts = Texts(state.range(0));
  zint_symbol* symbol = ZBarcode_Create();
  Clock::duration ours{}, zint{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    aOurs(texts);
    const auto t1 = Clock::now();
    EncodeZint(symbol, aSymbology, texts);
    const auto t2 = Clock::now();
    ours += t1 - t0;
    zint += t2 - t1;
  }
  ZBarcode_Delete(symbol);
  const double n = static_cast<double>(state.iterations());
  const double oursUs = std::chrono::duration<double, std::micro>(ours).count() / n;
  const double zintUs = std::chrono::duration<double, std::micro>(zint).count() / n;
  state.counters["ours_us"] = oursUs;
  state.counters["zint_us"] = zintUs;
  state.counters["ours/zint"] = zintUs > 0 ? oursUs / zintUs : 0;
  state.SetLabel(MixName(state.range(0)));
}

void BM_QROursOverZint(benchmark::State& state)
{
  const std::vector<QString> texts = AsStrings(Texts(state.range(0)));
  OursOverZint(state, BARCODE_QRCODE, [&texts](const std::vector<QByteArray>&) { EncodeQR(texts); });
}
BENCHMARK(BM_QROursOverZint)->Arg(0)->Arg(1);

void BM_DataMatrixOursOverZint(benchmark::State& state)
{
  OursOverZint(state, BARCODE_DATAMATRIX, [](const std::vector<QByteArray>& aTexts) { EncodeDM(aTexts); });
  // The symbol of each text on both sides.
  const std::vector<QByteArray>& texts = Texts(state.range(0));
  zint_symbol* symbol = ZBarcode_Create();
  double ours = 0, zint = 0;
  std::string sizes;
  for (const QByteArray& t : texts) {
    const TDataMatrixResult r = EncodeDataMatrix(t);
    EncodeZint(symbol, BARCODE_DATAMATRIX, {t});
    ours += static_cast<double>(r.Rows) * r.Columns;
    zint += static_cast<double>(symbol->rows) * symbol->width;
    sizes += (sizes.empty() ? "" : " ") + std::to_string(r.Rows) + "x" + std::to_string(r.Columns) + "/" +
             std::to_string(symbol->rows) + "x" + std::to_string(symbol->width);
  }
  ZBarcode_Delete(symbol);
  state.counters["ours_modules"] = ours;
  state.counters["zint_modules"] = zint;
  state.SetLabel(std::string(MixName(state.range(0))) + ", ours/zint symbols: " + sizes);
}
BENCHMARK(BM_DataMatrixOursOverZint)->Arg(0)->Arg(1);

#endif  // OSTRELLE_HAVE_ZINT

}  // namespace
