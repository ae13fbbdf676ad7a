// A change made in the dimension-styles dialog reaches every dimension
// drawn in that style, and only those: their text and their construction
// points are those a dimension made now in the changed style gets. A
// dimension that undo or redo brings back keeps the style it had.

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/dim_style.h"
#include "document/measure.h"
#include "items/geometry/dimension.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The component with a dialog the test plays.
class TDialogDoc : public TKorvaneFMX {
public:
  std::function<void()> fDialog;
  int fShown = 0;

protected:
  void RunDimStylesDialog() override
  {
    ++fShown;
    if (fDialog) fDialog();
  }
};

std::vector<TZORPto> Construction(const TKVNBaseItem& aDim)
{
  std::vector<TZORPto> out;
  for (std::int32_t k = 3; k <= 8; ++k) out.push_back(aDim.GetPoint(k));
  return out;
}

}  // namespace

TEST(SeamsDimStyles, AStyleChangeReachesTheDimensionsDrawnInIt)
{
  TDialogDoc doc;
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.Measure()->SetPaperSizeMM(200, 150);
  ASSERT_GE(doc.DimStylesCount(), 1);
  TKVNDimStyle* first = doc.ActiveDimStyle();
  ASSERT_NE(first, nullptr);
  auto* across = dynamic_cast<TKVNBaseDim*>(doc.AddBaseDim(10000, 20000, 60000, 20000, 30000, 35000));
  auto* down = dynamic_cast<TKVNBaseDim*>(doc.AddBaseDim(100000, 10000, 100000, 40000, 120000, 25000));
  TKVNDimStyle* second = TKVNDimStyle::Create(doc, QStringLiteral("Second"), 0xFF808080, 0xFF808080, true, true);
  auto* other = dynamic_cast<TKVNBaseDim*>(doc.AddBaseDim(10000, 80000, 60000, 80000, 30000, 95000));
  ASSERT_TRUE(across && down && other);
  ASSERT_EQ(other->Style(), second);
  ASSERT_EQ(across->Style(), first);
  // Laid out as the views draw them.
  doc.RecalcQueued();
  ASSERT_FALSE(other->DText().isEmpty());
  const auto acrossBefore = Construction(*across);
  const QString otherText = other->DText();
  const auto otherBefore = Construction(*other);

  doc.fDialog = [&] {
    first->SetExtGap(first->ExtGap() + 1.5f);
    first->SetDimBreak(first->DimBreak() + 2);
    first->SetPrefix(QStringLiteral("L="));
    first->SetFormat(QStringLiteral("0.0"));
  };
  doc.EditDimStyles();
  EXPECT_EQ(doc.fShown, 1);
  EXPECT_FALSE(first->Changed());
  EXPECT_FALSE(second->Changed());

  // The dimensions of the first style show the new text and placement.
  EXPECT_TRUE(across->DText().startsWith(QStringLiteral("L=50"))) << across->DText().toStdString();
  EXPECT_TRUE(down->DText().startsWith(QStringLiteral("L=30"))) << down->DText().toStdString();
  EXPECT_NE(Construction(*across), acrossBefore);
  ASSERT_TRUE(doc.SetActiveDimStyle(doc.DimIdx(first)));
  ASSERT_EQ(doc.ActiveDimStyle(), first);
  TKVNBaseItem* fresh = doc.AddBaseDim(10000, 20000, 60000, 20000, 30000, 35000);
  EXPECT_EQ(Construction(*across), Construction(*fresh));
  // The other style's dimension is as it was.
  EXPECT_EQ(other->DText(), otherText);
  EXPECT_EQ(Construction(*other), otherBefore);

  // Outside the drawing mode there is no dialog and nothing is laid out.
  TDialogDoc labels;
  labels.fDialog = [&] { FAIL() << "no dialog on a label sheet"; };
  labels.EditDimStyles();
  EXPECT_EQ(labels.fShown, 0);
}

// It is laid out in its own style too, as the views draw it at once: the
// active style when it comes back is another one, with a text three times
// smaller.
TEST(SeamsDimStyles, ADimensionBroughtBackByUndoOrRedoKeepsItsStyle)
{
  constexpr int kDpi = 150;
  struct TCase {
    const char* Name;
    std::function<void(TKorvaneFMX&, TKVNBaseItem*)> Steps;
  };
  const TCase cases[] = {
      {"delete, undo",
       [](TKorvaneFMX& d, TKVNBaseItem* aDim) {
         d.DeleteItem(aDim, true);
         d.Undo();
       }},
      {"undo the drawing, redo",
       [](TKorvaneFMX& d, TKVNBaseItem*) {
         d.Undo();
         d.Redo();
       }},
  };
  for (const TCase& c : cases) {
    TKorvaneFMX doc;
    doc.SetEditorMode(TZOREditorMode::emDrawing);
    doc.Measure()->SetPaperSizeMM(200, 150);
    TKVNDimStyle* first = doc.ActiveDimStyle();
    TKVNDimStyle* second = TKVNDimStyle::Create(doc, QStringLiteral("Second"), 0xFF0000FF, 0xFF0000FF, true, true);
    ASSERT_FLOAT_EQ(first->FontHeight(), 4);
    second->SetFontHeight(12);
    TKVNBaseItem* drawn = doc.AddBaseDim(10000, 80000, 60000, 80000, 30000, 95000);
    ASSERT_EQ(dynamic_cast<TKVNBaseDim*>(drawn)->Style(), second) << c.Name;
    const std::vector<TZORPto> construction = Construction(*drawn);
    drawn->Recalc(0);
    const QImage picture = RenderToImage(doc, kDpi);
    ASSERT_TRUE(doc.SetActiveDimStyle(doc.DimIdx(first)));
    c.Steps(doc, drawn);
    ASSERT_EQ(doc.ItemsCount(), 1) << c.Name;
    auto* back = dynamic_cast<TKVNBaseDim*>(doc.GetItem(1));
    ASSERT_NE(back, nullptr) << c.Name;
    EXPECT_EQ(back->Style(), second) << c.Name;
    EXPECT_EQ(back->DimStyleID(), second->ID()) << c.Name;
    EXPECT_EQ(Construction(*back), construction) << c.Name;
    EXPECT_TRUE(RenderToImage(doc, kDpi) == picture) << c.Name << ": drawn otherwise";
  }
}
