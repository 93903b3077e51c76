#include "win/win_recycle.h"

#include "core/paths.h"
#include "core/result_actions.h"
#include "win/file_handles.h"
#include "win/held_folder.h"
#include "win/recycle_bin.h"
#include "win/recycle_holds.h"

#include <cstdint>
#include <memory>

namespace dunvcl {

const char* const kNoRecycleBinText = "this drive has no Recycle Bin that would keep the file; the file was kept";
const char* const kNoSafeCopyText = "no second hold on the file could be made for recycling; the file was kept";
const char* const kBinDidNotKeepText = "the Recycle Bin did not keep the file whole; the file was kept";
const char* const kSwappedText = "the name led to something else while the file was recycled; the file was kept";
const char* const kBinTookItsNameText =
    "the Recycle Bin took a file of this name, yet this file is still in its place";

bool RecycleOpenedFile(HANDLE& file, const std::string& path, HeldFolder* heldFolder, std::string& reason) {
    suite::OwnedHandle owned(file);
    file = nullptr;
    const auto fail = [&reason](const std::string& why) {
        reason = why;
        return false;
    };
    // What the bin holds before: a copy it takes from another volume shows in its size.
    BinTotals before{};
    if (!RecycleBinTakes(path, &before)) return fail(kNoRecycleBinText);
    BY_HANDLE_FILE_INFORMATION data{};
    uint64_t identity = 0;
    if (!GetFileInformationByHandle(owned.get(), &data) || !IdentityOf(owned.get(), identity))
        return fail(kDeleteErrorText);
    const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;

    // The folder the file was checked in, held: whatever its path leads to later, it tells
    // whether the file itself is still in it.
    const PathParts parts = SplitPath(path);
    std::unique_ptr<HeldFolder> byPath;
    if (heldFolder == nullptr) {
        byPath = HoldFolderByPath(parts.folder);
        heldFolder = byPath.get();
    }
    const auto inFolder = [&] {
        const RelativeOpen opened = heldFolder->Open(parts.name, FILE_READ_ATTRIBUTES, kOpenExisting, 0);
        const suite::OwnedHandle h(opened.h);
        uint64_t id = 0;
        return h && IdentityOf(h.get(), id) && id == identity;
    };
    if (heldFolder == nullptr || !inFolder()) return fail(kSwappedText);

    RecycleHold hold;
    const HoldOutcome made = MakeRecycleHold(owned.get(), path, identity, data, hold);
    if (made == HoldOutcome::Swapped) return fail(kSwappedText);
    if (made == HoldOutcome::NoHold) return fail(kNoSafeCopyText);
    // The shell's own removal of the name (after a copy into a bin on another volume)
    // would otherwise wait for this handle.
    owned.Reset();

    const int recordsBefore = BinItemsNaming(path);
    // The shell goes by the name (and records it as the file's place): it is given the name
    // only while it still leads to this file.
    if (IdentityAt(path) != identity) {
        DropRecycleHold(hold);
        return fail(kSwappedText);
    }
    ShellRecycle(path);

    // Kept by the bin: an item of its own that names the file's place, holding the file
    // itself (one more name of it beside the hold) or, from another volume, a whole copy.
    const bool recorded = BinItemsNaming(path) > recordsBefore;
    bool whole = hold.link && HeldFileNames(hold) >= 2 && HeldFileNames(hold) >= data.nNumberOfLinks + 1;
    if (recorded && !whole) {
        BinTotals after{};
        whole = QueryBinTotals(path, after) && after.bytes >= before.bytes + size;
    }
    const bool stayed = inFolder();
    if (stayed) {
        // In its place, and the shell said no to deleting it for good: the hold can go.
        DropRecycleHold(hold);
        // A bin item of its place beside it: a copy the shell could not remove the file
        // after (another program holds it), or what a name swapped meanwhile led to.
        return fail(recorded ? kBinTookItsNameText : kBinDidNotKeepText);
    }
    if (recorded && whole) {
        DropRecycleHold(hold);
        return true;
    }
    // Deleted for good, or in the bin without its place: the hold takes the file's place
    // again, as the same file where it is a link.
    if (!PutRecycleHoldBack(hold, path, data.dwFileAttributes) || !inFolder()) {
        hold.record.Reset();
        return fail(std::string(kBinDidNotKeepText) + " as " + hold.keep);
    }
    DropRecycleHold(hold);
    return fail(kBinDidNotKeepText);
}

}  // namespace dunvcl
