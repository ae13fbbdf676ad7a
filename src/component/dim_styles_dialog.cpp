/*
 * Edits a drawing's active dimension style live: the boxes, swatches and lists write straight into
 * the style. Ini ties the dialog to a label and has to run before the dialog is used. User input
 * goes through Change or ColourClicked into the style, then ShowStyle reloads the controls from it
 * and repaints the sample. fIntro marks the times when code, not the user, moves the controls; the
 * handlers that write to the style or switch it do nothing while it is set. The sample view reads
 * the same active style at each paint and keeps no copy.
 */
#include "component/dim_styles_dialog.h"

#include "component/dialog_helpers.h"
#include "component/dim_sample.h"
#include "component/korvane.h"
#include "document/dim_style.h"
#include "foundation/display_lists.h"
#include "foundation/draw2d.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "render/canvas.h"
#include "render/shared_draw.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

using dlg::Dia;
using dlg::Pro;

namespace {

// fromRgba keeps the alpha byte, which QColor's constructor from a plain number ignores, so a
// half-transparent style colour is also painted half-transparent.
QColor Col(TAlphaColor c) { return QColor::fromRgba(c); }

// A head at aTip on a line coming from aFrom, size in sample pixels.
void DrawHead(QPainter& p, const TKVNDimStyle& s, QPointF aTip, QPointF aFrom, double aSize)
{
  using enum TZORTermType;
  const TZORTermType type = s.HeadType();
  const bool filled = type == ttFillCircle || type == ttFillArrow || type == ttFillSquare || type == ttFillRhombus;
  // Set for hollow heads too: the painter still carries the grey brush of the part, and a hollow
  // circle or square would be filled with it.
  p.setBrush(filled ? QBrush(Col(s.FillColor())) : Qt::NoBrush);
  const double h = aSize / 2;
  // Circles, squares and rhombuses are centred on the tip and reach half the size to each side: a
  // 3 mm head is 24 sample pixels and extends 12 pixels past the line's end. Arrows have their
  // point on the tip instead.
  switch (type) {
    case ttCircle:
    case ttFillCircle: p.drawEllipse(aTip, h, h); break;
    case ttSquare:
    case ttFillSquare: p.drawRect(QRectF(aTip.x() - h, aTip.y() - h, aSize, aSize)); break;
    case ttRhombus:
    case ttFillRhombus:
      p.drawPolygon(QPolygonF({aTip + QPointF(0, -h), aTip + QPointF(h, 0), aTip + QPointF(0, h), aTip + QPointF(-h, 0)}));
      break;
    case ttArrow:
    case ttFillArrow: {
      float x1, y1, x2, y2;
      // The two barb ends come back through x1 ... y2. The direction is taken from aFrom to aTip,
      // so swapping the two points turns the arrow round.
      TDraw2D::DrawArrow(float(aFrom.x()), float(aFrom.y()), float(aTip.x()), float(aTip.y()),
                         num::Round32(aSize), x1, y1, x2, y2, static_cast<float>(s.ArrowOpen()));
      if (type == ttArrow) {
        p.drawLine(aTip, QPointF(x1, y1));
        p.drawLine(aTip, QPointF(x2, y2));
      } else {
        p.drawPolygon(QPolygonF({aTip, QPointF(x1, y1), QPointF(x2, y2)}));
      }
      break;
    }
    case ttLeftDia:
    case ttRightDia:
    case ttCross: {
      float x1, y1, x2, y2;
      const std::int32_t size = num::Round32(aSize / 2);
      // The cross is both strokes together: each test leaves out only the type that consists of
      // the other stroke alone, so ttCross passes both.
      if (type != ttRightDia) {
        TDraw2D::DrawLeft(float(aFrom.x()), float(aFrom.y()), float(aTip.x()), float(aTip.y()), size, x1, y1, x2, y2);
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
      }
      if (type != ttLeftDia) {
        TDraw2D::DrawRight(float(aFrom.x()), float(aFrom.y()), float(aTip.x()), float(aTip.y()), size, x1, y1, x2, y2);
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
      }
      break;
    }
    case ttNone: break;
  }
}

}  // namespace

// The sample: the part and its four dimensions in the active style.
class TKVNDimSampleView : public QWidget {
public:
  explicit TKVNDimSampleView(TfDimStls* aOwner) : QWidget(aOwner), fOwner(aOwner)
  {
    setObjectName(QStringLiteral("paintLab"));
    // The part spans 140 to 580 across and 170 to 400 down, which leaves 140 pixels at the left,
    // 170 above and 175 below for the dimensions. At 8 pixels to the millimetre, extension lines
    // longer than 17.5 mm run off the left edge.
    setFixedSize(640, 575);
    setCursor(Qt::PointingHandCursor);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    // A paint arriving while another is under way is dropped, so two painters are never opened on
    // the widget at once.
    if (fDrawing) return;
    fDrawing = true;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor::fromRgba(0xFFC0C0C0));
    p.drawPolygon(DimSamplePart());
    const TKVNDimStyle* s = fOwner->Style();
    // Before Ini there is no label and so no style; the bare part is still drawn.
    if (s != nullptr) Paint(p, *s);
    fDrawing = false;
  }

private:
  void Paint(QPainter& p, const TKVNDimStyle& s)
  {
    QFont font(s.FontName());
    // Millimetres become sample pixels and then a point size: a height of 2.5 gives 2.5 x 8 x 0.65
    // = 13. The smallest height the box allows, 0.1, would give 0.52 and is raised to 1, as Qt
    // wants a size above zero.
    font.setPointSizeF(std::max(1.0, s.FontHeight() * 8 * 0.65));
    font.setBold(s.Bold());
    font.setItalic(s.Italic());
    p.setFont(font);
    const QFontMetricsF fm(font);
    // The values do not depend on the text sizes: lay out once for them.
    const QVector<TKVNDimSampleDim> first = LayOutDimSample(Input(s), {});
    QVector<QString> texts;
    QVector<QSizeF> sizes;
    // Texts and sizes are filled in the order the layout returns its dimensions. The second layout
    // and the text loop below match them by index alone, so that order has to stay the same.
    for (const TKVNDimSampleDim& d : first) {
      // The top edge is 260 pixels long, so its value is 260 x 0.27 = 70.2; a style without a
      // format shows it with one decimal between prefix and suffix.
      texts << DimSampleText(s, d.Value);
      sizes << QSizeF(fm.horizontalAdvance(texts.back()), fm.height());
    }
    const QVector<TKVNDimSampleDim> dims = LayOutDimSample(Input(s), sizes);
    const double head = s.HeadSize() * 8;
    for (const TKVNDimSampleDim& d : dims) {
      // Pen widths are scaled like the lengths, so 0.25 mm is drawn 2 pixels wide. A width of 0 is
      // Qt's cosmetic pen, which still draws a line one pixel wide.
      p.setPen(QPen(Col(s.ExtColor()), s.ExtPenWidth() * 8));
      p.drawLine(d.Ext1);
      p.drawLine(d.Ext2);
      p.setPen(QPen(Col(s.DimColor()), s.DimPenWidth() * 8));
      // Pieces, not Line, is drawn, because the layout may have cut out the middle for the text.
      // The heads below still use the ends of the whole Line.
      for (const QLineF& piece : d.Pieces) p.drawLine(piece);
      p.setPen(QPen(Col(s.HeadColor()), s.DimPenWidth() * 8));
      // The second call swaps the ends, so that each arrow points outwards at its own end of the
      // line.
      DrawHead(p, s, d.Line.p1(), d.Line.p2(), head);
      DrawHead(p, s, d.Line.p2(), d.Line.p1(), head);
    }
    // Texts get a loop of their own after all the lines, so no later dimension's line is painted
    // across an earlier text.
    p.setPen(Col(s.FontColor()));
    for (int i = 0; i < dims.size(); ++i) {
      p.save();
      // Moving to the corner before turning makes the corner the pivot. At -90 degrees, as for the
      // left dimension, the text then reads upwards from that point. Without save and restore the
      // turns would add up from one text to the next.
      p.translate(dims[i].TextCorner);
      p.rotate(dims[i].TextAngle);
      // drawText takes the baseline, while TextCorner is the top of the text; the ascent bridges
      // the two.
      p.drawText(QPointF(0, fm.ascent()), texts[i]);
      p.restore();
    }
  }

  static TKVNDimSampleStyle Input(const TKVNDimStyle& s)
  {
    // The text position goes over as a bare number, and the layout relies on the values: 0 is
    // above, 1 below, 3 cuts the line open under the text.
    return {s.DimBreak(), s.ExtSize(), s.ExtGap(), static_cast<int>(s.TextPos())};
  }

  TfDimStls* fOwner;
  bool fDrawing = false;
};

namespace {

QDoubleSpinBox* Decimal(const char* aName, double aMin, double aMax)
{
  auto* b = new QDoubleSpinBox;
  b->setObjectName(QLatin1String(aName));
  b->setRange(aMin, aMax);
  b->setSingleStep(0.1);
  b->setDecimals(2);
  // Without keyboard tracking a typed number is reported only once it is finished. Otherwise
  // typing 12.5 would write 1 and then 12 into the style, and ShowStyle would reset the box in the
  // middle of typing.
  b->setKeyboardTracking(false);
  return b;
}

QLineEdit* Edit(const char* aName)
{
  auto* e = new QLineEdit;
  e->setObjectName(QLatin1String(aName));
  return e;
}

QComboBox* Combo(const char* aName)
{
  auto* c = new QComboBox;
  c->setObjectName(QLatin1String(aName));
  return c;
}

}  // namespace

TfDimStls::TfDimStls(QWidget* aParent) : QDialog(aParent)
{
  setObjectName(QStringLiteral("fDimStls"));
  resize(916, 592);
  auto* root = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* styles = new QHBoxLayout;
  cbDimStyles = Combo("cbDimStyles");
  seAddStyle = new QPushButton(QStringLiteral("+"));
  seAddStyle->setObjectName(QStringLiteral("seAddStyle"));
  seAddStyle->setToolTip(Dia("AddDimStyle"));
  seDelStyle = new QPushButton(QStringLiteral("\u2212"));
  seDelStyle->setObjectName(QStringLiteral("seDelStyle"));
  seDelStyle->setToolTip(Dia("DelStyle"));
  styles->addWidget(cbDimStyles, 1);
  styles->addWidget(seAddStyle);
  styles->addWidget(seDelStyle);
  auto* f = new QFormLayout;
  f->addRow(Pro("ActiveDimStyle"), styles);
  cbFontName = Combo("cbFontName");
  seFontHeight = Decimal("seFontHeight", 0.1, 1000);
  ckBold = new QCheckBox(Pro("Bold"));
  ckBold->setObjectName(QStringLiteral("ckBold"));
  ckItalic = new QCheckBox(Pro("Italic"));
  ckItalic->setObjectName(QStringLiteral("ckItalic"));
  ckUnderline = new QCheckBox(Pro("Underline"));
  ckUnderline->setObjectName(QStringLiteral("ckUnderline"));
  // The position in this array is the swatch's tag. ShowStyle's colour array and the switch in
  // ColourClicked use the same order, so a new swatch has to be added in all three places.
  const char* swatchNames[5] = {"ShColFontColor", "shDimColor", "shExtColor", "shFillColor", "shHeadColor"};
  for (int tag = 0; tag < 5; ++tag) {
    fSwatches[tag] = new QPushButton;
    fSwatches[tag]->setObjectName(QLatin1String(swatchNames[tag]));
    fSwatches[tag]->setFixedSize(40, 20);
    connect(fSwatches[tag], &QPushButton::clicked, this, [this, tag] { ColourClicked(tag); });
  }
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(seFontHeight);
  fontRow->addWidget(fSwatches[0]);
  fontRow->addWidget(ckBold);
  fontRow->addWidget(ckItalic);
  fontRow->addWidget(ckUnderline);
  f->addRow(Pro("FontName"), cbFontName);
  f->addRow(Pro("FontHeight"), fontRow);
  edPrefix = Edit("edPrefix");
  edFormat = Edit("edFormat");
  edSuffix = Edit("edSuffix");
  f->addRow(Pro("Prefix"), edPrefix);
  f->addRow(Pro("Format"), edFormat);
  f->addRow(Pro("Suffix"), edSuffix);
  cbLineType = Combo("cbLineType");
  cbPosText = Combo("cbPosText");
  cbHeadType = Combo("cbHeadType");
  cbHeadType->setIconSize(QSize(24, 24));
  f->addRow(Pro("LineType"), cbLineType);
  f->addRow(Pro("TextPos"), cbPosText);
  f->addRow(Pro("HeadType"), cbHeadType);
  seHeadSize = Decimal("seHeadSize", 0, 10000);
  seArrowOpen = new QSpinBox;
  seArrowOpen->setObjectName(QStringLiteral("seArrowOpen"));
  seArrowOpen->setRange(0, 10000);
  seArrowOpen->setKeyboardTracking(false);
  seExtSize = Decimal("seExtSize", 0, 10000);
  seExtGap = Decimal("seExtGap", 0, 10000);
  seDimBreak = Decimal("seDimBreak", 0, 10000);
  seDimPenWidth = Decimal("seDimPenWidth", 0, 10000);
  seExtPenWidth = Decimal("seExtPenWidth", 0, 10000);
  f->addRow(Pro("HeadSize"), seHeadSize);
  f->addRow(Pro("ArrowOpen"), seArrowOpen);
  f->addRow(Pro("ExtSize"), seExtSize);
  f->addRow(Pro("ExtGap"), seExtGap);
  f->addRow(Pro("DimBreak"), seDimBreak);
  f->addRow(Pro("DimPenWidth"), seDimPenWidth);
  f->addRow(Pro("ExtPenWidth"), seExtPenWidth);
  f->addRow(Pro("DimColor"), fSwatches[1]);
  f->addRow(Pro("ExtColor"), fSwatches[2]);
  f->addRow(Pro("BackColor"), fSwatches[3]);
  f->addRow(Pro("HeadColor"), fSwatches[4]);
  left->addLayout(f);
  left->addStretch();
  root->addLayout(left);
  paintLab = new TKVNDimSampleView(this);
  root->addWidget(paintLab);

  connect(cbDimStyles, &QComboBox::currentTextChanged, this, [this](const QString& aName) {
    // Filling an empty combo makes its first entry current and emits this signal. Without the
    // test, loading the list in Ini would activate the first style in place of the drawing's own.
    if (fIntro) return;
    fLabel->SetActiveDimStyle(aName);
    ShowStyle();
  });
  connect(seAddStyle, &QPushButton::clicked, this, [this] { AddStyle(); });
  connect(seDelStyle, &QPushButton::clicked, this, [this] { DeleteStyle(); });
  connect(cbFontName, &QComboBox::currentTextChanged, this,
          [this](const QString& t) { Change([&](TKVNDimStyle& s) { s.SetFontName(t); }); });
  const auto decimal = [this](QDoubleSpinBox* aBox, void (TKVNDimStyle::*aSet)(float)) {
    // The setter is captured by value because the connection outlives this constructor and the
    // helper's parameter with it.
    connect(aBox, &QDoubleSpinBox::valueChanged, this,
            [this, aSet](double v) { Change([&](TKVNDimStyle& s) { (s.*aSet)(static_cast<float>(v)); }); });
  };
  decimal(seFontHeight, &TKVNDimStyle::SetFontHeight);
  decimal(seHeadSize, &TKVNDimStyle::SetHeadSize);
  decimal(seExtSize, &TKVNDimStyle::SetExtSize);
  decimal(seExtGap, &TKVNDimStyle::SetExtGap);
  decimal(seDimBreak, &TKVNDimStyle::SetDimBreak);
  decimal(seDimPenWidth, &TKVNDimStyle::SetDimPenWidth);
  decimal(seExtPenWidth, &TKVNDimStyle::SetExtPenWidth);
  connect(seArrowOpen, &QSpinBox::valueChanged, this, [this](int v) {
    // The clamp keeps the number within 16 bits whatever the box's range is; with the present
    // range of 0 to 10000 it changes nothing.
    Change([&](TKVNDimStyle& s) { s.SetArrowOpen(static_cast<std::int16_t>(std::clamp(v, 0, 32767))); });
  });
  const auto check = [this](QCheckBox* aBox, void (TKVNDimStyle::*aSet)(bool)) {
    connect(aBox, &QCheckBox::toggled, this, [this, aSet](bool on) { Change([&](TKVNDimStyle& s) { (s.*aSet)(on); }); });
  };
  check(ckBold, &TKVNDimStyle::SetBold);
  check(ckItalic, &TKVNDimStyle::SetItalic);
  check(ckUnderline, &TKVNDimStyle::SetUnderline);
  const auto edit = [this](QLineEdit* aEdit, void (TKVNDimStyle::*aSet)(const QString&)) {
    // textEdited fires for the user's typing but not for setText, so ShowStyle can refill these
    // fields without setting off a write.
    connect(aEdit, &QLineEdit::textEdited, this,
            [this, aSet](const QString& t) { Change([&](TKVNDimStyle& s) { (s.*aSet)(t); }); });
  };
  edit(edPrefix, &TKVNDimStyle::SetPrefix);
  edit(edFormat, &TKVNDimStyle::SetFormat);
  edit(edSuffix, &TKVNDimStyle::SetSuffix);
  connect(cbLineType, &QComboBox::currentIndexChanged, this, [this](int i) {
    // The row number is the enum value itself, here and in the two lists below, so the entries
    // have to stand in the enum's order. A combo without a selection reports -1, which is no valid
    // type.
    if (i >= 0) Change([&](TKVNDimStyle& s) { s.SetDimLineType(static_cast<TZOLineType>(i)); });
  });
  connect(cbPosText, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) Change([&](TKVNDimStyle& s) { s.SetTextPos(static_cast<TZORTextPos>(i)); });
  });
  connect(cbHeadType, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) Change([&](TKVNDimStyle& s) { s.SetHeadType(static_cast<TZORTermType>(i)); });
  });
}

// The single route for box edits into the style. While fIntro is set it returns at once:
// ShowStyle's own setValue calls land here, and a style value of 0.254, shown as 0.25, would
// otherwise be written back rounded. aSet receives the active style by reference. Being a template
// defined here, it can be called only from this source file.
template <class F>
void TfDimStls::Change(F aSet)
{
  TKVNDimStyle* s = Style();
  if (fIntro || s == nullptr) return;
  aSet(*s);
  ShowStyle();
}

void TfDimStls::Ini(TKorvaneFMX& aLabel)
{
  fLabel = &aLabel;
  aLabel.ResetDimStyles();
  // Stays set until the lists are filled and the active style is selected, as each of these steps
  // emits change signals.
  fIntro = true;
  setWindowTitle(QStringLiteral("    ") + Pro("DimStyles"));
  QStringList list;
  FillListProp(TZOListProp::lpLine, list);
  cbLineType->addItems(list);
  FillListProp(TZOListProp::lpTextPos, list);
  cbPosText->addItems(list.mid(0, 4));
  cbFontName->addItems(dlg::FontFamilies(aLabel, this));
  ckUnderline->hide();
  // Twelve rows without text, as many as the head types DrawHead handles. FillHeadIcons gives them
  // their pictures, because those depend on the style's colours.
  for (int i = 0; i < 12; ++i) cbHeadType->addItem(QString());
  cbDimStyles->clear();
  int idx = -1;
  for (std::int32_t i = 1; i <= aLabel.DimStylesCount(); ++i) {
    cbDimStyles->addItem(aLabel.GetDimStyle(i)->Name());
    // The label counts styles from 1 and the combo counts rows from 0: if the third style is
    // active, idx becomes 2. It stays -1 when no style matches, and the combo's selection is then
    // left alone.
    if (aLabel.GetDimStyle(i) == aLabel.ActiveDimStyle()) idx = i - 1;
  }
  if (idx >= 0) cbDimStyles->setCurrentIndex(idx);
  fIntro = false;
  ShowStyle();
}

TKVNDimStyle* TfDimStls::Style() const { return fLabel != nullptr ? fLabel->ActiveDimStyle() : nullptr; }

QWidget* TfDimStls::Sample() const { return paintLab; }

void TfDimStls::FillHeadIcons()
{
  const TKVNDimStyle* s = Style();
  if (s == nullptr) return;
  for (int i = 0; i < cbHeadType->count(); ++i) {
    QPixmap pic(24, 24);
    pic.fill(Qt::white);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    TKVNCanvas canvas(p);
    // Row i is drawn as head type i in the style's head and fill colours, which is why ShowStyle
    // rebuilds the icons each time. The painter has to end before the pixmap is handed on to the
    // icon.
    DrawTermSample(canvas, QRectF(0, 0, 24, 24), static_cast<TZORTermType>(i), s->HeadColor(), s->FillColor());
    p.end();
    cbHeadType->setItemIcon(i, QIcon(pic));
  }
}

void TfDimStls::ShowStyle()
{
  const TKVNDimStyle* s = Style();
  if (s == nullptr) return;
  // The earlier state is put back at the end rather than cleared, so a caller that has already set
  // fIntro keeps its protection.
  const bool intro = fIntro;
  fIntro = true;
  seFontHeight->setValue(s->FontHeight());
  // The match ignores case. A font missing from the list gives -1 and leaves the combo empty,
  // while the style keeps its font name because fIntro blocks the write.
  cbFontName->setCurrentIndex(cbFontName->findText(s->FontName(), Qt::MatchFixedString));
  const TAlphaColor colours[5] = {s->FontColor(), s->DimColor(), s->ExtColor(), s->FillColor(), s->HeadColor()};
  for (int tag = 0; tag < 5; ++tag) {
    // The property carries the exact number that ColourClicked reads back and hands to the picker;
    // the style sheet only shows it, for example 0xFF808080 as #ff808080.
    fSwatches[tag]->setProperty("color", colours[tag]);
    fSwatches[tag]->setStyleSheet(QStringLiteral("background-color: %1").arg(Col(colours[tag]).name(QColor::HexArgb)));
  }
  ckBold->setChecked(s->Bold());
  ckItalic->setChecked(s->Italic());
  ckUnderline->setChecked(s->Underline());
  // Set only when different, since setText moves the cursor to the end. While the user types in
  // the middle of a prefix, style and field already agree and the cursor stays put.
  if (edPrefix->text() != s->Prefix()) edPrefix->setText(s->Prefix());
  if (edFormat->text() != s->Format()) edFormat->setText(s->Format());
  if (edSuffix->text() != s->Suffix()) edSuffix->setText(s->Suffix());
  seHeadSize->setValue(s->HeadSize());
  cbHeadType->setCurrentIndex(static_cast<int>(s->HeadType()));
  seExtSize->setValue(s->ExtSize());
  seExtGap->setValue(s->ExtGap());
  seArrowOpen->setValue(s->ArrowOpen());
  seDimBreak->setValue(s->DimBreak());
  cbLineType->setCurrentIndex(static_cast<int>(s->DimLineType()));
  cbPosText->setCurrentIndex(static_cast<int>(s->TextPos()));
  seDimPenWidth->setValue(s->DimPenWidth());
  seExtPenWidth->setValue(s->ExtPenWidth());
  FillHeadIcons();
  fIntro = intro;
  paintLab->update();
}

void TfDimStls::AddStyle()
{
  QString name;
  // Cancel and an empty name both end here, before anything is created.
  if (!AskText(Dia("AddDimStyle"), Pro("Name"), name) || name.isEmpty()) return;
  TKVNDimStyle* s = TKVNDimStyle::Create(*fLabel, name, 0xFF808080, 0xFF808080, true, true);
  s->SetFillColor(0xFF808080);
  // The file keeps the new style.
  fLabel->SetModified(true);
  // The combo is brought into line with the label without its handler running; ShowStyle then
  // reads the active style from the label, not from the combo.
  fIntro = true;
  cbDimStyles->addItem(name);
  cbDimStyles->setCurrentIndex(cbDimStyles->count() - 1);
  fIntro = false;
  ShowStyle();
}

void TfDimStls::DeleteStyle()
{
  const TKVNDimStyle* s = Style();
  if (s == nullptr) return;
  // The style with ID 1 is refused with a message before any question is asked.
  if (s->ID() == 1) {
    ShowMessage(TKVNMsg::GetErrorValue(QStringLiteral("DelDefStyle")));
    return;
  }
  if (!AskYesNo(Dia("DelStyle"))) return;
  // The row has to be asked for while the style still exists; after the deletion s must not be
  // used any more.
  const std::int16_t at = fLabel->DimIdx(s);
  // On a refusal the combo keeps its entry, so list and label still agree.
  if (!fLabel->DeleteActiveDimStyle()) return;
  fIntro = true;
  cbDimStyles->removeItem(at);
  cbDimStyles->setCurrentIndex(0);
  fIntro = false;
  ShowStyle();
}

void TfDimStls::ColourClicked(int aTag)
{
  TKVNDimStyle* s = Style();
  if (fIntro || s == nullptr) return;
  unsigned color = fSwatches[aTag]->property("color").toUInt();
  // color starts as the swatch's present colour; on cancel nothing is written and nothing redrawn.
  if (!PickColor(color)) return;
  switch (aTag) {
    case 0: s->SetFontColor(color); break;
    case 1: s->SetDimColor(color); break;
    case 2: s->SetExtColor(color); break;
    case 3: s->SetFillColor(color); break;
    default: s->SetHeadColor(color); break;
  }
  ShowStyle();
}

bool TfDimStls::AskYesNo(const QString& aText)
{
  return QMessageBox::question(this, windowTitle(), aText, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TfDimStls::ShowMessage(const QString& aText) { QMessageBox::information(this, windowTitle(), aText); }

bool TfDimStls::AskText(const QString& aCaption, const QString& aPrompt, QString& aText)
{
  bool ok = false;
  // On cancel getText returns a null string, so the text passed in is lost and callers have to go
  // by the result.
  aText = QInputDialog::getText(this, aCaption, aPrompt, QLineEdit::Normal, aText, &ok);
  return ok;
}

bool TfDimStls::PickColor(unsigned& aColor) { return dlg::PickColor(this, aColor); }
