#pragma once

#include <string>
#include <string_view>

namespace travo {

// The attributes of an element as the parser hands them over.
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
  // The value of `name`, empty when the element has none.
  std::string_view Value(std::string_view name) const;

 private:
  const char** pairs_;
};

// What a reader of one kind of XML file does with its parts.
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void Start(std::string_view name, const XmlAttributes& attributes, int line) = 0;
  virtual void End(std::string_view name) = 0;
  virtual void Text(std::string_view text) = 0;
};

// Parses `bytes` through libexpat into `handler`. Returns an empty text, or
// why the file is no well-formed XML (with its line), or that this build
// lacks the library. A file that declares entities of its own is refused:
// vocabulary files need none, and their expansion could take any memory.
std::string ReadXml(std::string_view bytes, XmlHandler& handler);

// True when this build reads XML.
bool CanReadXml();

}  // namespace travo
