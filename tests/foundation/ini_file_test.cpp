/*
 * Checks the reader and writer of ini files used for language texts. Parse turns UTF-8 bytes into
 * sections that keep their lines in order, Value and SetValue look a line up by section and name,
 * and ToUtf8 or Save writes the result. Several tests write and parse again, since both directions
 * must agree. Failures are covered too: malformed text, and a disk that is full.
 */
#include "foundation/ini_file.h"

#include "foundation/errors.h"
#include "support/external_tool.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

TEST(IniFile, ReadsSectionsAndLinesAsLanguageFilesExpect)
{
  // The line ends are mixed on purpose: CR LF, LF and a lone CR must each end a line.
  const QByteArray text =
      "\xEF\xBB\xBF"
      "orphan=before any section\r\n"
      "[ Error ]\r\n"
      "; a comment\r\n"
      "  errA  =  first text  \r\n"
      "no equals sign here\n"
      "\n"
      "errB=a=b\n"
      "[language]\r"
      "name=espa\xC3\xB1ol\r"
      "[error]\n"
      "errA=second\n";
  const TZORIniFile ini = TZORIniFile::Parse(text);
  // The later [error] joins [ Error ] and makes no third section; the first spelling, trimmed,
  // stays as its name.
  ASSERT_EQ(ini.Sections().size(), 2u);
  const auto* error = ini.Section(QStringLiteral("ERROR"));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Name, QStringLiteral("Error"));
  // Lines keep their file order, and a repeated name is kept twice. The split is at the first
  // equals sign, so errB holds a=b; the comment and the line without an equals sign are dropped.
  const std::vector<TZORIniFile::TEntry> expected = {
      {QStringLiteral("errA"), QStringLiteral("first text")},
      {QStringLiteral("errB"), QStringLiteral("a=b")},
      {QStringLiteral("errA"), QStringLiteral("second")},
  };
  EXPECT_EQ(error->Entries, expected);
  // Among lines of the same name, the last one gives the value.
  EXPECT_EQ(ini.Value(QStringLiteral("Error"), QStringLiteral("errA")), QStringLiteral("second"));
  EXPECT_EQ(ini.Value(QStringLiteral("language"), QStringLiteral("name")), QString::fromUtf8("espa\xC3\xB1ol"));
  // A line before the first section belongs to no section, so the lookup falls back on the given
  // default.
  EXPECT_EQ(ini.Value(QStringLiteral("language"), QStringLiteral("orphan"), QStringLiteral("-")), QStringLiteral("-"));
}

TEST(IniFile, WritesWhatItReadsBack)
{
  TZORIniFile ini;
  ini.SetValue(QStringLiteral("language"), QStringLiteral("name"), QStringLiteral("english"));
  ini.SetValue(QStringLiteral("List"), QStringLiteral("lisB"), QStringLiteral("x"));
  ini.SetValue(QStringLiteral("List"), QStringLiteral("lisA"), QString::fromUtf8("N\xC2\xBA"));
  // Finds List despite the lower case and replaces lisB where it stands, so it still comes before
  // lisA in the output.
  ini.SetValue(QStringLiteral("list"), QStringLiteral("lisB"), QStringLiteral("y"));
  EXPECT_EQ(ini.ToUtf8(), QByteArray("[language]\nname=english\n\n[List]\nlisB=y\nlisA=N\xC2\xBA\n"));
  const TZORIniFile back = TZORIniFile::Parse(ini.ToUtf8());
  ASSERT_EQ(back.Sections().size(), 2u);
  EXPECT_EQ(back.Sections()[1].Entries, ini.Sections()[1].Entries);
}

// Only a mark at the very start of the file is a byte-order mark: U+FEFF at
// the start of a later line is text, so what is written reads back the same.
TEST(IniFile, OnlyTheFirstByteOrderMarkIsDropped)
{
  const QString bom(QChar(0xFEFF));
  TZORIniFile ini;
  // In the output this name starts the second line, after [Error]; the next value consists of the
  // mark alone and must not be trimmed away.
  ini.SetValue(QStringLiteral("Error"), bom + QStringLiteral("errA"), QStringLiteral("x"));
  ini.SetValue(QStringLiteral("Error"), QStringLiteral("errB"), bom);
  const TZORIniFile back = TZORIniFile::Parse(ini.ToUtf8());
  ASSERT_EQ(back.Sections().size(), 1u);
  EXPECT_EQ(back.Sections()[0].Entries, ini.Sections()[0].Entries);

  // Without dropping the first mark, [a] would not begin with a bracket and the section would be
  // missed. The second mark stays part of the name, so a lookup of plain k finds nothing.
  const TZORIniFile marked = TZORIniFile::Parse("\xEF\xBB\xBF[a]\n\xEF\xBB\xBFk=v\n");
  ASSERT_NE(marked.Section(QStringLiteral("A")), nullptr);
  EXPECT_EQ(marked.Value(QStringLiteral("a"), bom + QStringLiteral("k")), QStringLiteral("v"));
  EXPECT_EQ(marked.Value(QStringLiteral("a"), QStringLiteral("k")), QString());
}

// Sections match ignoring case letter by letter, also beyond ASCII; a line is
// set in place, the first of its name.
TEST(IniFile, SectionsAndLinesAreFoundAsBefore)
{
  // Ö and ö match, and so do both ß. SS is two letters against one, so GRÖSSE below opens a second
  // section.
  TZORIniFile ini = TZORIniFile::Parse("[Größe]\na=1\na=2\n[GRÖßE]\nb=3\n");
  ASSERT_EQ(ini.Sections().size(), 1u);
  ini.SetValue(QString::fromUtf8("größe"), QStringLiteral("a"), QStringLiteral("9"));
  ini.SetValue(QString::fromUtf8("GRÖSSE"), QStringLiteral("c"), QStringLiteral("4"));
  ASSERT_EQ(ini.Sections().size(), 2u);
  const std::vector<TZORIniFile::TEntry> expected = {
      {QStringLiteral("a"), QStringLiteral("9")}, {QStringLiteral("a"), QStringLiteral("2")},
      {QStringLiteral("b"), QStringLiteral("3")}};
  EXPECT_EQ(ini.Sections()[0].Entries, expected);
  // SetValue changed the first a line to 9, while Value reads the last one, which still holds 2.
  EXPECT_EQ(ini.Value(QString::fromUtf8("GRÖßE"), QStringLiteral("a")), QStringLiteral("2"));
}

TEST(IniFile, MalformedTextRaisesAnErrorNamingTheLine)
{
  // The last text needs its length of 17 given, because the constructor would otherwise stop at
  // the zero byte.
  const std::pair<QByteArray, const char*> cases[] = {
      {QByteArray("[Error]\nerrA=caf\xE9\n"), "line 2"},  // Windows-1252, not UTF-8
      {QByteArray("[Error]\nerrA=x\n[Info\n"), "line 3"},
      {QByteArray("[Error]\nerrA=a\0b\n", 17), "not a text file"},
  };
  for (const auto& [text, where] : cases) {
    try {
      TZORIniFile::Parse(text, QStringLiteral("es.ini"));
      // Reached only if Parse did not throw, which is a failure in itself.
      ADD_FAILURE() << where;
    } catch (const EZORReadError& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("es.ini"))) << e.what();
      EXPECT_TRUE(e.Message().contains(QLatin1String(where))) << e.what();
    }
  }
}

// Saving onto a full disk fails and leaves the old file as it was.
TEST(IniFile, SavingOntoAFullDiskFailsAndKeepsTheOldFile)
{
  // The callback reports through its returned text, where an empty text means success, and the
  // outer test compares it.
  const TFullDiskRun run = RunOnFullDisk([](const QString& aDir, const std::function<void()>& aFill) {
    const QString path = QDir(aDir).filePath(QStringLiteral("en.ini"));
    TZORIniFile ini;
    ini.SetValue(QStringLiteral("language"), QStringLiteral("name"), QStringLiteral("english"));
    ini.Save(path);
    // From here the object differs from the file on disk, so a partly written or replaced file
    // would show up in the comparison below.
    ini.SetValue(QStringLiteral("Error"), QStringLiteral("errA"), QStringLiteral("more text"));
    // The first save must come before this call, so that an old file exists to be kept.
    aFill();
    QString failure;
    try {
      ini.Save(path);
      failure = QStringLiteral("saved onto a full disk");
    } catch (const EInOutError& e) {
      if (!e.Message().startsWith(QStringLiteral("Cannot write"))) failure = e.Message();
    }
    // Read as raw bytes, since even a changed line end would mean that the old file was touched.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.readAll() != QByteArray("[language]\nname=english\n"))
      failure += QStringLiteral(" the old file changed");
    return failure;
  });
  REQUIRE_TOOL(!run.Skipped, run.Why);
  EXPECT_EQ(run.Failures.toStdString(), "");
}

}  // namespace
