/*
 * Packs and unpacks the fixed-size shared-memory blocks through which the agent and the messenger
 * pass phrases, messages and the online user list. Writers cut each text to its field with
 * PutField so the NUL always fits; readers take each field through FieldText, which stops at the
 * field's end when no NUL is found, then split the text at CR.
 */
#include "links/links.h"

#include <cstring>

namespace links {

namespace {

// Copies text into a field of `size` bytes, cut so the NUL always fits.
void PutField(char* field, std::size_t size, std::string_view text) {
    // Needs size of at least 1: for a 100-byte field and 150 characters, 99 are copied and the NUL
    // goes at index 99.
    const std::size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

}  // namespace

std::string FieldText(const char* field, std::size_t size) {
    const void* end = std::memchr(field, '\0', size);
    // With no NUL in the field, all size bytes are taken.
    return std::string(field, end != nullptr ? static_cast<const char*>(end) - field : size);
}

bool FillPhraseBlock(PhraseBlock& block, std::string_view menuText) {
    if (menuText.size() < 2) return false;
    const std::size_t separator = menuText.find(kPhraseSeparator);
    if (separator == std::string_view::npos) return false;
    // Cleared only after both checks pass, so a rejected text leaves the block as it was.
    std::memset(&block, 0, sizeof block);
    PutField(block.addressee, sizeof block.addressee, menuText.substr(0, separator));
    std::string phrase(menuText.substr(separator));
    // The substring starts at the tab, so "bob\thello" gives addressee "bob" and phrase " hello".
    phrase[0] = ' ';
    PutField(block.phrase, sizeof block.phrase, phrase);
    block.valid = 1;
    return true;
}

void FillMessageBlock(MessageBlock& block, const std::vector<std::string>& lines, std::string_view addressee) {
    std::memset(&block, 0, sizeof block);
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\r';
    }
    PutField(block.text, sizeof block.text, text);
    PutField(block.addressee, sizeof block.addressee, addressee);
}

ReceivedMessage ReadMessageBlock(const MessageBlock& block) {
    ReceivedMessage message;
    const std::string text = FieldText(block.text, sizeof block.text);
    std::string line;
    for (const char c : text) {
        if (c == '\r') {
            message.lines.push_back(line);
            line.clear();
        } else if (static_cast<unsigned char>(c) >= 32) {
            line.push_back(c);
        }
    }
    // Text after the last CR still becomes a line; an empty remainder adds none.
    if (!line.empty()) message.lines.push_back(line);
    message.addressee = FieldText(block.addressee, sizeof block.addressee);
    message.sender = FieldText(block.sender, sizeof block.sender);
    return message;
}

std::vector<std::string> ReadUsersOnline(const UsersOnlineBlock& block) {
    std::vector<std::string> names;
    if (block.count <= 0) return names;
    std::string name;
    for (const char c : block.names) {
        if (c == '\r') {
            names.push_back(name);
            name.clear();
        } else if (static_cast<unsigned char>(c) > 31) {
            name.push_back(c);
        }
    }
    // Only names closed by a CR are returned; text after the last CR is not.
    return names;
}

}  // namespace links
