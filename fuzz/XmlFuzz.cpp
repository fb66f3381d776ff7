// Any bytes as XML: parsing, walking every node and attribute, querying and writing back must
// never crash, and a written document must parse again.
#include "platform/core/Log.h"
#include "platform/storage/XmlDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Without recursion, as the game's own walks: fuzzed files nest deeper than any stack.
std::size_t Walk(platform::XmlNode root) {
    std::size_t visited = 0;
    std::vector<platform::XmlNode> pending{root};
    while (!pending.empty()) {
        platform::XmlNode node = pending.back();
        pending.pop_back();
        ++visited;
        (void)node.Name();
        (void)node.IsComment();
        for (pugi::xml_attribute attribute : node.Raw().attributes()) {
            (void)node.HasAttribute(attribute.name());
            (void)node.Attribute(attribute.name());
            (void)node.AttributeInt(attribute.name());
            (void)node.AttributeFloat(attribute.name());
        }
        int count = node.ChildCount();
        for (int i = count - 1; i >= 0; --i) pending.push_back(node.Child(i));
        if (node.Child(count)) std::abort();
    }
    return visited;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;

    platform::XmlDocument document;
    if (!document.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) {
        if (document.Root()) std::abort();
        return 0;
    }
    platform::XmlNode root = document.Root();
    if (root) {
        Walk(root);
        (void)root.InnerText();
        (void)root.ChildNamed(root.Name());
    }
    (void)document.SelectNodes("//string");
    (void)document.SelectNodes("//*[@id]");

    // Only a document with an element survives writing unchanged in shape.
    if (root) {
        platform::XmlDocument again;
        if (!again.Parse(document.ToString())) std::abort();
    }
    return 0;
}
