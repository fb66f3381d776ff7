/*
 * Holds one pugixml tree behind a pointer and moves XML text into and out of it. Load reads a file
 * and passes the text to ParseNamed, as Parse does, so both report errors in the same way;
 * SaveAtomic goes back out through ToString. Moving a document leaves the source's pointer null,
 * so methods that fill the tree first make a new one, and the others answer with nothing. A new
 * parse destroys the old nodes, so XmlNode handles taken before it must not be used afterwards.
 */
#include "platform/storage/XmlDocument.h"

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"

#include <algorithm>
#include <exception>

namespace platform {
namespace {

// pugixml's default options drop comments. Without the extra flag they would vanish on load and be
// missing from the next save.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments;

// pugixml may deliver its output in several chunks, so each write appends instead of replacing the
// text.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// Authors fix files by line, not by byte offset.
std::string Position(std::string_view text, std::ptrdiff_t offset) {
    const auto size = static_cast<std::ptrdiff_t>(text.size());
    // Clamping keeps substr and the column arithmetic inside the text whatever offset comes in.
    const auto end = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(offset, 0, size));
    std::string_view before = text.substr(0, end);
    std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    std::size_t lineStart = before.rfind('\n');
    std::size_t column = 1 + end - (lineStart == std::string_view::npos ? 0 : lineStart + 1);
    return "offset " + std::to_string(offset) + " (line " + std::to_string(line) + ", column " +
           std::to_string(column) + ")";
}

} // namespace

XmlDocument::XmlDocument() : document_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::Parse(std::string_view text) { return ParseNamed(text, "text"); }

bool XmlDocument::ParseNamed(std::string_view text, const std::string& where) {
    if (!document_) document_ = std::make_unique<pugi::xml_document>();
    // load_buffer works on its own copy, so the caller's text need not outlive this call.
    pugi::xml_parse_result result = document_->load_buffer(text.data(), text.size(), kParseOptions);
    if (result) return true;
    // pugixml keeps the nodes it built before the error; the reset removes them so that a failed
    // parse leaves nothing half read.
    document_->reset();
    Log::Warning("XML error in " + where + ": " + result.description() + " at " + Position(text, result.offset));
    return false;
}

bool XmlDocument::ParsePartial(std::string_view text) {
    if (!document_) document_ = std::make_unique<pugi::xml_document>();
    return static_cast<bool>(document_->load_buffer(text.data(), text.size(), kParseOptions));
}

bool XmlDocument::Load(const std::string& filePath) {
    std::optional<std::string> text = ReadFile(filePath);
    if (!text) {
        // The earlier content goes even when the file can't be read, so a failed Load never leaves
        // old data looking like new.
        if (document_) document_->reset();
        Log::Warning("XML file " + filePath + " could not be read");
        return false;
    }
    return ParseNamed(*text, filePath);
}

bool XmlDocument::SaveAtomic(const std::string& filePath) const { return WriteFileAtomic(filePath, ToString()); }

std::string XmlDocument::ToString() const {
    StringWriter writer;
    if (document_) document_->save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return writer.text;
}

XmlNode XmlDocument::Root() const { return document_ ? XmlNode(document_->document_element()) : XmlNode(); }

std::vector<XmlNode> XmlDocument::SelectNodes(const std::string& xpath) const {
    std::vector<XmlNode> nodes;
    if (!document_) return nodes;
    try {
        pugi::xpath_node_set found = document_->select_nodes(xpath.c_str());
        // XPath results need not arrive in document order, so they are sorted before being copied
        // out.
        found.sort();
        for (const pugi::xpath_node& item : found)
            if (item.node()) nodes.emplace_back(item.node()); // attribute matches are not nodes here
    } catch (const pugi::xpath_exception& error) {
        Log::Warning("XPath query \"" + xpath + "\" is invalid: " + error.what());
        // Both handlers drop whatever was collected, so the caller gets a full result or an empty
        // one.
        nodes.clear();
    } catch (const std::exception& error) {
        Log::Warning("XPath query \"" + xpath + "\" failed: " + error.what());
        nodes.clear();
    }
    return nodes;
}

XmlNode XmlDocument::AppendRoot(const std::string& name) {
    if (!document_) document_ = std::make_unique<pugi::xml_document>();
    // Only elements count here: a comment at the top level does not stop a root from being added.
    if (document_->document_element()) {
        Log::Warning("XML: refused to add root <" + name + ">: the document already has <" +
                     document_->document_element().name() + ">");
        return {};
    }
    return XmlNode(document_->append_child(name.c_str()));
}

} // namespace platform
