/*
 * Parses a feed's bytes into a TFeedElement tree with Qt's streaming XML reader. It refuses any
 * document type declaration or entity reference, nesting deeper than 16, more than 4096 elements
 * and input over MaxFeedBytes. ParseFeedDocument keeps a stack of pointers into the tree as it
 * builds it. LoadFeedFile reads at most one byte past the limit, and the file-based ReadFeedValue
 * loads a tree for a single read and hands it, or null, to the tree version.
 */
#include "update/feed_document.h"

#include <QFile>
#include <QXmlStreamReader>
#include <vector>

#include "update/update_rules.h"

namespace zarvex {

namespace {

// Far beyond what a feed needs (a root, two values and a hundred rows).
constexpr std::size_t kMaxDepth = 16;
constexpr int kMaxElements = 4096;

std::string Std(QStringView text) {
    return text.toString().toStdString();
}

}  // namespace

std::optional<TFeedElement> ParseFeedDocument(const QByteArray& bytes) {
    if (bytes.size() > MaxFeedBytes) return std::nullopt;
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    reader.setEntityExpansionLimit(0);  // a second guard; a document type is refused anyway
    std::optional<TFeedElement> root;
    std::vector<TFeedElement*> open;  // the elements not closed yet, innermost last
    int elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                return std::nullopt;
            case QXmlStreamReader::StartElement: {
                // The depth test runs before the new element is pushed: with 16 elements open, a
                // 17th start tag is refused, so the stack never holds more than 16.
                if (++elements > kMaxElements || open.size() >= kMaxDepth) return std::nullopt;
                TFeedElement element;
                element.Name = Std(reader.qualifiedName());
                for (const QXmlStreamAttribute& attribute : reader.attributes())
                    element.Attributes.emplace_back(Std(attribute.qualifiedName()), Std(attribute.value()));
                if (open.empty()) {
                    root = std::move(element);
                    // The root lives inside the optional, so its address stays fixed while its
                    // children are added.
                    open.push_back(&*root);
                } else {
                    // Only the innermost element grows, so the pointers to its ancestors stay good.
                    open.back()->Children.push_back(std::move(element));
                    open.push_back(&open.back()->Children.back());
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                // Text before or after the root is dropped, and text split by child elements is
                // joined: <a>x<b/>y</a> gives a the Text "xy".
                if (!open.empty()) open.back()->Text += Std(reader.text());
                break;
            default:
                break;
        }
    }
    // A reader error ends the loop through atEnd, and any error, a truncated document included,
    // discards the partial tree.
    if (reader.hasError() || !root) return std::nullopt;
    return root;
}

std::optional<TFeedElement> LoadFeedFile(const std::string& fileName) {
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Reading MaxFeedBytes + 1 bytes lets an oversized file reach ParseFeedDocument with one byte
    // too many, which it refuses, without loading all of it.
    const QByteArray bytes = file.read(MaxFeedBytes + 1);
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return ParseFeedDocument(bytes);
}

std::string ReadFeedValue(const std::string& fileName, std::string_view path, std::string_view attribute,
                          std::string_view delimiter) {
    const std::optional<TFeedElement> feed = LoadFeedFile(fileName);
    // A file that fails to load becomes a null root, which the tree version turns into
    // FeedReadError.
    return ReadFeedValue(feed ? &*feed : nullptr, path, attribute, delimiter);
}

}  // namespace zarvex
