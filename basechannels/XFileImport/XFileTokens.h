// The token stream of an X file's body, the same for the text and the binary encoding: the
// parser asks for tokens and never sees which encoding they came from. Binary integer and
// float lists come out one number per token, so that a reader that counts its numbers works
// alike on both. Every read is bounded by the body's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xfile {

enum class TokenKind {
  End,
  Name,     // an identifier; in the binary encoding also a keyword such as "template"
  String,   // quoted text
  Integer,  // a whole number
  Float,    // a number with a fraction or an exponent, or an element of a float list
  Guid,     // <...> in text, 16 bytes in binary
  OpenBrace,
  CloseBrace,
  Separator,  // , ; and the punctuation of template declarations
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string_view text;  // Name and String
  double number = 0;      // Integer and Float
  size_t where = 0;       // offset of the token in the body
};

class TokenStream {
 public:
  // A text body, or a binary one whose floats have `floatBytes` (4 or 8) bytes.
  TokenStream(const uint8_t* body, size_t size, bool binary, int floatBytes);

  // The next token; false with Error() set when the body is malformed. At the end of the body
  // it answers End again and again.
  bool Next(Token* token);
  bool Peek(Token* token);

  // "line N" for text, "byte N" for binary, for the token last read or peeked.
  std::string Where(size_t offset) const;
  const std::string& Error() const { return error_; }
  bool Fail(size_t offset, const std::string& what);

 private:
  bool ReadText(Token* token);
  bool ReadBinary(Token* token);
  bool ReadListElement(Token* token);

  const uint8_t* body_;
  size_t size_;
  size_t pos_ = 0;
  bool binary_;
  int floatBytes_;
  // A binary list being handed out one element at a time.
  uint32_t listLeft_ = 0;
  bool listIsFloat_ = false;
  bool peeked_ = false;
  Token peek_;
  std::string error_;
  mutable size_t lineCacheOffset_ = 0;
  mutable size_t lineCacheLine_ = 1;
};

}  // namespace xfile
