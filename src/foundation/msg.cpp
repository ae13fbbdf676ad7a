#include "foundation/msg.h"

#include "foundation/errors.h"
#include "foundation/ini_file.h"
#include "foundation/msg_builtin.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace {

using TTable = QHash<QString, QString>;

struct TPrefix {
  QLatin1String Prefix;
  QLatin1String Section;
};

// The prefixes in the order SaveToIniFile tests them.
constexpr TPrefix kPrefixes[] = {
    {QLatin1String("err"), QLatin1String("Error")},      {QLatin1String("inf"), QLatin1String("Info")},
    {QLatin1String("pro"), QLatin1String("Properties")}, {QLatin1String("lis"), QLatin1String("List")},
    {QLatin1String("dia"), QLatin1String("Dialogs")},    {QLatin1String("edi"), QLatin1String("Editor")},
    {QLatin1String("act"), QLatin1String("Actions")},    {QLatin1String("cmd"), QLatin1String("Commands")},
};

// The sections LoadResources reads, in this order.
constexpr QLatin1String kReadOrder[] = {
    QLatin1String("Error"),   QLatin1String("Info"),   QLatin1String("Commands"), QLatin1String("Properties"),
    QLatin1String("Dialogs"), QLatin1String("Editor"), QLatin1String("Actions"),  QLatin1String("List"),
};

const TTable& BuiltInTable()
{
  static const TTable table = [] {
    TTable t;
    for (const auto& texts : {KVNBuiltInMessageTexts(), KVNBuiltInPropertyTexts(), KVNBuiltInDialogTexts()})
      for (const TKVNBuiltInText& e : texts) t.insert(QString::fromUtf8(e.Key), QString::fromUtf8(e.Text));
    return t;
  }();
  return table;
}

// The published table. Readers copy the pointer under a shared lock and read
// the table without it; LoadResources swaps in a complete new table.
struct TPublished {
  std::shared_mutex Lock;
  std::shared_ptr<const TTable> Table = std::make_shared<const TTable>(BuiltInTable());
};

TPublished& Published()
{
  static TPublished published;
  return published;
}

std::shared_ptr<const TTable> Current()
{
  TPublished& p = Published();
  std::shared_lock lock(p.Lock);
  return p.Table;
}

void Publish(std::shared_ptr<const TTable> aTable)
{
  TPublished& p = Published();
  std::unique_lock lock(p.Lock);
  p.Table.swap(aTable);
}

QString Lookup(QLatin1String aPrefix, const QString& aResName)
{
  const std::shared_ptr<const TTable> table = Current();
  const auto it = table->constFind(aPrefix + aResName);
  return it == table->cend() ? QStringLiteral("not found") : it.value();
}

}  // namespace

QString TKVNMsg::GetErrorValue(const QString& aResName)
{
  return Lookup(QLatin1String("err"), aResName);
}
QString TKVNMsg::NoFileText(const QString& aName, const QStringList& aLookedFor)
{
  QString text = GetErrorValue(QStringLiteral("NoFile"));
  if (!aName.isEmpty()) text += QStringLiteral(": \"%1\"").arg(aName);
  if (aLookedFor.size() > 1 || (aLookedFor.size() == 1 && aLookedFor.front() != aName))
    text += QStringLiteral("\nLooked for:\n") + aLookedFor.join(QLatin1Char('\n'));
  return text;
}
QString TKVNMsg::GetInfoValue(const QString& aResName)
{
  return Lookup(QLatin1String("inf"), aResName);
}
QString TKVNMsg::GetPropValue(const QString& aResName)
{
  return Lookup(QLatin1String("pro"), aResName);
}
QString TKVNMsg::GetListValue(const QString& aResName)
{
  return Lookup(QLatin1String("lis"), aResName);
}
QString TKVNMsg::GetDialogsValue(const QString& aResName)
{
  return Lookup(QLatin1String("dia"), aResName);
}
QString TKVNMsg::GetEditorValue(const QString& aResName)
{
  return Lookup(QLatin1String("edi"), aResName);
}
QString TKVNMsg::GetActionsValue(const QString& aResName)
{
  return Lookup(QLatin1String("act"), aResName);
}
QString TKVNMsg::GetCommandValue(const QString& aResName)
{
  return Lookup(QLatin1String("cmd"), aResName);
}

int TKVNMsg::Count()
{
  return static_cast<int>(Current()->size());
}

void TKVNMsg::LoadResources(const QString& aFileName)
{
  auto table = std::make_shared<TTable>(BuiltInTable());
  // Only a name that does not exist stands for no file: anything else that
  // cannot be read as one (a directory, a device) raises.
  if (!aFileName.isEmpty() && QFileInfo::exists(aFileName)) {
    // Read everything before touching the table: a bad file changes nothing.
    const TZORIniFile ini = TZORIniFile::Load(aFileName);
    for (const QLatin1String section : kReadOrder)
      if (const TZORIniFile::TSection* s = ini.Section(section))
        for (const auto& [key, text] : s->Entries) table->insert(key, text);
  }
  Publish(std::move(table));
}

void TKVNMsg::SaveToIniFile(const QString& aFileName)
{
  const std::shared_ptr<const TTable> table = Current();
  std::vector<QString> keys(table->keyBegin(), table->keyEnd());
  // Ignoring case; a key sorts before the longer keys that begin with it. Keys
  // that differ only in case keep a fixed order.
  std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });

  TZORIniFile ini;
  ini.SetValue(QStringLiteral("language"), QStringLiteral("name"), QStringLiteral("english"));
  for (const QString& key : keys) {
    const auto prefix = std::find_if(std::begin(kPrefixes), std::end(kPrefixes),
                                     [&](const TPrefix& p) { return key.startsWith(p.Prefix, Qt::CaseSensitive); });
    if (prefix == std::end(kPrefixes)) continue;
    ini.SetValue(prefix->Section, key, table->value(key));
  }
  ini.Save(aFileName);
}
