#pragma once
// The multi-line text dialog: a memo for a long text value (a paragraph's
// text, a rich-text item's markup). Small for plain text, large for rich
// text; the memo has the keyboard focus as soon as it shows. The caller
// takes Text() after OK.

#include <QDialog>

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

  QPlainTextEdit* MemText() const { return fMemText; }
  QPushButton* OkButton() const { return fButOK; }
  QPushButton* CancelButton() const { return fButCancel; }

protected:
  void showEvent(QShowEvent* aEvent) override;

private:
  QPlainTextEdit* fMemText = nullptr;
  QPushButton* fButOK = nullptr;
  QPushButton* fButCancel = nullptr;
  QString fShown;
};

// Opens the dialog on the text of a paragraph or the markup of a rich text
// and, on OK with a changed text, writes it back as one undo step. True when
// the item changed.
bool EditParagraphText(TKVNBasePara& aItem, QWidget* aParent);
