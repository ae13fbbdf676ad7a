#pragma once
// Rules of the document forms shared by the binary and the JSON readers and
// writers of the document (base_label_io.cpp, base_label_json.cpp).

#include "foundation/enums.h"

#include <QString>

#include <cstdint>

namespace kvn::docfmt {

// The quarter turn is stored from this version on.
inline constexpr std::int32_t kAngleVersion = 3100;

// The block after the last item record of a binary document that keeps the
// labels to print, which the header's print record has no place for:
// Int32 tag, Int32 size of what follows (at least 4), Int32 labels. The
// format's readers stop after the items, so a file with the block reads in
// them as before (one label); a file without it reads as one label here.
// The tag spells "KVPL" in the file.
inline constexpr std::int32_t kRunBlockTag = 0x4C50564B;
inline constexpr std::int32_t kRunBlockSize = 4;

// Only the drawing modes keep dimension styles in their documents.
inline bool KeepsDimStyles(TZOREditorMode aMode)
{
  return aMode == TZOREditorMode::emDrawing || aMode == TZOREditorMode::emInteractive;
}

// What reading a header empties first: the document brings its own.
inline constexpr TZORClearOpts kReadClear{TZORClear::cleItems,    TZORClear::cleLayers,  TZORClear::cleBaseLayer,
                                          TZORClear::cleCounters, TZORClear::cleSymbols, TZORClear::cleUndoRedo,
                                          TZORClear::cleDimStyles};

// Older versions are read as they were written; a version from a newer
// system, or none at all, would be misread. Empty when aVersion can be read.
inline QString VersionProblem(std::int32_t aVersion, std::int32_t aCurrent)
{
  if (aVersion >= 1 && aVersion <= aCurrent) return {};
  return QStringLiteral("document version %1 is not supported").arg(aVersion);
}

}  // namespace kvn::docfmt
