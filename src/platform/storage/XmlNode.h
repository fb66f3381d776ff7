#pragma once
// A cheap handle to one node of an XmlDocument; copy it freely, but it must not outlive its
// document. An empty handle (a missing child, say) is false and answers every question with
// nothing, so lookups chain without checks.
//
// Children are counted by position as the file shows them: elements, text and comments all
// count; the whitespace between elements does not (the document never keeps it).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace platform {

class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(pugi::xml_node node) : node_(node) {}

    explicit operator bool() const { return static_cast<bool>(node_); }

    // The element's tag; empty for text and comment nodes.
    std::string Name() const;
    bool IsElement() const { return node_.type() == pugi::node_element; }
    bool IsComment() const { return node_.type() == pugi::node_comment; }

    int ChildCount() const;
    // Empty for an index out of range.
    XmlNode Child(int index) const;
    std::vector<XmlNode> Children() const;
    // The first child element with that tag.
    XmlNode ChildNamed(const std::string& name) const;

    bool HasAttribute(const std::string& name) const;
    std::string Attribute(const std::string& name, const std::string& fallback = "") const;
    // Strict: the whole value must be the number ("12", "-3"; for floats also "0.5", "1e3"),
    // with no spaces, '+', or trailing units, read the same in every locale; infinities and NaN
    // are refused. Anything else, or a missing attribute, gives nullopt.
    std::optional<int> AttributeInt(const std::string& name) const;
    std::optional<float> AttributeFloat(const std::string& name) const;

    // The text of this node and everything below it, in document order; comments are not text,
    // except that a comment node's own text is its content.
    std::string InnerText() const;

    void SetAttribute(const std::string& name, std::string_view value);
    // Replaces an element's children with this text (nothing for an empty text).
    void SetInnerText(std::string_view text);
    XmlNode AppendChild(const std::string& name);

    pugi::xml_node Raw() const { return node_; }

private:
    pugi::xml_node node_;
};

} // namespace platform
