#pragma once
// Pieces the item editor dialogs share: the colour swatch button, the
// questions they ask (replaceable by tests), the font list and the list
// helpers.

#include "foundation/types.h"

#include <QString>
#include <QToolButton>

#include <functional>

class QAbstractButton;
class QComboBox;
class QListWidget;
class TKVNBaseLabel;

namespace itemdlg {

// Asks for a name (caption, prompt); an empty answer or a cancel gives "".
using TAskName = std::function<QString(const QString& aCaption, const QString& aPrompt)>;
// Lets the user pick a colour starting from aColor; false on cancel.
using TPickColor = std::function<bool(TAlphaColor& aColor)>;

// Texts of the text table's "pro" and "dia" sections.
QString Prop(const char* aKey);
QString Dia(const char* aKey);

// The input box and the colour picker, over aParent.
TAskName AskNameBox(QWidget* aParent);
TPickColor PickColorDialog(QWidget* aParent);

// A button whose face shows a colour.
class TColorSwatch : public QToolButton {
public:
  explicit TColorSwatch(QWidget* aParent);
  TAlphaColor Color() const { return fColor; }
  void SetColor(TAlphaColor aColor);

protected:
  void paintEvent(QPaintEvent* aEvent) override;

private:
  TAlphaColor fColor = 0xFF000000;
};

// The document's font list (its OnGetFontListEvent with aSender, else the
// installed families) into aCombo.
void FillFontList(TKVNBaseLabel& aLabel, void* aSender, QComboBox* aCombo);
// Chooses the entry equal to aText, none when there is no such entry.
void SelectEntry(QComboBox* aCombo, const QString& aText);
// Up and down are enabled only when the chosen entry can move that way.
void UpdateMoveButtons(const QListWidget* aList, QAbstractButton* aUp, QAbstractButton* aDown);

}  // namespace itemdlg
