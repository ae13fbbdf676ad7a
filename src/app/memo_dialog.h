#pragma once
// The multi-line text dialog: a memo for a long text value (a paragraph's
// text, a rich-text item's markup). Small for plain text, large for rich
// text; the memo has the keyboard focus as soon as it shows. The caller
// takes Text() after OK, or hands the dialog a taker that OK calls with a
// changed text while the dialog is still open.

#include <QDialog>

#include <functional>
#include <utility>

class QPlainTextEdit;
class QPushButton;
class TKVNBasePara;

class TfMem : public QDialog {
public:
  explicit TfMem(QWidget* aParent = nullptr);
  void Ini(const QString& aText, bool IsRichText);
  QString Text() const;
  // Whether the user changed the text (the memo keeps line breaks as line
  // feeds: an untouched text with CR LF breaks is no change).
  bool Changed() const;
  // OK with a changed text hands it to aTake; the dialog closes only when
  // aTake answers true (false keeps it open on the text, to be put right or
  // cancelled). OK with the text unchanged closes without calling it.
  void SetTake(std::function<bool(const QString&)> aTake) { fTake = std::move(aTake); }

  QPlainTextEdit* MemText() const { return fMemText; }
  QPushButton* OkButton() const { return fButOK; }
  QPushButton* CancelButton() const { return fButCancel; }

  // With a taker, a changed text is accepted only when it takes it.
  void accept() override;

protected:
  void showEvent(QShowEvent* aEvent) override;

private:
  QPlainTextEdit* fMemText = nullptr;
  QPushButton* fButOK = nullptr;
  QPushButton* fButCancel = nullptr;
  QString fShown;
  std::function<bool(const QString&)> fTake;
};

// Opens the dialog on the text of a paragraph or the markup of a rich text
// and, on OK with a changed text, writes it back as one undo step. True when
// the item changed.
bool EditParagraphText(TKVNBasePara& aItem, QWidget* aParent);
