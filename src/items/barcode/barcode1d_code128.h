#pragma once
// Code 128 and GS1-128 bar patterns, internal to the 1D engine.

#include "foundation/enums.h"

#include <QByteArray>

namespace barcode1d {

// The pattern of a prepared Code 128 or GS1-128 text: fixed subsets for the
// A, B and C symbologies, the plan for the two automatic ones.
QByteArray Code128Pattern(const QByteArray& aText, TZORBarType aType, TZOR128AutoType aPlan);

}  // namespace barcode1d
