#pragma once
// Reading a large JSON document without building the whole tree: the
// elements of one array member of the root object are handed over one by
// one as they are read and then dropped, so that only one of them exists as
// a tree at a time. The reader is TJSONUtils::Parse's own (json_parse.cpp).

#include "foundation/json_utils.h"

#include <QByteArray>

#include <functional>
#include <string_view>

// Parses aUtf8 as TJSONUtils::Parse does (invalid text raises EZORReadError
// with the same message). Each element of the root object's array member
// aKey goes to aElement as soon as it is complete, with the root as read so
// far (the members before aKey); when aElement answers true the element is
// dropped, otherwise it stays in the array and no further element is handed
// over. Answers the root, holding whatever was not dropped. What aElement
// raises passes on.
TJSONValue ParseJsonStreamingArray(const QByteArray& aUtf8, std::string_view aKey,
                                   const std::function<bool(const TJSONValue& aRoot, TJSONValue& aElement)>& aElement);
