/*
 * Builds a dialog around one plain-text memo and lets the user load, reformat and confirm a JSON
 * object. The memo is the only working state: each action parses its text afresh through
 * ParseObject, and no parsed value is kept between clicks. IniDialog must run before the dialog is
 * shown, because it sets the button captions and remembers the given text that Json later compares
 * with. Loading a file does not check its content; that happens on Format or OK.
 */
#include "component/json_data_dialog.h"

#include "foundation/msg.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNotValid = QStringLiteral("JSON is not valid");

// "JSON file|*.json" (description|patterns pairs) as a Qt file-dialog filter.
QString QtFilter(const QString& aFilter)
{
  // Parts are taken in pairs, so "JSON file|*.json;*.txt" becomes "JSON file (*.json *.txt)". A
  // last part without a partner is dropped, and several pairs are joined by ";;" as Qt expects.
  const QStringList parts = aFilter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' '));
  return filters.join(QStringLiteral(";;"));
}

}  // namespace

TfJsonData::TfJsonData(QWidget* aParent) : QDialog(aParent)
{
  setWindowTitle(QStringLiteral("JSON Data"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  resize(665, 508);

  fMemJson = new QPlainTextEdit(this);
  fMemJson->setObjectName(QStringLiteral("MemJson"));
  fMemJson->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  fMemJson->setLineWrapMode(QPlainTextEdit::NoWrap);
  fButOK = new QPushButton(this);
  fButOK->setObjectName(QStringLiteral("butOK"));
  fButCancel = new QPushButton(this);
  fButCancel->setObjectName(QStringLiteral("butCancel"));
  fButLoad = new QPushButton(this);
  fButLoad->setObjectName(QStringLiteral("butLoad"));
  fButFormat = new QPushButton(this);
  fButFormat->setObjectName(QStringLiteral("butFormat"));
  // Enter in the memo is a new line, not OK.
  fButOK->setAutoDefault(false);
  fButCancel->setAutoDefault(false);
  fButLoad->setAutoDefault(false);
  fButFormat->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(fButLoad);
  buttons->addWidget(fButFormat);
  buttons->addStretch(1);
  buttons->addWidget(fButOK);
  buttons->addWidget(fButCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(fMemJson, 1);
  layout->addLayout(buttons);

  connect(fButOK, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(fButCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(fButLoad, &QPushButton::clicked, this, [this] { LoadClick(); });
  connect(fButFormat, &QPushButton::clicked, this, [this] { FormatClick(); });
}

void TfJsonData::IniDialog(const QString& aJson)
{
  fButOK->setText(TKVNMsg::GetDialogsValue(QStringLiteral("Ok")));
  fButCancel->setText(TKVNMsg::GetDialogsValue(QStringLiteral("Cancel")));
  fButLoad->setText(QStringLiteral("  ") + TKVNMsg::GetDialogsValue(QStringLiteral("LoadJson")));
  fButFormat->setText(TKVNMsg::GetDialogsValue(QStringLiteral("Format")));
  // Kept even when it does not parse; Json then finds nothing to compare with and returns the
  // compact form.
  fGiven = aJson;
  TJSONValue object;
  if (ParseObject(aJson, object))
    fMemJson->setPlainText(PrettyText(object));
  else
    fMemJson->clear();
}

bool TfJsonData::ParseObject(const QString& aText, TJSONValue& aObject)
{
  // The parser gets a view into these bytes, so they need a name that outlives the call.
  const QByteArray utf8 = aText.toUtf8();
  TJSONValue value;
  if (!TJSONUtils::TryParse(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), value))
    return false;
  if (!value.is_object()) return false;
  // Assigned only after both checks, so a failed parse leaves the caller's object untouched.
  aObject = std::move(value);
  return true;
}

QString TfJsonData::PrettyText(const TJSONValue& aObject)
{
  // The replace handler puts a substitute character in place of invalid UTF-8, where the default
  // handler would throw.
  const std::string text = aObject.dump(2, ' ', false, TJSONValue::error_handler_t::replace);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).replace(u'\n', QStringLiteral("\r\n"));
}

QString TfJsonData::Json() const
{
  // Both texts are compared in this form, so spacing and line breaks do not count: a given text of
  // { "a": 1 } still matches after the memo has spread it over three lines.
  const auto compact = [](const TJSONValue& aObject) { return QString::fromUtf8(TJSONUtils::Dump(aObject)); };
  TJSONValue object;
  if (!ParseObject(fMemJson->toPlainText(), object)) return {};
  const QString text = compact(object);
  // The same data as the given text, however laid out now: the given text
  // as its owner keeps it, so that only other data read as a change.
  TJSONValue given;
  if (ParseObject(fGiven, given) && compact(given) == text) return fGiven;
  return text;
}

void TfJsonData::ShowNotValid()
{
  QMessageBox::warning(this, windowTitle(), kNotValid);
}

void TfJsonData::FormatClick()
{
  TJSONValue object;
  // On invalid text the memo is left alone, so the user can correct what was typed.
  if (ParseObject(fMemJson->toPlainText(), object))
    fMemJson->setPlainText(PrettyText(object));
  else
    ShowNotValid();
}

bool TfJsonData::LoadFile(const QString& aFileName)
{
  QFile file(aFileName);
  if (!file.open(QIODevice::ReadOnly)) {
    // The two-argument arg fills both places in one pass, so a "%2" inside a file name is not
    // taken for a placeholder.
    QMessageBox::warning(this, windowTitle(), QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(aFileName),
                                                                           file.errorString()));
    return false;
  }
  const QByteArray data = file.readAll();
  // readAll has no failure result of its own and may return only part of the file, so the error
  // state is checked before the memo is replaced.
  if (file.error() != QFileDevice::NoError) {
    QMessageBox::warning(this, windowTitle(), QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(aFileName),
                                                                           file.errorString()));
    return false;
  }
  // fromUtf8 drops a leading byte-order mark.
  fMemJson->setPlainText(QString::fromUtf8(data));
  return true;
}

void TfJsonData::LoadClick()
{
  QFileDialog dialog(this, QString(), QDir::currentPath(),
                     QtFilter(TKVNMsg::GetDialogsValue(QStringLiteral("FilterJson"))));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("json"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  LoadFile(dialog.selectedFiles().constFirst());
}

void TfJsonData::OkClick()
{
  // An empty memo counts as Cancel. Text of blanks alone is not empty here and goes to the parser.
  // Invalid text keeps the dialog open after the warning, so an accepted dialog held an object
  // when OK was pressed.
  const QString text = fMemJson->toPlainText();
  if (text.isEmpty()) {
    reject();
    return;
  }
  TJSONValue object;
  if (ParseObject(text, object))
    accept();
  else
    ShowNotValid();
}
