#pragma once
// A test document with one view of each kind attached: a design surface
// (kind 0), an inspector (kind 1) and a print preview (kind 2). The tool
// state is process-wide, so every test starts from the selection tool.

#include "foundation/act.h"
#include "support/test_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

class DocumentTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    TAct::Reset();
    TAct::LastAction = TZOREdAction::eaNone;
  }
  void TearDown() override { TAct::Reset(); }

  // Attaches the three views and forgets what they heard on attaching.
  void AttachAll()
  {
    doc.Attach(&surface);
    doc.Attach(&inspector);
    doc.Attach(&preview);
    ForgetAll();
  }
  void ForgetAll()
  {
    surface.Forget();
    inspector.Forget();
    preview.Forget();
  }

  // The views first: the document tells them when it goes, so they must
  // outlive it.
  TRecordingObserver surface{TZOObserverKind::okSurface};
  TRecordingObserver inspector{TZOObserverKind::okInspector};
  TRecordingObserver preview{TZOObserverKind::okPreview};
  TTestDocument doc;
};
