#pragma once
// An XML file in memory, for level data, localisation tables and anything the game saves as XML.
// Comments are kept (they count as children); text that is only whitespace is dropped, which
// includes a lone space between two elements: "<b>Fire</b> <i>now</i>" reads as "Firenow".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/XmlNode.h"

namespace platform {

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the content. On a parse error the reason and where it happened are logged, the
    // document is left empty and the result is false.
    bool Parse(std::string_view text);
    // Like Parse, but on an error keeps every node read before it (a file cut short keeps its
    // first part) and logs nothing. True when the whole text was well formed.
    bool ParsePartial(std::string_view text);
    bool Load(const std::string& filePath);
    // Writes ToString() with WriteFileAtomic.
    bool SaveAtomic(const std::string& filePath) const;
    // Indented UTF-8 with an XML declaration.
    std::string ToString() const;

    // The document element; empty if there is none.
    XmlNode Root() const;
    // Element and text nodes matching an XPath query, in document order ("//string",
    // "/Level/Wave[@id='2']"); a bad query is logged and gives nothing.
    std::vector<XmlNode> SelectNodes(const std::string& xpath) const;
    // Creates the document element; refused (logged, empty result) if there is one already.
    XmlNode AppendRoot(const std::string& name);

private:
    bool ParseNamed(std::string_view text, const std::string& where);

    // Behind a pointer so that moving a document keeps every XmlNode into it valid.
    std::unique_ptr<pugi::xml_document> document_;
};

} // namespace platform
