// Fuzzes the reader of language files (INI). A text either raises a clean
// read error or reads into sections that, written and read again, come back
// the same: names, lines and their order.

#include "foundation/errors.h"
#include "foundation/ini_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
  const QByteArray text(reinterpret_cast<const char*>(aData), static_cast<qsizetype>(aSize));
  TZORIniFile ini;
  try {
    ini = TZORIniFile::Parse(text, QStringLiteral("fuzz.ini"));
  } catch (const EZORReadError&) {
    return 0;
  }
  TZORIniFile back;
  try {
    back = TZORIniFile::Parse(ini.ToUtf8());
  } catch (const EZORReadError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::abort();
  }
  if (back.Sections().size() != ini.Sections().size()) std::abort();
  for (std::size_t i = 0; i < ini.Sections().size(); ++i)
    if (back.Sections()[i].Name != ini.Sections()[i].Name || back.Sections()[i].Entries != ini.Sections()[i].Entries)
      std::abort();
  return 0;
}
