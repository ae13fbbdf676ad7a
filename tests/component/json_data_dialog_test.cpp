// The JSON data dialog: what counts as a JSON object, the pretty and compact
// forms, OK, Format and Load.

#include "component/json_data_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Answers every message box shown while it lives and keeps their texts.
class TMessageCatcher {
 public:
  TMessageCatcher()
  {
    QObject::connect(&fPoll, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Texts << box->text();
        box->accept();
      }
    });
    fPoll.start(10);
  }
  QStringList Texts;

 private:
  QTimer fPoll;
};

struct TValidityCase {
  const char* Name;  // as the public JSONTestSuite names the case
  const char* Text;
  bool Valid;        // a JSON object
};

// Cases in the manner of the public JSONTestSuite (y_ parses, n_ does not).
// The dialog takes only an object: the suite's valid arrays and lone values
// are refused here although they are JSON.
const TValidityCase kValidity[] = {
    {"y_object_basic", R"({"asd":"sdf"})", true},
    {"y_object_empty", "{}", true},
    {"y_object_simple_nested", R"({"a":[1,{"b":null}],"c":-1.5e3})", true},
    {"y_string_unicode_escaped_surrogates", R"({"a":"\uD834\uDd1e"})", true},
    {"y_structure_whitespace_around_object", " \r\n\t{\"a\" : true}\n ", true},
    {"y_array_empty (JSON, not an object)", "[]", false},
    {"y_array_of_objects (JSON, not an object)", R"([{"a":1}])", false},
    {"y_structure_lonely_int (JSON, not an object)", "42", false},
    {"empty text", "", false},
    {"n_object_trailing_comma", R"({"id":0,})", false},
    {"n_string_invalid_backslash_esc", R"({"a":"\a"})", false},
    {"n_structure_open_object", "{", false},
    {"n_object_missing_value", R"({"a":})", false},
    {"n_object_single_quote", "{'a':0}", false},
    {"n_object_unquoted_key", "{a:0}", false},
    {"n_structure_object_with_trailing_garbage", R"({"a": true} "x")", false},
    {"n_string_unescaped_newline", "{\"a\":\"new\nline\"}", false},
};

}  // namespace

TEST(JsonDataDialog, AcceptsExactlyTheJsonObjects)
{
  for (const TValidityCase& c : kValidity) {
    SCOPED_TRACE(c.Name);
    TJSONValue object;
    EXPECT_EQ(TfJsonData::ParseObject(QString::fromUtf8(c.Text), object), c.Valid);

    // The dialog shows only an object, and only an object comes back.
    TfJsonData dialog;
    dialog.IniDialog(QString::fromUtf8(c.Text));
    EXPECT_EQ(dialog.Memo()->toPlainText().isEmpty(), !c.Valid);
    dialog.Memo()->setPlainText(QString::fromUtf8(c.Text));
    EXPECT_EQ(dialog.Json().isEmpty(), !c.Valid);
  }
}

TEST(JsonDataDialog, ShowsObjectsIndentedAndReturnsThemCompact)
{
  TfJsonData dialog;
  dialog.IniDialog(QString::fromUtf8(R"({"name":"Sheet","n":[1,2],"sub":{"x":"\u00e9\uD834\uDd1e"}})"));
  const QString shown = dialog.Memo()->toPlainText();
  EXPECT_EQ(shown, QString::fromUtf8("{\n"
                                     "  \"name\": \"Sheet\",\n"
                                     "  \"n\": [\n"
                                     "    1,\n"
                                     "    2\n"
                                     "  ],\n"
                                     "  \"sub\": {\n"
                                     "    \"x\": \"\xC3\xA9\xF0\x9D\x84\x9E\"\n"
                                     "  }\n"
                                     "}"));
  // The pretty text itself ends its lines with CR LF; the editor keeps lines.
  TJSONValue object;
  ASSERT_TRUE(TfJsonData::ParseObject(shown, object));
  EXPECT_EQ(TfJsonData::PrettyText(object), QString(shown).replace(u'\n', QStringLiteral("\r\n")));
  // Key order and the characters survive the round trip into the compact
  // form, which a dialog given other data returns.
  TfJsonData other;
  other.IniDialog(QStringLiteral("{}"));
  other.Memo()->setPlainText(shown);
  EXPECT_EQ(other.Json(), QString::fromUtf8("{\"name\":\"Sheet\",\"n\":[1,2],\"sub\":{\"x\":\"\xC3\xA9\xF0\x9D\x84\x9E\"}}"));
}

// The text the dialog was given comes back as it was when the memo holds the
// same data, however it is laid out now: untouched, formatted, or written in
// one line. Any other data come back compact; a number written another way
// (1.0 for 1) is other data, as the field it gives has another type.
TEST(JsonDataDialog, DataLeftAsTheyWereGiveTheGivenTextBack)
{
  const QString stored = QStringLiteral("{\r\n    \"orders\": [ {\"id\": 7, \"qty\": 1} ],\r\n    \"note\": \"\"\r\n}");
  struct TCase {
    const char* Name;
    QString Memo;   // null: the memo as IniDialog shows it
    QString Json;
  } cases[] = {
      {"untouched", QString(), stored},
      {"in one line", QStringLiteral(R"({"orders":[{"id":7,"qty":1}],"note":""})"), stored},
      {"the stored text itself", stored, stored},
      {"a value changed", QStringLiteral(R"({"orders":[{"id":8,"qty":1}],"note":""})"),
       QStringLiteral(R"({"orders":[{"id":8,"qty":1}],"note":""})")},
      {"a number written as a float", QStringLiteral(R"({"orders":[{"id":7,"qty":1.0}],"note":""})"),
       QStringLiteral(R"({"orders":[{"id":7,"qty":1.0}],"note":""})")},
      {"members in another order", QStringLiteral(R"({"note":"","orders":[{"id":7,"qty":1}]})"),
       QStringLiteral(R"({"note":"","orders":[{"id":7,"qty":1}]})")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TfJsonData dialog;
    dialog.IniDialog(stored);
    if (!c.Memo.isNull()) dialog.Memo()->setPlainText(c.Memo);
    EXPECT_EQ(dialog.Json().toStdString(), c.Json.toStdString());
    dialog.FormatButton()->click();
    EXPECT_EQ(dialog.Json().toStdString(), c.Json.toStdString()) << "formatted";
  }
}

TEST(JsonDataDialog, OkFormatAndTheirRefusals)
{
  TMessageCatcher messages;
  {
    // OK with an empty memo is Cancel.
    TfJsonData dialog;
    dialog.IniDialog(QString());
    dialog.show();
    dialog.OkButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  {
    // A lone brace: the message, and the dialog stays open with the text.
    TfJsonData dialog;
    dialog.IniDialog(QString());
    dialog.show();
    dialog.Memo()->setPlainText(QStringLiteral("{"));
    dialog.OkButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("JSON is not valid")});
    EXPECT_EQ(dialog.Memo()->toPlainText(), QStringLiteral("{"));
    EXPECT_TRUE(dialog.Json().isEmpty());

    // Format refuses it the same way and leaves it.
    dialog.FormatButton()->click();
    EXPECT_EQ(messages.Texts.size(), 2);
    EXPECT_EQ(dialog.Memo()->toPlainText(), QStringLiteral("{"));

    // Mended, Format indents it and OK closes with OK.
    dialog.Memo()->setPlainText(QStringLiteral("{\"a\":[true]}"));
    dialog.FormatButton()->click();
    EXPECT_EQ(dialog.Memo()->toPlainText(), QStringLiteral("{\n  \"a\": [\n    true\n  ]\n}"));
    dialog.OkButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Json(), QStringLiteral("{\"a\":[true]}"));
  }
  EXPECT_EQ(messages.Texts.size(), 2);
}

TEST(JsonDataDialog, LoadsAFileAndReportsOneThatCannotBeRead)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("data.json"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF{\"k\": \"\xC3\xBC\",\r\n \"v\": 2}\r\n");
  }
  TMessageCatcher messages;
  TfJsonData dialog;
  dialog.IniDialog(QStringLiteral("{\"old\":1}"));
  ASSERT_TRUE(dialog.LoadFile(path));
  EXPECT_EQ(dialog.Json(), QString::fromUtf8("{\"k\":\"\xC3\xBC\",\"v\":2}"));
  EXPECT_TRUE(messages.Texts.isEmpty());

  const QString before = dialog.Memo()->toPlainText();
  EXPECT_FALSE(dialog.LoadFile(dir.filePath(QStringLiteral("missing.json"))));
  ASSERT_EQ(messages.Texts.size(), 1);
  EXPECT_TRUE(messages.Texts[0].contains(QStringLiteral("missing.json")));
  EXPECT_EQ(dialog.Memo()->toPlainText(), before);
}
