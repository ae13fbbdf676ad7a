#include "foundation/ini_file.h"

#include "foundation/errors.h"

#include <gtest/gtest.h>

namespace {

TEST(IniFile, ReadsSectionsAndLinesAsLanguageFilesExpect)
{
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
  ASSERT_EQ(ini.Sections().size(), 2u);
  const auto* error = ini.Section(QStringLiteral("ERROR"));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Name, QStringLiteral("Error"));
  const std::vector<TZORIniFile::TEntry> expected = {
      {QStringLiteral("errA"), QStringLiteral("first text")},
      {QStringLiteral("errB"), QStringLiteral("a=b")},
      {QStringLiteral("errA"), QStringLiteral("second")},
  };
  EXPECT_EQ(error->Entries, expected);
  EXPECT_EQ(ini.Value(QStringLiteral("Error"), QStringLiteral("errA")), QStringLiteral("second"));
  EXPECT_EQ(ini.Value(QStringLiteral("language"), QStringLiteral("name")), QString::fromUtf8("espa\xC3\xB1ol"));
  EXPECT_EQ(ini.Value(QStringLiteral("language"), QStringLiteral("orphan"), QStringLiteral("-")), QStringLiteral("-"));
}

TEST(IniFile, WritesWhatItReadsBack)
{
  TZORIniFile ini;
  ini.SetValue(QStringLiteral("language"), QStringLiteral("name"), QStringLiteral("english"));
  ini.SetValue(QStringLiteral("List"), QStringLiteral("lisB"), QStringLiteral("x"));
  ini.SetValue(QStringLiteral("List"), QStringLiteral("lisA"), QString::fromUtf8("N\xC2\xBA"));
  ini.SetValue(QStringLiteral("list"), QStringLiteral("lisB"), QStringLiteral("y"));
  EXPECT_EQ(ini.ToUtf8(), QByteArray("[language]\nname=english\n\n[List]\nlisB=y\nlisA=N\xC2\xBA\n"));
  const TZORIniFile back = TZORIniFile::Parse(ini.ToUtf8());
  ASSERT_EQ(back.Sections().size(), 2u);
  EXPECT_EQ(back.Sections()[1].Entries, ini.Sections()[1].Entries);
}

TEST(IniFile, MalformedTextRaisesAnErrorNamingTheLine)
{
  const std::pair<QByteArray, const char*> cases[] = {
      {QByteArray("[Error]\nerrA=caf\xE9\n"), "line 2"},  // Windows-1252, not UTF-8
      {QByteArray("[Error]\nerrA=x\n[Info\n"), "line 3"},
      {QByteArray("[Error]\nerrA=a\0b\n", 17), "not a text file"},
  };
  for (const auto& [text, where] : cases) {
    try {
      TZORIniFile::Parse(text, QStringLiteral("es.ini"));
      ADD_FAILURE() << where;
    } catch (const EZORReadError& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("es.ini"))) << e.what();
      EXPECT_TRUE(e.Message().contains(QLatin1String(where))) << e.what();
    }
  }
}

}  // namespace
