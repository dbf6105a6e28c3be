/*
 * Splits an X file body into tokens for the parser, from either encoding, with one token of
 * lookahead. Text is scanned word by word between delimiter bytes, skipping # and // comments, and
 * numbers are parsed here with a fast path for short decimals. A binary token is a 16-bit code and
 * its payload; an integer or float list is handed out one element per call, with listLeft_ and
 * listIsFloat_ carrying it between calls. Each length is checked against the rest of the body
 * before it is read, and only the first failure is kept as the error.
 */
#include "XFileTokens.h"

#include <charconv>
#include <cstring>

#include "VltBytes.h"

namespace xfile {
namespace {

// Token codes of the binary encoding.
enum : uint16_t {
  kBinName = 1,
  kBinString = 2,
  kBinInteger = 3,
  kBinGuid = 5,
  kBinIntegerList = 6,
  kBinFloatList = 7,
  kBinOpenBrace = 0x0a,
  kBinCloseBrace = 0x0b,
  kBinFirstPunctuation = 0x0c,  // ( ) [ ] < > . , ;
  kBinLastPunctuation = 0x14,
  kBinTemplate = 0x1f,
  kBinFirstKeyword = 0x28,
  kBinLastKeyword = 0x34,
};

// Indexed by code minus kBinFirstKeyword; the 13 entries match the 13 codes from 0x28 to 0x34.
const char* const kKeywords[] = {"WORD",    "DWORD",   "FLOAT",  "DOUBLE", "CHAR",
                                 "UCHAR",   "SWORD",   "SDWORD", "void",   "string",
                                 "unicode", "cstring", "array"};

using vcodec::GetU16;
using vcodec::GetU32;

// Bytes that end a word: white space and control bytes, and the punctuation of the format.
struct DelimiterTable {
  bool is[256] = {};
  DelimiterTable() {
    // Every byte up to the space, control bytes included, ends a word, matching the white space
    // ReadText skips.
    for (int c = 0; c <= ' '; ++c) is[c] = true;
    is[0x7f] = true;
    for (const char* p = "{},;[]()<>\"#"; *p != 0; ++p) is[static_cast<uint8_t>(*p)] = true;
  }
};
const DelimiterTable kDelimiters;

bool IsDelimiter(uint8_t c) { return kDelimiters.is[c]; }

// Exact powers of ten up to 10^22: a whole number below 2^53 divided by one of them is
// correctly rounded, which is all the fast path below relies on.
const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Most numbers of a text file are plain decimals ("-0.707107"): read them directly; anything
// else (exponents, long mantissas) goes to from_chars. Answers false for a word that is no number.
bool ParseNumber(std::string_view word, Token* token) {
  // from_chars rejects a leading '+', so it is stripped here for both paths.
  if (!word.empty() && word[0] == '+') word.remove_prefix(1);
  if (word.empty()) return false;
  size_t i = word[0] == '-' ? 1 : 0;
  uint64_t mantissa = 0;
  int digits = 0, fraction = 0;
  bool point = false, simple = true;
  for (; i < word.size(); ++i) {
    const char c = word[i];
    if (c >= '0' && c <= '9') {
      // Leading zeros count too. Fifteen digits stay below 2^53, so the mantissa is exact as a
      // double; a sixteenth digit sends the word to from_chars.
      if (++digits > 15) {
        simple = false;
        break;
      }
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      fraction += point;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      simple = false;
      break;
    }
  }
  if (simple && digits > 0) {
    // For "-0.707107" the digits give mantissa 707107 with fraction 6, so the value is 707107 /
    // 1e6, then negated. Without a point the token is an Integer.
    double value = static_cast<double>(mantissa) / kPowersOfTen[fraction];
    token->kind = point ? TokenKind::Float : TokenKind::Integer;
    token->number = word[0] == '-' ? -value : value;
    return true;
  }
  const char* first = word.data();
  const char* last = first + word.size();
  // Only a word with no point and no exponent counts as an Integer, so "1e3" is a Float.
  const bool whole = word.find_first_of(".eE") == std::string_view::npos;
  double value = 0;
  auto result = std::from_chars(first, last, value);
  // The whole word must be consumed, so "1.5x" or a lone "-" is no number and ReadText makes it a
  // Name.
  if (result.ec != std::errc() || result.ptr != last) return false;
  token->kind = whole ? TokenKind::Integer : TokenKind::Float;
  token->number = value;
  return true;
}

}  // namespace

TokenStream::TokenStream(const uint8_t* body, size_t size, bool binary, int floatBytes)
    : body_(body), size_(size), binary_(binary), floatBytes_(floatBytes) {}

bool TokenStream::Fail(size_t offset, const std::string& what) {
  // Only the first failure is recorded; later calls still answer false but keep the original
  // message.
  if (error_.empty()) error_ = Where(offset) + ": " + what;
  return false;
}

std::string TokenStream::Where(size_t offset) const {
  if (offset > size_) offset = size_;
  // Bytes count from the start of the file, whose 16-byte header precedes the body.
  if (binary_) return "byte " + std::to_string(offset + 16);
  // Lines are counted on from the last place asked about, so that the warnings of a long file,
  // which come in file order, cost one pass over it rather than one each.
  if (offset < lineCacheOffset_) {
    // An offset before the cache means counting again from the start of the body.
    lineCacheOffset_ = 0;
    lineCacheLine_ = 1;
  }
  for (size_t i = lineCacheOffset_; i < offset; ++i) lineCacheLine_ += body_[i] == '\n';
  lineCacheOffset_ = offset;
  return "line " + std::to_string(lineCacheLine_);
}

bool TokenStream::Peek(Token* token) {
  if (!peeked_) {
    // A failed read leaves peeked_ false, so the next call reads again from where the failure left
    // pos_.
    if (!(binary_ ? ReadBinary(&peek_) : ReadText(&peek_))) return false;
    peeked_ = true;
  }
  *token = peek_;
  return true;
}

bool TokenStream::Next(Token* token) {
  if (peeked_) {
    *token = peek_;
    peeked_ = false;
    return true;
  }
  return binary_ ? ReadBinary(token) : ReadText(token);
}

bool TokenStream::ReadText(Token* token) {
  *token = Token{};
  for (;;) {
    while (pos_ < size_ && body_[pos_] <= ' ') ++pos_;
    if (pos_ >= size_) {
      // At the end the token stays End, and each later call lands here again.
      token->where = size_;
      return true;
    }
    const bool slashes = body_[pos_] == '/' && pos_ + 1 < size_ && body_[pos_ + 1] == '/';
    if (body_[pos_] != '#' && !slashes) break;
    while (pos_ < size_ && body_[pos_] != '\n') ++pos_;
  }
  token->where = pos_;
  const char* text = reinterpret_cast<const char*>(body_);
  const uint8_t c = body_[pos_];
  if (c == '{' || c == '}') {
    token->kind = c == '{' ? TokenKind::OpenBrace : TokenKind::CloseBrace;
    ++pos_;
    return true;
  }
  if (c == '"' || c == '<') {
    const uint8_t close = c == '"' ? '"' : '>';
    const size_t start = pos_ + 1;
    // There are no escapes: the string or GUID ends at the first closing byte, and its text views
    // the body between the marks.
    const void* end = std::memchr(body_ + start, close, size_ - start);
    if (end == nullptr) return Fail(pos_, c == '"' ? "unterminated string" : "unterminated GUID");
    const size_t stop = static_cast<const uint8_t*>(end) - body_;
    token->kind = c == '"' ? TokenKind::String : TokenKind::Guid;
    token->text = std::string_view(text + start, stop - start);
    pos_ = stop + 1;
    return true;
  }
  // Any other delimiter, such as , ; [ ] ( ), becomes a one-byte Separator; '#' and '"' never get
  // here because they are handled above.
  if (IsDelimiter(c)) {
    token->kind = TokenKind::Separator;
    token->text = std::string_view(text + pos_, 1);
    ++pos_;
    return true;
  }
  const size_t start = pos_;
  // A word also stops before "//", so a comment right after a word is not swallowed into it.
  while (pos_ < size_ && !IsDelimiter(body_[pos_]) &&
         !(body_[pos_] == '/' && pos_ + 1 < size_ && body_[pos_ + 1] == '/')) {
    ++pos_;
  }
  token->text = std::string_view(text + start, pos_ - start);
  const char first = text[start];
  const bool numeric =
      (first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.';
  // A word that starts like a number but does not parse as one, such as "-x", falls through and
  // becomes a Name.
  if (numeric && ParseNumber(token->text, token)) {
    token->text = {};
    return true;
  }
  token->kind = TokenKind::Name;
  return true;
}

bool TokenStream::ReadListElement(Token* token) {
  const size_t bytes = listIsFloat_ ? static_cast<size_t>(floatBytes_) : 4;
  // The list's length was checked against the body when it began.
  const uint8_t* p = body_ + pos_;
  token->where = pos_;
  if (!listIsFloat_) {
    token->kind = TokenKind::Integer;
    // Binary integers are read unsigned, so a list element is never negative.
    token->number = GetU32(p);
  } else if (floatBytes_ == 8) {
    const uint64_t bits = vcodec::GetU64(p);
    double value;
    // The eight bytes are copied as raw bits into a double.
    std::memcpy(&value, &bits, sizeof value);
    token->kind = TokenKind::Float;
    token->number = value;
  } else {
    token->kind = TokenKind::Float;
    token->number = vcodec::GetF32(p);
  }
  pos_ += bytes;
  --listLeft_;
  return true;
}

bool TokenStream::ReadBinary(Token* token) {
  *token = Token{};
  // Empty lists are passed over here rather than by recursion, which a file could make deep.
  while (listLeft_ == 0 && size_ - pos_ >= 6 && GetU16(body_ + pos_) >= kBinIntegerList &&
         GetU16(body_ + pos_) <= kBinFloatList && GetU32(body_ + pos_ + 2) == 0) {
    pos_ += 6;
  }
  if (listLeft_ > 0) return ReadListElement(token);
  token->where = pos_;
  // At the end of the body the token is End with where set to the size.
  if (pos_ >= size_) return true;
  if (size_ - pos_ < 2) return Fail(pos_, "truncated token");
  const size_t at = pos_;
  const uint16_t code = GetU16(body_ + pos_);
  pos_ += 2;
  const size_t left = size_ - pos_;
  const char* text = reinterpret_cast<const char*>(body_);
  switch (code) {
    case kBinName:
    case kBinString: {
      if (left < 4) return Fail(at, "truncated name");
      const uint32_t length = GetU32(body_ + pos_);
      // length is compared with left - 4 rather than being added to pos_, so a huge length cannot
      // wrap around.
      if (length > left - 4) return Fail(at, "name longer than the file");
      token->kind = code == kBinName ? TokenKind::Name : TokenKind::String;
      token->text = std::string_view(text + pos_ + 4, length);
      pos_ += 4 + length;
      return true;
    }
    case kBinInteger:
      if (left < 4) return Fail(at, "truncated integer");
      token->kind = TokenKind::Integer;
      token->number = GetU32(body_ + pos_);
      pos_ += 4;
      return true;
    case kBinGuid:
      if (left < 16) return Fail(at, "truncated GUID");
      token->kind = TokenKind::Guid;
      token->text = std::string_view(text + pos_, 16);
      pos_ += 16;
      return true;
    case kBinIntegerList:
    case kBinFloatList: {
      if (left < 4) return Fail(at, "truncated list");
      const uint32_t count = GetU32(body_ + pos_);
      const size_t bytes = code == kBinFloatList ? static_cast<size_t>(floatBytes_) : 4;
      // Dividing the bytes left instead of multiplying count keeps the check from overflowing; for
      // example, 10 bytes after the count allow at most two 4-byte elements.
      if (count > (left - 4) / bytes) return Fail(at, "list longer than the file");
      pos_ += 4;
      listLeft_ = count;
      listIsFloat_ = code == kBinFloatList;
      // The first element comes out with the list's own token, so a list of n numbers yields n
      // tokens.
      return ReadListElement(token);
    }
    case kBinOpenBrace:
      token->kind = TokenKind::OpenBrace;
      return true;
    case kBinCloseBrace:
      token->kind = TokenKind::CloseBrace;
      return true;
    case kBinTemplate:
      token->kind = TokenKind::Name;
      token->text = "template";
      return true;
    default:
      if (code >= kBinFirstPunctuation && code <= kBinLastPunctuation) {
        // Binary punctuation keeps no text: the parser sees only that a separator was there.
        token->kind = TokenKind::Separator;
        return true;
      }
      if (code >= kBinFirstKeyword && code <= kBinLastKeyword) {
        token->kind = TokenKind::Name;
        token->text = kKeywords[code - kBinFirstKeyword];
        return true;
      }
      return Fail(at, "unknown token " + std::to_string(code));
  }
}

}  // namespace xfile
