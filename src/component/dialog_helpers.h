#pragma once
// Small pieces every document dialog of the component shares: texts of the
// text table by name, the OK and Cancel row, the font list, and the two
// shared editors (JSON text, colour).

#include "foundation/types.h"

#include <functional>

#include <QString>
#include <QStringList>

class QDialog;
class QDoubleSpinBox;
class QHBoxLayout;
class QWidget;
class TKVNBaseLabel;

namespace dlg {

// The text of "dia<aName>" / "pro<aName>".
QString Dia(const char* aName);
QString Pro(const char* aName);
// "Ok" accepting and "Cancel" rejecting aDialog, right-aligned.
QHBoxLayout* OkCancel(QDialog* aDialog);
// The host's font list when it gives one, else the system's families.
QStringList FontFamilies(TKVNBaseLabel& aDoc, void* aSender);
// The JSON data dialog on aJson; false when the user cancels.
bool EditJson(QWidget* aParent, QString& aJson);
// The colour picker on aColor; false when the user cancels.
bool PickColor(QWidget* aParent, TAlphaColor& aColor);
// A number box shows a length rounded to its decimals. SetExact shows
// aValue; ExactValue answers aValue itself while the box still shows it and
// the box's own value once it shows another, so that a length the user left
// alone goes back to the document as it came, not rounded.
void SetExact(QDoubleSpinBox* aBox, double aValue);
double ExactValue(const QDoubleSpinBox* aBox);
// The file-type choices of a dialog picking a picture file.
QString ImageFileFilter();
// A refusal or failure told in a warning box over aDialog, under its title.
void ShowError(QWidget* aDialog, const QString& aText);
// OK of an editing dialog: aApply writes the dialog into its item and
// accepts aDialog; a value the item refuses is told in a warning, and the
// dialog stays open with the item as it was, for the user to correct or
// cancel.
void ApplyAndAccept(QDialog* aDialog, const std::function<void()>& aApply);

}  // namespace dlg
