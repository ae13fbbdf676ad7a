#pragma once
// Reading values of a JSON data source: how a member is typed for the field
// lists and how its value reads as text or number while labels are filled.
//
// Integers are told apart as the JSON model of the documents does: one that
// fits 32 signed bits is an integer, one that fits 64 signed bits a 64-bit
// integer, a larger positive one an unsigned 64-bit integer.

#include "foundation/enums.h"
#include "foundation/json_utils.h"

#include <QString>

struct TZORFormatSettings;

// Field type of a member value: text ftString, integer ftInt, 64-bit integer
// ftInt64, float ftFloat, Boolean ftBool, anything else ftString.
TZORFieldType JsonFieldType(const TJSONValue& aValue) noexcept;

// The text of a member value (nullptr: a missing member). Without a format:
// texts as they are, integers of any size as digits, floats in their shortest
// form, Booleans "1"/"0", anything else empty. With a format:
// integers and floats through the number picture, texts as they are, unsigned
// 64-bit integers as digits, Booleans "true"/"false", anything else empty.
QString JsonValueText(const TJSONValue* aValue, const QString& aFormat, const TZORFormatSettings& aSettings);

// The number of an integer, 64-bit integer or float member; 0 for anything
// else (a missing member, a text, an unsigned 64-bit integer).
double JsonNumberValue(const TJSONValue* aValue) noexcept;
