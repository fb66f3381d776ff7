/*
 * Answers questions about one pugixml node and edits it in place, so a change shows through every
 * other handle to the same node. pugixml returns null or empty results when asked about a null
 * node, which lets the reading methods run without a check of their own. The writing methods test
 * the node's type first and do nothing on a kind they can't change. Numbers go through ParseWhole,
 * which refuses partly numeric values.
 */
#include "platform/storage/XmlNode.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// CDATA sections count as text just like ordinary character data.
bool IsText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

template <typename Number>
std::optional<Number> ParseWhole(const char* text) {
    const char* end = text + std::strlen(text);
    if (text == end) return std::nullopt;
    Number value{};
    auto [ptr, ec] = std::from_chars(text, end, value);
    // from_chars stops at the first character it can't use, so success alone is not enough: "12px"
    // yields 12 with ptr at 'p' and is refused. An int value such as "99999999999" fails through
    // ec as out of range.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace

std::string XmlNode::Name() const { return IsElement() ? node_.name() : std::string(); }

int XmlNode::ChildCount() const {
    int count = 0;
    for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) ++count;
    return count;
}

XmlNode XmlNode::Child(int index) const {
    if (index < 0) return {};
    pugi::xml_node child = node_.first_child();
    // Stops early when the siblings run out, leaving a null node. Each call walks from the first
    // child, so use Children() to visit them all.
    for (; child && index > 0; --index) child = child.next_sibling();
    return XmlNode(child);
}

std::vector<XmlNode> XmlNode::Children() const {
    std::vector<XmlNode> children;
    for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling())
        children.emplace_back(child);
    return children;
}

XmlNode XmlNode::ChildNamed(const std::string& name) const { return XmlNode(node_.child(name.c_str())); }

bool XmlNode::HasAttribute(const std::string& name) const {
    return static_cast<bool>(node_.attribute(name.c_str()));
}

std::string XmlNode::Attribute(const std::string& name, const std::string& fallback) const {
    pugi::xml_attribute attribute = node_.attribute(name.c_str());
    // An attribute that is present but empty gives "", not the fallback.
    return attribute ? std::string(attribute.value()) : fallback;
}

std::optional<int> XmlNode::AttributeInt(const std::string& name) const {
    pugi::xml_attribute attribute = node_.attribute(name.c_str());
    if (!attribute) return std::nullopt;
    return ParseWhole<int>(attribute.value());
}

std::optional<float> XmlNode::AttributeFloat(const std::string& name) const {
    pugi::xml_attribute attribute = node_.attribute(name.c_str());
    if (!attribute) return std::nullopt;
    std::optional<float> value = ParseWhole<float>(attribute.value());
    // "inf" and "nan" parse, but no game value means them.
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::string XmlNode::InnerText() const {
    if (IsText(node_) || IsComment()) return node_.value();
    std::string text;
    // Walked without recursion: a hostile file may nest far deeper than the stack allows.
    pugi::xml_node current = node_.first_child();
    // Goes down into elements first, then on to the next sibling, climbing when there is none. In
    // "<a>x<b>y</b>z</a>" read from a, it takes x, enters b for y, climbs back to b, moves to z,
    // then climbs to a and stops: "xyz".
    while (current) {
        if (IsText(current)) text += current.value();
        if (current.type() == pugi::node_element && current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current && current != node_ && !current.next_sibling()) current = current.parent();
        // Reaching node_ means its whole subtree is done; going on would collect text from its own
        // siblings.
        if (!current || current == node_) break;
        current = current.next_sibling();
    }
    return text;
}

void XmlNode::SetAttribute(const std::string& name, std::string_view value) {
    if (!IsElement()) return;
    pugi::xml_attribute attribute = node_.attribute(name.c_str());
    // An existing attribute is reused, so setting a name twice replaces the value and adds no
    // duplicate.
    if (!attribute) attribute = node_.append_attribute(name.c_str());
    // A string_view need not end in a zero byte, which set_value relies on, hence the temporary
    // string.
    attribute.set_value(std::string(value).c_str());
}

void XmlNode::SetInnerText(std::string_view text) {
    // Text and comment nodes hold their text themselves; an element holds it in a child node.
    // Handles to an element's old children become invalid below.
    if (IsText(node_) || IsComment()) {
        node_.set_value(std::string(text).c_str());
        return;
    }
    if (!IsElement()) return;
    while (node_.first_child()) node_.remove_child(node_.first_child());
    if (!text.empty()) node_.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
}

XmlNode XmlNode::AppendChild(const std::string& name) {
    if (!IsElement()) return {};
    return XmlNode(node_.append_child(name.c_str()));
}

} // namespace platform
