#pragma once
// Small controls of the design surface's bottom and right strips: the on/off
// indicators of ortho mode and grid snapping, and a button showing one of the
// program's images (the settings and rotate buttons).

#include "editor/surface_core.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

class TKVNInfoEd : public QWidget {
  Q_OBJECT
public:
  TKVNInfoEd(QWidget* aParent, TZORTypeInfo aKind);

  TZORStateInfo State() const { return fState; }
  // An indicator in siNone stays there.
  void SetState(TZORStateInfo aValue);
  // Forces a state, siNone included (the surface's option switches).
  void ForceState(TZORStateInfo aValue);
  TZORTypeInfo InfType() const { return fInfType; }
  // 0 in siNone, else the height; AllSize adds 4 to a positive size.
  int Size() const;
  int AllSize() const;

protected:
  void paintEvent(QPaintEvent* aEvent) override;

private:
  TZORStateInfo fState = TZORStateInfo::siOff;
  TZORTypeInfo fInfType;
};

// A button with an image of the program's resources, looked up by the name
// as set, then in lower and upper case. A name without an image raises
// EZORError "RCDATA resource "name" not found.".
class TResButton : public QPushButton {
  Q_OBJECT
public:
  explicit TResButton(QWidget* aParent);
  QString ResName() const { return fResName; }
  void SetResName(const QString& aValue);
  // The resource path found for the name, empty when none.
  static QString FindResource(const QString& aName);

private:
  QString fResName;
};
