/*
 * Holds the Linux registry's ".reg" text in memory as a Document. Parse turns the file text into
 * keys and their values, and GetString, SetString, DeleteValue and DeleteKey read and change that
 * Document. Write turns it back into text. Key paths come from KeyPath, which joins the root name
 * and the normalized subkey. Key paths and value names compare ignoring case, so a lookup matches
 * however the file spelled them. Values that are not strings keep their data text as read and are
 * written back as one line.
 */
#include "platform/common/RegText.h"

#include <cctype>

namespace vplat {
namespace regtext {

namespace {

const char kHeader[] = "Windows Registry Editor Version 5.00";

// Lengths must match first; then bytes are compared through tolower, so only ASCII letters fold.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// The fallback after the switch only serves a value outside the enumeration.
const char* RootName(RegRoot root) {
  switch (root) {
    case RegRoot::LocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case RegRoot::CurrentUser:
      return "HKEY_CURRENT_USER";
    case RegRoot::ClassesRoot:
      return "HKEY_CLASSES_ROOT";
  }
  return "HKEY_LOCAL_MACHINE";
}

// Reads a quoted string starting at s[pos] == '"'; pos ends after the closing quote.
bool ReadQuoted(const std::string& s, size_t& pos, std::string& out) {
  // A backslash takes the next character literally, so the quoted text a\"b yields a"b. Without a
  // closing quote the read fails, and out holds what was read so far.
  if (pos >= s.size() || s[pos] != '"') return false;
  out.clear();
  for (++pos; pos < s.size(); ++pos) {
    char c = s[pos];
    if (c == '\\' && pos + 1 < s.size()) {
      out += s[++pos];
    } else if (c == '"') {
      ++pos;
      return true;
    } else {
      out += c;
    }
  }
  return false;
}

// Drops leading, doubled and trailing backslashes: "\Software\\X\" becomes "Software\X".
std::string NormalizeKey(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

// A string that holds a line break cannot be written quoted in a line-based file; regedit's
// own form for such a string value is hex(1): its UTF-16LE code units and a terminating zero.
// Our strings are 8-bit, so each byte becomes one code unit and comes back unchanged.
bool NeedsHex(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Each byte becomes a low byte followed by a zero high byte, with a zero unit added last. For
// example, "a" gives hex(1):61,00,00,00.
std::string ToHex1(const std::string& s) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out = "hex(1):";
  for (size_t i = 0; i <= s.size(); ++i) {
    unsigned char b = i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
    out += ",00";
    if (i < s.size()) out += ',';
  }
  return out;
}

// Decodes the data of a hex(1) value; false when it is not well formed.
bool FromHex1(const std::string& data, std::string& out) {
  // Items are split at commas. Empty items, such as those left by a trailing comma, are skipped.
  // Each remaining item must be one or two hex digits.
  std::vector<unsigned> bytes;
  size_t i = 0;
  while (i < data.size()) {
    size_t comma = data.find(',', i);
    if (comma == std::string::npos) comma = data.size();
    std::string item = Trim(data.substr(i, comma - i));
    i = comma + 1;
    if (item.empty()) continue;
    if (item.size() > 2 || !std::isxdigit(static_cast<unsigned char>(item[0])) ||
        !std::isxdigit(static_cast<unsigned char>(item.back())))
      return false;
    bytes.push_back(static_cast<unsigned>(std::stoul(item, nullptr, 16)));
  }
  out.clear();
  // Byte pairs form little-endian units, and decoding stops at the first zero unit. A unit above
  // 0xFF becomes '?', and an odd last byte is ignored.
  for (size_t b = 0; b + 1 < bytes.size(); b += 2) {
    unsigned unit = bytes[b] | (bytes[b + 1] << 8);
    if (unit == 0) break;
    out += static_cast<char>(unit > 0xFF ? '?' : unit);
  }
  return true;
}

}  // namespace

// The search is linear, and the first key that matches ignoring case wins.
Key* Document::FindKey(const std::string& path) {
  for (Key& k : keys)
    if (EqualNoCase(k.path, path)) return &k;
  return nullptr;
}

const Key* Document::FindKey(const std::string& path) const {
  for (const Key& k : keys)
    if (EqualNoCase(k.path, path)) return &k;
  return nullptr;
}

// GetString uses this to answer NoValue rather than NoKey for a key that exists only as the parent
// of stored keys. GetOrAddKey stores just the path it is given, so parents stay implied.
bool Document::HasKeyBelow(const std::string& path) const {
  std::string prefix = path + "\\";
  for (const Key& k : keys)
    if (k.path.size() > prefix.size() && EqualNoCase(k.path.substr(0, prefix.size()), prefix))
      return true;
  return false;
}

// The reference points into the keys vector, so it may no longer be valid once a later call adds a
// key.
Key& Document::GetOrAddKey(const std::string& path) {
  if (Key* k = FindKey(path)) return *k;
  keys.push_back(Key{path, {}});
  return keys.back();
}

// For example, CurrentUser with "Software\Foo\" gives "HKEY_CURRENT_USER\Software\Foo". A null or
// empty key gives the root name alone.
std::string KeyPath(RegRoot root, const char* key) {
  std::string sub = NormalizeKey(key ? key : "");
  std::string out = RootName(root);
  if (!sub.empty()) out += "\\" + sub;
  return out;
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

Document Parse(const std::string& text) {
  std::vector<std::string> lines;
  // The loop runs while pos <= size, so text ending in a newline yields a final empty line, which
  // is skipped below. Trim also strips a '\r' left by CRLF endings.
  for (size_t pos = 0; pos <= text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(Trim(text.substr(pos, end - pos)));
    pos = end + 1;
  }

  Document doc;
  Key* current = nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == ';' || line == kHeader) continue;
    if (line[0] == '[') {
      // A header without ']', or "[]", gives an empty path. Values that follow it are then
      // dropped.
      size_t close = line.rfind(']');
      std::string path = close == std::string::npos ? "" : line.substr(1, close - 1);
      // "[-key]" removes a key in an import; in a stored file it means the key is gone.
      current = path.empty() || path[0] == '-' ? nullptr : &doc.GetOrAddKey(NormalizeKey(path));
      continue;
    }
    // Values before any key header, or under a removed key, are ignored.
    if (!current) continue;
    Value v;
    size_t p = 0;
    // A value named '@' is the key's default value and is stored with an empty name.
    if (line[0] == '@') {
      p = 1;
    } else if (!ReadQuoted(line, p, v.name)) {
      continue;
    }
    while (p < line.size() && line[p] == ' ') ++p;
    if (p >= line.size() || line[p] != '=') continue;
    ++p;
    while (p < line.size() && line[p] == ' ') ++p;
    if (p < line.size() && line[p] == '"') {
      if (!ReadQuoted(line, p, v.text)) continue;
      v.isString = true;
    } else {
      v.text = line.substr(p);
      // Binary kinds run over several lines, each but the last ending in a backslash.
      while (!v.text.empty() && v.text.back() == '\\' && i + 1 < lines.size()) {
        v.text.pop_back();
        v.text += lines[++i];
      }
      if (v.text == "-") continue;  // a deleted value
      // On success FromHex1 replaces v.text with the decoded string. On failure v.text keeps the
      // raw data and the value stays non-string.
      if (v.text.compare(0, 7, "hex(1):") == 0) v.isString = FromHex1(v.text.substr(7), v.text);
    }
    // A later line with the same name ignoring case overwrites the earlier value in its place.
    bool replaced = false;
    for (Value& old : current->values) {
      if (EqualNoCase(old.name, v.name)) {
        old = v;
        replaced = true;
        break;
      }
    }
    if (!replaced) current->values.push_back(v);
  }
  return doc;
}

// Each key is preceded by a blank line. A string holding a line break is written as hex(1) so that
// Parse can read it back.
std::string Write(const Document& doc) {
  std::string out = kHeader;
  out += "\n";
  for (const Key& k : doc.keys) {
    out += "\n[" + k.path + "]\n";
    for (const Value& v : k.values) {
      out += v.name.empty() ? std::string("@") : Quote(v.name);
      out += "=";
      if (!v.isString)
        out += v.text;
      else if (NeedsHex(v.text))
        out += ToHex1(v.text);
      else
        out += Quote(v.text);
      out += "\n";
    }
  }
  return out;
}

const Value* FindValue(const Key& key, const std::string& name) {
  for (const Value& v : key.values)
    if (EqualNoCase(v.name, name)) return &v;
  return nullptr;
}

// A null name looks up the default value. Only values stored as strings are returned; any other
// kind answers NotString.
RegResult GetString(const Document& doc, RegRoot root, const char* key, const char* name,
                    std::string& value) {
  std::string path = KeyPath(root, key);
  const Key* k = doc.FindKey(path);
  if (!k) return doc.HasKeyBelow(path) ? RegResult::NoValue : RegResult::NoKey;
  const Value* v = FindValue(*k, name ? name : "");
  if (!v) return RegResult::NoValue;
  if (!v->isString) return RegResult::NotString;
  value = v->text;
  return RegResult::Ok;
}

// A null value is stored as an empty string. An existing value of any kind with the same name
// becomes a string in place.
void SetString(Document& doc, RegRoot root, const char* key, const char* name, const char* value) {
  Key& k = doc.GetOrAddKey(KeyPath(root, key));
  std::string n = name ? name : "";
  for (Value& v : k.values) {
    if (EqualNoCase(v.name, n)) {
      v.isString = true;
      v.text = value ? value : "";
      return;
    }
  }
  k.values.push_back(Value{n, true, value ? value : ""});
}

bool DeleteValue(Document& doc, RegRoot root, const char* key, const char* name) {
  Key* k = doc.FindKey(KeyPath(root, key));
  if (!k) return false;
  std::string n = name ? name : "";
  for (size_t i = 0; i < k->values.size(); ++i) {
    if (EqualNoCase(k->values[i].name, n)) {
      k->values.erase(k->values.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

// The walk goes backward so that erasing does not skip the next key. The prefix ends in a
// backslash so that "Foo" does not match "FooBar". The result is true when the key or any key
// below it was removed.
bool DeleteKey(Document& doc, RegRoot root, const char* key) {
  const std::string path = KeyPath(root, key);
  const std::string prefix = path + "\\";
  bool any = false;
  for (size_t i = doc.keys.size(); i-- > 0;) {
    const std::string& p = doc.keys[i].path;
    if (EqualNoCase(p, path) ||
        (p.size() > prefix.size() && EqualNoCase(p.substr(0, prefix.size()), prefix))) {
      doc.keys.erase(doc.keys.begin() + static_cast<std::ptrdiff_t>(i));
      any = true;
    }
  }
  return any;
}

}  // namespace regtext
}  // namespace vplat
