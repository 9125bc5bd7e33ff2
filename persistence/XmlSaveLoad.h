#pragma once

#include "persistence/ISaveLoad.h"
#include "persistence/SLPath.h"
#include "persistence/UnreadableSaves.h"

namespace cubeshot {

/// Stores a record as an XML file of the data folder, each line encoded on its own.
///
/// The layout: the record's type name as the root element, one child element per field
/// (named as the field) holding its text, list elements as <item> children, vectors and
/// colours as numbers separated by blanks. Saving writes atomically; loading decodes in memory
/// and never rewrites the file. A file that cannot be read, for any reason, is moved aside with a
/// warning (`UnreadableSaves`).
class XmlSaveLoad final : public ISaveLoad {
public:
    explicit XmlSaveLoad(SLPath path) : path_(std::move(path)) {}

    bool TrySave(SaveRecord& data, const std::string& fileName, IEncryption* encryption,
                 PreferencesMode preferencesMode) override;
    bool TryLoad(SaveRecord& data, const std::string& fileName, IEncryption* encryption,
                 PreferencesMode preferencesMode) override;

private:
    SLPath path_;
    UnreadableSaves unreadable_;
    /// The file name and encoding of the current call.
    std::string fileName;
    IEncryption* encryption = nullptr;
};

}  // namespace cubeshot
