// Reading JSON text into the document model: our own reader of RFC 8259,
// which builds the same tree as the library's reader, with two differences
// in cost only. The library's lexer handles every character several times
// (position counters, an error-message copy of each token) and its tree
// builder adds each member of an object after a search of the members before
// it, so an object of n members takes n²/2 comparisons. This reader looks at
// each byte once and appends members directly; an object of more than a few
// members finds a repeated name through a hash. A repeated name keeps its
// first place and takes the last value, as with the library's reader.
//
// Accepted as the library accepts it: an optional UTF-8 byte-order mark,
// blanks (space, tab, CR, LF) between tokens, strings in valid UTF-8 with
// the escapes of the standard (surrogate pairs joined, lone surrogates
// refused), integers kept exact (non-negative ones as unsigned 64-bit,
// negative ones as signed 64-bit, floats beyond either range), floats
// rounded correctly, a float beyond the range of a double refused. Unlike
// the library's reader, which stops at a NUL byte, this one refuses anything
// but blanks after the value. Nesting is kept on a stack of its own, not the
// call stack.

#include "foundation/json_utils.h"
#include "foundation/json_stream.h"

#include "foundation/errors.h"
#include "foundation/msg.h"

#include <charconv>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using TObject = TJSONValue::object_t;
using TMembers = TObject::Container;
using TArray = TJSONValue::array_t;

class TReader {
public:
  TReader(const char* aBegin, const char* aEnd) : fP(aBegin), fEnd(aEnd) {}

  // The elements of the root's array member aKey go to aElement as they
  // are read (see json_stream.h).
  void Stream(std::string_view aKey,
              std::function<bool(const TJSONValue& aRoot, TJSONValue& aElement)> aElement)
  {
    fStreamKey = aKey;
    fElement = std::move(aElement);
  }

  bool Read(TJSONValue& aRoot)
  {
    fRoot = &aRoot;
    if (fEnd - fP >= 3 && fP[0] == '\xEF' && fP[1] == '\xBB' && fP[2] == '\xBF') fP += 3;
    if (!Value(aRoot)) return false;
    while (!fOpen.empty()) {
      SkipBlanks();
      if (fP == fEnd) return false;
      TOpen& open = fOpen.back();
      const bool array = open.Value->is_array();
      if (array && open.Value == fStreamed && fElement) {
        // Back at the streamed array: its last element is complete.
        TArray& elements = open.Value->get_ref<TArray&>();
        if (!elements.empty() && fHanded < elements.size()) {
          if (fElement(*fRoot, elements.back())) {
            elements.pop_back();
          } else {
            fElement = nullptr;
          }
          fHanded = elements.size();
        }
      }
      if (*fP == (array ? ']' : '}')) {
        ++fP;
        if (open.Value == fStreamed) fStreamed = nullptr;  // later members may move it
        fOpen.pop_back();
        continue;
      }
      if (!open.First && *fP++ != ',') return false;
      open.First = false;
      TJSONValue* next = nullptr;
      if (array) {
        TArray& elements = open.Value->get_ref<TArray&>();
        elements.emplace_back();
        next = &elements.back();
      } else {
        SkipBlanks();
        next = Member(open);
      }
      const bool streamed = fStreamNext;
      fStreamNext = false;
      // May open a container in turn: open is not used after this.
      if (next == nullptr || !Value(*next)) return false;
      if (streamed && next->is_array()) {
        fStreamed = next;
        fHanded = 0;
      }
    }
    SkipBlanks();
    return fP == fEnd;
  }

private:
  // Objects up to this size are searched member by member.
  static constexpr std::size_t kIndexFrom = 16;

  struct TOpen {
    TJSONValue* Value;
    bool First = true;                                   // nothing read inside yet
    std::unordered_map<std::string, std::size_t> Index;  // names to places, once the object is large
  };

  void SkipBlanks()
  {
    while (fP != fEnd && (*fP == ' ' || *fP == '\n' || *fP == '\r' || *fP == '\t')) ++fP;
  }

  bool Literal(const char* aWord, std::size_t aLength)
  {
    if (static_cast<std::size_t>(fEnd - fP) < aLength || std::char_traits<char>::compare(fP, aWord, aLength) != 0)
      return false;
    fP += aLength;
    return true;
  }

  // One value into aTarget. An object or array is only opened: the loop in
  // Read fills it. Containers stay where they are put while they are open:
  // only the innermost one grows.
  bool Value(TJSONValue& aTarget)
  {
    SkipBlanks();
    if (fP == fEnd) return false;
    switch (*fP) {
      case '{':
        ++fP;
        aTarget = TJSONValue::object();
        fOpen.push_back({&aTarget});
        return true;
      case '[':
        ++fP;
        aTarget = TJSONValue::array();
        fOpen.push_back({&aTarget});
        return true;
      case '"': {
        std::string text;
        if (!String(text)) return false;
        aTarget = std::move(text);
        return true;
      }
      case 't':
        aTarget = true;
        return Literal("true", 4);
      case 'f':
        aTarget = false;
        return Literal("false", 5);
      case 'n':
        aTarget = nullptr;
        return Literal("null", 4);
      default: return Number(aTarget);
    }
  }

  // A member name and its colon; answers where its value goes.
  TJSONValue* Member(TOpen& aOpen)
  {
    std::string name;
    if (fP == fEnd || *fP != '"' || !String(name)) return nullptr;
    SkipBlanks();
    if (fP == fEnd || *fP++ != ':') return nullptr;
    TMembers& members = aOpen.Value->get_ref<TObject&>();
    if (!aOpen.Index.empty()) {
      if (const auto it = aOpen.Index.find(name); it != aOpen.Index.end()) return &members[it->second].second;
    } else {
      for (auto& [key, value] : members)
        if (key == name) return &value;
    }
    if (!aOpen.Index.empty() || members.size() == kIndexFrom) {
      if (aOpen.Index.empty())
        for (std::size_t i = 0; i < members.size(); ++i) aOpen.Index.emplace(members[i].first, i);
      aOpen.Index.emplace(name, members.size());
    }
    if (fElement && fOpen.size() == 1 && name == fStreamKey) fStreamNext = true;
    members.emplace_back(std::move(name), nullptr);
    return &members.back().second;
  }

  static int HexDigit(char c)
  {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hexadecimal digits after "\u".
  bool Hex4(char32_t& aValue)
  {
    if (fEnd - fP < 4) return false;
    aValue = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = HexDigit(*fP++);
      if (d < 0) return false;
      aValue = aValue * 16 + static_cast<char32_t>(d);
    }
    return true;
  }

  static void AppendUtf8(std::string& aText, char32_t c)
  {
    if (c < 0x80) {
      aText += static_cast<char>(c);
    } else if (c < 0x800) {
      aText += static_cast<char>(0xC0 | (c >> 6));
      aText += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      aText += static_cast<char>(0xE0 | (c >> 12));
      aText += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      aText += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      aText += static_cast<char>(0xF0 | (c >> 18));
      aText += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      aText += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      aText += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  // Bytes after a lead byte of a multi-byte UTF-8 sequence: their number and
  // the range of the first (the others are 80..BF). 0 for a byte that cannot
  // begin a sequence.
  static int Continuations(unsigned char aLead, unsigned char& aLow, unsigned char& aHigh)
  {
    aLow = 0x80;
    aHigh = 0xBF;
    if (aLead >= 0xC2 && aLead <= 0xDF) return 1;
    if (aLead == 0xE0) aLow = 0xA0;
    if (aLead == 0xED) aHigh = 0x9F;
    if (aLead >= 0xE0 && aLead <= 0xEF) return 2;
    if (aLead == 0xF0) aLow = 0x90;
    if (aLead == 0xF4) aHigh = 0x8F;
    if (aLead >= 0xF0 && aLead <= 0xF4) return 3;
    return 0;
  }

  // A string from its opening quote; fP ends past the closing one.
  bool String(std::string& aText)
  {
    ++fP;
    for (;;) {
      // The plain run up to a quote, a backslash, a control character or a
      // byte beyond ASCII, taken at once.
      const char* run = fP;
      while (fP != fEnd) {
        const auto c = static_cast<unsigned char>(*fP);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++fP;
      }
      aText.append(run, static_cast<std::size_t>(fP - run));
      if (fP == fEnd) return false;
      const auto c = static_cast<unsigned char>(*fP);
      if (c == '"') {
        ++fP;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        unsigned char low = 0, high = 0;
        const int n = Continuations(c, low, high);
        if (n == 0 || fEnd - fP <= n) return false;
        for (int i = 1; i <= n; ++i) {
          const auto b = static_cast<unsigned char>(fP[i]);
          if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return false;
        }
        aText.append(fP, static_cast<std::size_t>(n + 1));
        fP += n + 1;
        continue;
      }
      // An escape.
      if (++fP == fEnd) return false;
      switch (*fP++) {
        case '"': aText += '"'; break;
        case '\\': aText += '\\'; break;
        case '/': aText += '/'; break;
        case 'b': aText += '\b'; break;
        case 'f': aText += '\f'; break;
        case 'n': aText += '\n'; break;
        case 'r': aText += '\r'; break;
        case 't': aText += '\t'; break;
        case 'u': {
          char32_t code = 0;
          if (!Hex4(code)) return false;
          if (code >= 0xDC00 && code <= 0xDFFF) return false;
          if (code >= 0xD800 && code <= 0xDBFF) {
            char32_t low = 0;
            if (fEnd - fP < 2 || fP[0] != '\\' || fP[1] != 'u') return false;
            fP += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(aText, code);
          break;
        }
        default: return false;
      }
    }
  }

  bool Digits()
  {
    const char* start = fP;
    while (fP != fEnd && *fP >= '0' && *fP <= '9') ++fP;
    return fP != start;
  }

  bool Number(TJSONValue& aTarget)
  {
    const char* start = fP;
    const bool negative = *fP == '-';
    if (negative) ++fP;
    if (fP == fEnd) return false;
    if (*fP == '0') {
      ++fP;
    } else if (*fP >= '1' && *fP <= '9') {
      Digits();
    } else {
      return false;
    }
    const char* integerEnd = fP;
    bool isFloat = false;
    if (fP != fEnd && *fP == '.') {
      ++fP;
      if (!Digits()) return false;
      isFloat = true;
    }
    if (fP != fEnd && (*fP == 'e' || *fP == 'E')) {
      ++fP;
      if (fP != fEnd && (*fP == '+' || *fP == '-')) ++fP;
      if (!Digits()) return false;
      isFloat = true;
    }
    if (!isFloat) {
      const char* digits = negative ? start + 1 : start;
      if (negative) {
        std::int64_t v = 0;
        if (std::from_chars(start, integerEnd, v).ec == std::errc()) {
          aTarget = static_cast<TJSONValue::number_integer_t>(v);
          return true;
        }
      } else {
        std::uint64_t v = 0;
        if (std::from_chars(digits, integerEnd, v).ec == std::errc()) {
          aTarget = static_cast<TJSONValue::number_unsigned_t>(v);
          return true;
        }
      }
      // Beyond 64 bits: a float, as the library reads it.
    }
    double v = 0;
    const auto [end, error] = std::from_chars(start, fP, v);
    if (error == std::errc::result_out_of_range) {
      // Too small for a double reads as zero; too large is refused.
      if (!Tiny(start, fP)) return false;
      v = negative ? -0.0 : 0.0;
    } else if (error != std::errc() || end != fP) {
      return false;
    }
    aTarget = v;
    return true;
  }

  // Whether a number out of the range of a double is below it (rather than
  // above): its decimal magnitude, the place of its first nonzero digit plus
  // its exponent, is negative.
  static bool Tiny(const char* aBegin, const char* aEnd)
  {
    const char* p = aBegin;
    if (*p == '-') ++p;
    long long place = 0;  // decimal place of the first nonzero digit, 0 for the ones
    bool seen = false, afterPoint = false;
    long long integerDigits = 0;
    for (; p != aEnd && *p != 'e' && *p != 'E'; ++p) {
      if (*p == '.') {
        afterPoint = true;
        continue;
      }
      if (!afterPoint) ++integerDigits;
      if (!seen && *p != '0') {
        seen = true;
        place = afterPoint ? -1 - place : 0;
      } else if (!seen && afterPoint) {
        ++place;
      }
    }
    if (!seen) return true;
    if (place == 0) place = integerDigits - 1;
    long long exponent = 0;
    if (p != aEnd) {
      ++p;
      const bool minus = *p == '-';
      if (*p == '+' || *p == '-') ++p;
      for (; p != aEnd; ++p) exponent = std::min<long long>(exponent * 10 + (*p - '0'), 1'000'000'000);
      if (minus) exponent = -exponent;
    }
    return place + exponent < 0;
  }

  const char* fP;
  const char* fEnd;
  std::vector<TOpen> fOpen;
  // Streaming: the key, the receiver, the root, the array once opened and
  // how many of its elements stand there already handed over.
  std::string_view fStreamKey;
  std::function<bool(const TJSONValue&, TJSONValue&)> fElement;
  TJSONValue* fRoot = nullptr;
  TJSONValue* fStreamed = nullptr;
  std::size_t fHanded = 0;
  bool fStreamNext = false;
};

}  // namespace

bool TJSONUtils::TryParse(std::string_view aUtf8, TJSONValue& aValue)
{
  TJSONValue result;
  TReader reader(aUtf8.data(), aUtf8.data() + aUtf8.size());
  if (!reader.Read(result)) return false;
  aValue = std::move(result);
  return true;
}

TJSONValue TJSONUtils::Parse(const QByteArray& aUtf8)
{
  TJSONValue result;
  if (!TryParse(std::string_view(aUtf8.constData(), static_cast<std::size_t>(aUtf8.size())), result))
    throw EZORReadError(TKVNMsg::GetErrorValue(QStringLiteral("NoJson")));
  return result;
}

TJSONValue ParseJsonStreamingArray(const QByteArray& aUtf8, std::string_view aKey,
                                   const std::function<bool(const TJSONValue& aRoot, TJSONValue& aElement)>& aElement)
{
  TJSONValue result;
  TReader reader(aUtf8.constData(), aUtf8.constData() + aUtf8.size());
  reader.Stream(aKey, aElement);
  if (!reader.Read(result)) throw EZORReadError(TKVNMsg::GetErrorValue(QStringLiteral("NoJson")));
  return result;
}
