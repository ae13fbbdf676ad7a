#pragma once
// The built-in English texts of the user-interface text table, as data.
// Every key carries its three-letter prefix; texts are UTF-8.

#include <span>

struct TKVNBuiltInText {
  const char* Key;
  const char* Text;
};

// Sections "Error", "Info", "Actions" and "Editor".
std::span<const TKVNBuiltInText> KVNBuiltInMessageTexts();
// Section "Properties".
std::span<const TKVNBuiltInText> KVNBuiltInPropertyTexts();
// Sections "Dialogs" and "List".
std::span<const TKVNBuiltInText> KVNBuiltInDialogTexts();
