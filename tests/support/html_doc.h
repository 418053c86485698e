// A page parsed with libxml2's HTML parser, as a browser would take it, and
// the small walks the tests need over it. Texts come back in UTF-8.
#pragma once
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class HtmlDoc {
 public:
  // encoding null: the one the page declares.
  explicit HtmlDoc(const std::string& bytes, const char* encoding = nullptr)
      : doc_(htmlReadMemory(bytes.data(), int(bytes.size()), "page.html", encoding,
                            HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
             xmlFreeDoc) {}

  bool ok() const { return doc_ != nullptr; }
  xmlNodePtr Root() const { return doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr; }

  // Every element of that name, in document order.
  std::vector<xmlNodePtr> All(const char* name) const {
    std::vector<xmlNodePtr> out;
    Collect(Root(), name, out);
    return out;
  }

  static std::vector<xmlNodePtr> Children(xmlNodePtr n, const char* name = nullptr) {
    std::vector<xmlNodePtr> out;
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE && (!name || Name(c) == name)) out.push_back(c);
    return out;
  }
  static std::string Name(xmlNodePtr n) { return n ? reinterpret_cast<const char*>(n->name) : ""; }
  static std::string Text(xmlNodePtr n) {
    xmlChar* t = xmlNodeGetContent(n);
    std::string s = t ? reinterpret_cast<const char*>(t) : "";
    xmlFree(t);
    return s;
  }
  // Absent attributes read as "<none>".
  static std::string Attr(xmlNodePtr n, const char* name) {
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    std::string s = v ? reinterpret_cast<const char*>(v) : "<none>";
    xmlFree(v);
    return s;
  }

 private:
  static void Collect(xmlNodePtr n, const char* name, std::vector<xmlNodePtr>& out) {
    for (; n; n = n->next) {
      if (n->type == XML_ELEMENT_NODE && Name(n) == name) out.push_back(n);
      Collect(n->children, name, out);
    }
  }
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc_;
};

// The table's cells row by row, each as its tag and its text.
inline std::vector<std::vector<std::pair<std::string, std::string>>> TableCells(const HtmlDoc& doc) {
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  for (xmlNodePtr tr : doc.All("tr")) {
    rows.emplace_back();
    for (xmlNodePtr cell : HtmlDoc::Children(tr))
      rows.back().emplace_back(HtmlDoc::Name(cell), HtmlDoc::Text(cell));
  }
  return rows;
}

// The declarations of one rule of a style sheet ("th {a:b;c:d}"), in order.
inline std::vector<std::pair<std::string, std::string>> RuleDeclarations(const std::string& sheet,
                                                                         const std::string& selector) {
  std::vector<std::pair<std::string, std::string>> out;
  const size_t at = sheet.find(selector + " {");
  if (at == std::string::npos) return out;
  const size_t open = at + selector.size() + 2, close = sheet.find('}', open);
  const std::string body = sheet.substr(open, close - open);
  size_t from = 0;
  while (from < body.size()) {
    size_t semi = body.find(';', from);
    if (semi == std::string::npos) semi = body.size();
    const std::string decl = body.substr(from, semi - from);
    const size_t colon = decl.find(':');
    if (colon != std::string::npos) out.emplace_back(decl.substr(0, colon), decl.substr(colon + 1));
    from = semi + 1;
  }
  return out;
}
