/*
 * Checks the process-wide message table behind TKVNMsg: lookup by prefix and name, replacement
 * from language files, saving, and reads during loading. Tests write small INI files, load them
 * through TKVNMsg::LoadResources and compare what the getters and Count return. An empty path
 * brings back the built-in texts. Because the table is shared static state, the fixture restores
 * it after a test, so a new test must use the fixture too if it loads a file.
 */
#include "foundation/msg.h"

#include "foundation/errors.h"
#include "foundation/msg_builtin.h"
#include "support/external_tool.h"

#include <gtest/gtest.h>

#include <QDir>

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <map>
#include <thread>

namespace {

class MsgTable : public ::testing::Test {
 protected:
  // Without this reset, a language file loaded by one test would still be in force in the next,
  // and the checks on built-in texts and counts would depend on test order.
  void TearDown() override { TKVNMsg::LoadResources(QString()); }

  // The bytes go out unchanged, which lets a test store invalid UTF-8. The file is flushed and
  // closed when f goes out of scope, so the returned path can be loaded at once. A failed open is
  // reported without ending the test, since gtest's fatal assertions need a void function.
  QString Write(const char* aName, const QByteArray& aText)
  {
    const QString path = fDir.filePath(QString::fromLatin1(aName));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(aText);
    return path;
  }

  // A fresh directory for each test, deleted with its files when the fixture is destroyed.
  QTemporaryDir fDir;
};

TEST_F(MsgTable, BuiltInKeysAreUniqueAndCountedPerSection)
{
  // Counts are grouped by the three letters that begin a key, so errNoFile counts under err.
  std::map<QString, int> perPrefix;
  QSet<QString> keys;
  for (const auto& texts : {KVNBuiltInMessageTexts(), KVNBuiltInPropertyTexts(), KVNBuiltInDialogTexts()})
    for (const TKVNBuiltInText& t : texts) {
      const QString key = QString::fromUtf8(t.Key);
      EXPECT_FALSE(keys.contains(key)) << t.Key;
      keys.insert(key);
      ++perPrefix[key.left(3)];
    }
  const std::map<QString, int> expected = {
      {QStringLiteral("err"), 23}, {QStringLiteral("inf"), 4},  {QStringLiteral("pro"), 166},
      {QStringLiteral("lis"), 57}, {QStringLiteral("dia"), 76}, {QStringLiteral("edi"), 34},
      {QStringLiteral("act"), 66},
  };
  EXPECT_EQ(perPrefix, expected);
  // The sections add up to the total: 23 + 4 + 166 + 57 + 76 + 34 + 66 = 426. Adding a built-in
  // text means changing its section's count and this one.
  EXPECT_EQ(TKVNMsg::Count(), 426);
}

TEST_F(MsgTable, GettersAddTheirPrefix)
{
  EXPECT_EQ(TKVNMsg::GetErrorValue(QStringLiteral("NoFile")), QStringLiteral("File does not exist"));
  // The getter adds err to whatever it is given, so a full key is looked up as errerrNoFile and
  // misses.
  EXPECT_EQ(TKVNMsg::GetErrorValue(QStringLiteral("errNoFile")), QStringLiteral("not found"));
  EXPECT_EQ(TKVNMsg::GetInfoValue(QStringLiteral("NoFile")), QStringLiteral("not found"));
  EXPECT_EQ(TKVNMsg::GetInfoValue(QStringLiteral("BoxLayer")), QStringLiteral("Box Layer"));
  EXPECT_EQ(TKVNMsg::GetPropValue(QStringLiteral("NumLabs")), QString::fromUtf8("N\xC2\xBA labels"));
  EXPECT_EQ(TKVNMsg::GetListValue(QStringLiteral("PartDrillDim")), QStringLiteral("Parts and drills with sizes"));
  EXPECT_EQ(TKVNMsg::GetDialogsValue(QStringLiteral("FilterJson")), QStringLiteral("JSON file|*.json"));
  EXPECT_EQ(TKVNMsg::GetEditorValue(QStringLiteral("Zoom")), QStringLiteral("Zoom"));
  EXPECT_EQ(TKVNMsg::GetActionsValue(QStringLiteral("TrimLines")), QStringLiteral("Trime Lines"));
  // No built-in key begins with cmd, so a command lookup misses until a language file supplies
  // one.
  EXPECT_EQ(TKVNMsg::GetCommandValue(QStringLiteral("Anything")), QStringLiteral("not found"));
}

TEST_F(MsgTable, ALanguageFileReplacesAndAddsOnlyItsKeysAndAnotherFileStartsAfresh)
{
  // The file mixes the cases to tell apart: a section name in lower case, a replaced key, new
  // keys, a pro key outside its usual section, the same key given twice, and a section that is not
  // recognised.
  const QString first = Write("first.ini",
                              "[language]\nname=test\n"
                              "[error]\nerrNoFile=No existe el archivo\nerrMyOwn=Mine\nproName=Nombre\n"
                              "[List]\nproName=Nombre (lista)\ncmdRun=Run\n"
                              "[Other]\nerrEmptyID=ignored\n");
  TKVNMsg::LoadResources(first);
  EXPECT_EQ(TKVNMsg::GetErrorValue(QStringLiteral("NoFile")), QStringLiteral("No existe el archivo"));
  EXPECT_EQ(TKVNMsg::GetErrorValue(QStringLiteral("MyOwn")), QStringLiteral("Mine"));
  EXPECT_EQ(TKVNMsg::GetPropValue(QStringLiteral("Name")), QStringLiteral("Nombre (lista)"));  // List is read last
  EXPECT_EQ(TKVNMsg::GetCommandValue(QStringLiteral("Run")), QStringLiteral("Run"));
  EXPECT_EQ(TKVNMsg::GetErrorValue(QStringLiteral("EmptyID")), QStringLiteral("The ID cannot be empty"));
  // Only errMyOwn and cmdRun are new keys, so 426 + 2 = 428; replacing a text leaves the count
  // alone.
  EXPECT_EQ(TKVNMsg::Count(), 428);

  const QString second = Write("second.ini", "[Info]\ninfNewLayer=Capa nueva\n");
  TKVNMsg::LoadResources(second);
  // Keys the second file does not mention return to their built-in texts rather than keeping those
  // of the first file.
  EXPECT_EQ(TKVNMsg::GetErrorValue(QStringLiteral("NoFile")), QStringLiteral("File does not exist"));
  EXPECT_EQ(TKVNMsg::GetErrorValue(QStringLiteral("MyOwn")), QStringLiteral("not found"));
  EXPECT_EQ(TKVNMsg::GetPropValue(QStringLiteral("Name")), QStringLiteral("Name"));
  EXPECT_EQ(TKVNMsg::GetInfoValue(QStringLiteral("NewLayer")), QStringLiteral("Capa nueva"));

  // A path that does not exist is no error: it gives the built-in table, unlike an unreadable or
  // malformed file, which throws.
  TKVNMsg::LoadResources(fDir.filePath(QStringLiteral("missing.ini")));
  EXPECT_EQ(TKVNMsg::GetInfoValue(QStringLiteral("NewLayer")), QStringLiteral("New Layer"));
  EXPECT_EQ(TKVNMsg::Count(), 426);
}

TEST_F(MsgTable, AMalformedFileLeavesTheTableAsItWas)
{
  TKVNMsg::LoadResources(Write("good.ini", "[Error]\nerrNoFile=Kein Datei\n"));
  // The byte E9 followed by a plain letter is not valid UTF-8, so decoding must fail. A good file
  // is loaded first so that a kept table can be told from a reset one.
  const QString bad = Write("bad.ini", "[Error]\nerrNoFile=Fichier \xE9tranger\n");
  EXPECT_THROW(TKVNMsg::LoadResources(bad), EZORReadError);
  EXPECT_EQ(TKVNMsg::GetErrorValue(QStringLiteral("NoFile")), QStringLiteral("Kein Datei"));
  // A directory of that name is there but is no language file.
  ASSERT_TRUE(QDir(fDir.path()).mkdir(QStringLiteral("lang.ini")));
  EXPECT_THROW(TKVNMsg::LoadResources(fDir.filePath(QStringLiteral("lang.ini"))), EZORReadError);
  EXPECT_EQ(TKVNMsg::GetErrorValue(QStringLiteral("NoFile")), QStringLiteral("Kein Datei"));
}

TEST_F(MsgTable, SavedFileReadsBackAsTheSameTable)
{
  // The value holds an equals sign, so only the first one on the line may split key from value.
  TKVNMsg::LoadResources(Write("extra.ini", "[Commands]\ncmdRun=Run = now\nProxy=dropped\n[Error]\nerrNoFile=Gone\n"));
  const QString saved = fDir.filePath(QStringLiteral("saved.ini"));
  TKVNMsg::SaveToIniFile(saved);

  // Going back to the built-ins first drops cmdRun and the replaced text, so finding them
  // afterwards proves they came from the saved file.
  TKVNMsg::LoadResources(QString());
  TKVNMsg::LoadResources(saved);
  EXPECT_EQ(TKVNMsg::Count(), 427);  // the built-ins with one replaced, plus cmdRun; Proxy dropped
  EXPECT_EQ(TKVNMsg::GetErrorValue(QStringLiteral("NoFile")), QStringLiteral("Gone"));
  EXPECT_EQ(TKVNMsg::GetCommandValue(QStringLiteral("Run")), QStringLiteral("Run = now"));
  // mid(3) strips the prefix because GetPropValue adds it again.
  for (const TKVNBuiltInText& t : KVNBuiltInPropertyTexts())
    EXPECT_EQ(TKVNMsg::GetPropValue(QString::fromUtf8(t.Key).mid(3)), QString::fromUtf8(t.Text));

  // An independent INI reader sees the sections, their order and sizes.
  REQUIRE_TOOL(reftool::Available(QStringLiteral("python3")), "python3 is not installed");
  // The parser is set to split at the equals sign only, keep the case of keys and reject duplicate
  // sections or keys.
  const auto out = reftool::Run(QStringLiteral("python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import configparser,sys\n"
                                                "c=configparser.RawConfigParser(delimiters=('=',),strict=True)\n"
                                                "c.optionxform=str\n"
                                                "c.read(sys.argv[1],encoding='utf-8')\n"
                                                "print(c['language']['name'])\n"
                                                "print(' '.join('%s:%d'%(s,len(c[s])) for s in c.sections()))\n"
                                                "print(c['Commands']['cmdRun'])\n"),
                                 saved});
  ASSERT_TRUE(out.has_value()) << "configparser could not read the saved file";
  const QStringList lines = QString::fromUtf8(*out).split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("english"));
  // Error stays at 23 because errNoFile was replaced, not added; the sections after language sum
  // to 427, matching Count.
  EXPECT_EQ(lines[1], QStringLiteral("language:1 Actions:66 Commands:1 Dialogs:76 Editor:34 Error:23 Info:4 "
                                     "List:57 Properties:166"));
  EXPECT_EQ(lines[2], QStringLiteral("Run = now"));
}

TEST_F(MsgTable, SavingTheBuiltInsWritesNoCommandsSection)
{
  const QString saved = fDir.filePath(QStringLiteral("builtin.ini"));
  TKVNMsg::SaveToIniFile(saved);
  QFile f(saved);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  // Pins the exact start of the file: language header, blank line, then the first section with its
  // first key.
  EXPECT_TRUE(text.startsWith("[language]\nname=english\n\n[Actions]\nactDeleteList=Delete selected list?\n"));
  EXPECT_FALSE(text.contains("[Commands]"));
  // A key sorts before the longer keys that begin with it.
  EXPECT_LT(text.indexOf("proLabel="), text.indexOf("proLabelDisposition="));
}

TEST_F(MsgTable, ReadersOnOtherThreadsSeeWholeTablesWhileFilesLoad)
{
  const QString spanish = Write("es.ini", "[Error]\nerrNoFile=No existe el archivo\n");
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::thread reader([&] {
    while (!stop.load()) {
      const QString text = TKVNMsg::GetErrorValue(QStringLiteral("NoFile"));
      // A lookup that hit a half-filled table would return "not found" or some other text and be
      // counted here.
      if (text != QStringLiteral("File does not exist") && text != QStringLiteral("No existe el archivo")) ++bad;
    }
  });
  // Even rounds restore the built-ins and odd ones load the Spanish file, so the table keeps
  // changing under the reader.
  for (int i = 0; i < 200; ++i) TKVNMsg::LoadResources(i % 2 ? spanish : QString());
  stop = true;
  // The reader must be joined before its captured locals go away, and before the final count is
  // read.
  reader.join();
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
