// Any bytes as a path, read in a double-byte code page: the split parts put together
// give the path back, and every folder to make is a prefix of it.
#include "core/file_lists.h"
#include "core/file_names.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
// The lead bytes of a common double-byte code page.
bool LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    using namespace control;
    for (LeadBytePredicate isLead : {NoLeadBytes, LeadByte}) {
        const std::string folder = FilePathPart(path, isLead);
        if (folder + FileNamePart(path, isLead) != path) std::abort();
        const std::string ext = FileExtPart(path, isLead);
        if (!ext.empty() && (ext[0] != '.' || path.compare(path.size() - ext.size(), ext.size(), ext) != 0)) {
            std::abort();
        }
        for (const std::string& prefix : FolderPrefixesToMake(path, isLead)) {
            if (prefix.size() > path.size() || path.compare(0, prefix.size(), prefix) != 0) std::abort();
        }
        if (const auto names = FolderNamesAlongPath(path, isLead); names && names->size() > path.size() + 1) {
            std::abort();
        }
        ExtensionList list("tsk", 40, isLead, AsciiLower);
        list.Offer(path);
        if (list.Text().size() + 1 > 40) std::abort();
    }
    return 0;
}
