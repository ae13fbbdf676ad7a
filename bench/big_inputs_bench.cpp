// Inputs that are large in one direction: a JSON object of many members, a
// data text of many records, a language file of many sections, a date-time
// picture of many tokens. Each is read at 1×, 4× and 16× its base size; the
// growth counter shows whether the cost per unit stays flat (linear) or grows
// with the input.

#include "growth.h"

#include "document/data.h"
#include "foundation/format.h"
#include "foundation/ini_file.h"
#include "foundation/json_utils.h"
#include "support/test_document.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace {

constexpr int kBase = 5000;

// {"m0":0,"m1":1,...}: n members.
void BM_JsonObjectMembers(benchmark::State& state)
{
  const int n = kBase * static_cast<int>(state.range(0));
  QByteArray text = "{";
  for (int i = 0; i < n; ++i) text += "\"member" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ',';
  text.back() = '}';
  TGrowth growth;
  for (auto _ : state) {
    growth.Start();
    benchmark::DoNotOptimize(TJSONUtils::Parse(text).size());
    growth.Stop(n);
  }
  growth.Report(state, "json_members");
}

// A data text whose records have many members each, selected and opened for
// a print run.
void BM_JsonDataText(benchmark::State& state)
{
  const int n = kBase * static_cast<int>(state.range(0));
  QString text = QStringLiteral("{\"rows\":[{");
  for (int i = 0; i < n; ++i) text += QStringLiteral("\"f%1\":%1,").arg(i);
  text.back() = QLatin1Char('}');
  text += QStringLiteral("]}");
  TTestDocument doc;
  TKVNData& data = *doc.Data();
  TGrowth growth;
  for (auto _ : state) {
    growth.Start();
    data.SetJson(QString());
    data.SetJson(text);
    data.SetLinkData(true);
    data.SetDataSel(QStringLiteral("rows"));
    data.PrepareData();
    benchmark::DoNotOptimize(data.Numlabels());
    growth.Stop(n);
  }
  growth.Report(state, "json_data");
}

// A language file of n sections of one line each.
void BM_LanguageFileSections(benchmark::State& state)
{
  const int n = kBase * static_cast<int>(state.range(0));
  QByteArray text;
  for (int i = 0; i < n; ++i) text += "[Section" + QByteArray::number(i) + "]\nerrKey=Text " + QByteArray::number(i) + '\n';
  TGrowth growth;
  for (auto _ : state) {
    growth.Start();
    benchmark::DoNotOptimize(TZORIniFile::Parse(text).Sections().size());
    growth.Stop(n);
  }
  growth.Report(state, "ini_sections");
}

// A date-time picture of n hour tokens.
void BM_DateTimePictureTokens(benchmark::State& state)
{
  const int n = kBase * static_cast<int>(state.range(0));
  QString picture;
  for (int i = 0; i < n; ++i) picture += QStringLiteral("h ");
  const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
  TGrowth growth;
  for (auto _ : state) {
    growth.Start();
    benchmark::DoNotOptimize(zfmt::FormatDateTime(picture, when).size());
    growth.Stop(n);
  }
  growth.Report(state, "picture_tokens");
}

}  // namespace

BENCHMARK(BM_JsonObjectMembers)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonDataText)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageFileSections)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateTimePictureTokens)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
