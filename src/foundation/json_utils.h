#pragma once
// Typed access to the JSON document model with the documents' defaults: an
// absent key, a null, or a value of another type reads as 0, false, the
// empty text, or an empty array or object; nothing throws. The numeric
// getters accept any JSON number (integers, unsigned and floats) and convert
// it: floats to integers toward zero, saturating at the target's limits.
// Texts go in and out as QString (UTF-8 in the model); 64-bit integers stay
// exact.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

using TJSONValue = nlohmann::ordered_json;

// A member name given as any of the usual string types.
class TJSONKey {
 public:
  TJSONKey(const char* aKey) : fKey(aKey) {}
  TJSONKey(std::string aKey) : fKey(std::move(aKey)) {}
  TJSONKey(std::string_view aKey) : fKey(aKey) {}
  TJSONKey(const QString& aKey) : fKey(aKey.toStdString()) {}
  const std::string& Str() const { return fKey; }

 private:
  std::string fKey;
};

class TJSONUtils {
 public:
  TJSONUtils() = delete;

  // The member aKey of aObject, or nullptr when aObject is not an object or
  // lacks it.
  static const TJSONValue* Find(const TJSONValue& aObject, const TJSONKey& aKey);
  static bool Has(const TJSONValue& aObject, const TJSONKey& aKey) { return Find(aObject, aKey) != nullptr; }

  static std::int32_t GetInt(const TJSONValue& aObject, const TJSONKey& aKey);
  static std::int64_t GetInt64(const TJSONValue& aObject, const TJSONKey& aKey);
  static double GetFloat(const TJSONValue& aObject, const TJSONKey& aKey);
  static bool GetBool(const TJSONValue& aObject, const TJSONKey& aKey);
  static QString GetString(const TJSONValue& aObject, const TJSONKey& aKey);
  // A shared empty array or object when the member is absent or of another type.
  static const TJSONValue& GetArray(const TJSONValue& aObject, const TJSONKey& aKey);
  static const TJSONValue& GetObject(const TJSONValue& aObject, const TJSONKey& aKey);

  // The same conversions for a value itself (an array element, say).
  static std::int32_t AsInt(const TJSONValue& aValue);
  static std::int64_t AsInt64(const TJSONValue& aValue);
  static double AsFloat(const TJSONValue& aValue);
  static bool AsBool(const TJSONValue& aValue);
  static QString AsString(const TJSONValue& aValue);

  // A JSON string of aText.
  static TJSONValue FromString(const QString& aText) { return TJSONValue(aText.toStdString()); }
  // Sets member aKey of aObject (turning a null into an object).
  static void SetString(TJSONValue& aObject, const TJSONKey& aKey, const QString& aText);

  // Parses UTF-8 JSON text. Invalid text raises EZORReadError with the text
  // table's "not a valid JSON" message.
  static TJSONValue Parse(const QByteArray& aUtf8);
  // The compact UTF-8 text of aValue.
  static QByteArray Dump(const TJSONValue& aValue);
};
